// The CW rows of the operating screen (the function-key bar, the style box with the CQ / Search
// label, the sender label with the speed) and the mode's state for the QSO cycle.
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
void DrawFunctionKeyBar(Logger& lg);
void DrawFunctionKeyLabel(Logger& lg, int k, int color);  // the label of F1..F10 in its box
void DrawSenderLabel(Logger& lg, bool keyboard);
// The mode's state for the QSO cycle, without drawing: CW starts in Search at the speed in force,
// SSB without half-baud sending; the cycle restarts keeping the fields.
void ApplyMode(Logger& lg, Mode m);
// The mode label and the mode's areas (the CW bar, style box and sender, or blue), as the model is.
void DrawModeAreas(Logger& lg);

}  // namespace euhfc
