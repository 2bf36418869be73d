// The command keys of the entry line: the extended keys (Alt, Ctrl, function and cursor keys) that
// arrive as 0 and a scan code, each led by one table to the entry's, the keyer's or the log editor's
// operation, and the actions of the logging core among them.
#pragma once

#include "core/band.h"

namespace euhfc {

struct Logger;

// Dispatches one scan code through the command table; keys that do not apply are ignored.
void HandleCommandKey(Logger& lg, int scanCode);

// The editing keys the sender also passes on while CW is keyed: Alt+W, Home, Left, Right, End, Del.
// Other scan codes are ignored.
void EditEntryLineKey(Logger& lg, int scanCode);

// Actions shared with the time entry.
// The operating band changed as Alt+F1 and Alt+F2 change it (the radio's band follows the same way).
void SetBand(Logger& lg, Band band);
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

}  // namespace euhfc
