// The hour's band and mode changes as the rules count them: the class rules, the count of one QSO
// after another over the turn of the hour, and what the next QSO would make.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "core/band_changes.h"

namespace euhfc {
namespace {

// Each class as the contest rules and the README's class table read: the single-mode classes count
// band changes, those of both modes band or mode changes; SO-UNLIMITED and the logs sent only for
// checking (CHECK-LOG, and SWL, which goes in as one) have no limit.
TEST(ChangeRules, EachClassCountsWhatTheRulesCount) {
  struct Expected {
    const char* className;
    bool modeChangesCount;
    bool limited;
  };
  const Expected expected[] = {
      {"SO-MIX-HP", true, true},   {"SO-MIX-LP", true, true},  {"SO-CW-HP", false, true},
      {"SO-CW-LP", false, true},   {"SO-SSB-HP", false, true}, {"SO-SSB-LP", false, true},
      {"SWL", true, false},        {"CHECK-LOG", true, false}, {"SO-UNLIMITED", true, false},
      {"SO-QRP", true, true},      {"SO-ONE-BAND", true, true},
  };
  ASSERT_EQ(std::size(expected), static_cast<size_t>(kClassCount));
  for (const Expected& e : expected) {
    const int classIndex = ClassIndexOf(e.className);
    ASSERT_NE(classIndex, 0) << e.className;
    const ChangeRule& rule = ChangeRuleOf(classIndex);
    EXPECT_EQ(rule.className, e.className) << "the table follows kClassNames";
    EXPECT_EQ(rule.modeChangesCount, e.modeChangesCount) << e.className;
    EXPECT_EQ(rule.limited, e.limited) << e.className;
  }
  EXPECT_EQ(&ChangeRuleOf(0), &ChangeRuleOf(1));  // out of range: read as class 1
  EXPECT_EQ(&ChangeRuleOf(kClassCount + 1), &ChangeRuleOf(1));
  EXPECT_EQ(kChangesPerHour, 10);
}

TEST(ClockHourOf, TheHourOfATimeOrNone) {
  EXPECT_EQ(ClockHourOf("13:47"), 13);
  EXPECT_EQ(ClockHourOf("00:00"), 0);
  EXPECT_EQ(ClockHourOf("23"), 23);
  for (const char* none : {"", "1", "24:00", "73", "?3:10", " 3:10"}) EXPECT_EQ(ClockHourOf(none), kNoChangeHour) << none;
}

struct Step {
  int hour;
  Band band;
  Mode mode;
  int bandChanges, bandOrModeChanges;  // of the hour, after the QSO
};

struct CountCase {
  const char* name;
  std::vector<Step> steps;
};

const Band B1 = Band::B1_8, B3 = Band::B3_5, B7 = Band::B7, B14 = Band::B14, B21 = Band::B21, B28 = Band::B28;
const Mode CW = Mode::Cw, SB = Mode::Ssb;

TEST(CountBandModeChange, ConsecutiveQsosInTheHourOfTheQsoThatChanges) {
  const CountCase cases[] = {
      {"the first QSO of the log is no change", {{12, B14, CW, 0, 0}, {12, B14, CW, 0, 0}}},
      {"band changes and back", {{12, B14, CW, 0, 0}, {12, B21, CW, 1, 1}, {12, B14, CW, 2, 2}}},
      {"a mode change counts only where modes count", {{12, B14, CW, 0, 0}, {12, B14, SB, 0, 1}}},
      {"a band and mode change at once counts one", {{12, B14, CW, 0, 0}, {12, B21, SB, 1, 1}}},
      // Hour 23 on 1.8, then 7, 14, 21 in hour 00: three changes of hour 00.
      {"7, 14, 21 within hour 00",
       {{23, B1, CW, 0, 0}, {0, B7, CW, 1, 1}, {0, B14, CW, 2, 2}, {0, B21, CW, 3, 3}}},
      {"the first QSO of an hour on the band before it is no change",
       {{10, B14, CW, 0, 0}, {10, B21, CW, 1, 1}, {11, B21, CW, 0, 0}, {11, B28, SB, 1, 1}}},
      {"a change at the hour's turn belongs to the new hour",
       {{10, B14, CW, 0, 0}, {10, B21, CW, 1, 1}, {11, B28, CW, 1, 1}}},
      {"an hour later the count starts again", {{10, B14, CW, 0, 0}, {10, B21, CW, 1, 1}, {12, B21, CW, 0, 0}}},
      {"back to an earlier hour is another hour too",
       {{10, B14, CW, 0, 0}, {11, B21, CW, 1, 1}, {10, B21, SB, 0, 1}}},
      {"a time without an hour counts in the newest QSO's hour",
       {{10, B14, CW, 0, 0}, {10, B21, CW, 1, 1}, {kNoChangeHour, B28, CW, 2, 2}}},
      {"a QSO on no contest band is passed over",
       {{10, B14, CW, 0, 0}, {10, Band::None, SB, 0, 0}, {10, B14, CW, 0, 0}, {11, Band::None, CW, 0, 0}}},
      {"all six bands and both modes",
       {{9, B1, CW, 0, 0},
        {9, B1, SB, 0, 1},
        {9, B3, SB, 1, 2},
        {9, B3, CW, 1, 3},
        {9, B7, CW, 2, 4},
        {9, B14, SB, 3, 5},
        {9, B21, SB, 4, 6},
        {9, B28, CW, 5, 7}}},
  };
  for (const CountCase& c : cases) {
    HourChanges changes;
    int i = 0;
    for (const Step& s : c.steps) {
      CountBandModeChange(changes, s.hour, s.band, s.mode);
      ++i;
      EXPECT_EQ(changes.bandChanges, s.bandChanges) << c.name << ", QSO " << i;
      EXPECT_EQ(changes.bandOrModeChanges, s.bandOrModeChanges) << c.name << ", QSO " << i;
    }
  }
}

TEST(CountBandModeChange, KeepsTheHourAndTheBandOfTheNewestQso) {
  HourChanges changes;
  EXPECT_EQ(changes.hour, kNoChangeHour);
  EXPECT_EQ(changes.previousBand, Band::None);
  CountBandModeChange(changes, 13, Band::B21, Mode::Ssb);
  CountBandModeChange(changes, 13, Band::None, Mode::Cw);
  EXPECT_TRUE((changes == HourChanges{13, 0, 0, Band::B21, Mode::Ssb}));
  CountBandModeChange(changes, 14, Band::B7, Mode::Cw);
  EXPECT_TRUE((changes == HourChanges{14, 1, 1, Band::B7, Mode::Cw}));
}

TEST(ChangesInHour, TheClassCountOfTheHourAskedFor) {
  const HourChanges changes{14, 3, 7, Band::B7, Mode::Cw};
  const ChangeRule& mixed = ChangeRuleOf(ClassIndexOf("SO-MIX-LP"));
  const ChangeRule& cw = ChangeRuleOf(ClassIndexOf("SO-CW-LP"));
  EXPECT_EQ(ChangesInHour(changes, 14, mixed), 7);
  EXPECT_EQ(ChangesInHour(changes, 14, cw), 3);
  EXPECT_EQ(ChangesInHour(changes, 15, mixed), 0);
  EXPECT_EQ(ChangesInHour(changes, 13, cw), 0);
}

TEST(ChangesAfterQso, WhatTheNextQsoWouldMake) {
  const ChangeRule& mixed = ChangeRuleOf(ClassIndexOf("SO-MIX-HP"));
  const ChangeRule& ssb = ChangeRuleOf(ClassIndexOf("SO-SSB-HP"));
  const HourChanges ten{14, 10, 10, Band::B7, Mode::Ssb};
  struct Case {
    int hour;
    Band band;
    Mode mode;
    int mixed, ssb;
  };
  const Case cases[] = {
      {14, Band::B7, Mode::Ssb, 10, 10},  // no change
      {14, Band::B14, Mode::Ssb, 11, 11},
      {14, Band::B7, Mode::Cw, 11, 10},   // a mode change only
      {15, Band::B14, Mode::Ssb, 1, 1},   // the first QSO of the next hour, on another band
      {15, Band::B7, Mode::Ssb, 0, 0},
      {kNoChangeHour, Band::B21, Mode::Ssb, 11, 11},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChangesAfterQso(ten, c.hour, c.band, c.mode, mixed), c.mixed) << c.hour << BandLabel(c.band);
    EXPECT_EQ(ChangesAfterQso(ten, c.hour, c.band, c.mode, ssb), c.ssb) << c.hour << BandLabel(c.band);
  }
}

}  // namespace
}  // namespace euhfc
