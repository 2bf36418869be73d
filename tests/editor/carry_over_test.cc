// A log longer than the QSO capacity: the QSOs beyond the RecentList are in the log file only, and
// the rewrites after an edit, a removal and Alt+Y keep every one of them, rescored with the list.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "editor/delete_last.h"
#include "editor/rewrite.h"
#include "editor_test_util.h"

namespace euhfc {
namespace {

using test::EditorBench;
using test::PlannedQso;

constexpr int kCapacity = 5;

// Eight QSOs with a capacity of five: QSOs 6-8 are beyond the list. QSO 7 is a dupe of QSO 2,
// QSO 8 brings 31 on 14 MHz again (no multiplier: QSO 3 has it).
const std::vector<PlannedQso> kEight = {
    {Band::B14, Mode::Cw, "DL1AAA", "27", "12:01"}, {Band::B14, Mode::Cw, "OK1BBB", "28", "12:02"},
    {Band::B14, Mode::Cw, "SP1CCC", "31", "12:03"}, {Band::B21, Mode::Cw, "HA1DDD", "27", "12:04"},
    {Band::B21, Mode::Cw, "OE1EEE", "29", "12:05"}, {Band::B7, Mode::Ssb, "DL2FFF", "30", "12:06"},
    {Band::B14, Mode::Cw, "OK1BBB", "28", "12:07"}, {Band::B14, Mode::Cw, "YU1HHH", "31", "12:08"}};

struct LongLog : EditorBench {
  LongLog() {
    model().recentCapacity = kCapacity;
    LogAll(kEight);
    original = QsoLines();
  }
  std::vector<std::string> original;
};

// The QSO lines of a log without the point and multiplier columns (which a rescoring may change).
std::vector<std::string> Heads(const std::vector<std::string>& lines) {
  std::vector<std::string> heads;
  for (const std::string& line : lines) heads.push_back(line.substr(0, 58));
  return heads;
}

TEST(LongerThanCapacity, ListHoldsTheFirstQsosAndTheLogAllOfThem) {
  LongLog b;
  ASSERT_EQ(b.model().recentList.size(), 5u);
  ASSERT_EQ(b.original.size(), 8u);
  const std::vector<QsoRecord> beyond = ReadQsosBeyondList(b.lg().platform, b.lg().station, b.model().recentList.size());
  ASSERT_EQ(beyond.size(), 3u);
  EXPECT_EQ(beyond[0].call, "DL2FFF      ");
  EXPECT_EQ(beyond[0].band, Band::B7);
  EXPECT_EQ(beyond[0].mode, Mode::Ssb);
  EXPECT_EQ(beyond[2].time, "12:08");

  RewriteLog(b.lg());
  EXPECT_EQ(b.QsoLines(), b.original);
  EXPECT_EQ(b.model().score.total.cwQsos, 7u);
  EXPECT_EQ(b.model().score.total.ssbQsos, 1u);
  EXPECT_EQ(b.lg().entry.lastQso.call, "YU1HHH ") << "the newest QSO of the log";
}

TEST(LongerThanCapacity, EditInTheListRescoresTheQsosBeyondIt) {
  LongLog b;
  ASSERT_EQ(b.original[6].substr(69, 1), "-");
  const std::vector<QsoRecord> beyond = ReadQsosBeyondList(b.lg().platform, b.lg().station, b.model().recentList.size());
  b.model().recentList[1].replace(19, 12, "OK1BBX      ");  // QSO 2's call corrected
  RewriteLog(b.lg(), beyond);

  const std::vector<std::string> lines = b.QsoLines();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[1].substr(29, 6), "OK1BBX");
  EXPECT_EQ(lines[6].substr(29, 6), "OK1BBB");
  EXPECT_EQ(lines[6].substr(63, 7), "      1") << "no longer a dupe; 28 counted by QSO 2 already";
  for (size_t i : {0u, 2u, 3u, 4u, 5u, 7u}) EXPECT_EQ(lines[i], b.original[i]) << i;
  EXPECT_EQ(b.model().recentList.size(), 5u);
  EXPECT_EQ(b.model().score.total.points, 8u);
}

// A QSO beyond the list whose call was edited by hand to hold a blank keeps its exchange and number
// through a rewrite, as the next start reads them.
TEST(LongerThanCapacity, AHandEditedCallBeyondTheListKeepsItsNumber) {
  LongLog b;
  std::vector<std::string> lines = b.LogLines();
  for (std::string& line : lines)
    if (line.find("YU1HHH") != std::string::npos) line.replace(29, 6, "YU1 HH");
  {
    std::ofstream out(test::kEditorLog, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << "\r\n";
  }
  RewriteLog(b.lg());
  const std::vector<std::string> after = b.QsoLines();
  ASSERT_EQ(after.size(), 8u);
  EXPECT_EQ(after[7].substr(29, 12), "YU1 HH      ");
  EXPECT_EQ(after[7].substr(46, 2), b.original[7].substr(46, 2)) << "the sent exchange";
  EXPECT_EQ(after[7].substr(56, 2), "31") << "the received number";
}

TEST(LongerThanCapacity, RemovalInTheListMovesTheFirstQsoBeyondItIntoTheList) {
  LongLog b;
  const std::vector<QsoRecord> beyond = ReadQsosBeyondList(b.lg().platform, b.lg().station, b.model().recentList.size());
  b.model().recentList.erase(b.model().recentList.begin() + 1);  // QSO 2 removed
  RewriteLog(b.lg(), beyond);

  std::vector<std::string> expected = Heads(b.original);
  expected.erase(expected.begin() + 1);
  EXPECT_EQ(Heads(b.QsoLines()), expected);
  ASSERT_EQ(b.model().recentList.size(), 5u);
  // QSO 6 moved in, as the accounting would have built its entry.
  EXPECT_EQ(b.model().recentList[4], "AUG.087   SB 12:06 DL2FFF       27   30    1   30");
  // QSO 7 is no dupe now, and gets 28 on 14 MHz.
  EXPECT_EQ(b.QsoLines()[5].substr(63, 7), "28    1");

  // The list and the log agree again: Alt+Y takes the newest QSO of the log, QSO 8.
  DeleteLastQso(b.lg());
  expected.pop_back();
  EXPECT_EQ(Heads(b.QsoLines()), expected);
  EXPECT_EQ(b.model().recentList.size(), 5u);
}

TEST(LongerThanCapacity, AltYTakesTheNewestQsoOfTheLogDownToTheEmptyLog) {
  LongLog b;
  const std::vector<RecentEntry> list = b.model().recentList;
  DeleteLastQso(b.lg());
  EXPECT_EQ(b.QsoLines(), std::vector<std::string>(b.original.begin(), b.original.begin() + 7));
  EXPECT_EQ(b.model().recentList, list) << "the list was not touched";
  EXPECT_EQ(b.lg().entry.lastQso.call, "OK1BBB ");
  EXPECT_EQ(b.model().score.total.points, 6u);

  for (size_t left = 6; left-- > 0;) {
    DeleteLastQso(b.lg());
    EXPECT_EQ(Heads(b.QsoLines()), Heads(std::vector<std::string>(b.original.begin(), b.original.begin() + left + 1)))
        << left;
    EXPECT_EQ(b.model().recentList.size(), std::min<size_t>(left + 1, kCapacity));
  }
  DeleteLastQso(b.lg());
  EXPECT_EQ(b.LogLines(), LogHeaderLines(test::kEditorCall));
}

TEST(LongerThanCapacity, NoListAtAllKeepsEveryQsoInTheLog) {
  EditorBench b;
  b.model().recentCapacity = 0;
  b.LogAll(kEight);
  const std::vector<std::string> original = b.QsoLines();
  ASSERT_TRUE(b.model().recentList.empty());
  RewriteLog(b.lg());
  EXPECT_EQ(b.QsoLines(), original);
  DeleteLastQso(b.lg());
  EXPECT_EQ(b.QsoLines(), std::vector<std::string>(original.begin(), original.end() - 1));
}

}  // namespace
}  // namespace euhfc
