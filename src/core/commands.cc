#include "core/commands.h"

#include <array>
#include <cctype>
#include <string>

#include "core/clock.h"
#include "core/entry_line.h"
#include "core/entry_time.h"
#include "core/fixed_text.h"
#include "core/line_layouts.h"
#include "core/logger.h"
#include "core/offered_value.h"
#include "editor/delete_last.h"
#include "keyer/auto_cq.h"
#include "keyer/keying.h"
#include "keyer/message_editor.h"
#include "keyer/messages.h"
#include "keyer/settings_prompts.h"
#include "platform/keys.h"
#include "screen/draw.h"
#include "screen/help_page.h"
#include "setup/quit.h"
#include "screen/screen_map.h"

namespace euhfc {

namespace {

// When a command key acts.
enum class Gate : uint8_t { Always, CwOnly, WriteLogOnly, OperatingCw, HelpShown, RecentNotEmpty };

// One row of the key table. The action gets nothing but the Logger, so a key or function key
// number it needs is bound as a template argument, as in Cursor and FunctionKey.
struct CommandKey {
  Key key;
  Gate gate;
  void (*action)(Logger&);
};

// Sets only the result and leaves the fields as they are, unlike ClearEntryWhileSending, which
// empties them on the spot.
void ClearQso(Logger& lg) { lg.entry.cycleResult = CycleResult::Clear; }
template <Key k>
void Cursor(Logger& lg) { EditActiveField(lg, k); }
template <int k>
void FunctionKey(Logger& lg) { FunctionKeyMessage(lg, k); }
void Faster(Logger& lg) { StepSpeed(lg, SpeedChange::Faster); }
void Slower(Logger& lg) { StepSpeed(lg, SpeedChange::Slower); }
void MessageEditor(Logger& lg) {
  // The help is closed first, so that the editor does not start with the help page still open.
  if (lg.display.helpShown) CloseHelpForMessageEditor(lg);
  EditMessages(lg);
}

// Shift+Tab does as Ctrl+T: the time entry returns to the field the key came from, so that a
// number half typed goes on in the number field.
constexpr auto kCommandKeys = std::to_array<CommandKey>({
    {key::kShiftTab, Gate::WriteLogOnly, TimeEntry},
    {AltLetter('Q'), Gate::Always, QuitDialog},
    {AltLetter('X'), Gate::Always, QuitDialog},
    {AltLetter('W'), Gate::Always, ClearQso},
    {AltLetter('E'), Gate::Always, RequestLogEditor},
    {AltLetter('T'), Gate::CwOnly, MessageEditor},
    {AltLetter('Y'), Gate::RecentNotEmpty, AskToDeleteLastQso},
    {AltLetter('I'), Gate::Always, IncrementNumber},
    {AltLetter('A'), Gate::CwOnly, EditAutoCqPause},
    {AltLetter('S'), Gate::CwOnly, EditSpeed},
    {AltLetter('D'), Gate::Always, CheckCall},
    {AltLetter('H'), Gate::Always, ToggleHelp},
    {AltLetter('K'), Gate::CwOnly, KeyboardSender},
    {AltLetter('L'), Gate::CwOnly, EditPttDelay},
    {AltLetter('C'), Gate::CwOnly, ToggleCqSearch},
    {key::kF11, Gate::CwOnly, ToggleCqSearch},
    {AltLetter('V'), Gate::Always, BandDown},
    {key::kAltF1, Gate::Always, BandDown},
    {AltLetter('B'), Gate::Always, BandUp},
    {key::kAltF2, Gate::Always, BandUp},
    {AltLetter('M'), Gate::Always, SwitchMode},
    {key::kCtrlF1, Gate::Always, SwitchMode},
    {key::kCtrlF2, Gate::Always, SwitchMode},
    {key::kF1, Gate::CwOnly, FunctionKey<1>},
    {key::kF2, Gate::CwOnly, FunctionKey<2>},
    {key::kF3, Gate::CwOnly, FunctionKey<3>},
    {key::kF4, Gate::CwOnly, FunctionKey<4>},
    {key::kF5, Gate::CwOnly, FunctionKey<5>},
    {key::kF6, Gate::CwOnly, FunctionKey<6>},
    {key::kF7, Gate::CwOnly, FunctionKey<7>},
    {key::kF8, Gate::CwOnly, FunctionKey<8>},
    {key::kF9, Gate::CwOnly, FunctionKey<9>},
    {key::kF10, Gate::CwOnly, AutoCq},
    {key::kHome, Gate::Always, Cursor<key::kHome>},
    {key::kUp, Gate::CwOnly, Faster},
    {key::kAltF10, Gate::CwOnly, Faster},
    {key::kDown, Gate::CwOnly, Slower},
    {key::kAltF9, Gate::CwOnly, Slower},
    {key::kPgUp, Gate::HelpShown, HelpPageUp},
    {key::kPgDn, Gate::HelpShown, HelpPageDown},
    {key::kLeft, Gate::Always, Cursor<key::kLeft>},
    {key::kRight, Gate::Always, Cursor<key::kRight>},
    {key::kEnd, Gate::Always, Cursor<key::kEnd>},
    {key::kIns, Gate::Always, SendAndMoveToNumber},
    {key::kDel, Gate::Always, DeleteAtCursor},
    {key::kAlt0, Gate::CwOnly, EditZeroCharacter},
    {key::kF12, Gate::Always, LogWithoutSending},
    {key::kCtrlIns, Gate::OperatingCw, ToggleEnterStyle},
    {key::kAltIns, Gate::Always, EditSentExchange},
});

bool GateOpen(const Logger& lg, Gate gate) {
  switch (gate) {
    case Gate::Always: return true;
    case Gate::CwOnly: return IsCwMode(lg);
    case Gate::WriteLogOnly: return IsWriteLogMode(lg);
    case Gate::OperatingCw: return IsOperatingCw(lg);
    case Gate::HelpShown: return lg.display.helpShown;
    // Alt+Y is dropped on an empty list, so the delete question is not reached from the table
    // without a QSO in recentList.
    case Gate::RecentNotEmpty: return !lg.model.recentList.empty();
  }
  // Reached only by a value outside the enumerators; such a gate stays shut.
  return false;
}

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
  // The line editor gets each key first; only a key it does not take can end the edit.
  if (ApplyLineKey(edit, kExchangeLine, k)) return true;
  if (k == key::kEsc) {
    // Esc gives the old exchange back only when the text has been emptied; otherwise the text
    // stands as edited, and EditSentExchange stores it just as after Enter.
    if (edit.text.empty()) edit.text = old;
    return false;
  }
  return k != key::kEnter && k != AltLetter('X') && k != key::kIns && k != key::kAltIns;
}

Key ReadCommandKey(Logger& lg) {
  const Key k = ReadPcKey(lg.platform);
  // Extended keys must bypass toupper, which is defined only for character values and EOF. Plain
  // letters become upper case, so later comparisons need one case only.
  return IsExtended(k) ? k : std::toupper(k);
}

// Alt+W while CW is keyed empties the entry line at once instead of ending the cycle: a "+" or Enter
// queued during the message finds nothing to log, and the next call typed meanwhile stays. During
// the thanks of a QSO taken at its logging key the fields are already the next QSO's.
void ClearEntryWhileSending(Logger& lg) {
  EntryState& e = lg.entry;
  e.callField.clear();
  e.numberField.clear();
  // With the text gone, the cursor returns to place 1 of the call field; a larger value would
  // point beyond the empty text.
  e.activeField = Field::Call;
  e.cursor = 1;
  DrawNumberField(lg);
  DrawCallField(lg);
  e.callChanged = true;
}

}  // namespace

// The first row with the key ends the search even if its gate is shut, so a second row for the
// same key under another gate would never act. A key without a row does nothing.
void HandleCommandKey(Logger& lg, int scanCode) {
  for (const CommandKey& command : kCommandKeys) {
    if (command.key != Ext(scanCode)) continue;
    if (GateOpen(lg, command.gate)) command.action(lg);
    return;
  }
}

// Keys not listed here are ignored, so band, mode or logging commands cannot act through this
// path.
void EditEntryLineKey(Logger& lg, int scanCode) {
  switch (Ext(scanCode)) {
    case AltLetter('W'): ClearEntryWhileSending(lg); break;
    case key::kHome: case key::kLeft: case key::kRight: case key::kEnd: EditActiveField(lg, Ext(scanCode)); break;
    case key::kDel: DeleteAtCursor(lg); break;
    default: break;
  }
}

void SetBand(Logger& lg, Band band) {
  // The model is changed before the label is drawn, because DrawBandLabel receives only the Logger
  // and no band.
  lg.model.band = band;
  DrawBandLabel(lg);
  lg.entry.cycleResult = CycleResult::Restart;
}

void BandDown(Logger& lg) { SetBand(lg, PreviousBand(lg.model.band)); }

void BandUp(Logger& lg) { SetBand(lg, NextBand(lg.model.band)); }

void SwitchMode(Logger& lg) { SetMode(lg, IsCwMode(lg) ? Mode::Ssb : Mode::Cw); }

void RequestLogEditor(Logger& lg) {
  // The editor is not opened here: the request is noted and the cycle ended, so the key handler
  // returns first.
  lg.entry.editRequest = true;
  lg.entry.cycleResult = CycleResult::Restart;
}

// The move comes before the message, so that the number typed while the call is keyed lands in
// the number field and not at the end of the call being keyed.
void SendAndMoveToNumber(Logger& lg) {
  ToNumberFieldIfCall(lg);
  // Outside CW the key does no more than the move. In CW a dupe is answered with the worked-before
  // message instead of the call and exchange.
  if (!IsCwMode(lg)) return;
  if (lg.model.dupeFlag)
    SendMessage(lg, "@ " + std::string(MessageText(lg, Message::WorkedBefore)), true);
  else
    SendCountedMessage(lg, MessageText(lg, Message::CallAndExchange));
}

void LogWithoutSending(Logger& lg) {
  // A complete entry with an implausible call does nothing at all: it is neither logged nor does
  // the cursor change fields. Only an incomplete entry makes the key switch between call and
  // number.
  if (IsComplete(EntryStateValue(lg))) {
    if (IsCallPlausible(lg)) lg.entry.cycleResult = CycleResult::Log;
  } else if (lg.entry.activeField == Field::Call) {
    ToNumberField(lg);
  } else {
    ToCallField(lg, true);
  }
}

void IncrementNumber(Logger& lg) {
  std::string& number = lg.entry.numberField;
  if (number.empty()) return;
  // The digit test, with the empty test above, keeps std::stoi from throwing on text that is no
  // number.
  for (char c : number)
    if (c < '0' || c > '9') return;
  number = CutText(std::to_string(std::stoi(number) + 1), kNumberFieldLength);
  EntryState& e = lg.entry;
  // Leading zeros are lost in the conversion, so the text can shrink: "07" with the cursor at 3
  // becomes "8", and the cursor is drawn back to 2, just behind the last digit.
  if (e.activeField == Field::Number && e.cursor > static_cast<int>(number.size()) + 1)
    e.cursor = static_cast<int>(number.size()) + 1;
  DrawNumberField(lg);
}

void CheckCall(Logger& lg) {
  Screen& s = lg.screen;
  const std::string call = FitText(lg.entry.callField, 8);
  if (lg.display.helpShown) {
    CloseHelpForCheckCall(lg);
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
      Window(s, list.left, list.top, list.right, list.bottom);
      TextColor(s, list.colors.text);
      TextBackground(s, list.colors.background);
      WriteText(s, "Mc  MD  UT   Sent Rcvd");
      first = false;
    }
    WriteLineEnd(s);
    WriteText(s, SpanOf(entry, c::kBand, c::kTime) + "  " + FitText(SpanOf(entry, c::kSent, c::kNumber), 9));
  }
  Window(s, 1, 1, kScreenCols, kScreenRows);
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
