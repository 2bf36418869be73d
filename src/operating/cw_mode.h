// The CW mode's state on the Logger: the CQ / Search state, the half-baud and ENTER style toggles,
// the switch between CW and SSB, and the CW rows (keyer/cw_screen.h) drawn from the Logger's parts.
#pragma once

#include "core/band.h"
#include "core/entry.h"

namespace euhfc {

struct Logger;

void ToggleHalfBaud(Logger& lg);             // "*" in CW
void ToggleEnterStyle(Logger& lg);           // Ctrl+Ins in operating mode and CW
void ToggleCqSearch(Logger& lg);             // Alt+C, F11 in CW
void DrawHalfBaudArea(Logger& lg, int color);  // the keyer note right of the entry line

void SetCqSearch(Logger& lg, CqSearch value);

// The CW rows of the operating screen.
void DrawStyleBox(Logger& lg);
void DrawFunctionKeyLabel(Logger& lg, int k, int color);  // the label of F1..F10 in its box
// The sender label; back from the keyboard sender the speed in force goes to the keyer and is shown.
void DrawSenderLabel(Logger& lg, bool keyboard);
// The mode's state for the QSO cycle, without drawing: CW starts in Search at the speed in force,
// SSB without half-baud sending; the cycle restarts keeping the fields.
void ApplyMode(Logger& lg, Mode m);
// The mode label and the mode's areas (the CW bar, style box and sender, or blue), as the model is.
void DrawModeAreas(Logger& lg);

}  // namespace euhfc
