// The operating-mode clock in virtual time: the time on the entry line, the date at midnight, the
// band/mode change line of each hour and the rate bars of each minute.
#include <gtest/gtest.h>

#include <memory>

#include "operating/clock.h"
#include "operating/logger.h"
#include "platform/headless.h"
#include "operating/screen_draws.h"

namespace euhfc {
namespace {

struct ClockFixture {
  Headless headless;
  Platform platform;
  std::unique_ptr<Logger> logger;

  explicit ClockFixture(DateTime start) {
    headless.start = start;
    InstallHeadless(platform, headless);
    logger = std::make_unique<Logger>(platform);
    logger->station.ownCall = "DL1TST";
    logger->station.sentExchange = "05";
    DrawOperatingScreen(*logger);
    ReadDate(*logger);
  }
  void PollAt(int64_t seconds) {
    headless.nowMicros = seconds * 1'000'000;
    PollClock(*logger);
  }
  const Screen& screen() const { return platform.screen; }
  std::string Text(int col, int row, int len) const { return TextAt(platform.screen, col, row, len); }
  uint8_t Char(int col, int row) const { return CellAt(platform.screen, col, row).ch; }
  int Fg(int col, int row) const { return TextColorAt(platform.screen, col, row); }
  int Bg(int col, int row) const { return BackColorAt(platform.screen, col, row); }
};

TEST(ClockPoll, MidnightRereadsTheDateAndClearsTheBandModeChanges) {
  ClockFixture f(DateTime{2026, 5, 9, 23, 59, 58, 0});
  f.PollAt(0);
  EXPECT_EQ(f.Text(11, 21, 8), "23:59:58");
  Logger& lg = *f.logger;
  const HourChanges hour23{23, 12, 12, Band::B14, Mode::Cw};  // as the QSOs of hour 23 left them
  lg.model.bandModeChanges = hour23;
  ShowBandModeChanges(lg);
  EXPECT_EQ(f.Text(28, 10, 21), " 12 Band/Mode changes");
  EXPECT_EQ(f.Bg(28, 10), 4);  // ten or more: white on red
  EXPECT_EQ(f.Fg(28, 10), 15);

  f.PollAt(1);
  EXPECT_EQ(f.Text(11, 21, 8), "23:59:59");
  EXPECT_EQ(lg.model.dateText, "MAY.09");
  EXPECT_EQ(f.Text(28, 10, 21), " 12 Band/Mode changes");

  f.PollAt(2);
  EXPECT_EQ(f.Text(11, 21, 8), "00:00:00");
  EXPECT_EQ(lg.model.dateText, "MAY.10");
  EXPECT_EQ(lg.model.yearText, "2026");
  // Hour 00 has no change yet; the count of hour 23 stays what the log gives.
  EXPECT_TRUE(lg.model.bandModeChanges == hour23);
  EXPECT_EQ(f.Text(28, 10, 23), std::string(23, ' '));
  EXPECT_EQ(f.Bg(28, 10), 1);
  EXPECT_EQ(lg.clock.hourText, "00");
  EXPECT_EQ(lg.clock.minuteText, "00");
}

TEST(ClockPoll, NewYearsEveChangesTheYear) {
  ClockFixture f(DateTime{2026, 12, 31, 23, 59, 59, 0});
  f.PollAt(0);
  f.PollAt(1);
  EXPECT_EQ(f.logger->model.dateText, "JAN.01");
  EXPECT_EQ(f.logger->model.yearText, "2027");
}

TEST(ClockPoll, RedisplayRequestRenewsTheHourWithinTheSameHour) {
  ClockFixture f(DateTime{2026, 5, 9, 14, 10, 0, 0});
  f.PollAt(0);
  Logger& lg = *f.logger;
  lg.model.bandModeChanges = HourChanges{14, 3, 3, Band::B7, Mode::Cw};
  lg.clock.hourText = "09";  // typed by Ctrl+T
  ShowBandModeChanges(lg);
  EXPECT_EQ(f.Text(28, 10, 22), std::string(22, ' ')) << "hour 09 has no change";
  lg.clock.redisplayHour = true;
  f.PollAt(1);
  EXPECT_EQ(lg.clock.hourText, "14");
  EXPECT_EQ(f.Text(11, 21, 2), "14");
  EXPECT_EQ(lg.model.bandModeChanges.bandOrModeChanges, 3);  // the hour itself did not change
  EXPECT_EQ(f.Text(28, 10, 22), "  3 Band/Mode changes ");
  EXPECT_FALSE(lg.clock.redisplayHour);
}

TEST(DateTexts, MonthDayAndCenturyCorrection) {
  EXPECT_EQ(DateText(DateTime{2026, 8, 8}), "AUG.08");
  EXPECT_EQ(DateText(DateTime{2026, 12, 31}), "DEC.31");
  EXPECT_EQ(YearText(DateTime{2026, 1, 1}), "2026");
  EXPECT_EQ(YearText(DateTime{1998, 1, 1}), "2098");  // a clock with a wrong century
  EXPECT_EQ(YearText(DateTime{1926, 1, 1}), "2026");
}

// Rows 3-8 of the bar at column 30 (block 1), top to bottom: ' ', half or full block.
std::string BarRows(const ClockFixture& f, int col) {
  std::string rows;
  for (int row = 3; row <= 8; ++row) {
    const uint8_t c = f.Char(col, row);
    rows += c == 219 ? '#' : c == 220 ? 'h' : c == ' ' ? '.' : '?';
  }
  return rows;
}

TEST(RateBars, BlocksStandForTwentyAndHalfBlocksForTenQsosPerHour) {
  struct Case {
    int qsosInTenMinutes;
    const char* rate;
    const char* bar;  // rows 3-8
  };
  const Case cases[] = {
      {0, "  0", "......"},  {1, "  6", "......"}, {2, " 12", ".....h"}, {4, " 24", ".....#"},
      {5, " 30", "....h#"},  {20, "120", "######"}, {23, "138", "######"},
  };
  for (const Case& c : cases) {
    ClockFixture f(DateTime{2026, 5, 9, 12, 0, 30, 0});
    f.logger->model.rateSlots = {};
    f.logger->model.rateSlots[3] = static_cast<uint8_t>(c.qsosInTenMinutes);
    f.PollAt(0);
    EXPECT_EQ(f.Text(33, 2, 3), c.rate) << c.qsosInTenMinutes;
    EXPECT_EQ(BarRows(f, 30), c.bar) << c.qsosInTenMinutes;
    EXPECT_EQ(BarRows(f, 31), c.bar) << c.qsosInTenMinutes;
    EXPECT_EQ(f.Fg(30, 8), 6) << c.qsosInTenMinutes;  // the current bar is brown
    EXPECT_EQ(f.Bg(30, 8), 1);
  }
}

TEST(RateBars, TheBarOfTheFinishedTenMinutesTurnsLightGrey) {
  ClockFixture f(DateTime{2026, 5, 9, 12, 9, 30, 0});
  Logger& lg = *f.logger;
  lg.display.lastRateBlock = kNoRateBlock;
  lg.model.rateSlots = {1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
  f.PollAt(0);  // minute 9: only block 1 drawn, rate 30
  EXPECT_EQ(BarRows(f, 30), "....h#");
  EXPECT_EQ(f.Fg(30, 8), 6);
  EXPECT_EQ(BarRows(f, 33), "......");
  EXPECT_EQ(lg.display.lastRateBlock, 1);

  lg.model.rateSlots[9] = 3;  // three QSOs in minute 9: eight in ten minutes at 10, rate 48
  f.PollAt(30);               // 12:10:00
  EXPECT_EQ(lg.clock.block, 2);
  EXPECT_EQ(f.Text(33, 2, 3), " 48");
  EXPECT_EQ(BarRows(f, 33), "....##");
  EXPECT_EQ(f.Fg(33, 8), 6);
  EXPECT_EQ(BarRows(f, 30), "....##");  // block 1 redrawn from the same rate
  EXPECT_EQ(f.Fg(30, 8), 7);
  EXPECT_EQ(f.Fg(30, 7), 7);
  EXPECT_EQ(lg.model.rateSlots[0], 0);  // cleared for the minute that begins
  EXPECT_EQ(lg.display.lastRateBlock, 2);
  EXPECT_EQ(f.Text(30, 9, 18), "0\x1b\xc4\xc4\xc4\xc4\xc4min\xc4\xc4\xc4\xc4\xc4\x1a" "60");
}

TEST(RateBars, NothingIsDrawnInWriteLogMode) {
  ClockFixture f(DateTime{2026, 5, 9, 12, 0, 30, 0});
  f.logger->station.loggingStyle = LoggingStyle::WriteLog;
  f.logger->model.rateSlots[3] = 5;
  f.logger->clock.slot = 1;
  f.logger->clock.block = 1;
  DrawRate(*f.logger);
  EXPECT_EQ(BarRows(f, 30), "......");
}

}  // namespace
}  // namespace euhfc
