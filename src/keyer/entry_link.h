// What the keyer reads and calls of the QSO entry, and the keyer's command keys the entry hands over,
// in one place, so that the sending code reads as the keying rules do.
#pragma once

#include <cstdint>
#include <string>

#include "core/entry.h"
#include "platform/keys.h"

namespace euhfc {

struct Logger;

bool& StopFlagOf(Logger& lg);
PendingCommand& PendingCommandOf(Logger& lg);
bool& CallChangedOf(Logger& lg);

// The clock poll between characters and the partial-call refresh after a changed call.
void PollClockForKeyer(Logger& lg);
// How long a wait for a typed key may sleep: to the clock's next second in operating mode; WriteLog
// mode shows no clock, and only a key ends the wait.
int KeyerClockWaitMs(const Logger& lg);
void RefreshCallForKeyer(Logger& lg);
// Normal colours, the window and cursor of the ActiveField.
void ReturnToActiveField(Logger& lg);
// One ordinary key through the KeyHandlerTable.
void HandleEntryCharacter(Logger& lg, uint8_t ch);
// Alt+W, Home, Left, Right, End and Del on the entry line as the command keys do them.
void EditEntryLine(Logger& lg, Key k);

bool IsOperatingMode(const Logger& lg);

// The keyer's command keys (the caller gates them on CW): F1-F10, Alt+A, Alt+S, Alt+K, Alt+L, Alt+T,
// Alt+0, Alt+C, F11, Up, Down, Alt+F9, Alt+F10 and Ctrl+Ins. Other scan codes are ignored.
void KeyerCommandKey(Logger& lg, int scanCode);

}  // namespace euhfc
