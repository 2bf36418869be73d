// The CW mode's state on the Logger: the CQ / Search state, the half-baud and ENTER style toggles,
// the switch between CW and SSB, and the CW rows (keyer/cw_screen.h) drawn from the Logger's parts.
#pragma once

#include <string_view>

#include "core/band.h"
#include "core/entry.h"

namespace euhfc {

struct Logger;

void ToggleHalfBaud(Logger& lg);             // "*" in CW
void ToggleEnterStyle(Logger& lg);           // Ctrl+Ins in operating mode and CW
void ToggleCqSearch(Logger& lg);             // Alt+C, F11 in CW
void DrawHalfBaudArea(Logger& lg, int color);  // the keyer note right of the entry line
// A short line right of the entry line until the next key: why a key was refused ("NR?", "digits
// only") or what a toggle without a place of its own set ("Sidetone off").
void ShowEntryNote(Logger& lg, std::string_view text);
// A key that would log finds the call but no number (none offered either): "NR?".
void SayNumberMissing(Logger& lg);
// The next key: what stood there before comes back (the half-baud note, WriteLog's time hint).
void ClearEntryNote(Logger& lg);
void ToggleSidetone(Logger& lg);  // Ctrl+S in CW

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
