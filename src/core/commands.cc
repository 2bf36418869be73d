#include "core/commands.h"

#include <array>
#include <cctype>
#include <string>

#include "core/clock.h"
#include "core/entry_line.h"
#include "core/entry_time.h"
#include "core/fixed_text.h"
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

namespace euhfc {

namespace {

// When a command key acts.
enum class Gate : uint8_t { Always, CwOnly, WriteLogOnly, OperatingCw, HelpShown, RecentNotEmpty };

struct CommandKey {
  Key key;
  Gate gate;
  void (*action)(Logger&, int scan);
};

std::string& ActiveText(Logger& lg) {
  return lg.entry.activeField == Field::Call ? lg.entry.callField : lg.entry.numberField;
}
int ActiveLength(Logger& lg) { return static_cast<int>(ActiveText(lg).size()); }

void Quit(Logger& lg, int) { QuitDialog(lg); }
void ClearQso(Logger& lg, int) { lg.entry.cycleResult = CycleResult::Clear; }
void EditLog(Logger& lg, int) { RequestLogEditor(lg); }
void DeleteLast(Logger& lg, int) { AskToDeleteLastQso(lg); }
void Increment(Logger& lg, int) { IncrementNumber(lg); }
void Check(Logger& lg, int) { CheckCall(lg); }
void Help(Logger& lg, int) { ToggleHelp(lg); }
void Down(Logger& lg, int) { BandDown(lg); }
void Up(Logger& lg, int) { BandUp(lg); }
void Mode(Logger& lg, int) { SwitchMode(lg); }
void PageUp(Logger& lg, int) { HelpPageUp(lg); }
void PageDown(Logger& lg, int) { HelpPageDown(lg); }
void Ins(Logger& lg, int) { SendAndMoveToNumber(lg); }
void Del(Logger& lg, int) { DeleteAtCursor(lg); }
void F12(Logger& lg, int) { LogWithoutSending(lg); }
void AltIns(Logger& lg, int) { EditSentExchange(lg); }
// As Ctrl+T: the time entry returns to the field the key came from, so that a number half typed
// goes on in the number field.
void Time(Logger& lg, int) { TimeEntry(lg); }
void MoveCursor(Logger& lg, int scan) {
  int& cursor = lg.entry.cursor;
  if (lg.entry.activeField == Field::Number) EndOffer(lg.entry.numberOffered);
  switch (Ext(scan)) {
    case key::kHome: cursor = 1; break;
    case key::kLeft: cursor = cursor > 1 ? cursor - 1 : 1; break;
    case key::kRight:
      if (cursor <= ActiveLength(lg)) ++cursor;
      break;
    default: cursor = ActiveLength(lg) + 1; break;  // End
  }
  SelectActiveField(lg);
}

// The keyer's operations.
void FunctionKey(Logger& lg, int scan) { FunctionKeyMessage(lg, Ext(scan) - key::kF1 + 1); }
void Auto(Logger& lg, int) { AutoCq(lg); }
void Faster(Logger& lg, int) { StepSpeed(lg, SpeedChange::Faster); }
void Slower(Logger& lg, int) { StepSpeed(lg, SpeedChange::Slower); }
void Speed(Logger& lg, int) { EditSpeed(lg); }
void Zero(Logger& lg, int) { EditZeroCharacter(lg); }
void PttDelay(Logger& lg, int) { EditPttDelay(lg); }
void Pause(Logger& lg, int) { EditAutoCqPause(lg); }
void Keyboard(Logger& lg, int) { KeyboardSender(lg); }
void MessageEditor(Logger& lg, int) {
  if (lg.display.helpShown) CloseHelpForMessageEditor(lg);
  EditMessages(lg);
}
void CqOrSearch(Logger& lg, int) { ToggleCqSearch(lg); }
void Style(Logger& lg, int) { ToggleEnterStyle(lg); }

constexpr auto kCommandKeys = std::to_array<CommandKey>({
    {key::kShiftTab, Gate::WriteLogOnly, Time},      {AltLetter('Q'), Gate::Always, Quit},
    {AltLetter('X'), Gate::Always, Quit},            {AltLetter('W'), Gate::Always, ClearQso},
    {AltLetter('E'), Gate::Always, EditLog},         {AltLetter('T'), Gate::CwOnly, MessageEditor},
    {AltLetter('Y'), Gate::RecentNotEmpty, DeleteLast}, {AltLetter('I'), Gate::Always, Increment},
    {AltLetter('A'), Gate::CwOnly, Pause},           {AltLetter('S'), Gate::CwOnly, Speed},
    {AltLetter('D'), Gate::Always, Check},           {AltLetter('H'), Gate::Always, Help},
    {AltLetter('K'), Gate::CwOnly, Keyboard},        {AltLetter('L'), Gate::CwOnly, PttDelay},
    {AltLetter('C'), Gate::CwOnly, CqOrSearch},      {key::kF11, Gate::CwOnly, CqOrSearch},
    {AltLetter('V'), Gate::Always, Down},            {key::kAltF1, Gate::Always, Down},
    {AltLetter('B'), Gate::Always, Up},              {key::kAltF2, Gate::Always, Up},
    {AltLetter('M'), Gate::Always, Mode},            {key::kCtrlF1, Gate::Always, Mode},
    {key::kCtrlF2, Gate::Always, Mode},              {key::kF1, Gate::CwOnly, FunctionKey},
    {key::kF2, Gate::CwOnly, FunctionKey},               {key::kF3, Gate::CwOnly, FunctionKey},
    {key::kF4, Gate::CwOnly, FunctionKey},               {key::kF5, Gate::CwOnly, FunctionKey},
    {key::kF6, Gate::CwOnly, FunctionKey},               {key::kF7, Gate::CwOnly, FunctionKey},
    {key::kF8, Gate::CwOnly, FunctionKey},               {key::kF9, Gate::CwOnly, FunctionKey},
    {key::kF10, Gate::CwOnly, Auto},                 {key::kHome, Gate::Always, MoveCursor},
    {key::kUp, Gate::CwOnly, Faster},                {key::kAltF10, Gate::CwOnly, Faster},
    {key::kDown, Gate::CwOnly, Slower},              {key::kAltF9, Gate::CwOnly, Slower},
    {key::kPgUp, Gate::HelpShown, PageUp},           {key::kPgDn, Gate::HelpShown, PageDown},
    {key::kLeft, Gate::Always, MoveCursor},          {key::kRight, Gate::Always, MoveCursor},
    {key::kEnd, Gate::Always, MoveCursor},           {key::kIns, Gate::Always, Ins},
    {key::kDel, Gate::Always, Del},                  {key::kAlt0, Gate::CwOnly, Zero},
    {key::kF12, Gate::Always, F12},                  {key::kCtrlIns, Gate::OperatingCw, Style},
    {key::kAltIns, Gate::Always, AltIns},
});

bool GateOpen(const Logger& lg, Gate gate) {
  switch (gate) {
    case Gate::Always: return true;
    case Gate::CwOnly: return IsCwMode(lg);
    case Gate::WriteLogOnly: return IsWriteLogMode(lg);
    case Gate::OperatingCw: return IsOperatingCw(lg);
    case Gate::HelpShown: return lg.display.helpShown;
    case Gate::RecentNotEmpty: return !lg.model.recentList.empty();
  }
  return false;
}

// Alt+Ins: the edited copy of the sent exchange, in red on the entry line.
struct ExchangeEdit {
  std::string text;
  int cursor;
  bool offered;  // the old exchange, not yet edited: the digits typed replace it
};

void DrawExchangeEdit(Logger& lg, const ExchangeEdit& edit) {
  Screen& s = lg.screen;
  FillRect(s, kSentColumn, kEntryRow, kSentColumn + 4, kEntryRow, color::kRed, color::kLightGrey);
  PutText(s, kSentColumn, kEntryRow, edit.text, color::kRed, color::kLightGrey);
  Window(s, kSentColumn, kEntryRow, kSentColumn + 4, kEntryRow);
  GotoXY(s, edit.cursor, 1);
}

// One key of the exchange edit; false when the editing ends.
bool ExchangeKey(ExchangeEdit& edit, const std::string& old, Key k) {
  std::string& text = edit.text;
  const int length = static_cast<int>(text.size());
  if (k >= '0' && k <= '9') {
    TypeOverOffer(edit.offered, text, edit.cursor, 1);
    if (edit.cursor <= 4) {
      text.insert(text.begin() + (edit.cursor - 1), static_cast<char>(k));
      if (text.size() > 2) text.resize(2);
      if (edit.cursor <= static_cast<int>(text.size())) ++edit.cursor;
    }
  } else if (k == key::kBackspace) {
    EndOffer(edit.offered);
    if (edit.cursor > 1) text.erase(static_cast<size_t>(--edit.cursor - 1), 1);
  } else if (k == key::kDel) {
    EndOffer(edit.offered);
    if (edit.cursor <= length) text.erase(static_cast<size_t>(edit.cursor - 1), 1);
  } else if (k == key::kHome || k == key::kLeft || k == key::kRight || k == key::kEnd) {
    EndOffer(edit.offered);
    if (k == key::kHome) edit.cursor = 1;
    if (k == key::kLeft && edit.cursor > 1) --edit.cursor;
    if (k == key::kRight && edit.cursor <= length) ++edit.cursor;
    if (k == key::kEnd) edit.cursor = length + 1;
  } else if (k == key::kEsc) {
    if (text.empty()) text = old;
    return false;
  } else if (k == key::kEnter || k == AltLetter('X') || k == key::kIns || k == key::kAltIns) {
    return false;
  }
  return true;
}

Key ReadCommandKey(Logger& lg) {
  const uint8_t c = ReadKey(lg.platform);
  if (c != 0) return std::toupper(c);
  return Ext(ReadKey(lg.platform));
}

// Alt+W while CW is keyed empties the entry line at once instead of ending the cycle: the message
// under way must not log the QSO it was meant to clear, and the next call typed meanwhile stays.
void ClearEntryWhileSending(Logger& lg) {
  EntryState& e = lg.entry;
  e.callField.clear();
  e.numberField.clear();
  e.activeField = Field::Call;
  e.cursor = 1;
  DrawNumberField(lg);
  DrawCallField(lg);
  e.callChanged = true;
  SelectActiveField(lg);
}

}  // namespace

void HandleCommandKey(Logger& lg, int scanCode) {
  for (const CommandKey& command : kCommandKeys) {
    if (command.key != Ext(scanCode)) continue;
    if (GateOpen(lg, command.gate)) command.action(lg, scanCode);
    return;
  }
}

void EditEntryLineKey(Logger& lg, int scanCode) {
  switch (Ext(scanCode)) {
    case AltLetter('W'): ClearEntryWhileSending(lg); break;
    case key::kHome: case key::kLeft: case key::kRight: case key::kEnd: MoveCursor(lg, scanCode); break;
    case key::kDel: DeleteAtCursor(lg); break;
    default: break;
  }
}

void SetBand(Logger& lg, Band band) {
  lg.model.band = band;
  DrawBandLabel(lg);
  lg.entry.cycleResult = CycleResult::Restart;
  SelectActiveField(lg);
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
  if (!IsCwMode(lg)) return;
  if (lg.model.dupeFlag)
    SendMessage(lg, "@ " + std::string(MessageText(lg, Message::WorkedBefore)), true);
  else
    SendCountedMessage(lg, MessageText(lg, Message::CallAndExchange));
}

void LogWithoutSending(Logger& lg) {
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
  for (char c : number)
    if (c < '0' || c > '9') return;
  number = CutText(std::to_string(std::stoi(number) + 1), kNumberFieldLength);
  EntryState& e = lg.entry;
  if (e.activeField == Field::Number && e.cursor > static_cast<int>(number.size()) + 1)
    e.cursor = static_cast<int>(number.size()) + 1;
  DrawNumberField(lg);
  SelectActiveField(lg);
}

void CheckCall(Logger& lg) {
  Screen& s = lg.screen;
  const std::string call = FitText(lg.entry.callField, 8);
  if (lg.display.helpShown) {
    CloseHelpForCheckCall(lg);
    FillRect(s, 54, 2, kScreenCols, 18, color::kLightGrey, color::kBlue);
    PutText(s, 54, 2, " " + lg.entry.callField, color::kLightGrey, color::kBlue);
  }
  bool first = true;
  for (const RecentEntry& stored : lg.model.recentList) {
    const std::string entry = FitText(stored, kRecentEntryLength);
    if (entry.compare(19, 8, call) != 0) continue;
    if (first) {
      FillRect(s, 54, 3, kScreenCols, 18, color::kLightGrey, color::kBlue);
      Window(s, 54, 3, kScreenCols, 18);
      WriteText(s, "Mc  MD  UT   Sent Rcvd");
      first = false;
    }
    WriteLineEnd(s);
    WriteText(s, entry.substr(6, 12) + "  " + entry.substr(32, 9));
  }
  SelectActiveField(lg);
}

void EditSentExchange(Logger& lg) {
  std::string& exchange = lg.station.sentExchange;
  ExchangeEdit edit{exchange, static_cast<int>(exchange.size()) + 1, OffersValue(exchange)};
  do {
    DrawExchangeEdit(lg, edit);
  } while (ExchangeKey(edit, exchange, ReadCommandKey(lg)));
  if (edit.text.size() == 1) edit.text.insert(edit.text.begin(), '0');
  if (!edit.text.empty()) exchange = edit.text;
  FillRect(lg.screen, kSentColumn, kEntryRow, kSentColumn + 4, kEntryRow, color::kBlue, color::kLightGrey);
  DrawSentExchange(lg);
  SelectActiveField(lg);
}

}  // namespace euhfc
