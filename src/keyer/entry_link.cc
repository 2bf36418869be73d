#include "keyer/entry_link.h"

#include "core/logger.h"
#include "keyer/cw_draw.h"

namespace euhfc {

bool& StopFlagOf(Logger& lg) { return lg.keyer.standIn.stopFlag; }
uint8_t& PendingCommandOf(Logger& lg) { return lg.keyer.standIn.pendingCommand; }
bool& CallChangedOf(Logger& lg) { return lg.keyer.standIn.callChanged; }

void PollClockForKeyer(Logger&) {}
void RefreshCallForKeyer(Logger&) {}
void ReturnToActiveField(Logger& lg) {
  Window(lg.screen, 1, 1, kScreenCols, kScreenRows);
  NormalColors(lg.screen);
}
void HandleEntryCharacter(Logger& lg, uint8_t ch) {
  if (ch == key::kEsc) StopFlagOf(lg) = true;
}
void EditEntryLine(Logger&, Key) {}

bool IsCwMode(Logger&) { return true; }
bool IsOperatingMode(Logger&) { return true; }

}  // namespace euhfc
