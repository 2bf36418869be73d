// The sending as the top runs it: a message keyed from the Logger's parts with the watched keys
// served through the command table meanwhile, the sending keys, the message file shown, and thin
// calls of the key line (keyer/keying.h) on the Logger's keyer and platform.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/entry.h"
#include "keyer/keying.h"
#include "keyer/messages.h"
#include "operating/cw_mode.h"

namespace euhfc {

struct Logger;

// The Logger's parts for keying a message, with the top's watch: with watch, the keys typed
// meanwhile are served (WatchedKey), and the clock and the call display are kept between characters.
MessageSend SendOf(Logger& lg, bool watch);
// One key typed while a message is keyed with watch on, by the command table: Esc stops, Enter, the
// message keys and the function keys queue a command, call and number characters and the cursor
// keys edit the entry line, and the speed keys change the speed from the next unit wait (NewSpeed).
// Any ordinary key stops the auto-CQ.
WatchNews WatchedKey(Logger& lg);

// The key line on the Logger's keyer and platform.
void SelectKeyingPort(Logger& lg, int choice);
void RestoreKeyingPort(Logger& lg);
void StartTransmission(Logger& lg);
void EndTransmission(Logger& lg);
void KeyDown(Logger& lg);
void KeyUp(Logger& lg);
void WriteKeyingRegister(Logger& lg, uint8_t value);
void StartKeyingClock(Logger& lg);
void KeyingWait(Logger& lg, int ms);
void KeyCharacter(Logger& lg, uint8_t ch, SendTiming& timing, bool watch);
void KeyTypedCharacter(Logger& lg, uint8_t ch, int unit);
void KeyMessageText(Logger& lg, std::string text, bool watch);
// One step of the speed table either way, or none; the keyer in use is told and the speed redrawn.
void StepSpeed(Logger& lg, SpeedChange direction);
void DrawSpeed(Logger& lg);

// What the keyer in use said while the logger waits for a key: a break-in sets the stop flag, a new
// speed from the device's pot is shown.
void PollKeyerDevice(Logger& lg);

// Reads "Texts.lst" into the messages; when it cannot be opened, shows the error window (Alt+X
// there ends the program) and leaves every message empty. A line over 4 KB is named with the call
// files' report, which comes next.
void LoadMessages(Logger& lg);

// No recording stands for the text (a double quote, the question mark): nothing goes in SSB.
constexpr Message kNoVoice = static_cast<Message>(0);
// SSB in operating mode with the voice/ folder there: the messages are recordings (keyer/voice_keyer.h).
bool VoiceKeyerOn(const Logger& lg);
// CW, or SSB with the voice keyer: the message keys send.
bool SendsMessages(const Logger& lg);
// Operating mode and a message sent: the QSO cycle's logging keys log at the key.
bool SendsInOperating(const Logger& lg);

// Sends one message text: in CW keyed, in SSB with the voice keyer the recording of voice; only in
// operating mode and when the text is not empty. With watch, keys typed meanwhile are handled
// between units. Callers read the StopFlag afterwards.
void SendMessage(Logger& lg, std::string_view text, bool watch, Message voice = kNoVoice);
// Sends an exchange message of the QSO in hand (Enter in the ENTER style, Ins) and counts it in
// QsoSendCount. A TEST or DE in the text does not take back what the QSO had counted before it, so
// a confirmation that holds TEST still logs.
void SendCountedMessage(Logger& lg, std::string_view text, Message voice = kNoVoice);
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
void FunctionKeyMessage(Logger& lg, int k);  // F1-F9 in CW and SSB; F4 first switches to Search
// Alt+R in SSB: the next function key records its message from the microphone.
void RecordVoiceMessage(Logger& lg);
// The F-key bar in SSB with the voice keyer: which messages have recordings.
void DrawVoiceKeyBar(Logger& lg);

}  // namespace euhfc
