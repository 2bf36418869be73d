/*
 * Draws the key help and pages through it. Opening resets the offset and draws the first page, and
 * paging moves the offset and redraws. The closes only drop the shown flag and rewrite or blank
 * the header row, so the page's text stands until something else draws there.
 */
#include "screen/help_page.h"

#include "screen/draw.h"
#include "screen/screen_map.h"

namespace euhfc {

namespace {

constexpr int kHelpPageStep = 15;
constexpr std::string_view kHelpHeader = "PgUp \x18            PgDwn \x19";

void WriteHint(Screen& s, const Area& hint) {
  ClearArea(s, area::kHelpHeader, kHintColors);
  PutArea(s, hint, kHelpHintText);
}

}  // namespace

void OpenHelp(Screen& s, DisplayState& display) {
  display.helpShown = true;
  DrawArea(s, area::kHelpHeader, kHelpHeader);
  display.helpOffset = 0;
  DrawHelp(s, display);
}

void CloseHelp(Screen& s, DisplayState& display) {
  display.helpShown = false;
  WriteHint(s, area::kHelpHint);
}

void DrawHelp(Screen& s, const DisplayState& display) {
  ClearArea(s, area::kHelpPage);
  for (int row = 1; row <= kHelpPageRows; ++row) {
    const HelpLine& line = kHelpLines[static_cast<size_t>(display.helpOffset + row - 1)];
    const Colors colors{line.red ? color::kRed : kHelpColors.text, kHelpColors.background};
    PutArea(s, AreaRow(area::kHelpPage, row), " " + std::string(line.text), colors);
  }
}

void HelpPageUp(Screen& s, DisplayState& display) {
  if (!display.helpShown || display.helpOffset < kHelpPageStep) return;
  display.helpOffset -= kHelpPageStep;
  DrawHelp(s, display);
}

void HelpPageDown(Screen& s, DisplayState& display) {
  // Offsets 0 and 15 move on and 30 stops: there the 17 rows end at index 46, the last of the 47
  // lines, and a further step would read past the array.
  if (!display.helpShown || display.helpOffset >= 16) return;
  display.helpOffset += kHelpPageStep;
  DrawHelp(s, display);
}

void CloseHelpForCheckCall(Screen& s, DisplayState& display) {
  display.helpShown = false;
  WriteHint(s, area::kCheckCallHint);
}

void CloseHelpForMessageEditor(Screen& s, DisplayState& display) {
  display.helpShown = false;
  ClearArea(s, area::kMessageEditorHint);
}

}  // namespace euhfc
