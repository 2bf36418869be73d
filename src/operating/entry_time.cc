// The time entry of WriteLog mode (also Ctrl+T and Shift+Tab): an hour field and a minute field on
// the entry line, with the roll-over into the next hour for a QSO typed after the top of the hour.
#include "operating/entry_time.h"

#include <cctype>

#include "operating/clock.h"
#include "operating/command_table.h"
#include "operating/commands.h"
#include "operating/entry_line.h"
#include "core/fixed_text.h"
#include "core/line_layouts.h"
#include "operating/logger.h"
#include "core/offered_value.h"
#include "operating/sending.h"
#include "platform/keys.h"
#include "screen/draw.h"
#include "operating/screen_draws.h"
#include "screen/screen_map.h"

namespace euhfc {

namespace {

enum class TimeStep { Stay, ToHour, ToMinute, Done };

struct TimeField {
  std::string* text;
  int left, right;
  int cursor;
  // The value shown on entering the field is offered: the first digit typed replaces it, as in a
  // selected field (the clock's time after Ctrl+T, the hour offered in WriteLog mode).
  bool offered = false;
};

void RestoreNoteArea(Logger& lg) {
  if (IsCwMode(lg))
    DrawHalfBaudArea(lg, color::kCyan);
  else
    ClearArea(lg.screen, area::kTimeNote);
}

void ShowNote(Logger& lg, const std::string& text, int textColor, int background) {
  ClearArea(lg.screen, area::kTimeNote, IsCwMode(lg) ? kHintColors : kBodyColors);
  PutArea(lg.screen, area::kTimeNote, text, {textColor, background});
}

// The field being typed is red, as the sent exchange while Alt+Ins edits it, and named beside the
// entry line: the operator sees whether the next digits are the hour or the minute.
// A time field's place in the entry line's row.
constexpr Area FieldArea(const TimeField& f, Colors c) {
  return Area{f.left, area::kEntryLine.top, f.right, area::kEntryLine.top, c};
}

void DrawTimeField(Logger& lg, const TimeField& f, const TimeField& other, bool inMinute) {
  Screen& s = lg.screen;
  PutArea(s, FieldArea(other, kFieldColors), FitText(*other.text, 2));
  DrawArea(s, FieldArea(f, kEditColors), *f.text);
  ShowNote(lg, inMinute ? " Time entry: MINUTE " : " Time entry: HOUR ", color::kYellow, color::kBrown);
  PlaceCursorInField(s, f.left, f.right, kEntryRow, f.cursor);
}

void EnterField(TimeField& f) {
  f.cursor = static_cast<int>(f.text->size()) + 1;
  f.offered = OffersValue(*f.text);
}

bool IsTimeComplete(const ClockState& c) { return c.hourText.size() == 2 && c.minuteText.size() == 2; }

void PadTwo(std::string& text) {
  if (text.size() == 1) text.insert(text.begin(), '0');
}

LineEdit EditOf(const TimeField& f) { return LineEdit{*f.text, f.cursor, f.offered}; }
void Store(TimeField& f, const LineEdit& e) {
  *f.text = e.text;
  f.cursor = e.cursor;
  f.offered = e.offered;
}

// The editing keys both fields share: the cursor keys, Del, Backspace, Esc.
bool EditTimeText(TimeField& f, int k) {
  LineEdit e = EditOf(f);
  const bool edited = ApplyLineKey(e, kTimeLine, k);
  Store(f, e);
  return edited;
}

// The callers settle the offer first (a digit that finishes a one-digit hour is added to it).
void InsertTimeDigit(TimeField& f, int k) {
  LineEdit e{*f.text, f.cursor, false};
  InsertCharacter(e, kTimeLine, static_cast<char>(k));
  *f.text = e.text;
  f.cursor = e.cursor;
}

// A QSO typed after the top of the hour continues into the next hour.
void RollOverHour(Logger& lg) {
  ClockState& c = lg.clock;
  const LastQso& last = lg.entry.lastQso;
  if (!c.newQso || c.hourText != last.hour || !(c.minuteText < last.minute)) return;
  if (c.hourText.size() != 2 || !std::isdigit(static_cast<unsigned char>(c.hourText[0])) ||
      !std::isdigit(static_cast<unsigned char>(c.hourText[1])))
    return;
  const int hour = (std::stoi(c.hourText) + 1) % 24;
  c.hourText = hour < 10 ? "0" + std::to_string(hour) : std::to_string(hour);
  c.rolledHour = c.hourText;
  PutArea(lg.screen, area::kHourField, c.hourText);
}

bool NoQsoLogged(const Logger& lg) {
  const TotalScore& t = lg.model.score.total;
  return lg.model.recentList.empty() && t.cwQsos + t.ssbQsos == 0;
}

std::string TwoDigitText(int value) {
  return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}

// A log that has had no QSO in it has no hour to offer: a made-up one would shift the QSO typed
// under it. After the only QSO was taken back, its hour is still the operator's own.
bool NoHourToOffer(const Logger& lg) { return NoQsoLogged(lg) && lg.entry.lastQso.call.empty(); }

// What an empty minute finished with Enter becomes: the clock's minute over the running clock, the
// last QSO's in a paper log; nothing before the first QSO.
std::string MinuteForEmpty(const Logger& lg) {
  const ClockState& c = lg.clock;
  if (!IsWriteLogMode(lg)) return c.shownMinute >= 0 && c.shownMinute <= 59 ? TwoDigitText(c.shownMinute) : "";
  return NoQsoLogged(lg) ? "" : lg.entry.lastQso.minute;
}

TimeStep MinuteKey(Logger& lg, TimeField& f, int k) {
  std::string& text = *f.text;
  if (k >= '0' && k <= '9') {
    TypeOverOffer(f.offered, text, f.cursor, 1);
    // Minutes 60 to 99 cannot be typed: the digit that would make one is ignored, as the hour
    // field ignores hours above 23; a first 6-9 alone still gets its "0".
    std::string typed = text;
    typed.insert(typed.begin() + (f.cursor - 1), static_cast<char>(k));
    if (typed.size() >= 2 && typed[0] > '5') return TimeStep::Stay;
    const bool second = f.cursor == 2;
    InsertTimeDigit(f, k);
    if (!second) return TimeStep::Stay;
    RollOverHour(lg);
    return TimeStep::Done;
  }
  if (k == key::kTab || k == key::kEnter || k == key::kSpace) {
    if (text.empty()) text = MinuteForEmpty(lg);
    if (text.empty()) return TimeStep::Stay;
    PadTwo(text);
    f.cursor = static_cast<int>(text.size()) + 1;
    RollOverHour(lg);
    return k == key::kTab ? TimeStep::ToHour : TimeStep::Done;
  }
  if (k == key::kBackspace && f.cursor == 1) return TimeStep::ToHour;
  EditTimeText(f, k);
  return TimeStep::Stay;
}

TimeStep HourKey(Logger&, TimeField& f, int k) {
  std::string& text = *f.text;
  if (k >= '0' && k <= '2') {
    TypeOverOffer(f.offered, text, f.cursor, 1);
    const bool second = f.cursor == 2;
    InsertTimeDigit(f, k);
    return second ? TimeStep::ToMinute : TimeStep::Stay;
  }
  if (k >= '3' && k <= '9') {
    // Hours 24 to 29 and a first digit above 2 cannot be typed.
    const bool fits = f.cursor == 2 && !text.empty() &&
                      (text[0] == '0' || text[0] == '1' || (text[0] == '2' && k == '3'));
    if (!fits) return TimeStep::Stay;
    InsertTimeDigit(f, k);
    return TimeStep::ToMinute;
  }
  if (k == key::kTab || k == key::kEnter || k == key::kSpace) {
    PadTwo(text);
    f.cursor = static_cast<int>(text.size()) + 1;
    return text.empty() ? TimeStep::Stay : TimeStep::ToMinute;
  }
  EditTimeText(f, k);
  return TimeStep::Stay;
}

// Operating mode: a time left incomplete by a command key that ended the cycle would log the QSO
// at hour 00 or a cut minute until the clock moved on; the clock's own hour and minute stand instead.
void KeepClockTime(Logger& lg) {
  ClockState& c = lg.clock;
  if (c.hourText.size() < 2) {
    if (c.shownHour >= 0 && c.shownHour <= 23) c.hourText = TwoDigitText(c.shownHour);
    c.redisplayHour = true;
  }
  if (c.minuteText.size() < 2 && c.shownMinute >= 0 && c.shownMinute <= 59)
    c.minuteText = TwoDigitText(c.shownMinute);
  PutArea(lg.screen, area::kHourField, FitText(c.hourText, 2));
  PutArea(lg.screen, area::kMinuteField, FitText(c.minuteText, 2));
}

void ToggleHelpFromTimeEntry(Logger& lg) {
  if (lg.display.helpShown)
    CloseHelp(lg, false);
  else
    OpenHelp(lg.screen, lg.display);
}

// Keys that the time entry keeps for itself: the cursor keys and Del edit the time, Shift+Tab is
// already here, Alt+H leaves the page on the panel when it closes.
bool IsTimeEditKey(Key k) {
  return k == key::kHome || k == key::kLeft || k == key::kRight || k == key::kEnd || k == key::kDel;
}

// Reads one key; an editing key comes back as its Key, every other command key is run here as
// from the call field, and 0 comes back.
int ReadTimeKey(Logger& lg) {
  const Key k = ReadPcKey(lg.platform);
  if (!IsExtended(k)) return std::toupper(k);
  if (IsTimeEditKey(k)) return k;
  if (k == AltLetter('H'))
    ToggleHelpFromTimeEntry(lg);
  else if (k != key::kShiftTab)
    RunCommand(lg, k);
  return 0;
}

bool IsLetter(int k) { return k >= 'A' && k <= 'Z'; }

// "00" after "23" is the roll-over past midnight, not an earlier time.
bool IsEarlierThanLastQso(const Logger& lg) {
  const ClockState& c = lg.clock;
  const LastQso& last = lg.entry.lastQso;
  if (lg.model.recentList.empty() || !IsTimeComplete(c)) return false;
  if (c.hourText == "00" && last.hour == "23") return false;
  return c.hourText + c.minuteText < last.hour + FitText(last.minute, 2);
}

// The letter that ended the time entry goes to the call field as typed.
void TypeIntoCall(Logger& lg, int letter) {
  EntryState& e = lg.entry;
  if (e.activeField != Field::Call) ToCallField(lg, true);
  e.callChanged = false;
  ApplyKeyHandler(lg, static_cast<uint8_t>(letter));
  if (e.callChanged) RefreshCallDisplay(lg);
}

// What the time was when the time entry opened, for Esc to put back.
struct TimeBefore {
  std::string hour, minute;
  bool typedTime;
};

struct TimeRun {
  TimeField hour, minute;
  bool inMinute = false;
  bool hourLeft = false;  // the hour field was visited: no roll-over for this QSO
  bool done = false;
  bool left = false;      // Esc: the time as it was
  int letter = 0;         // the letter that ended the entry, for the call field
  int pendingLetter = 0;  // a letter that finished the hour goes on to finish the minute
  bool canLeave = false;
};

// A paper log is typed minute first under the hour offered; a log without a QSO has no hour to
// offer and starts in the hour field, as does an hour left unfinished. A time typed over the
// clock's reads as a time is written, hour first (0730 is 07:30), each digit replacing the clock's.
TimeRun StartTimeEntry(Logger& lg) {
  ClockState& c = lg.clock;
  const bool writeLog = IsWriteLogMode(lg);
  // In operating mode the clock's hour is the one to correct: the last QSO's hour and the roll-over
  // belong to typing a paper log and would move the QSO into another hour.
  if (!writeLog) c.newQso = false;
  if (c.newQso) {
    c.rolledHour.clear();
    c.hourText = NoHourToOffer(lg) ? "" : lg.entry.lastQso.hour;
  }
  PutArea(lg.screen, area::kHourField, FitText(c.hourText, 2));
  TimeRun run{TimeField{&c.hourText, kHourColumn, kHourColumn + 2, 0},
              TimeField{&c.minuteText, kMinuteColumn, kMinuteColumn + 2, 0}};
  run.inMinute = writeLog && c.hourText.size() == 2;
  run.canLeave = !writeLog || IsTimeComplete(c);
  EnterField(run.inMinute ? run.minute : run.hour);
  return run;
}

void MoveBetweenFields(Logger& lg, TimeRun& run, TimeStep step) {
  if (step == TimeStep::ToHour && run.inMinute) {
    run.inMinute = false;
    EnterField(run.hour);
  } else if (step == TimeStep::ToMinute && !run.inMinute) {
    run.inMinute = true;
    run.hourLeft = true;
    lg.clock.newQso = false;  // the hour was typed: no roll-over for this QSO
    EnterField(run.minute);
  }
}

// A letter is the start of the call: it ends the time as Enter would, and where Enter cannot finish
// the field (an empty hour, an empty minute with no last QSO's to take) it ends it as it stands.
void TimeLetter(Logger& lg, TimeRun& run, int letter) {
  TimeField& f = run.inMinute ? run.minute : run.hour;
  const TimeStep step = run.inMinute ? MinuteKey(lg, f, key::kEnter) : HourKey(lg, f, key::kEnter);
  if (step == TimeStep::ToMinute) {
    MoveBetweenFields(lg, run, step);
    run.pendingLetter = letter;
    return;
  }
  PadTwo(lg.clock.hourText);
  run.letter = letter;
  run.done = true;
}

// One key of the time entry.
void TimeEntryKey(Logger& lg, TimeRun& run) {
  ClockState& c = lg.clock;
  EntryState& e = lg.entry;
  const bool writeLog = IsWriteLogMode(lg);
  DrawTimeField(lg, run.inMinute ? run.minute : run.hour, run.inMinute ? run.hour : run.minute, run.inMinute);
  const int k = run.pendingLetter != 0 ? run.pendingLetter : ReadTimeKey(lg);
  run.pendingLetter = 0;
  if (k == 0) {
    // A paper-log QSO is not logged under a time half typed.
    if (writeLog && e.cycleResult == CycleResult::Log && !IsTimeComplete(c)) e.cycleResult = CycleResult::None;
    return;
  }
  if (k == key::kEsc && run.canLeave) {
    run.left = run.done = true;
    return;
  }
  if (IsLetter(k)) {
    TimeLetter(lg, run, k);
    return;
  }
  TimeField& f = run.inMinute ? run.minute : run.hour;
  TimeStep step = run.inMinute ? MinuteKey(lg, f, k) : HourKey(lg, f, k);
  if (step == TimeStep::Done) {
    // A time is complete only with its hour: a single digit gets its "0", an hour emptied
    // meanwhile has to be typed.
    PadTwo(c.hourText);
    if (c.hourText.empty()) step = TimeStep::ToHour;
  }
  run.done = step == TimeStep::Done;
  MoveBetweenFields(lg, run, step);
}

// Esc: the time the entry opened with, or the clock's when no typed time stood then.
void PutTimeBack(Logger& lg, const TimeBefore& before) {
  ClockState& c = lg.clock;
  if (!IsWriteLogMode(lg) && !before.typedTime) {
    TakeClockTime(lg);
    return;
  }
  c.hourText = before.hour;
  c.minuteText = before.minute;
}

// Operating mode: the typed time is the QSO's from now on. The minutes spent typing are caught up
// first, and a part left unfinished is the clock's.
void KeepTypedTime(Logger& lg) {
  lg.clock.typedTime = true;
  PollClock(lg);
  KeepClockTime(lg);
}

}  // namespace

void ShowTimeHint(Logger& lg) {
  if (!IsWriteLogMode(lg)) return;
  const ClockState& c = lg.clock;
  // The roll-over moved the QSO on into the next hour: an out-of-order paper line shows here.
  if (!c.rolledHour.empty() && c.hourText == c.rolledHour) {
    ShowNote(lg, " Hour now " + c.hourText + " ", color::kYellow, color::kBrown);
  } else if (IsEarlierThanLastQso(lg)) {
    const LastQso& last = lg.entry.lastQso;
    ShowNote(lg, " Before last QSO " + last.hour + ":" + FitText(last.minute, 2) + " ", color::kYellow,
             color::kBrown);
  } else {
    RestoreNoteArea(lg);
  }
}

void TimeEntry(Logger& lg) {
  ClockState& c = lg.clock;
  EntryState& e = lg.entry;
  const bool writeLog = IsWriteLogMode(lg);
  const TimeBefore before{c.hourText, c.minuteText, c.typedTime};
  TimeRun run = StartTimeEntry(lg);
  while (!run.done && e.cycleResult == CycleResult::None) TimeEntryKey(lg, run);
  // The roll-over stays due when a command key (a band or mode change) ended the cycle in the
  // minute field: the time entry comes back with the minute still to type.
  if (run.done || run.hourLeft || !run.inMinute) c.newQso = false;
  if (run.left)
    PutTimeBack(lg, before);
  else if (!writeLog)
    KeepTypedTime(lg);
  ShowBandModeChanges(lg);  // the count of the hour typed
  // The fields were cleared over the separators after them (columns 13 and 16).
  PutArea(lg.screen, area::kHourField, FitText(c.hourText, 2) + ":");
  PutArea(lg.screen, area::kMinuteField, FitText(c.minuteText, 2));
  if (!writeLog) PutArea(lg.screen, AreaFrom(area::kMinuteField, 3), ":");
  RestoreNoteArea(lg);
  ShowTimeHint(lg);
  if (run.letter != 0 && e.cycleResult == CycleResult::None) TypeIntoCall(lg, run.letter);
}

bool TimeReadyToLog(Logger& lg) {
  if (!IsWriteLogMode(lg) || IsTimeComplete(lg.clock)) return true;
  lg.entry.cycleResult = CycleResult::None;
  TimeEntry(lg);
  return false;
}

}  // namespace euhfc
