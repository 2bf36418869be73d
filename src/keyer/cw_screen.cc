// The CW rows of the operating screen: the function-key bar, the style box with the CQ / Search
// label, the sender label with the speed, and the switch between CW and SSB.
#include <array>

#include "core/entry_line.h"
#include "core/logger.h"
#include "keyer/cw_draw.h"
#include "keyer/keying.h"
#include "keyer/messages.h"
#include "screen/boxes.h"

namespace euhfc {

namespace {

// The column is that of the box's left border; the name and the label are written one cell to the
// right of it.
struct KeyBox {
  int column;
  std::string_view name;
  std::string_view label;
};

// F1..F10, then Esc, in drawing order; neighbouring boxes share a border column.
constexpr std::array<KeyBox, 11> kKeyBoxes = {{
    {9, "F1", "TEST"},
    {14, "F2", " NR"},
    {19, "F3", " TU"},
    {24, "F4", " DE"},
    {31, "F5", " STN"},
    {36, "F6", "CL ?"},
    {41, "F7", "NR ?"},
    {46, "F8", " BFR"},
    {53, "F9", "TEST"},
    {58, "F10", "AUTO"},
    {2, "Esc", "STOP"},
}};

// The boxes begin on this row: names stand in the top border, labels one row below, and SetMode
// clears rows 23 to 25 for the whole bar.
constexpr int kBarTop = 23;

void SmallBoxAt(Screen& s, int col, int row, int width, int color) {
  DrawSmallBoxAt(s, col, row, width, color, color::kBlack);
}

}  // namespace

void SetCqSearch(Logger& lg, CqSearch value) {
  // The value is stored even when the style box has no place for it; DrawStyleBox shows it once
  // the ENTER style is on. Both labels are six cells wide, so each fully covers the other.
  lg.entry.cqSearch = value;
  if (!lg.keyer.settings.enterStyle) return;
  if (value == CqSearch::Cq)
    WriteAt(lg.screen, 67, 24, "  CQ  ", color::kWhite, color::kBlack);
  else
    WriteAt(lg.screen, 67, 24, "Search", color::kLightGrey, color::kBlack);
}

void ToggleCqSearch(Logger& lg) {
  SetCqSearch(lg, lg.entry.cqSearch == CqSearch::Cq ? CqSearch::Search : CqSearch::Cq);
}

void DrawStyleBox(Logger& lg) {
  Screen& s = lg.screen;
  if (lg.keyer.settings.enterStyle) {
    SmallBoxAt(s, 65, kBarTop, 10, color::kWhite);
    WriteAt(s, 66, 23, "ENTER", color::kWhite, color::kBlack);
    WriteAt(s, 70, 25, "BELM", color::kWhite, color::kBlack);
    WriteAt(s, 75, 24, "F11", color::kLightGrey, color::kBlack);
    SetCqSearch(lg, lg.entry.cqSearch);
    return;
  }
  SmallBoxAt(s, 65, kBarTop, 10, color::kCyan);
  // Seven blanks from column 66 wipe the CQ or Search label in columns 67 to 72, and the three
  // below wipe F11, since the DOVA style shows neither.
  WriteAt(s, 66, 24, "       ", color::kCyan, color::kBlack);
  WriteAt(s, 70, 25, "DOVA", color::kWhite, color::kBlack);
  WriteAt(s, 75, 24, "   ", color::kCyan, color::kBlack);
}

void DrawFunctionKeyBar(Logger& lg) {
  Screen& s = lg.screen;
  for (const KeyBox& box : kKeyBoxes) {
    SmallBoxAt(s, box.column, kBarTop, 6, color::kCyan);
    // Written after the box because it replaces cells of the top border; drawn the other way
    // round, the border would cover the name.
    WriteAt(s, box.column + 1, kBarTop, box.name, color::kCyan, color::kBlack);
    WriteAt(s, box.column + 1, kBarTop + 1, box.label, color::kCyan, color::kBlack);
  }
}

void DrawFunctionKeyLabel(Logger& lg, int k, int color) {
  // Key k is entry k - 1 of the table, so F10 is index 9. The Esc box at index 10 cannot be
  // reached here, and other numbers draw nothing.
  if (k < 1 || k > 10) return;
  const KeyBox& box = kKeyBoxes[k - 1];
  WriteAt(lg.screen, box.column + 1, kBarTop + 1, box.label, color, color::kBlack);
}

void DrawSenderLabel(Logger& lg, bool keyboard) {
  if (keyboard) {
    WriteAt(lg.screen, 54, 22, "KeyBoard sender:", color::kWhite, color::kBlack);
  } else {
    WriteAt(lg.screen, 54, 22, "FuncKeys sender:", color::kCyan, color::kBlack);
    // The label takes 16 cells from column 54 and the speed follows at column 70. The call with
    // None also sets the unit from the speed step again and passes it to a keyer device.
    StepSpeed(lg, SpeedChange::None);
  }
}

void DrawHalfBaudArea(Logger& lg, int color) {
  // Cleared first, so that switching half-baud off leaves the row empty.
  ClearArea(lg.screen, 54, 21, 78, 21, color::kBlack);
  if (lg.keyer.settings.halfBaud) WriteAt(lg.screen, 54, 21, "Half-baud sending", color, color::kBlack);
}

void ToggleHalfBaud(Logger& lg) {
  if (!IsCwMode(lg)) return;
  lg.keyer.settings.halfBaud = !lg.keyer.settings.halfBaud;
  DrawHalfBaudArea(lg, color::kCyan);
}

void ToggleEnterStyle(Logger& lg) {
  if (!IsOperatingCw(lg)) return;
  lg.keyer.settings.enterStyle = !lg.keyer.settings.enterStyle;
  DrawStyleBox(lg);
}

void SetMode(Logger& lg, Mode m) {
  // Set before anything is drawn, because the label and the CW tests below must see the new mode.
  lg.model.mode = m;
  DrawModeLabel(lg);
  ClearArea(lg.screen, 1, 23, kScreenCols, 25, color::kBlack);
  if (IsCwMode(lg)) {
    // Nothing is keyed in WriteLog mode: the bar, the style box and the sender stay empty there.
    if (!IsWriteLogMode(lg)) {
      DrawFunctionKeyBar(lg);
      DrawStyleBox(lg);
    }
    SetCqSearch(lg, CqSearch::Search);
    // Must come before the sender label, which lies in row 22 of this area and would be wiped
    // otherwise.
    ClearArea(lg.screen, 53, 21, kScreenCols, 22, color::kBlack);
    if (!IsWriteLogMode(lg)) DrawSenderLabel(lg, false);
  } else {
    // ToggleHalfBaud does nothing outside CW, so half-baud is dropped on leaving; a return to CW
    // then starts with the setting off and row 21 blank, which agree.
    lg.keyer.settings.halfBaud = false;
    ClearArea(lg.screen, 53, 21, kScreenCols, 22, color::kBlue);
  }
  // Set for both modes, and also when m is the mode already in force.
  lg.entry.cycleResult = CycleResult::Restart;
}

}  // namespace euhfc
