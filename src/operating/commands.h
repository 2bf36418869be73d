// The actions of the logging core that the command table (core/command_table.h) leads keys to.
#pragma once

#include "core/band.h"

namespace euhfc {

struct Logger;

// Alt+W while CW is keyed: the entry line emptied at once, the cycle going on.
void ClearEntryWhileSending(Logger& lg);

// Actions shared with the time entry.
// The operating band changed as Alt+F1 and Alt+F2 change it (the radio's band follows the same way).
void SetBand(Logger& lg, Band band);
// The mode (the one in hand redraws it): ApplyMode, then DrawModeAreas.
void SetMode(Logger& lg, Mode m);
void BandDown(Logger& lg);
void BandUp(Logger& lg);
void SwitchMode(Logger& lg);        // CW to SSB, SSB to CW
void RequestLogEditor(Logger& lg);  // Alt+E: EditRequest and a cycle restart

// Actions of the logging core.
void SendAndMoveToNumber(Logger& lg);  // Ins
void LogWithoutSending(Logger& lg);    // F12
void IncrementNumber(Logger& lg);      // Alt+I
void CheckCall(Logger& lg);            // Alt+D
void EditSentExchange(Logger& lg);     // Alt+Ins
void ShowMultWindow(Logger& lg);       // Alt+N

}  // namespace euhfc
