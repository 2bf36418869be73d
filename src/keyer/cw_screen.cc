// The CW rows of the operating screen: the function-key bar, the style box with the CQ / Search
// label, the sender label with the speed, and the switch between CW and SSB.
#include "keyer/cw_screen.h"

#include <array>

#include "operating/entry_line.h"
#include "operating/logger.h"
#include "keyer/keying.h"
#include "keyer/messages.h"
#include "screen/boxes.h"
#include "screen/screen_map.h"

namespace euhfc {

namespace {

struct KeyBox {
  Area place;
  std::string_view name;
  std::string_view label;
};

// F1..F10, then Esc, in drawing order.
constexpr std::array<KeyBox, 11> kKeyBoxes = {{
    {area::kF1Box, "F1", "TEST"},
    {area::kF2Box, "F2", " NR"},
    {area::kF3Box, "F3", " TU"},
    {area::kF4Box, "F4", " DE"},
    {area::kF5Box, "F5", " STN"},
    {area::kF6Box, "F6", "CL ?"},
    {area::kF7Box, "F7", "NR ?"},
    {area::kF8Box, "F8", " BFR"},
    {area::kF9Box, "F9", "TEST"},
    {area::kF10Box, "F10", "AUTO"},
    {area::kEscBox, "Esc", "STOP"},
}};

// The name in the box's top edge and the label in its middle row, inside the border column.
Area KeyNamePlace(const KeyBox& box) { return AreaFrom(AreaRow(box.place, 1), 2); }
Area KeyLabelPlace(const KeyBox& box) { return AreaFrom(AreaRow(box.place, 2), 2); }

void SmallBoxAt(Screen& s, int col, int row, int width, int color) {
  DrawSmallBoxAt(s, col, row, width, color, area::kKeyBar.colors.background);
}

void DrawCqSearch(Logger& lg) {
  if (!lg.keyer.settings.enterStyle) return;
  if (lg.entry.cqSearch == CqSearch::Cq)
    PutArea(lg.screen, area::kCqSearch, "  CQ  ", {color::kWhite, color::kBlack});
  else
    PutArea(lg.screen, area::kCqSearch, "Search", kHintColors);
}

constexpr std::string_view kFuncKeysSender = "FuncKeys sender:";

}  // namespace

void SetCqSearch(Logger& lg, CqSearch value) {
  lg.entry.cqSearch = value;
  DrawCqSearch(lg);
}

void ToggleCqSearch(Logger& lg) {
  SetCqSearch(lg, lg.entry.cqSearch == CqSearch::Cq ? CqSearch::Search : CqSearch::Cq);
}

void DrawStyleBox(Logger& lg) {
  Screen& s = lg.screen;
  const Area& box = area::kStyleBox;
  constexpr Colors kWhite{color::kWhite, color::kBlack};
  if (lg.keyer.settings.enterStyle) {
    SmallBoxAt(s, box.left, box.top, AreaWidth(box), color::kWhite);
    PutArea(s, area::kStyleName, "ENTER", kWhite);
    PutArea(s, area::kStyleMaker, "BELM", kWhite);
    PutArea(s, area::kStyleKey, "F11", kHintColors);
    DrawCqSearch(lg);
    return;
  }
  SmallBoxAt(s, box.left, box.top, AreaWidth(box), color::kCyan);
  PutArea(s, AreaRow(area::kStyleName, 2), "       ");
  PutArea(s, area::kStyleMaker, "DOVA", kWhite);
  PutArea(s, area::kStyleKey, "   ");
}

void DrawFunctionKeyBar(Logger& lg) {
  Screen& s = lg.screen;
  for (const KeyBox& box : kKeyBoxes) {
    SmallBoxAt(s, box.place.left, box.place.top, AreaWidth(box.place), box.place.colors.text);
    PutArea(s, KeyNamePlace(box), box.name);
    PutArea(s, KeyLabelPlace(box), box.label);
  }
}

void DrawFunctionKeyLabel(Logger& lg, int k, int color) {
  if (k < 1 || k > 10) return;
  PutArea(lg.screen, KeyLabelPlace(kKeyBoxes[k - 1]), kKeyBoxes[k - 1].label, {color, color::kBlack});
}

void DrawSenderLabel(Logger& lg, bool keyboard) {
  if (keyboard) {
    PutArea(lg.screen, area::kSenderLabel, "KeyBoard sender:", {color::kWhite, color::kBlack});
  } else {
    PutArea(lg.screen, area::kSenderLabel, kFuncKeysSender);
    StepSpeed(lg, SpeedChange::None);
  }
}

void DrawHalfBaudArea(Logger& lg, int color) {
  ClearArea(lg.screen, area::kKeyerNote, kHintColors);
  if (lg.keyer.settings.halfBaud) PutArea(lg.screen, area::kKeyerNote, "Half-baud sending", {color, color::kBlack});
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

void ApplyMode(Logger& lg, Mode m) {
  lg.model.mode = m;
  if (IsCwMode(lg)) {
    lg.entry.cqSearch = CqSearch::Search;
    if (!IsWriteLogMode(lg)) StepSpeed(lg, SpeedChange::None);  // the speed in force, to the device
  } else {
    lg.keyer.settings.halfBaud = false;
  }
  lg.entry.cycleResult = CycleResult::Restart;
}

void DrawModeAreas(Logger& lg) {
  Screen& s = lg.screen;
  DrawModeLabel(lg);
  ClearArea(s, area::kKeyBar);
  if (!IsCwMode(lg)) {
    ClearArea(s, area::kKeyerCorner, kBodyColors);
    return;
  }
  // Nothing is keyed in WriteLog mode: the bar, the style box and the sender stay empty there.
  if (!IsWriteLogMode(lg)) {
    DrawFunctionKeyBar(lg);
    DrawStyleBox(lg);
  }
  DrawCqSearch(lg);
  ClearArea(s, area::kKeyerCorner);
  if (IsWriteLogMode(lg)) return;
  PutArea(s, area::kSenderLabel, kFuncKeysSender);
  DrawSpeed(lg);
}

}  // namespace euhfc
