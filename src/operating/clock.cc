#include "operating/clock.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

#include "core/accounting.h"
#include "operating/commands.h"
#include "operating/entry_line.h"
#include "operating/logger.h"
#include "platform/keys.h"
#include "screen/draw.h"
#include "operating/screen_draws.h"
#include "setup/quit.h"
#include "screen/screen_map.h"

namespace euhfc {

namespace {

constexpr std::array<const char*, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

std::string TwoDigits(int value) {
  char text[12];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

// The value of two digits; -1 for any other text.
int TwoDigitValue(const std::string& text) {
  if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') return -1;
  return (text[0] - '0') * 10 + (text[1] - '0');
}

void ShowTimePart(Logger& lg, int column, const std::string& text) {
  PutText(lg.screen, column, kEntryRow, text, kFieldColors.text, kFieldColors.background);
}

}  // namespace

std::string DateText(const DateTime& t) {
  const int month = (t.month >= 1 && t.month <= 12) ? t.month : 1;
  return std::string(kMonths[static_cast<size_t>(month - 1)]) + "." + TwoDigits(t.day);
}

std::string YearText(const DateTime& t) {
  std::string year = std::to_string(t.year);
  if (!year.empty() && year[0] == '1' && year.size() >= 4) year = "20" + year.substr(2, 2);
  return year;
}

void ReadDate(Logger& lg) {
  const DateTime now = lg.platform.nowUtc();
  lg.model.dateText = DateText(now);
  lg.model.yearText = YearText(now);
}

void PollClock(Logger& lg) {
  ClockState& c = lg.clock;
  const DateTime now = lg.platform.nowUtc();
  if (now.hour != c.shownHour || c.redisplayHour) {
    if (now.hour == 0) ReadDate(lg);  // the date changes at midnight UTC
    c.shownHour = now.hour;
    // A time typed with Ctrl+T is the QSO's own: the clock's hour and minute pass it by.
    if (!c.typedTime) c.hourText = TwoDigits(now.hour);
    ShowTimePart(lg, kHourColumn, c.hourText);
    c.redisplayHour = false;
    // A new hour has no change yet; the count of the newest QSO's hour is back when it is this one.
    ShowBandModeChanges(lg);
  }
  if (now.minute != c.shownMinute) {
    c.shownMinute = now.minute;
    c.slot = now.minute % 10 + 1;
    c.block = now.minute / 10 + 1;
    DrawRate(lg);
    if (!c.typedTime) {
      const bool otherHour = c.hourText != TwoDigits(now.hour);
      c.hourText = TwoDigits(now.hour);
      c.minuteText = TwoDigits(now.minute);
      ShowTimePart(lg, kHourColumn, c.hourText);
      ShowTimePart(lg, kMinuteColumn, c.minuteText);
      if (otherHour) ShowBandModeChanges(lg);
    }
  }
  if (now.second != c.shownSecond) {
    c.shownSecond = now.second;
    ShowTimePart(lg, kSecondColumn, TwoDigits(now.second));
  }
}

void TakeClockTime(Logger& lg) {
  ClockState& c = lg.clock;
  c.typedTime = false;
  const DateTime now = lg.platform.nowUtc();
  c.hourText = TwoDigits(now.hour);
  c.minuteText = TwoDigits(now.minute);
  ShowTimePart(lg, kHourColumn, c.hourText);
  ShowTimePart(lg, kMinuteColumn, c.minuteText);
  ShowBandModeChanges(lg);  // the count of the clock's hour, which a typed time may have left
}

int MsToNextClockSecond(const Logger& lg) {
  // The hundredths cut the time down: counted from them, the wait ends after the second begins.
  const int hundredths = std::clamp(lg.platform.nowUtc().hundredths, 0, 99);
  return (100 - hundredths) * 10;
}

void PollShownClock(Logger& lg) {
  if (!IsWriteLogMode(lg)) PollClock(lg);
}

int ShownClockWaitMs(const Logger& lg) {
  constexpr int kHourMs = 3'600'000;
  return IsWriteLogMode(lg) ? kHourMs : MsToNextClockSecond(lg);
}

void DrawClockTime(Logger& lg) {
  const ClockState& c = lg.clock;
  ShowTimePart(lg, kHourColumn, c.hourText);
  ShowTimePart(lg, kHourColumn + 2, ":");
  ShowTimePart(lg, kMinuteColumn, c.minuteText);
  if (IsWriteLogMode(lg)) return;
  ShowTimePart(lg, kMinuteColumn + 2, ":");
  if (c.shownSecond != kNotShown) ShowTimePart(lg, kSecondColumn, TwoDigits(c.shownSecond));
}

std::string QsoTime(const Logger& lg) {
  auto fit = [](std::string text) {
    while (text.size() < 2) text.insert(text.begin(), '0');
    return text.substr(0, 2);
  };
  return fit(lg.clock.hourText) + ":" + fit(lg.clock.minuteText);
}

std::string QsoDate(const Logger& lg) {
  const ClockState& c = lg.clock;
  const std::string today = LogDate(lg.model);
  const int hour = TwoDigitValue(c.hourText), minute = TwoDigitValue(c.minuteText);
  if (IsWriteLogMode(lg) || !c.typedTime || hour < 0 || minute < 0) return today;
  const DateTime now = lg.platform.nowUtc();
  if (hour * 60 + minute - (now.hour * 60 + now.minute) <= 12 * 60) return today;
  std::tm tm{};
  tm.tm_year = now.year - 1900;
  tm.tm_mon = now.month - 1;
  tm.tm_mday = now.day - 1;  // timegm carries a day 0 back into the month before
  tm.tm_hour = 12;
  const time_t yesterday = timegm(&tm);
  std::tm out{};
  gmtime_r(&yesterday, &out);
  const DateTime day{out.tm_year + 1900, out.tm_mon + 1, out.tm_mday, 12, 0, 0, 0};
  return DateText(day) + "." + YearText(day);
}

void ResetAccounting(Logger& lg) {
  ResetAccounting(lg.model);
  lg.clock.shownHour = kNotShown;
}

}  // namespace euhfc
