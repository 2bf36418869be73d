// The CW messages: the message file and the expansion of the macros. The sending (operating/sending.h)
// keys them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "keyer/keyer.h"

namespace euhfc {

struct Platform;

constexpr std::string_view kMessageFileName = "Texts.lst";
constexpr size_t kSendTextLength = 255;

// What reading "Texts.lst" found: not opened (kind says what stands under the name instead of a file,
// "a FIFO", empty when nothing is there), or the problem of a line over 4 KB to report.
struct MessageFileNews {
  bool opened = false;
  std::string kind;
  std::string problem;
};
// Reads "Texts.lst" into the messages; when it cannot be opened, every message is left empty. Draws
// nothing: the start-up shows the window.
MessageFileNews ReadMessageFile(Platform& p, CwMessages& messages);
// The messages from the lines of a message file: line k gives message k (k = 1..13), the text after
// its first ":" without leading blanks, cut to 20 characters; 14 is "?" and 15 is rebuilt.
void MessagesFromLines(CwMessages& messages, const std::vector<std::string>& lines);
// Message 15, what Ins sends: message 5, a blank and message 2, cut to 20 characters.
void RebuildInsMessage(CwMessages& messages);

// The text with the own call inserted after every "$" and the sent exchange (each "0" as the zero
// character) after every "#"; the marks stay. Never longer than 255 characters.
std::string ExpandMessage(std::string_view text, std::string_view ownCall, std::string_view sentExchange,
                          char zeroCharacter);
}  // namespace euhfc
