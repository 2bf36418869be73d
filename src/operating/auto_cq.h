// The two CW modes that take over the keyboard: the automatic CQ (F10) and the keyboard sender
// (Alt+K).
#pragma once

namespace euhfc {

struct Logger;

// Sends message 10, pauses while watching the keyboard, and repeats until a key stops it. Afterwards
// the StopFlag is set; a command queued since the last CQ began is still pending.
void AutoCq(Logger& lg);
// Keys every typed character at once; Esc, Alt+K or a logging "+" ends it.
void KeyboardSender(Logger& lg);

}  // namespace euhfc
