// The main loop: QSO cycles for ever, each preparing the entry line, handling keys until the QSO is
// logged, cleared or restarted, and logging it through the accounting.
#pragma once

#include <string_view>

#include "core/entry.h"

namespace euhfc {

struct Logger;

// Entered once at the end of start-up, after the operating screen is drawn and the date read.
// Never returns: the program ends through the quit dialog.
[[noreturn]] void RunQsoCycles(Logger& lg);
// The start of the first cycle: CycleResult 3, the RateSlots clear, the rate bars drawn afresh at
// the first clock tick, a restored band/mode change counter shown.
void PrepareFirstCycle(Logger& lg);
// One pass of the loop.
void QsoCycle(Logger& lg);
void PrepareQso(Logger& lg, CycleResult previous);
// Waits for and handles exactly one key, after working off the pending commands; returns without a
// key when the radio's band or mode, taken over meanwhile, restarts the QSO cycle.
void HandleKey(Logger& lg);
// "+", "-": the message in CW, then logging without the call test.
void SendAndLog(Logger& lg, Message message);
// Enter by EntryState and sending style; also PendingCommand 20.
void EnterAction(Logger& lg);
// Ctrl+Enter: the field moves and logging of Enter without sending.
void CtrlEnterAction(Logger& lg);
// The QSO of the entry line into the model and the log file.
void LogQso(Logger& lg);
// Whether the QSO of the entry line may go into the log: a call that can be stored, the radio on a
// contest band. Shows why not on the screen. Every logging path asks it before LogQso.
bool QsoMayBeLogged(Logger& lg);
// A logging key whose message ends the QSO ("+", "-", a pending "+", the ENTER style's logging Enter,
// "+" in the keyboard sender): in operating CW the QSO is logged at the key, the entry line starts
// the next QSO and then the thanks is keyed, so that what is typed meanwhile is the next QSO's and a
// QSO whose thanks is cut short (Esc, a crash) is in the log. A QSO that may not be logged gets its
// thanks and stays on the entry line. Outside operating CW nothing is keyed: the cycle logs it.
// In SSB with the voice keyer the same, with voice's recording for the thanks.
void TakeQsoWithThanks(Logger& lg, std::string_view thanks, bool watch, Message voice);

}  // namespace euhfc
