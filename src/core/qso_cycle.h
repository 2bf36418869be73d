// The main loop: QSO cycles for ever, each preparing the entry line, handling keys until the QSO is
// logged, cleared or restarted, and logging it through the accounting.
#pragma once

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
// Enter by EntryState and sending style; also PendingCommand 20.
void EnterAction(Logger& lg);
// Ctrl+Enter: the field moves and logging of Enter without sending.
void CtrlEnterAction(Logger& lg);
// The QSO of the entry line into the model and the log file.
void LogQso(Logger& lg);

}  // namespace euhfc
