#include "screen/help_page.h"

#include "operating/entry_line.h"
#include "operating/logger.h"
#include "screen/draw.h"
#include "screen/screen_map.h"

namespace euhfc {

namespace {

constexpr int kHelpPageStep = 15;
constexpr std::string_view kHelpHeader = "PgUp \x18            PgDwn \x19";

void WriteHint(Logger& lg, const Area& hint) {
  ClearArea(lg.screen, area::kHelpHeader, kHintColors);
  PutArea(lg.screen, hint, kHelpHintText);
}

}  // namespace

void OpenHelp(Logger& lg) {
  lg.display.helpShown = true;
  DrawArea(lg.screen, area::kHelpHeader, kHelpHeader);
  lg.display.helpOffset = 0;
  DrawHelp(lg);
}

void CloseHelp(Logger& lg, bool refresh) {
  lg.display.helpShown = false;
  WriteHint(lg, area::kHelpHint);
  if (refresh) RefreshCallDisplay(lg);
}

void ToggleHelp(Logger& lg) {
  if (lg.display.helpShown)
    CloseHelp(lg, true);
  else
    OpenHelp(lg);
}

void DrawHelp(Logger& lg) {
  Screen& s = lg.screen;
  ClearArea(s, area::kHelpPage);
  for (int row = 1; row <= kHelpPageRows; ++row) {
    const HelpLine& line = kHelpLines[static_cast<size_t>(lg.display.helpOffset + row - 1)];
    const Colors colors{line.red ? color::kRed : kHelpColors.text, kHelpColors.background};
    PutArea(s, AreaRow(area::kHelpPage, row), " " + std::string(line.text), colors);
  }
}

void HelpPageUp(Logger& lg) {
  if (!lg.display.helpShown || lg.display.helpOffset < kHelpPageStep) return;
  lg.display.helpOffset -= kHelpPageStep;
  DrawHelp(lg);
}

void HelpPageDown(Logger& lg) {
  if (!lg.display.helpShown || lg.display.helpOffset >= 16) return;
  lg.display.helpOffset += kHelpPageStep;
  DrawHelp(lg);
}

void CloseHelpForCheckCall(Logger& lg) {
  lg.display.helpShown = false;
  WriteHint(lg, area::kCheckCallHint);
}

void CloseHelpForMessageEditor(Logger& lg) {
  lg.display.helpShown = false;
  ClearArea(lg.screen, area::kMessageEditorHint);
}

}  // namespace euhfc
