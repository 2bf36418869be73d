/*
 * Shows the key summary over the right-hand panel and takes it away again. lg.display holds
 * whether the page is open and the offset of its first line; opening and paging change these first
 * and then let DrawHelp paint from them. The closing functions rewrite the right end of row 1, and
 * CloseHelp can also have the panel below redrawn.
 */
#include "screen/help_page.h"

#include "core/entry_line.h"
#include "core/logger.h"
#include "screen/draw.h"

namespace euhfc {

namespace {

constexpr int kHelpLeft = 54;
constexpr int kHelpPageStep = 15;
constexpr std::string_view kHelpHeader = "PgUp \x18            PgDwn \x19";
constexpr std::string_view kHelpHint = "Alt+H = HELP";

void WriteHint(Logger& lg, int column) {
  FillRect(lg.screen, 55, 1, kScreenCols, 1, color::kLightGrey, color::kBlack);
  PutText(lg.screen, column, 1, kHelpHint, color::kLightGrey, color::kBlack);
}

}  // namespace

void OpenHelp(Logger& lg) {
  lg.display.helpShown = true;
  FillRect(lg.screen, 55, 1, kScreenCols, 1, color::kYellow, color::kBlack);
  PutText(lg.screen, 55, 1, kHelpHeader, color::kYellow, color::kBlack);
  lg.display.helpOffset = 0;
  DrawHelp(lg);
}

void CloseHelp(Logger& lg, bool refresh) {
  lg.display.helpShown = false;
  WriteHint(lg, 68);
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
  FillRect(s, kHelpLeft, 2, kScreenCols, 18, color::kBlack, color::kLightGrey);
  for (int row = 1; row <= kHelpPageRows; ++row) {
    // The last page starts at offset 30, so row 17 reads index 46, the last of the 47 lines.
    const HelpLine& line = kHelpLines[static_cast<size_t>(lg.display.helpOffset + row - 1)];
    const int textColor = line.red ? color::kRed : color::kBlack;
    PutText(s, kHelpLeft, row + 1, " " + std::string(line.text), textColor, color::kLightGrey);
  }
}

void HelpPageUp(Logger& lg) {
  if (!lg.display.helpShown || lg.display.helpOffset < kHelpPageStep) return;
  lg.display.helpOffset -= kHelpPageStep;
  DrawHelp(lg);
}

void HelpPageDown(Logger& lg) {
  // Steps of 15 on a page of 17 rows repeat two lines; the offsets run 0, 15, 30, and 30 stops
  // here.
  if (!lg.display.helpShown || lg.display.helpOffset >= 16) return;
  lg.display.helpOffset += kHelpPageStep;
  DrawHelp(lg);
}

void CloseHelpForCheckCall(Logger& lg) {
  lg.display.helpShown = false;
  WriteHint(lg, 66);
}

void CloseHelpForMessageEditor(Logger& lg) {
  lg.display.helpShown = false;
  FillRect(lg.screen, 57, 1, kScreenCols, 1, color::kLightGrey, color::kBlack);
}

}  // namespace euhfc
