/*
 * Keeps the UTC time on the entry row, together with the stored hour and minute texts. PollClock
 * compares the platform's time with the parts last shown and redraws those that differ, so
 * frequent calls cost little drawing. PollShownClock and ShownClockWaitMs check for write-log mode
 * first: there they leave the clock standing, and the stored texts keep what was last set.
 * DrawClockTime and QsoTime work from these stored texts, not from the platform's clock.
 */
#include "core/clock.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "core/commands.h"
#include "core/entry_line.h"
#include "core/logger.h"
#include "platform/keys.h"
#include "screen/draw.h"
#include "screen/help_page.h"
#include "screen/operating_screen.h"
#include "setup/quit.h"

namespace euhfc {

namespace {

constexpr std::array<const char*, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

std::string TwoDigits(int value) {
  // Twelve bytes hold the longest 32-bit int, "-2147483648", with its terminating zero.
  char text[12];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

void ShowTimePart(Logger& lg, int column, const std::string& text) {
  PutText(lg.screen, column, kEntryRow, text, color::kBlue, color::kLightGrey);
}

}  // namespace

std::string DateText(const DateTime& t) {
  const int month = (t.month >= 1 && t.month <= 12) ? t.month : 1;
  return std::string(kMonths[static_cast<size_t>(month - 1)]) + "." + TwoDigits(t.day);
}

std::string YearText(const DateTime& t) {
  std::string year = std::to_string(t.year);
  // A year of four digits starting with 1 keeps just its last two, behind "20": 1926 becomes
  // "2026".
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
    c.hourText = TwoDigits(now.hour);
    ShowTimePart(lg, kHourColumn, c.hourText);
    c.redisplayHour = false;
    // A new hour has no change yet; the count of the newest QSO's hour is back when it is this one.
    ShowBandModeChanges(lg);
  }
  if (now.minute != c.shownMinute) {
    c.shownMinute = now.minute;
    // A time typed with Ctrl+T stands until this minute: the clock takes both parts back.
    if (c.hourText != TwoDigits(now.hour)) {
      c.hourText = TwoDigits(now.hour);
      ShowTimePart(lg, kHourColumn, c.hourText);
      ShowBandModeChanges(lg);
    }
    c.minuteText = TwoDigits(now.minute);
    // Minute 37 gives slot 8 and block 4: slot runs from 1 to 10 within ten minutes, block from 1
    // to 6 within the hour.
    c.slot = now.minute % 10 + 1;
    c.block = now.minute / 10 + 1;
    DrawRate(lg);
    ShowTimePart(lg, kMinuteColumn, c.minuteText);
  }
  if (now.second != c.shownSecond) {
    c.shownSecond = now.second;
    ShowTimePart(lg, kSecondColumn, TwoDigits(now.second));
  }
}

int MsToNextClockSecond(const Logger& lg) {
  // The hundredths cut the time down: counted from them, the wait ends after the second begins.
  const int hundredths = std::clamp(lg.platform.nowUtc().hundredths, 0, 99);
  // The wait runs from 1000 ms at hundredth 0 down to 10 ms at 99; the clamp above holds it in
  // that range, so it is never zero.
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
  // Pads on the left and cuts to two characters, so the joined time always has five: an hour of
  // "7" gives "07", an empty one "00".
  auto fit = [](std::string text) {
    while (text.size() < 2) text.insert(text.begin(), '0');
    return text.substr(0, 2);
  };
  return fit(lg.clock.hourText) + ":" + fit(lg.clock.minuteText);
}

}  // namespace euhfc
