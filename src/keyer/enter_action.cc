// The Enter key by EntryState: in the ENTER sending style it keys the message of the QSO's stage
// and counts it; in the DOVA style it only moves between the fields and logs. Also Ins and the
// function-key messages.
#include "core/entry_line.h"
#include "core/logger.h"
#include "keyer/messages.h"

namespace euhfc {

namespace {

void Count(Logger& lg) { ++lg.entry.qsoSendCount; }

// "@ " and message 8 (worked before) for a dupe, else message 15 and a count.
void AnswerCaller(Logger& lg) {
  if (lg.model.dupeFlag) {
    SendMessage(lg, "@ " + lg.keyer.messages.text[8], true);
  } else {
    SendStoredMessage(lg, 15);
    Count(lg);
  }
}

// A complete entry: with the ENTER style in CW the exchange (first) or the confirmation (second)
// is keyed and counted; otherwise the count is made complete. Two sends log the QSO.
void CompleteEntry(Logger& lg, int state, int firstMessage, int secondMessage) {
  if (!IsCallPlausible(lg)) return;
  if (lg.keyer.settings.enterStyle && IsCwMode(lg)) {
    SendStoredMessage(lg, lg.entry.qsoSendCount != 0 ? secondMessage : firstMessage);
    Count(lg);
  } else {
    lg.entry.qsoSendCount = 2;
  }
  if (EntryStateValue(lg) == state && lg.entry.qsoSendCount >= 2) lg.entry.cycleResult = CycleResult::Log;
}

}  // namespace

void EnterAction(Logger& lg) {
  const bool enterStyle = lg.keyer.settings.enterStyle;
  switch (const int state = EntryStateValue(lg)) {
    case 0:
    case 4:
      if (enterStyle) {
        SendStoredMessage(lg, state == 0 ? 4 : 1);
        lg.entry.qsoSendCount = 0;
      }
      break;
    case 1:
    case 2:
      if (enterStyle) {
        SendStoredMessage(lg, 4);
        Count(lg);
      }
      if (state == 1)
        ToNumberFieldIfCall(lg);
      else
        ToCallField(lg, false);
      break;
    case 5:
      if (enterStyle) AnswerCaller(lg);
      ToNumberFieldIfCall(lg);
      break;
    case 6:
      if (enterStyle) {
        SendStoredMessage(lg, 15);
        Count(lg);
      }
      ToCallField(lg, true);
      break;
    case 3:
      CompleteEntry(lg, 3, 4, 2);
      break;
    case 7:
      CompleteEntry(lg, 7, 15, 11);
      break;
  }
}

void InsKey(Logger& lg) {
  if (IsCwMode(lg)) AnswerCaller(lg);
  ToNumberFieldIfCall(lg);
}

void FunctionKeyMessage(Logger& lg, int k) {
  if (!IsCwMode(lg) || k < 1 || k > 9) return;
  if (k == 4) SetCqSearch(lg, CqSearch::Search);
  SendStoredMessage(lg, k);
}

}  // namespace euhfc
