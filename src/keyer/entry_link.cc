#include "keyer/entry_link.h"

#include "core/clock.h"
#include "core/commands.h"
#include "core/entry_line.h"
#include "core/logger.h"
#include "keyer/cw_draw.h"

namespace euhfc {

bool& StopFlagOf(Logger& lg) { return lg.entry.stopFlag; }
uint8_t& PendingCommandOf(Logger& lg) { return lg.entry.pendingCommand; }
bool& CallChangedOf(Logger& lg) { return lg.entry.callChanged; }

void PollClockForKeyer(Logger& lg) {
  if (IsOperatingMode(lg)) PollClock(lg);
}
void RefreshCallForKeyer(Logger& lg) { RefreshCallDisplay(lg); }
void ReturnToActiveField(Logger& lg) { SelectActiveField(lg); }
// The KeyHandlerTable as the sender needs it, until the QSO entry publishes its own table.
void HandleEntryCharacter(Logger& lg, uint8_t ch) {
  auto queue = [&lg](uint8_t command) { PendingCommandOf(lg) = command; };
  if (ch == key::kBackspace) DeleteBackward(lg);
  else if (ch == key::kTab || ch == ' ') SwitchField(lg);
  else if (ch == key::kEnter) queue(20);
  else if (ch == key::kCtrlS) { if (IsCwMode(lg)) lg.keyer.settings.sidetoneOn = !lg.keyer.settings.sidetoneOn; }
  else if (ch == key::kEsc) StopFlagOf(lg) = true;
  else if (ch == '"' || ch == ',') queue(14);
  else if (ch == '+' || ch == '=') queue(11);
  else if (ch == '-' || ch == '_') queue(12);
  else if (ch == '\\' || ch == '|') queue(13);
  else if (ch == '/' || (ch >= 'A' && ch <= 'Z')) InsertCallCharacter(lg, ch);
  else if ((ch >= '0' && ch <= '9') || ch == '?') InsertDigit(lg, ch);
}
void EditEntryLine(Logger& lg, Key k) { EditEntryLineKey(lg, ScanCode(k)); }

bool IsOperatingMode(const Logger& lg) { return !IsWriteLogMode(lg); }

}  // namespace euhfc
