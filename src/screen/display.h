// State of the operating screen's drawing: the rate bar drawn last and the help page.
#pragma once

#include <string>

namespace euhfc {

// No rate bar drawn yet: the next minute draws the current bar only.
constexpr int kNoRateBlock = 38;

struct DisplayState {
  int lastRateBlock = kNoRateBlock;  // ten-minute bar (1-6) drawn in brown last time
  bool helpShown = false;
  int helpOffset = 0;  // first help line shown, minus one: 0, 15 or 30
  // "12 QSOs rescored": the restore gave QSOs another point than the old log's (the country file in
  // force decides). Shown on the empty partial-call panel until the first call is typed.
  std::string restoreNote;
  bool entryNote = false;  // a refused key's reason or a toggle's value stands right of the entry line
};

}  // namespace euhfc
