// Alt+Y on a logger built directly: the newest QSO leaves the log file, the RecentList and the
// score; the recent-QSO window and the score table are drawn again; the entry line is left alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/delete_last.h"
#include "editor_test_util.h"
#include "platform/screen.h"

namespace euhfc {
namespace {

using test::EditorBench;
using test::PlannedQso;

// Three calls, three numbers and no dupe, so each QSO scores a point and a multiplier. The newest
// is the only one on 21 MHz and the only one in SSB, so its removal shows in the band and mode
// counts too.
const std::vector<PlannedQso> kThree = {{Band::B14, Mode::Cw, "DL1AAA", "27", "12:01"},
                                     {Band::B14, Mode::Cw, "OK1BBB", "31", "12:02"},
                                     {Band::B21, Mode::Ssb, "SP1CCC", "05", "12:03"}};

TEST(DeleteLastQso, RemovesTheNewestQsoFromFileListAndScoreAndThenTheOneBefore) {
  EditorBench b;
  b.LogAll(kThree);
  // Taken before any deletion: the QSOs that stay must keep their log lines character for
  // character, their point and multiplier columns included.
  const std::vector<std::string> lines = b.QsoLines();

  DeleteLastQso(b.lg());
  EXPECT_EQ(b.QsoLines(), std::vector<std::string>(lines.begin(), lines.begin() + 2));
  EXPECT_EQ(b.model().recentList.size(), 2u);
  EXPECT_EQ(b.model().score.total.ssbQsos, 0u);
  EXPECT_EQ(b.model().score.total.points, 2u);
  EXPECT_EQ(b.model().score.total.multipliers, 2u);
  EXPECT_EQ(b.Score(Band::B21).multipliers, 0);
  // The call table has to forget the call as well, or a record of a QSO no longer in the log would
  // remain.
  EXPECT_EQ(b.Record("SP1CCC"), nullptr);

  DeleteLastQso(b.lg());
  EXPECT_EQ(b.QsoLines(), std::vector<std::string>(lines.begin(), lines.begin() + 1));
  EXPECT_EQ(b.model().score.total.cwQsos, 1u);
  // Log() stores the call without a blank, so the trailing one shows that the deletion itself set
  // this field.
  EXPECT_EQ(b.lg().entry.lastQso.call, "DL1AAA ");
}

TEST(DeleteLastQso, MultiplierStaysWithTheEarlierQsoOfTheSameNumberOnTheBand) {
  EditorBench b;
  // Multipliers count per band, not per band and mode: 27 counts on 14 MHz in CW, not again there
  // in SSB, and once more on 7 MHz, which makes two.
  b.LogAll({{Band::B14, Mode::Cw, "DL1AAA", "27"}, {Band::B14, Mode::Ssb, "OK1BBB", "27"},
            {Band::B7, Mode::Cw, "SP1CCC", "27"}});
  ASSERT_EQ(b.model().score.total.multipliers, 2u);
  DeleteLastQso(b.lg());  // the only 27 on 7 MHz: its multiplier goes
  EXPECT_EQ(b.model().score.total.multipliers, 1u);
  EXPECT_EQ(b.Score(Band::B7).multipliers, 0);
  EXPECT_FALSE(b.model().multTable[BandIndex(Band::B7)][27]);
  DeleteLastQso(b.lg());  // 27 was worked earlier on 14 MHz: that QSO keeps the mark
  EXPECT_EQ(b.model().score.total.multipliers, 1u);
  // In a log line the multiplier is at offset 63 and the point at 69; in a list entry the point is
  // at 43 and the multiplier at 47.
  EXPECT_EQ(b.QsoLines().at(0).substr(63, 7), "27    1");
  EXPECT_EQ(b.model().recentList.at(0).substr(43, 6), "1   27");
}

// The replay a take-back falls back on (and the editor ends in) rebuilds the marks itself.
TEST(DeleteLastQso, MarksAreWorkedOutAfreshNotTakenFromTheEntries) {
  EditorBench b;
  b.LogAll({{Band::B14, Mode::Cw, "DL1AAA", "27"}, {Band::B14, Mode::Cw, "OK1BBB", "27"},
            {Band::B14, Mode::Cw, "DL1AAA", "31"}, {Band::B14, Mode::Cw, "HA8QQ", "44"}});
  // Stale tails: the rewrite must not trust what the entries' point and multiplier columns say.
  for (RecentEntry& e : b.model().recentList) e.replace(39, 10, "    -   99");
  std::vector<QsoRecord> beyond;
  ASSERT_TRUE(DropNewestQso(b.model().recentList, beyond));
  RewriteLog(b.lg(), beyond);
  const std::vector<std::string> lines = b.QsoLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(63, 7), "27    1");
  EXPECT_EQ(lines[1].substr(63, 7), "      1");
  EXPECT_EQ(lines[2].substr(63, 7), "      -");
  EXPECT_EQ(b.model().recentList[0].substr(39, 10), "    1   27");
  EXPECT_EQ(b.model().recentList[1].substr(39, 10), "    1     ");
  EXPECT_EQ(b.model().recentList[2].substr(39, 10), "    -     ");
}

TEST(DeleteLastQso, RemovedDupeLeavesTheScore) {
  EditorBench b;
  b.LogAll({{Band::B14, Mode::Cw, "DL1AAA", "27"}, {Band::B14, Mode::Cw, "DL1AAA", "27"}});
  // A copy, not a reference, since the deletion changes the model's own table. A dupe counts as a
  // QSO but adds no points or multipliers, so only the CW count may drop.
  const ScoreTable score = b.model().score;
  DeleteLastQso(b.lg());
  EXPECT_EQ(b.model().score.total.points, score.total.points);
  EXPECT_EQ(b.model().score.total.multipliers, score.total.multipliers);
  EXPECT_EQ(b.model().score.total.cwQsos, score.total.cwQsos - 1);
  EXPECT_EQ(b.QsoLines().size(), 1u);
  EXPECT_EQ(b.model().recentList.size(), 1u);
}

TEST(DeleteLastQso, OneQsoLeavesAHeaderOnlyLogAndAnEmptyWindowAndThenNothingHappens) {
  EditorBench b;
  b.Log({Band::B14, Mode::Cw, "DL1AAA", "27"});
  Screen& s = b.platform.screen;
  DeleteLastQso(b.lg());
  EXPECT_EQ(b.LogLines(), LogHeaderLines(test::kEditorCall));
  EXPECT_TRUE(b.model().recentList.empty());
  for (int row = 14; row <= 20; ++row) EXPECT_EQ(TextAt(s, 4, row, 48), std::string(48, ' ')) << row;
  EXPECT_EQ(b.model().score.total.cwQsos, 0u);

  // Compared as raw bytes because LogLines() drops the line ends: with no QSO left, another
  // deletion must not alter the file at all.
  const std::string log = test::FileBytes(test::kEditorLog);
  DeleteLastQso(b.lg());
  EXPECT_EQ(test::FileBytes(test::kEditorLog), log);
}

TEST(DeleteLastQso, LastQsoCallIsTheNewNewestUpToItsFirstBlank) {
  EditorBench b;
  b.LogAll({{Band::B14, Mode::Cw, "DL1ABC/P", "27"}, {Band::B14, Mode::Cw, "OK1XYZ", "31"}});
  DeleteLastQso(b.lg());
  EXPECT_EQ(b.lg().entry.lastQso.call, "DL1ABC/P ");
}

TEST(DeleteLastQso, RedrawsTheWindowAndScoreAndLeavesTheEntryLineAlone) {
  EditorBench b;
  b.LogAll(kThree);
  // A half-typed call and number, set before the deletion. They share the entry state with
  // lastQso, which does change.
  b.lg().entry.callField = "HA8Q";
  b.lg().entry.numberField = "1";
  DeleteLastQso(b.lg());
  Screen& s = b.platform.screen;
  // The newest QSO is on the bottom row, 20, with older ones above. A row is the 49-character
  // entry without its six-character date and with three more blanks before the call: 49 - 6 + 3 =
  // 46.
  EXPECT_EQ(TextAt(s, 4, 20, 46), "14  CW 12:02    OK1BBB       27   31    1   31");
  EXPECT_EQ(TextAt(s, 4, 19, 46), "14  CW 12:01    DL1AAA       27   27    1   27");
  // Two QSOs are left, so the row that held the oldest of three must be blanked, not just left
  // undrawn.
  EXPECT_EQ(TextAt(s, 4, 18, 46), std::string(46, ' '));
  EXPECT_EQ(TextAt(s, 7, 11, 20), "    2   0    2   2  ");
  EXPECT_EQ(TextAt(s, 42, 11, 7), "      4");
  EXPECT_EQ(b.lg().entry.callField, "HA8Q");
  EXPECT_EQ(b.lg().entry.numberField, "1");
  EXPECT_EQ(s.winLeft, 1) << "the count's window of the rewrite is given back";
  EXPECT_EQ(s.winTop, 1);
  EXPECT_EQ(s.winRight, kScreenCols);
  EXPECT_EQ(s.winBottom, kScreenRows);
}

}  // namespace
}  // namespace euhfc
