// The entry's names as the keying loop (keyer/keying.cc) spells them; the rest of the keyer reads
// lg.entry and calls the entry's operations directly.
#pragma once

#include <cstdint>

#include "core/clock.h"
#include "core/commands.h"
#include "core/entry_line.h"
#include "core/key_handlers.h"
#include "core/logger.h"
#include "platform/keys.h"

namespace euhfc {

inline bool& StopFlagOf(Logger& lg) { return lg.entry.stopFlag; }
inline PendingCommand& PendingCommandOf(Logger& lg) { return lg.entry.pendingCommand; }
inline bool& CallChangedOf(Logger& lg) { return lg.entry.callChanged; }
inline void PollClockForKeyer(Logger& lg) { PollShownClock(lg); }
inline void RefreshCallForKeyer(Logger& lg) { RefreshCallDisplay(lg); }
inline void ReturnToActiveField(Logger& lg) { SelectActiveField(lg); }
inline void HandleEntryCharacter(Logger& lg, uint8_t ch) { ApplyKeyHandler(lg, ch); }
inline void EditEntryLine(Logger& lg, Key k) { EditEntryLineKey(lg, ScanCode(k)); }

}  // namespace euhfc
