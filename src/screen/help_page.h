// The help page: a key summary of 47 lines in the upper right-hand panel, 17 lines at a time.
#pragma once

#include <array>
#include <string_view>

#include "platform/screen.h"
#include "screen/display.h"

namespace euhfc {

constexpr int kHelpLineCount = 47;
constexpr int kHelpPageRows = 17;

struct HelpLine {
  std::string_view text;
  bool red;
};
// Code page 437: 24 is the up arrow, 25 the down arrow.
inline constexpr std::array<HelpLine, kHelpLineCount> kHelpLines = {{
    {"Alt+A   Set AUTO-CQ delay", false},
    {"Alt+B/V Bands \x18\x19", false},
    {"Alt+C   Set CQ/S&P", false},
    {"Alt+D   Check Call", false},
    {"Alt+E   Edit Log", false},
    {"Alt+H   Help On/Off", false},
    {"Alt+I   Inc Rec_Number", false},
    {"Alt+K   Keyboard On/Off", false},
    {"Alt+M   Change Mode", false},
    {"Alt+L   Set PTT Delay", false},
    {"Alt+Q   Exit program", false},
    {"Alt+S   CW speed WpM 8-60", false},
    {"Alt+T   Edit CW MSGs", false},
    {"Alt+W   Clear QSO", false},
    {"Alt+X   Exit program", false},
    {"Alt+Y   Delete last QSO", false},
    {"Alt+N   Mults worked", false},
    {"Alt+0   Edit \"0\"", false},
    {"Alt+F1/F2 Bands \x18\x19", false},
    {"Alt+F9    CW Speed \x19", false},
    {"Alt+F10   CW Speed \x18", false},
    {"Alt+Ins   Set New Sent", false},
    {"Ctrl+S    Sound On/Off", false},
    {"Ctrl+T      Set UTC", true},
    {" (Operating and WriteLog)", true},
    {"Ctrl+W    Clear QSO", false},
    {"Ctrl+Ins  BELM/DOVA", true},
    {"        sending styles", true},
    {"Ctrl+Enter Logging QSO", false},
    {"          (no sending)", false},
    {"Ctrl+F1/F2 Change Mode", false},
    {"F1-F10 Send CW Texts", false},
    {" F10   CQ AutoSender", false},
    {" F11   Set CQ/S&P", false},
    {" F12   Logging QSO", false},
    {"       (no sending)", false},
    {" \x18 \x19   Speed \x18\x19 2-3 WpM", false},
    {" Ins   Send STN + NR", false},
    {"  +    Send \"TU\"+OWN", false},
    {"        and logging", false},
    {"  -    Send \"TU\"+ NR", false},
    {"        and logging", false},
    {"  \\    Send \"?\"", false},
    {"  *    Half-baud x1.5", false},
    {" Esc   Delete Stn/Rec", false},
    {"    or STOP Sending", false},
    {"Alt+R   Record SSB MSG", false},
}};

// The page's part of the display state: whether it is shown and its first line. Alt+H's toggle and
// the close that redraws the partial-call panel are the entry line's (operating/screen_draws.h).
void OpenHelp(Screen& s, DisplayState& display);
// Closing: the hint is written back in row 1; the panel below is the caller's to redraw.
void CloseHelp(Screen& s, DisplayState& display);
// PgUp and PgDn, only while the page is shown.
void HelpPageUp(Screen& s, DisplayState& display);
void HelpPageDown(Screen& s, DisplayState& display);
// The current page in rows 2-18, columns 54-80.
void DrawHelp(Screen& s, const DisplayState& display);
// Alt+D needs the panel: the hint is written back from column 66 and the page is closed.
void CloseHelpForCheckCall(Screen& s, DisplayState& display);
// Alt+T hands the screen to the message editor: row 1 is cleared from column 57.
void CloseHelpForMessageEditor(Screen& s, DisplayState& display);

}  // namespace euhfc
