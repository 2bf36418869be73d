// Alt+Y's take-back without a replay, against the full replay: random logs of real calls (Debian's
// MASTER.SCP, with non-European calls, dupes, known stations and QSOs on no band), some QSOs taken
// back one after the other; the log file and the model then equal, field by field, those of a logger
// that logged only the QSOs left, and those it has once it rewrote its log by the replay. (The
// replay's own take-backs differ in one detail: a known station's number before its first QSO is
// the number the record kept through the replay's reset, not the one of Stns.lst.)
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/band_changes.h"
#include "editor/delete_last.h"
#include "editor/rewrite.h"
#include "editor_test_util.h"

namespace euhfc {
namespace {

using test::EditorBench;
using test::PlannedQso;

// What the take-back must leave as the replay builds it.
struct ModelState {
  std::string log;
  ScoreTable score;
  MultTable multTable{};
  std::vector<std::string> records;
  std::vector<RecentEntry> recentList;
  HourChanges changes;
  std::vector<QsoTakeBack> takeBacks;
  std::string lastCall, lastHour, lastMinute;
  int shownHour = 0;
};

ModelState StateOf(EditorBench& b) {
  ModelState s;
  const ContestModel& m = b.model();
  s.log = test::FileBytes(test::kEditorLog);
  s.score = m.score;
  s.multTable = m.multTable;
  for (const CallRecord& r : m.callTable.records) s.records.emplace_back(RecordText(r));
  s.recentList = m.recentList;
  s.changes = m.bandModeChanges;
  s.takeBacks = m.takeBacks;
  s.lastCall = b.lg().entry.lastQso.call;
  s.lastHour = b.lg().entry.lastQso.hour;
  s.lastMinute = b.lg().entry.lastQso.minute;
  s.shownHour = b.lg().clock.shownHour;
  return s;
}

void ExpectSameScore(const ScoreTable& a, const ScoreTable& b) {
  for (size_t i = 0; i < a.bands.size(); ++i) {
    EXPECT_EQ(a.bands[i].cwQsos, b.bands[i].cwQsos) << "band " << i;
    EXPECT_EQ(a.bands[i].ssbQsos, b.bands[i].ssbQsos) << "band " << i;
    EXPECT_EQ(a.bands[i].points, b.bands[i].points) << "band " << i;
    EXPECT_EQ(a.bands[i].multipliers, b.bands[i].multipliers) << "band " << i;
  }
  EXPECT_EQ(a.total.cwQsos, b.total.cwQsos);
  EXPECT_EQ(a.total.ssbQsos, b.total.ssbQsos);
  EXPECT_EQ(a.total.points, b.total.points);
  EXPECT_EQ(a.total.multipliers, b.total.multipliers);
}

void ExpectSameState(const ModelState& got, const ModelState& want, bool withTakeBacks) {
  EXPECT_EQ(got.log, want.log);
  ExpectSameScore(got.score, want.score);
  for (size_t band = 0; band < got.multTable.size(); ++band)
    for (size_t n = 0; n < 100; ++n) EXPECT_EQ(got.multTable[band][n], want.multTable[band][n]) << band << " " << n;
  EXPECT_EQ(got.records, want.records);
  EXPECT_EQ(got.recentList, want.recentList);
  EXPECT_EQ(got.changes.hour, want.changes.hour);
  EXPECT_EQ(got.changes.bandChanges, want.changes.bandChanges);
  EXPECT_EQ(got.changes.bandOrModeChanges, want.changes.bandOrModeChanges);
  EXPECT_EQ(got.changes.previousBand, want.changes.previousBand);
  EXPECT_EQ(got.changes.previousMode, want.changes.previousMode);
  if (withTakeBacks) {
    EXPECT_EQ(got.takeBacks, want.takeBacks);
  }
  EXPECT_EQ(got.lastCall, want.lastCall);
  EXPECT_EQ(got.lastHour, want.lastHour);
  EXPECT_EQ(got.lastMinute, want.lastMinute);
  EXPECT_EQ(got.shownHour, want.shownHour);
}

// Real calls: European ones from the start of MASTER.SCP's sorted list and the calls of other
// continents among them (non-scoring), a pool small enough for dupes.
std::vector<std::string> RealCalls() {
  std::ifstream in("/usr/share/hamradio-files/MASTER.SCP");
  std::vector<std::string> calls;
  size_t n = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line.size() > 12) continue;
    if (n++ % 1400 == 0) calls.push_back(line);
  }
  return calls;
}

struct RandomLog {
  std::vector<PlannedQso> qsos;
  int capacity = 0;
};

RandomLog MakeLog(std::mt19937& rng, const std::vector<std::string>& calls) {
  static constexpr Band kBands[] = {Band::B1_8, Band::B3_5, Band::B7, Band::B14, Band::B21, Band::B28};
  static constexpr int kCapacities[] = {1, 3, 8, 4000};
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  RandomLog log;
  log.capacity = kCapacities[pick(4)];
  const int count = 1 + pick(60);
  int hour = pick(24), minute = pick(60);
  for (int i = 0; i < count; ++i) {
    minute += pick(25);
    if (minute >= 60) hour = (hour + minute / 60) % 24, minute %= 60;
    char time[8];
    std::snprintf(time, sizeof time, "%02d:%02d", hour, minute);
    // Stay on a band and mode for a while, as an operator does; now and then a QSO on no band.
    const Band band = pick(12) == 0 ? Band::None : kBands[pick(3) == 0 ? pick(6) : i / 8 % 6];
    const Mode mode = pick(4) == 0 ? Mode::Ssb : Mode::Cw;
    const std::string number = pick(15) == 0 ? "?" + std::to_string(pick(10)) : std::to_string(pick(100));
    log.qsos.push_back({band, mode, calls[static_cast<size_t>(pick(static_cast<int>(calls.size())))], number, time});
  }
  return log;
}

// A logger with the known stations of Stns.lst, the log's capacity and its first `logged` QSOs.
void Prepare(EditorBench& b, const RandomLog& log, size_t logged, const std::vector<std::string>& calls) {
  b.AddKnown({FitText(calls[0], 10) + "44", FitText(calls[3], 10) + "07"});
  b.model().recentCapacity = log.capacity;
  b.LogMany(std::vector<PlannedQso>(log.qsos.begin(), log.qsos.begin() + static_cast<long>(logged)));
}

TEST(TakeBack, RandomLogsEqualTheReplayOfTheQsosLeft) {
  const std::vector<std::string> calls = RealCalls();
  ASSERT_GE(calls.size(), 40u);
  std::mt19937 rng(20260808);
  for (int round = 0; round < 60; ++round) {
    const RandomLog log = MakeLog(rng, calls);
    const size_t taken = 1 + rng() % std::min<size_t>(log.qsos.size(), 4);
    const size_t left = log.qsos.size() - taken;
    SCOPED_TRACE("round " + std::to_string(round) + ": " + std::to_string(log.qsos.size()) + " QSOs, " +
                 std::to_string(taken) + " taken back, capacity " + std::to_string(log.capacity));
    ModelState got, logged, replayed;
    {
      EditorBench b;
      Prepare(b, log, log.qsos.size(), calls);
      for (size_t i = 0; i < taken; ++i) ASSERT_TRUE(TakeBackNewestInPlace(b.lg())) << i;
      got = StateOf(b);
    }
    {
      EditorBench b;
      Prepare(b, log, left, calls);
      // Logging leaves LastQso as the QSO cycle sets it; the take-back sets it as a rewrite does.
      logged = StateOf(b);
      RewriteLog(b.lg());
      replayed = StateOf(b);
      logged.lastCall = replayed.lastCall, logged.lastHour = replayed.lastHour;
      logged.lastMinute = replayed.lastMinute, logged.shownHour = replayed.shownHour;
    }
    ExpectSameState(got, logged, true);
    ExpectSameState(got, replayed, false);
    if (HasFailure()) return;
  }
}

// The hour's changes counted again: the QSO before the hour's first gives its band, QSOs of
// another hour before it do not count.
TEST(TakeBack, BandChangesOfTheHourAreCountedAgain) {
  EditorBench b;
  b.LogMany({{Band::B14, Mode::Cw, "DL1AAA", "27", "11:58"},
             {Band::B7, Mode::Cw, "OK1BBB", "31", "11:59"},
             {Band::B14, Mode::Cw, "SP1CCC", "05", "12:01"},  // a change of hour 12, against 7 MHz
             {Band::B14, Mode::Ssb, "HA8QQ", "44", "12:02"},
             {Band::B21, Mode::Ssb, "S51A", "12", "12:03"}});
  ASSERT_EQ(b.model().bandModeChanges.bandChanges, 2);
  ASSERT_TRUE(TakeBackNewestInPlace(b.lg()));
  EXPECT_EQ(b.model().bandModeChanges.hour, 12);
  EXPECT_EQ(b.model().bandModeChanges.bandChanges, 1);
  EXPECT_EQ(b.model().bandModeChanges.bandOrModeChanges, 2);
  EXPECT_EQ(b.model().bandModeChanges.previousBand, Band::B14);
  EXPECT_EQ(b.model().bandModeChanges.previousMode, Mode::Ssb);
  ASSERT_TRUE(TakeBackNewestInPlace(b.lg()));
  ASSERT_TRUE(TakeBackNewestInPlace(b.lg()));  // the hour's only QSO goes: the hour before is newest
  EXPECT_EQ(b.model().bandModeChanges.hour, 11);
  EXPECT_EQ(b.model().bandModeChanges.bandChanges, 1);
  EXPECT_EQ(b.model().bandModeChanges.previousBand, Band::B7);
}

// The call's record goes back to what the QSO found: its number from the QSO before it on another
// band, a known station's number from Stns.lst, no record for a call first worked in it.
TEST(TakeBack, CallRecordGetsBackTheNumberItHadBefore) {
  EditorBench b;
  b.AddKnown({"OK1KNW    33"});
  b.LogMany({{Band::B14, Mode::Cw, "DL1AAA", "27"}, {Band::B14, Mode::Cw, "OK1KNW", "34"},
             {Band::B7, Mode::Cw, "DL1AAA", "28"}, {Band::B7, Mode::Cw, "DL1AAA", "29"}});
  ASSERT_TRUE(TakeBackNewestInPlace(b.lg()));  // a dupe: the record stays as it is
  EXPECT_EQ(RecordText(*b.Record("DL1AAA")).substr(10, 14), "28    1 1     ");
  ASSERT_TRUE(TakeBackNewestInPlace(b.lg()));
  EXPECT_EQ(RecordText(*b.Record("DL1AAA")).substr(10, 14), "27      1     ");
  ASSERT_TRUE(TakeBackNewestInPlace(b.lg()));
  EXPECT_EQ(RecordText(*b.Record("OK1KNW")), "OK1KNW    33            *");
  ASSERT_TRUE(TakeBackNewestInPlace(b.lg()));
  EXPECT_EQ(b.Record("DL1AAA"), nullptr);
  EXPECT_TRUE(b.model().takeBacks.empty());
}

// A log that no longer fits the model is not cut blindly: DeleteLastQso rewrites it from the list,
// the authoritative copy, as before.
TEST(TakeBack, ALogThatDoesNotFitTheListIsRewrittenFromTheList) {
  EditorBench b;
  b.LogAll({{Band::B14, Mode::Cw, "DL1AAA", "27"}, {Band::B14, Mode::Cw, "OK1BBB", "31"},
            {Band::B21, Mode::Ssb, "SP1CCC", "05"}});
  const std::vector<std::string> lines = b.QsoLines();
  for (const char* damage : {"missing", "short"}) {
    SCOPED_TRACE(damage);
    if (std::string(damage) == "missing") {
      std::remove(test::kEditorLog);
    } else {
      ReplaceFile(b.platform, test::kEditorLog, LogHeaderLines(test::kEditorCall));
    }
    EXPECT_FALSE(TakeBackNewestInPlace(b.lg()));
    EXPECT_EQ(b.model().recentList.size(), std::string(damage) == "missing" ? 3u : 2u);
    DeleteLastQso(b.lg());
    const size_t kept = std::string(damage) == "missing" ? 2 : 1;
    EXPECT_EQ(b.QsoLines(), std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(kept)));
    EXPECT_EQ(b.model().recentList.size(), kept);
  }
}

}  // namespace
}  // namespace euhfc
