// The operating screen drawn from the Logger: each call hands the screen room (screen/) the parts
// of the model an area shows. Only the rate's minute and the help toggle change the Logger, and
// they do it here, not in the drawing.
#pragma once

#include "screen/help_page.h"
#include "screen/operating_screen.h"

namespace euhfc {

struct Logger;

// The whole screen, then the entry line and the mode-dependent areas. It draws the model as it
// is: the mode's state for the QSO cycle is the caller's (ApplyMode). Called once at the end of
// start-up.
void DrawOperatingScreen(Logger& lg);

void DrawTitleBar(Logger& lg);
void DrawScoreTable(Logger& lg);
void DrawRecentList(Logger& lg);
// Operating mode, at every new minute (the clock has set lg.clock.slot and lg.clock.block): the rate
// of the ten minutes before this one is drawn, then the slot of the minute that begins is emptied.
void DrawRate(Logger& lg);
// The changes of the hour on the entry line: the hour typed for the QSO in hand, else the clock's;
// an hour not typed yet is the newest QSO's. The class's rule counts them.
void ShowBandModeChanges(Logger& lg);
void ClearBandModeChanges(Logger& lg);

// Alt+H on the entry line: opens the page, or closes it and redraws the partial-call list.
void ToggleHelp(Logger& lg);
// Closing; refresh redraws the right-hand panel (from the time entry the text stays until then).
void CloseHelp(Logger& lg, bool refresh);

}  // namespace euhfc
