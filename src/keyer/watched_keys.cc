// The keys typed while a message is keyed with watch on: ordinary keys go through the
// KeyHandlerTable (Esc stops, Enter and the message keys queue a command, call and number
// characters edit the entry line); extended keys queue a message, edit the entry line or change the
// speed, which takes effect from the next unit wait.
#include <cctype>

#include "core/logger.h"
#include "keyer/entry_link.h"
#include "keyer/keying.h"

namespace euhfc {

namespace {

struct WatchedCommand {
  Key key;
  uint8_t pendingCommand;
};

constexpr WatchedCommand kQueuedByKey[] = {
    {key::kF1, 1}, {key::kF2, 2}, {key::kF3, 3}, {key::kF4, 4}, {key::kF5, 5},   {key::kF6, 6},
    {key::kF7, 7}, {key::kF8, 8}, {key::kF9, 9}, {key::kF10, 10}, {key::kIns, 15},
};

bool IsEntryEditKey(Key k) {
  return k == AltLetter('W') || k == key::kHome || k == key::kLeft || k == key::kRight || k == key::kEnd ||
         k == key::kDel;
}

void WatchedExtendedKey(Logger& lg, SendTiming& timing, Key k) {
  for (const WatchedCommand& c : kQueuedByKey) {
    if (c.key == k) {
      PendingCommandOf(lg) = c.pendingCommand;
      return;
    }
  }
  if (IsEntryEditKey(k)) {
    EditEntryLine(lg, k);
  } else if (k == key::kUp || k == key::kAltF10) {
    StepSpeed(lg, 1);
    AdoptSpeedChange(lg.keyer.settings, timing);
  } else if (k == key::kDown || k == key::kAltF9) {
    StepSpeed(lg, 2);
    AdoptSpeedChange(lg.keyer.settings, timing);
  }
}

}  // namespace

void WatchedKey(Logger& lg, SendTiming& timing) {
  uint8_t c = ReadKey(lg.platform);
  if (c == 0) {
    WatchedExtendedKey(lg, timing, Ext(ReadKey(lg.platform)));
    return;
  }
  HandleEntryCharacter(lg, static_cast<uint8_t>(std::toupper(c)));
  if (lg.keyer.autoCqRunning) StopFlagOf(lg) = true;
}

}  // namespace euhfc
