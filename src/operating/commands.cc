#include "operating/commands.h"

#include <cctype>
#include <string>

#include "operating/clock.h"
#include "operating/entry_line.h"
#include "core/fixed_text.h"
#include "core/line_layouts.h"
#include "operating/cw_mode.h"
#include "operating/logger.h"
#include "core/offered_value.h"
#include "operating/sending.h"
#include "platform/keys.h"
#include "screen/draw.h"
#include "screen/mult_window.h"
#include "operating/screen_draws.h"
#include "screen/dialog_map.h"
#include "screen/screen_map.h"

namespace euhfc {

namespace {

// Alt+Ins: the edited copy of the sent exchange, in red on the entry line.
// The old exchange is offered: the digits typed replace it.
using ExchangeEdit = LineEdit;

void DrawExchangeEdit(Logger& lg, const ExchangeEdit& edit) {
  Screen& s = lg.screen;
  DrawArea(s, area::kSentField, edit.text, kEditColors);
  PlaceCursorInArea(s, area::kSentField, edit.cursor);
}

// One key of the exchange edit; false when the editing ends.
bool ExchangeKey(ExchangeEdit& edit, const std::string& old, Key k) {
  if (ApplyLineKey(edit, kExchangeLine, k)) return true;
  if (k == key::kEsc) {
    if (edit.text.empty()) edit.text = old;
    return false;
  }
  return k != key::kEnter && k != AltLetter('X') && k != key::kIns && k != key::kAltIns;
}

Key ReadCommandKey(Logger& lg) {
  const Key k = ReadPcKey(lg.platform);
  return IsExtended(k) ? k : std::toupper(k);
}

}  // namespace

// Alt+W while CW is keyed empties the entry line at once instead of ending the cycle: a "+" or Enter
// queued during the message finds nothing to log, and the next call typed meanwhile stays. During
// the thanks of a QSO taken at its logging key the fields are already the next QSO's.
void ClearEntryWhileSending(Logger& lg) {
  EntryState& e = lg.entry;
  e.callField.clear();
  e.numberField.clear();
  e.activeField = Field::Call;
  e.cursor = 1;
  DrawNumberField(lg);
  DrawCallField(lg);
  e.callChanged = true;
}

void SetBand(Logger& lg, Band band) {
  lg.model.band = band;
  DrawBandLabel(lg);
  lg.entry.cycleResult = CycleResult::Restart;
}

void SetMode(Logger& lg, Mode m) {
  ApplyMode(lg, m);
  DrawModeAreas(lg);
}

void BandDown(Logger& lg) { SetBand(lg, PreviousBand(lg.model.band)); }

void BandUp(Logger& lg) { SetBand(lg, NextBand(lg.model.band)); }

void SwitchMode(Logger& lg) { SetMode(lg, IsCwMode(lg) ? Mode::Ssb : Mode::Cw); }

void RequestLogEditor(Logger& lg) {
  lg.entry.editRequest = true;
  lg.entry.cycleResult = CycleResult::Restart;
}

// The move comes before the message, so that the number typed while the call is keyed lands in
// the number field and not at the end of the call being keyed.
void SendAndMoveToNumber(Logger& lg) {
  ToNumberFieldIfCall(lg);
  if (!SendsMessages(lg)) return;
  if (lg.model.dupeFlag)
    SendMessage(lg, "@ " + std::string(MessageText(lg, Message::WorkedBefore)), true, Message::WorkedBefore);
  else
    SendCountedMessage(lg, MessageText(lg, Message::CallAndExchange), Message::CallAndExchange);
}

void LogWithoutSending(Logger& lg) {
  if (IsComplete(EntryStateValue(lg))) {
    if (IsCallPlausible(lg)) lg.entry.cycleResult = CycleResult::Log;
  } else if (lg.entry.activeField == Field::Call) {
    ToNumberField(lg);
    SayNumberMissing(lg);
  } else {
    ToCallField(lg, true);
    SayNumberMissing(lg);
  }
}

void IncrementNumber(Logger& lg) {
  std::string& number = lg.entry.numberField;
  if (number.empty()) return;
  for (char c : number)
    if (c < '0' || c > '9') return;
  number = CutText(std::to_string(std::stoi(number) + 1), kNumberFieldLength);
  EntryState& e = lg.entry;
  if (e.activeField == Field::Number && e.cursor > static_cast<int>(number.size()) + 1)
    e.cursor = static_cast<int>(number.size()) + 1;
  DrawNumberField(lg);
}

void CheckCall(Logger& lg) {
  Screen& s = lg.screen;
  const std::string call = FitText(lg.entry.callField, 8);
  if (lg.display.helpShown) {
    CloseHelpForCheckCall(lg.screen, lg.display);
    DrawArea(s, area::kCheckCall, " " + lg.entry.callField);
  }
  bool first = true;
  namespace c = recent_entry;
  for (const RecentEntry& entry : lg.model.recentList) {
    if (FieldOf(entry, c::kCall).compare(0, call.size(), call) != 0) continue;
    if (first) {
      // The list scrolls up in its window once it is longer than the panel.
      const Area& list = area::kCheckCallList;
      ClearArea(s, list);
      WindowOver(s, list);
      TextColor(s, list.colors.text);
      TextBackground(s, list.colors.background);
      WriteText(s, "Mc  MD  UT   Sent Rcvd");
      first = false;
    }
    WriteLineEnd(s);
    WriteText(s, SpanOf(entry, c::kBand, c::kTime) + "  " + FitText(SpanOf(entry, c::kSent, c::kNumber), 9));
  }
  WindowOver(s, area::kWholeScreen);
}

// The window stands until any key, which does nothing else; the screen under it comes back cell by
// cell, so nothing the window covered has to know of it.
void ShowMultWindow(Logger& lg) {
  const Screen before = lg.screen;
  DrawMultWindow(lg.screen, lg.model.multTable, lg.model.band);
  (void)ReadPcKey(lg.platform);
  lg.screen.cells = before.cells;
  lg.screen.writtenRows = kAllRowsWritten;
}

void EditSentExchange(Logger& lg) {
  std::string& exchange = lg.station.sentExchange;
  ExchangeEdit edit{exchange, static_cast<int>(exchange.size()) + 1, OffersValue(exchange)};
  do {
    DrawExchangeEdit(lg, edit);
  } while (ExchangeKey(edit, exchange, ReadCommandKey(lg)));
  if (edit.text.size() == 1) edit.text.insert(edit.text.begin(), '0');
  if (!edit.text.empty()) exchange = edit.text;
  ClearArea(lg.screen, area::kSentField);
  DrawSentExchange(lg);
}

}  // namespace euhfc
