/*
 * Paints the keyer's part of the operating screen from the settings and flags passed in, and keeps
 * no state of its own. One table of key boxes serves the whole bar, the marks for missing
 * recordings and the redraw of a single label. DrawKeyerAreas lays out the group for a mode, and
 * the smaller functions refresh one piece after a change. While a device keys a message,
 * DeviceSendMessage redraws the sending line whenever the sent count moves, and clears it at the
 * end.
 */
#include "keyer/cw_screen.h"

#include <algorithm>
#include <array>
#include <string>

#include "keyer/device_keying.h"
#include "screen/boxes.h"
#include "screen/screen_map.h"

namespace euhfc {

namespace {

// Position in the table matters: key Fk stands at index k - 1, and Esc comes last at index 10, out
// of reach of the code that changes labels.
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

constexpr std::string_view kFuncKeysSender = "FuncKeys sender:";

}  // namespace

// Both labels are six characters wide, so either one fully covers the other without a clear.
void DrawCqSearch(Screen& s, const KeyerSettings&, CqSearch cqSearch) {
  if (cqSearch == CqSearch::Cq)
    PutArea(s, area::kCqSearch, "  CQ  ", {color::kWhite, color::kBlack});
  else
    PutArea(s, area::kCqSearch, "Search", kHintColors);
}

void DrawStyleBox(Screen& s, const KeyerSettings& settings, CqSearch cqSearch) {
  const Area& box = area::kStyleBox;
  constexpr Colors kWhite{color::kWhite, color::kBlack};
  if (settings.enterStyle) {
    SmallBoxAt(s, box.left, box.top, AreaWidth(box), color::kWhite);
    PutArea(s, area::kStyleName, "ENTER", kWhite);
    PutArea(s, area::kStyleMaker, "BELM", kWhite);
    PutArea(s, area::kStyleKey, "F11", kHintColors);
    DrawCqSearch(s, settings, cqSearch);
    return;
  }
  SmallBoxAt(s, box.left, box.top, AreaWidth(box), color::kCyan);
  PutArea(s, AreaRow(area::kStyleName, 2), "       ");
  PutArea(s, area::kStyleMaker, "DOVA", kWhite);
  // Three spaces overwrite the F11 that the ENTER style writes here.
  PutArea(s, area::kStyleKey, "   ");
  DrawCqSearch(s, settings, cqSearch);
}

void DrawFunctionKeyBar(Screen& s) {
  for (const KeyBox& box : kKeyBoxes) {
    SmallBoxAt(s, box.place.left, box.place.top, AreaWidth(box.place), box.place.colors.text);
    PutArea(s, KeyNamePlace(box), box.name);
    PutArea(s, KeyLabelPlace(box), box.label);
  }
}

// The full bar goes first, then " -- " over the labels without a recording; it is four characters,
// as wide as the longest label.
void DrawRecordedKeyBar(Screen& s, const std::array<bool, 10>& recorded) {
  DrawFunctionKeyBar(s);
  for (size_t k = 0; k < recorded.size(); ++k)
    if (!recorded[k]) PutArea(s, KeyLabelPlace(kKeyBoxes[k]), " -- ");
}

void DrawFunctionKeyLabel(Screen& s, int k, int color) {
  if (k < 1 || k > 10) return;
  PutArea(s, KeyLabelPlace(kKeyBoxes[k - 1]), kKeyBoxes[k - 1].label, {color, color::kBlack});
}

void DrawSenderLabel(Screen& s, bool keyboard) {
  if (keyboard)
    PutArea(s, area::kSenderLabel, "KeyBoard sender:", {color::kWhite, color::kBlack});
  else
    PutArea(s, area::kSenderLabel, kFuncKeysSender);
}

int ShownWpm(const KeyerSettings& settings) { return UnitWpm(settings.unit); }

void DrawSpeed(Screen& s, const KeyerSettings& settings) {
  // Cleared first, since a speed of one digit is shorter than the one it may replace.
  ClearArea(s, area::kSpeedLabel, kHintColors);
  PutArea(s, area::kSpeedLabel, " " + std::to_string(ShownWpm(settings)) + " WpM");
}

SendingView SendingLineView(std::string_view text, size_t sent, size_t width) {
  constexpr size_t kAhead = 8;  // characters still to go kept in sight
  sent = std::min(sent, text.size());
  size_t from = 0;
  // The window moves only once fewer than 8 characters remain ahead in it, and stops at the text's
  // end. With width 20 and 30 characters, sent 15 gives from = min(3, 10) = 3 and 12 sent in view;
  // sent 30 gives from = 10 and 20.
  if (text.size() > width && sent + kAhead > width) from = std::min(sent + kAhead - width, text.size() - width);
  return {std::string(text.substr(from, width)), sent - from};
}

void DrawSendingLine(Screen& s, const KeyerSettings& settings, std::string_view text, size_t sent) {
  const Area& line = area::kSendingLine;
  ClearArea(s, line, kHintColors);
  Area at = line;
  if (settings.halfBaud) {
    PutArea(s, at, "\xAB");
    // Columns count from 1: the sign takes the first, the second stays blank, and the width below
    // is measured on what is left.
    at = AreaFrom(line, 3);
  }
  const SendingView view = SendingLineView(text, sent, static_cast<size_t>(AreaWidth(at)));
  PutArea(s, at, std::string_view(view.text).substr(0, view.sent), area::kSentColors);
  PutArea(s, AreaFrom(at, static_cast<int>(view.sent) + 1), std::string_view(view.text).substr(view.sent));
}

void ClearSendingLine(Screen& s, const KeyerSettings& settings) { DrawHalfBaudArea(s, settings, color::kCyan); }

void DrawHalfBaudArea(Screen& s, const KeyerSettings& settings, int color) {
  // Clearing comes before the test, so the note disappears once half-baud is off.
  ClearArea(s, area::kKeyerNote, kHintColors);
  if (settings.halfBaud) PutArea(s, area::kKeyerNote, "Half-baud sending", {color, color::kBlack});
}

void DrawKeyerAreas(Screen& s, const KeyerSettings& settings, CqSearch cqSearch, bool cw, bool writeLog) {
  ClearArea(s, area::kKeyBar);
  if (!cw) {
    ClearArea(s, area::kKeyerCorner, kBodyColors);
    return;
  }
  if (!writeLog) {
    DrawFunctionKeyBar(s);
    DrawStyleBox(s, settings, cqSearch);
  }
  // Cleared in WriteLog mode too, so the blue that SSB leaves in the corner goes.
  ClearArea(s, area::kKeyerCorner);
  if (writeLog) return;
  PutArea(s, area::kSenderLabel, kFuncKeysSender);
  DrawSpeed(s, settings);
}

}  // namespace euhfc
