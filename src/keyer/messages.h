// The CW messages: the message file, the sender with its macros and in-message speed changes, the
// sending keys and the CQ / search-and-pounce state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/band.h"
#include "core/entry.h"
#include "keyer/cw_screen.h"
#include "keyer/keyer.h"

namespace euhfc {

struct Logger;

constexpr std::string_view kMessageFileName = "Texts.lst";
constexpr size_t kSendTextLength = 255;

// Reads "Texts.lst" into the messages; when it cannot be opened, shows the error window (Alt+X
// there ends the program) and leaves every message empty.
void LoadMessages(Logger& lg);
// The messages from the lines of a message file: line k gives message k (k = 1..13), the text after
// its first ":" without leading blanks, cut to 20 characters; 14 is "?" and 15 is rebuilt.
void MessagesFromLines(CwMessages& messages, const std::vector<std::string>& lines);
// Message 15, what Ins sends: message 5, a blank and message 2, cut to 20 characters.
void RebuildInsMessage(CwMessages& messages);

// The text with the own call inserted after every "$" and the sent exchange (each "0" as the zero
// character) after every "#"; the marks stay. Never longer than 255 characters.
std::string ExpandMessage(std::string_view text, std::string_view ownCall, std::string_view sentExchange,
                          char zeroCharacter);
// Sends one message text: only in CW, in operating mode and when the text is not empty. With watch,
// keys typed meanwhile are handled between units. Callers read the StopFlag afterwards.
void SendMessage(Logger& lg, std::string_view text, bool watch);
// Sends an exchange message of the QSO in hand (Enter in the ENTER style, Ins) and counts it in
// QsoSendCount. A TEST or DE in the text does not take back what the QSO had counted before it, so
// a confirmation that holds TEST still logs.
void SendCountedMessage(Logger& lg, std::string_view text);
// The QsoSendCount that SendCountedMessage leaves after the text, known before it is keyed: one
// more than before, from at least 1 when the keyed text holds "DE".
int CountAfterMessage(const Logger& lg, int before, std::string_view text);
// The text of a CW message; empty for a number outside the messages.
std::string_view MessageText(const Logger& lg, Message m);
// A stored message with watch on.
void SendStoredMessage(Logger& lg, Message m);
// A pending command's message: a blank (a word space) and the message, watch on.
void SendPendingMessage(Logger& lg, Message m);

// The sending keys the command keys hand over.
void FunctionKeyMessage(Logger& lg, int k);  // F1-F9 in CW; F4 first switches to Search

}  // namespace euhfc
