// The time entry of WriteLog mode (also Ctrl+T and Shift+Tab): an hour field and a minute field on
// the entry line, with the roll-over into the next hour for a QSO typed after the top of the hour.
#include <array>
#include <cctype>

#include "core/clock.h"
#include "core/commands.h"
#include "core/entry_line.h"
#include "core/fixed_text.h"
#include "core/logger.h"
#include "core/offered_value.h"
#include "platform/keys.h"
#include "screen/draw.h"
#include "screen/help_page.h"
#include "screen/operating_screen.h"
#include "setup/quit.h"

namespace euhfc {

namespace {

enum class TimeStep { Stay, ToHour, ToMinute, Done };

struct TimeField {
  std::string* text;
  int left, right;
  int cursor;
  bool offered = false;  // the time shown on entering the field: a digit typed replaces it
};

void DrawTimeField(Logger& lg, const TimeField& f) {
  Screen& s = lg.screen;
  FillRect(s, f.left, kEntryRow, f.right, kEntryRow, color::kBlue, color::kLightGrey);
  PutText(s, f.left, kEntryRow, *f.text, color::kBlue, color::kLightGrey);
  Window(s, f.left, kEntryRow, f.right, kEntryRow);
  GotoXY(s, f.cursor, 1);
}

void PadTwo(std::string& text) {
  if (text.size() == 1) text.insert(text.begin(), '0');
}

// The editing keys both fields share: Left, Right, Del, Backspace, Esc.
bool EditTimeText(TimeField& f, int k) {
  std::string& text = *f.text;
  const int length = static_cast<int>(text.size());
  if (k == key::kLeft) {
    if (f.cursor > 1) --f.cursor;
  } else if (k == key::kRight) {
    if (f.cursor <= length) ++f.cursor;
  } else if (k == key::kDel) {
    if (f.cursor <= length) text.erase(static_cast<size_t>(f.cursor - 1), 1);
  } else if (k == key::kBackspace) {
    if (f.cursor > 1) text.erase(static_cast<size_t>(--f.cursor - 1), 1);
  } else if (k == key::kEsc) {
    text.clear();
    f.cursor = 1;
  } else {
    return false;
  }
  EndOffer(f.offered);
  return true;
}

void InsertTimeDigit(TimeField& f, int k) {
  f.text->insert(f.text->begin() + (f.cursor - 1), static_cast<char>(k));
  if (f.text->size() > 2) f.text->resize(2);
  if (f.cursor <= 2) ++f.cursor;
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
  PutText(lg.screen, kHourColumn, kEntryRow, c.hourText, color::kBlue, color::kLightGrey);
}

TimeStep MinuteKey(Logger& lg, TimeField& f, int k) {
  std::string& text = *f.text;
  if (k >= '0' && k <= '9') {
    TypeOverOffer(f.offered, text, f.cursor, 1);
    const bool second = f.cursor == 2;
    InsertTimeDigit(f, k);
    if (!second) return TimeStep::Stay;
    RollOverHour(lg);
    return TimeStep::Done;
  }
  if (k == key::kTab || k == key::kEnter || k == key::kSpace) {
    if (text.empty()) text = lg.entry.lastQso.minute;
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

std::string TwoDigitText(int value) {
  return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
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
  PutText(lg.screen, kHourColumn, kEntryRow, FitText(c.hourText, 2), color::kBlue, color::kLightGrey);
  PutText(lg.screen, kMinuteColumn, kEntryRow, FitText(c.minuteText, 2), color::kBlue, color::kLightGrey);
}

void ToggleHelpFromTimeEntry(Logger& lg) {
  if (lg.display.helpShown)
    CloseHelp(lg, false);
  else
    OpenHelp(lg);
}
void QuitFromTimeEntry(Logger& lg) { QuitDialog(lg); }

struct TimeCommand {
  int scan;
  void (*action)(Logger&);
};
// The command keys that work inside the time entry.
constexpr auto kTimeCommands = std::to_array<TimeCommand>({
    {18, RequestLogEditor},  {35, ToggleHelpFromTimeEntry}, {73, HelpPageUp},  {81, HelpPageDown},
    {45, QuitFromTimeEntry}, {47, BandDown},                {104, BandDown},   {48, BandUp},
    {105, BandUp},           {50, SwitchMode},              {94, SwitchMode},  {95, SwitchMode},
});

// Reads one key; an extended key comes back as Ext(scan), a command key is run here.
int ReadTimeKey(Logger& lg) {
  uint8_t c = ReadKey(lg.platform);
  if (c != 0) return std::toupper(c);
  const int scan = ReadKey(lg.platform);
  for (const TimeCommand& command : kTimeCommands)
    if (command.scan == scan) {
      command.action(lg);
      return 0;
    }
  return Ext(scan);
}

}  // namespace

void TimeEntry(Logger& lg) {
  ClockState& c = lg.clock;
  EntryState& e = lg.entry;
  // In operating mode the clock's hour is the one to correct: the last QSO's hour (07 in a fresh
  // log) and the roll-over belong to typing a paper log and would move the QSO into another hour.
  if (!IsWriteLogMode(lg)) c.newQso = false;
  if (c.newQso) c.hourText = e.lastQso.hour;
  PutText(lg.screen, kHourColumn, kEntryRow, c.hourText, color::kBlue, color::kLightGrey);
  TimeField hour{&c.hourText, kHourColumn, kHourColumn + 2, 0};
  TimeField minute{&c.minuteText, kMinuteColumn, kMinuteColumn + 2, 0};
  bool inMinute = true;
  minute.cursor = static_cast<int>(c.minuteText.size()) + 1;
  minute.offered = OffersValue(c.minuteText);
  TimeStep step = TimeStep::Stay;
  while (step != TimeStep::Done && e.cycleResult == CycleResult::None) {
    TimeField& f = inMinute ? minute : hour;
    DrawTimeField(lg, f);
    const int k = ReadTimeKey(lg);
    if (k == 0) continue;
    step = inMinute ? MinuteKey(lg, f, k) : HourKey(lg, f, k);
    DrawTimeField(lg, f);
    if (step == TimeStep::Done) {
      // A time is complete only with its hour: a single digit gets its "0", an hour emptied
      // meanwhile has to be typed.
      PadTwo(c.hourText);
      if (c.hourText.empty()) step = TimeStep::ToHour;
    }
    if (step == TimeStep::ToHour && inMinute) {
      inMinute = false;
      hour.cursor = static_cast<int>(c.hourText.size()) + 1;
      hour.offered = OffersValue(c.hourText);
    } else if (step == TimeStep::ToMinute && !inMinute) {
      inMinute = true;
      c.newQso = false;  // the hour was typed: no roll-over for this QSO
      minute.cursor = static_cast<int>(c.minuteText.size()) + 1;
      minute.offered = OffersValue(c.minuteText);
    }
  }
  if (!inMinute) c.newQso = false;
  if (!IsWriteLogMode(lg)) KeepClockTime(lg);
  if (c.hourText != e.lastQso.hour) ClearBandModeChanges(lg);
  c.newQso = false;
  // The fields were cleared over the separators after them (columns 13 and 16).
  PutText(lg.screen, kHourColumn + 2, kEntryRow, ":", color::kBlue, color::kLightGrey);
  if (!IsWriteLogMode(lg)) PutText(lg.screen, kMinuteColumn + 2, kEntryRow, ":", color::kBlue, color::kLightGrey);
  SelectActiveField(lg);
}

}  // namespace euhfc
