#include "keyer/entry_link.h"

#include "core/clock.h"
#include "core/commands.h"
#include "core/entry_line.h"
#include "core/key_handlers.h"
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
void HandleEntryCharacter(Logger& lg, uint8_t ch) { ApplyKeyHandler(lg, ch); }
void EditEntryLine(Logger& lg, Key k) { EditEntryLineKey(lg, ScanCode(k)); }

bool IsOperatingMode(const Logger& lg) { return !IsWriteLogMode(lg); }

}  // namespace euhfc
