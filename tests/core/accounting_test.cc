// Accounting of QSOs: dupes per band and mode, points, multipliers, counters, RecentEntries, the
// rebuild reset (the band/mode changes: band_changes_test.cc).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/accounting.h"
#include "core/known_stations.h"
#include "operating/clock.h"
#include "operating/logger.h"
#include "core_test_util.h"

namespace euhfc {
namespace {

// Feeds QSOs one at a time to AccountQso and checks both what it returns and what it leaves in the
// contest model. Most tests go through a Logbook, whose single model carries call records,
// multiplier flags, counters and the recent list from one QSO to the next, so the order of the Log
// calls decides which QSO is new, a dupe or a multiplier. Each test starts with its own model. The
// later tests reset a filled model and check what survives, then search the recent list.
constexpr const char* kLog = "TEST.log";

struct Qso {
  Band band;
  Mode mode;
  const char* call;
  const char* number;
  const char* time = "12:00";
};

// Its style applies to the Log calls that follow, so a test can switch it halfway through a
// sequence.
struct Logbook : test::CoreFolder {
  ContestModel model;
  std::vector<AccountedQso> results;
  AccountStyle style = AccountStyle::Operating;

  // Band and mode are not among the QSO fields: AccountQso takes them from the model, so they must
  // be set before the call. The result comes back by value because a reference into results could
  // dangle once a later push_back moves the vector.
  AccountedQso Log(const Qso& q) {
    model.band = q.band;
    model.mode = q.mode;
    QsoFields fields{q.call, q.number, LogDate(model), q.time, "27"};
    results.push_back(AccountQso(platform, model, fields, style, LogTarget{kLog}));
    return results.back();
  }
  const BandScore& Score(Band b) const { return model.score.bands[BandIndex(b)]; }
  // The pointer goes into the records vector and is good only until the next QSO, which may insert
  // a record. Look the call up again after each Log, as the tests do.
  const CallRecord* Record(std::string_view call) const {
    int i = FindCallRecord(model.callTable, call);
    return i < 0 ? nullptr : &model.callTable.records[i];
  }
};

// One sequence of QSOs with the point and multiplier fields each must get.
struct ScoringCase {
  // The two vectors run in parallel: fields[i] belongs to qsos[i].
  const char* name;
  std::vector<Qso> qsos;
  std::vector<std::pair<const char*, const char*>> fields;  // point, multiplier
};

class ScoringTest : public testing::TestWithParam<ScoringCase> {};

TEST_P(ScoringTest, PointAndMultiplierFields) {
  const ScoringCase& c = GetParam();
  Logbook run;
  // Stops on unequal lengths, since the loop indexes both vectors by the same i.
  ASSERT_EQ(c.qsos.size(), c.fields.size());
  for (size_t i = 0; i < c.qsos.size(); ++i) {
    AccountedQso r = run.Log(c.qsos[i]);
    EXPECT_EQ(r.score.point, c.fields[i].first) << c.name << " QSO " << i + 1;
    EXPECT_EQ(r.score.multiplier, c.fields[i].second) << c.name << " QSO " << i + 1;
    // The log line must carry the same verdict as the returned score: the multiplier in the two
    // characters from offset 63, the point at offset 69, both zero-based.
    EXPECT_EQ(r.logLine.substr(69, 1), c.fields[i].first);
    EXPECT_EQ(r.logLine.substr(63, 2), std::string(c.fields[i].second));
  }
}

// Multipliers belong to the band, not the mode: 05 counts on 7 and again on 14, but OK2CD's 05 on
// 7 SSB brings only the point. A number with a question mark still earns the point. K1AR's
// unscored 33 leaves that multiplier free for DL1ABC. The two long calls share the key DL1ABCDEFG,
// so the second is a dupe on 14 and new on 21. The generated names use the index because gtest
// allows no spaces in them.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ScoringTest,
    testing::Values(
        ScoringCase{"same call CW then SSB on 14",
                    {{Band::B14, Mode::Cw, "DL1ABC", "27"}, {Band::B14, Mode::Ssb, "DL1ABC", "27"}},
                    {{"1", "27"}, {"1", "  "}}},
        ScoringCase{"same call twice on 14 CW",
                    {{Band::B14, Mode::Cw, "DL1ABC", "27"}, {Band::B14, Mode::Cw, "DL1ABC", "27"}},
                    {{"1", "27"}, {"-", "  "}}},
        ScoringCase{"05 on 7, on 14, again on 7 SSB",
                    {{Band::B7, Mode::Cw, "OK1AB", "05"},
                     {Band::B14, Mode::Cw, "OK1AB", "05"},
                     {Band::B7, Mode::Ssb, "OK2CD", "05"}},
                    {{"1", "05"}, {"1", "05"}, {"1", "  "}}},
        ScoringCase{"single digit and question marks",
                    {{Band::B21, Mode::Cw, "G4ABC", "5"},
                     {Band::B21, Mode::Cw, "G4XYZ", "?5"},
                     {Band::B28, Mode::Cw, "G4XYZ", "??"}},
                    {{"1", "05"}, {"1", "  "}, {"1", "  "}}},
        ScoringCase{"a dupe brings no multiplier even when new on the band",
                    {{Band::B3_5, Mode::Cw, "OH2BH", "11"}, {Band::B3_5, Mode::Cw, "OH2BH", "12"}},
                    {{"1", "11"}, {"-", "  "}}},
        ScoringCase{"non-European calls score nothing but are dupes",
                    {{Band::B14, Mode::Cw, "K1AR", "33"},
                     {Band::B14, Mode::Cw, "K1AR", "33"},
                     {Band::B14, Mode::Cw, "DL1ABC", "33"}},
                    {{"-", "  "}, {"-", "  "}, {"1", "33"}}},
        ScoringCase{"11 and 12 character calls keyed by their first 10",
                    {{Band::B14, Mode::Cw, "DL1ABCDEFGH", "44"},
                     {Band::B14, Mode::Cw, "DL1ABCDEFGXY", "45"},
                     {Band::B21, Mode::Cw, "DL1ABCDEFGXY", "45"}},
                    {{"1", "44"}, {"-", "  "}, {"1", "45"}}}),
    [](const testing::TestParamInfo<ScoringCase>& info) { return "Case" + std::to_string(info.index); });

// QSO counters include dupes and non-scoring calls, while points and multipliers do not: 14 ends
// with three QSOs but one point and one multiplier.
TEST(AccountQso, CountersCountEveryQsoOnItsBandAndMode) {
  Logbook run;
  run.Log({Band::B14, Mode::Cw, "DL1ABC", "27"});
  run.Log({Band::B14, Mode::Cw, "DL1ABC", "27"});  // dupe
  run.Log({Band::B14, Mode::Ssb, "K1AR", "05"});   // non-European
  run.Log({Band::B7, Mode::Ssb, "OK1AB", "05"});
  EXPECT_EQ(run.Score(Band::B14).cwQsos, 2);
  EXPECT_EQ(run.Score(Band::B14).ssbQsos, 1);
  EXPECT_EQ(run.Score(Band::B14).points, 1);
  EXPECT_EQ(run.Score(Band::B14).multipliers, 1);
  EXPECT_EQ(run.Score(Band::B7).ssbQsos, 1);
  EXPECT_EQ(run.Score(Band::B7).multipliers, 1);
  EXPECT_EQ(run.model.score.total.cwQsos, 2u);
  EXPECT_EQ(run.model.score.total.ssbQsos, 2u);
  EXPECT_EQ(run.model.score.total.points, 2u);
  EXPECT_EQ(run.model.score.total.multipliers, 2u);
  EXPECT_EQ(TotalScoreValue(run.model.score), 4u);
  // The multiplier table is indexed by the number itself, so "05" is entry 5 of its band.
  EXPECT_TRUE(run.model.multTable[BandIndex(Band::B7)][5]);
  EXPECT_FALSE(run.model.multTable[BandIndex(Band::B14)][5]);  // K1AR's 05 did not count
}

TEST(AccountQso, NormalisesTheEntryFieldsInPlace) {
  Logbook run;
  ContestModel& m = run.model;
  QsoFields f{"DL1ABC", "5", LogDate(m), "12:00", "27"};
  AccountQso(run.platform, m, f, AccountStyle::Operating, LogTarget{kLog});
  // The call is padded to 12 characters, and the caller's own fields object is changed.
  EXPECT_EQ(f.call, "DL1ABC      ");
  EXPECT_EQ(f.number, "05");
  QsoFields replayed{"DL2ABC", "5", LogDate(m), "12:00", "27"};
  AccountQso(run.platform, m, replayed, AccountStyle::Restore, LogTarget{kLog});
  EXPECT_EQ(replayed.number, "5");  // the restore takes the number as it stands
}

TEST(AccountQso, DupeFlagAndStoredNumber) {
  Logbook run;
  run.Log({Band::B14, Mode::Cw, "K1AR", "33"});
  EXPECT_FALSE(run.model.dupeFlag);
  // ASSERT rather than EXPECT, because the next check dereferences the pointer.
  ASSERT_NE(run.Record("K1AR"), nullptr);
  EXPECT_EQ(RecordNumber(*run.Record("K1AR")), "33");  // stored although it scores nothing
  run.Log({Band::B14, Mode::Cw, "K1AR", "34"});
  EXPECT_TRUE(run.model.dupeFlag);
  EXPECT_EQ(RecordNumber(*run.Record("K1AR")), "33");  // a dupe leaves it alone
  run.Log({Band::B21, Mode::Cw, "K1AR", "35"});
  EXPECT_FALSE(run.model.dupeFlag);
  EXPECT_EQ(RecordNumber(*run.Record("K1AR")), "35");  // a new band replaces it
  // Columns count from 1: the call fills 1 to 10 and the number 11 and 12, then come the band and
  // mode flags, with column 25 last. Both worked bands stay flagged although the number was
  // replaced.
  EXPECT_EQ(RecordText(*run.Record("K1AR")), "K1AR      35      1 1    "  /* 14 CW column 19, 21 CW column 21 */);
}

TEST(AccountQso, RecentEntryLayoutAndCapacity) {
  Logbook run;
  run.model.dateText = "AUG.08";
  run.model.recentCapacity = 2;
  run.Log({Band::B7, Mode::Cw, "DL1ABC", "5", "13:47"});
  run.Log({Band::B28, Mode::Ssb, "DL1ABCDEFGXY", "??", "13:48"});
  run.Log({Band::B1_8, Mode::Cw, "OK1AB", "12", "13:49"});
  ASSERT_EQ(run.model.recentList.size(), 2u);
  // The date takes six characters and the band follows directly, so "AUG.08" and "7" read as
  // "AUG.087". A missing multiplier leaves two blanks, which keeps the length at 49.
  EXPECT_EQ(run.model.recentList[0], "AUG.087   CW 13:47 DL1ABC       27   05    1   05");
  EXPECT_EQ(run.model.recentList[1], "AUG.0828  SB 13:48 DL1ABCDEFGXY 27   ??    1     ");
  EXPECT_EQ(run.model.recentList[0].size(), 49u);
  // The QSO beyond the capacity is still counted and written.
  EXPECT_EQ(run.Score(Band::B1_8).cwQsos, 1);
  EXPECT_EQ(run.model.score.total.points, 3u);
  EXPECT_NE(test::ReadBytes(kLog).find("OK1AB"), std::string::npos);
}

// The four times all end in minute digit 3 and the calls all differ, so only the style separates
// them. The two QSOs in Operating style bring slot 3 to 2, and those in WriteLog and Restore style
// must not raise it.
TEST(AccountQso, RateSlotOnlyInOperatingMode) {
  Logbook run;
  run.Log({Band::B14, Mode::Cw, "DL1ABC", "27", "12:03"});
  run.Log({Band::B14, Mode::Cw, "DL1ABD", "27", "12:13"});
  run.style = AccountStyle::WriteLog;
  run.Log({Band::B14, Mode::Cw, "DL1ABE", "27", "12:23"});
  run.style = AccountStyle::Restore;
  run.Log({Band::B14, Mode::Cw, "DL1ABF", "27", "12:33"});
  std::array<uint8_t, kRateSlots> expected{};
  expected[3] = 2;
  EXPECT_EQ(run.model.rateSlots, expected);
}

// A table of 5000 records (a call-history file of that size) still takes the calls worked after
// it: the second QSO with DL1ABC on the band and mode is a dupe and scores nothing.
TEST(AccountQso, TableOver5000RecordsFindsTheDupesAfterIt) {
  Logbook run;
  for (int i = 0; i < 5000; ++i) {
    char call[16];
    std::snprintf(call, sizeof call, "AA%04d", i);
    // Each filler call is flagged as worked on 14 CW, which is why AA0001 is a dupe at the end
    // without having been logged. DL1ABC sorts behind all of them.
    UpdateCallRecord(run.model.callTable, call, "01", BandModeColumn(Band::B14, Mode::Cw));
  }
  ASSERT_EQ(run.model.callTable.records.size(), 5000u);
  AccountedQso first = run.Log({Band::B14, Mode::Cw, "DL1ABC", "27"});
  AccountedQso again = run.Log({Band::B14, Mode::Cw, "DL1ABC", "27"});
  EXPECT_EQ(run.model.callTable.records.size(), 5001u);
  ASSERT_NE(run.Record("DL1ABC"), nullptr);
  EXPECT_EQ(first.score.point, "1");
  EXPECT_EQ(again.score.point, "-");
  // Offsets 63 to 69 in one piece: two blanks for the multiplier, four between the fields, then
  // the "-" of the dupe.
  EXPECT_EQ(again.logLine.substr(63, 7), "      -");
  EXPECT_TRUE(run.model.dupeFlag);
  EXPECT_EQ(run.model.score.total.points, 1u);
  // Calls before it work as dupes as ever.
  run.Log({Band::B14, Mode::Cw, "AA0001", "01"});
  EXPECT_TRUE(run.model.dupeFlag);
}

TEST(AccountQso, NoContestBandWritesTheLineAndTouchesNothing) {
  Logbook run;
  AddKnownStation(run.model.callTable, "DL1ABC    27");
  run.Log({Band::B14, Mode::Cw, "OK1AB", "05"});
  // A full copy of the model, taken after one ordinary QSO so that the counters and flags compared
  // below are not all zero.
  ContestModel before = run.model;
  run.style = AccountStyle::Restore;
  // DL1ABC has a record with 27, so a stored 31 would show in the record comparison. G4NEW has
  // none, so an added record would show in the table size.
  AccountedQso r = run.Log({Band::None, Mode::Cw, "DL1ABC", "31"});
  run.Log({Band::None, Mode::Ssb, "G4NEW", "07"});
  EXPECT_EQ(r.logLine.substr(13, 3), "?  ");
  EXPECT_EQ(r.score.point, "-");
  EXPECT_EQ(r.score.multiplier, "  ");
  EXPECT_EQ(run.model.score.total.cwQsos, before.score.total.cwQsos);
  EXPECT_EQ(run.model.score.total.ssbQsos, before.score.total.ssbQsos);
  EXPECT_EQ(run.model.score.total.points, before.score.total.points);
  for (int b = 0; b < kContestBands; ++b) {
    EXPECT_EQ(run.model.score.bands[b].cwQsos, before.score.bands[b].cwQsos);
    EXPECT_EQ(run.model.score.bands[b].ssbQsos, before.score.bands[b].ssbQsos);
    EXPECT_EQ(run.model.multTable[b], before.multTable[b]);
  }
  EXPECT_TRUE(run.model.bandModeChanges == before.bandModeChanges);
  ASSERT_EQ(run.model.callTable.records.size(), before.callTable.records.size());
  for (size_t i = 0; i < before.callTable.records.size(); ++i) {
    EXPECT_EQ(RecordText(run.model.callTable.records[i]), RecordText(before.callTable.records[i]));
  }
  // The QSO is kept in the list so that a rewrite writes it again.
  ASSERT_EQ(run.model.recentList.size(), 3u);
  // Entry 0 is OK1AB from 14; entry 1 is the first QSO without a band, with "?" in the three band
  // characters after the date.
  EXPECT_EQ(run.model.recentList[1].substr(6, 3), "?  ");
}

// The reset drops G4XYZ, which was only logged, and keeps the two known stations. DL1ABC keeps 28,
// the number from its QSO, instead of going back to 27. The "*" in the last column marks a known
// station and outlives the cleared flags.
TEST(ResetAccounting, KeepsKnownStationsWithClearedFlags) {
  Logbook run;
  AddKnownStation(run.model.callTable, "DL1ABC    27");
  AddKnownStation(run.model.callTable, "OK1AB     05");
  run.Log({Band::B14, Mode::Cw, "DL1ABC", "28"});
  run.Log({Band::B14, Mode::Cw, "G4XYZ", "10"});
  run.Log({Band::B21, Mode::Ssb, "OK1AB", "05"});
  run.model.rateSlots[0] = 3;
  std::vector<RecentEntry> recent = run.model.recentList;
  // Going from 14 CW to 21 SSB changes band and mode at once but counts as one change.
  ASSERT_EQ(run.model.bandModeChanges.bandOrModeChanges, 1);

  ResetAccounting(run.model);

  ASSERT_EQ(run.model.callTable.records.size(), 2u);
  EXPECT_EQ(RecordText(run.model.callTable.records[0]), "DL1ABC    28            *");
  EXPECT_EQ(RecordText(run.model.callTable.records[1]), "OK1AB     05            *");
  EXPECT_EQ(run.model.score.total.cwQsos, 0u);
  EXPECT_EQ(run.model.score.total.points, 0u);
  EXPECT_EQ(run.model.score.bands[BandIndex(Band::B14)].cwQsos, 0);
  for (const auto& band : run.model.multTable) {
    for (bool flag : band) EXPECT_FALSE(flag);
  }
  EXPECT_EQ(run.model.recentList, recent);
  EXPECT_TRUE(run.model.bandModeChanges == HourChanges{}) << "the replay counts the changes again";
  EXPECT_EQ(run.model.rateSlots[0], 3);
  // After the reset the same QSO scores again.
  EXPECT_EQ(run.Log({Band::B14, Mode::Cw, "DL1ABC", "28"}).score.point, "1");
}

// The overload for a whole Logger resets the accounting of its model and also sets the clock's
// shown hour to kNotShown. OK1AB's record goes and the known DL1ABC stays.
TEST(ResetAccounting, WholeLoggerAlsoStartsANewClockHour) {
  test::CoreFolder dir;
  Logger logger(dir.platform);
  logger.clock.shownHour = 13;
  AddKnownStation(logger.model.callTable, "DL1ABC    27");
  logger.model.band = Band::B14;
  QsoFields f{"OK1AB", "05", LogDate(logger.model), "13:00", "27"};
  AccountQso(dir.platform, logger.model, f, AccountStyle::Operating, LogTarget{kLog});
  ResetAccounting(logger);
  EXPECT_EQ(logger.clock.shownHour, kNotShown);
  EXPECT_EQ(logger.model.callTable.records.size(), 1u);
  EXPECT_EQ(logger.model.score.total.cwQsos, 0u);
}

// The result is an index into recentList, or -1 without a match. The newest match wins, so 14 CW
// gives 2 and not 0, even though that QSO is a dupe. DL1ABCD at index 3 must not match, because
// the whole call is compared and not just its beginning.
TEST(NewestRecentEntryFor, SameCallBandAndMode) {
  Logbook run;
  run.Log({Band::B14, Mode::Cw, "DL1ABC", "27", "10:00"});
  run.Log({Band::B14, Mode::Ssb, "DL1ABC", "27", "10:01"});
  run.Log({Band::B14, Mode::Cw, "DL1ABC", "27", "10:02"});
  run.Log({Band::B14, Mode::Cw, "DL1ABCD", "27", "10:03"});
  EXPECT_EQ(NewestRecentEntryFor(run.model, "DL1ABC", Band::B14, Mode::Cw), 2);
  EXPECT_EQ(NewestRecentEntryFor(run.model, "DL1ABC", Band::B14, Mode::Ssb), 1);
  EXPECT_EQ(NewestRecentEntryFor(run.model, "DL1ABC", Band::B21, Mode::Cw), -1);
}

}  // namespace
}  // namespace euhfc
