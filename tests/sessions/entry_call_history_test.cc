// The organiser's call-history file and MASTER.SCP in the contest folder, through the real start-up:
// the report of what was loaded, the year offered and logged, the SCP calls on the panel and the
// mark of a call nobody knows.
#include <sys/stat.h>

#include <set>
#include <sstream>
#include <string>

#include "setup_fixture.h"

namespace euhfc::test {
namespace {

constexpr const char* kHistory =
    "# EUHFC call history, made from the logs of past years\r\n"
    "!!Order!!,Call,Name,Exch1,\r\n"
    "S57AW,JOZE,87,\r\n"
    "S50A,,99,\r\n"
    "OK1AB,PAVEL,05,\r\n"
    "DL1ABC,HANS,1987,\r\n"  // a four-digit year: skipped
    "9A1A,,\r\n";            // no year: skipped
constexpr const char* kScp = "# MASTER.SCP\r\nS57AA\r\nS57AB\r\nS57AW\r\nS57XX\r\nS50A\r\nDL1ABC\r\n";

void WriteContestFolder() {
  PreviousSetup previous;
  previous.Write();
  WriteFile("EUHFC.txt", kHistory);
  WriteFile("MASTER.SCP", kScp);
}

}  // namespace

TEST(CallHistorySession, StartUpSaysHowManyCallsFromWhichFile) {
  TempFolder folder;
  WriteContestFolder();
  WriteFile("Stns.lst", "OK1AB     06\r\nS51A      11\r\n");
  Session s;
  s.Run("ENTER");  // past the memory check, into the own-call dialog
  EXPECT_EQ(s.Text(3, 17, 44), "Stns.lst: 2 calls                           ");
  EXPECT_EQ(s.Text(3, 18, 44), "EUHFC.txt: 3 calls, 2 lines skipped         ");
  EXPECT_EQ(s.Text(3, 19, 44), "MASTER.SCP: 6 calls                         ");
  EXPECT_EQ(s.Text(17, 8, 14), "Own CallSign :");  // beside the set-up dialogs
  EXPECT_EQ(s.Text(16, 22, 26), " GOOD LUCK IN THE CONTEST!");
}

// A set-up list that closes over the report's rows (the class list reaches row 21) leaves the report
// whole, and a file name too long for its line gives way to the counts.
TEST(CallHistorySession, ReportStandsWholeAfterTheClassList) {
  TempFolder folder;
  WriteContestFolder();
  WriteFile("euhfc_history_of_every_year.txt", kHistory);
  Session s;
  s.Run("ENTER ENTER WAIT 1 ENTER");  // the own call, the log restored, the sent number: the class list
  EXPECT_EQ(s.Text(24, 11, 7), "Class :");
  Session after;
  after.Run("ENTER ENTER WAIT 1 ENTER ENTER");  // the class taken: the list is gone
  EXPECT_EQ(after.Text(11, 12, 13), "Logging style");
  EXPECT_EQ(after.Text(3, 17, 44), "EUHFC.txt: 3 calls, 2 lines skipped         ");
  EXPECT_EQ(after.Text(3, 18, 44), "euhfc_history_of_~: 3 calls, 2 lines skipped");
}

// The year the station sent in earlier years is offered as the received number and logged with one
// Enter (the DOVA style); Stns.lst's number wins over the history's for a call in both.
TEST(CallHistorySession, HistoryYearOfferedAndLogged) {
  TempFolder folder;
  WriteContestFolder();
  WriteFile("Stns.lst", "OK1AB     06\r\n");
  Session s;
  s.Run(std::string(kToOperatingScreen) + R"("S57AW" TAB ENTER "OK1AB" TAB)");
  const std::string log = ReadFile("DL1TST.log");
  EXPECT_NE(log.find("  S57AW        599 05    599 87     87    1\r\n"), std::string::npos) << log;
  EXPECT_EQ(s.Text(38, 21, 2), "06");
}

TEST(CallHistorySession, ScpCallsListedAfterTheKnownOnesInCyan) {
  TempFolder folder;
  WriteContestFolder();
  Session s;
  s.Run(std::string(kToOperatingScreen) + R"("S5")");
  // The history's calls first (light grey), then the SCP calls in neither, in cyan.
  EXPECT_EQ(s.Text(54, 2, 12), "S50A      99");
  EXPECT_EQ(TextColorAt(s.screen(), 54, 2), 7);
  EXPECT_EQ(s.Text(54, 3, 12), "S57AW     87");
  EXPECT_EQ(TextColorAt(s.screen(), 54, 3), 7);
  EXPECT_EQ(s.Text(54, 4, 12), "S57AA       ");
  EXPECT_EQ(TextColorAt(s.screen(), 54, 4), 3);
  EXPECT_EQ(BackColorAt(s.screen(), 54, 4), 1);
  EXPECT_EQ(s.Text(54, 5, 12), "S57AB       ");
  EXPECT_EQ(s.Text(54, 6, 12), "S57XX       ");
  EXPECT_EQ(TextColorAt(s.screen(), 54, 6), 3);
  EXPECT_EQ(s.Text(54, 7, 12), "            ");  // S57AW once, as the history's
  EXPECT_EQ(s.Text(44, 21, 9), "         ");     // "S5" is no call
}

struct MarkCase {
  const char* typed;
  bool unknown;
};

TEST(CallHistorySession, CallInNoneOfLogHistoryAndScpMarkedUnknown) {
  for (const MarkCase& c : {MarkCase{"S57ZZ", true}, MarkCase{"S57XX", false}, MarkCase{"S57AW", false},
                            MarkCase{"OK1AB", false}, MarkCase{"S57", true}, MarkCase{"S5", false}}) {
    TempFolder folder;
    WriteContestFolder();
    Session s;
    s.Run(std::string(kToOperatingScreen) + "\"" + c.typed + "\"");
    EXPECT_EQ(s.Text(44, 21, 9), c.unknown ? " UNKNOWN " : "         ") << c.typed;
    if (c.unknown) {
      EXPECT_EQ(TextColorAt(s.screen(), 44, 21), 0);
      EXPECT_EQ(BackColorAt(s.screen(), 44, 21), 3);
    }
  }
  // A hint only: the unknown call is logged, and then it is the log's.
  TempFolder folder;
  WriteContestFolder();
  Session s;
  s.Run(std::string(kToOperatingScreen) + R"("S57ZZ" TAB "33" ENTER "S57ZZ")");
  EXPECT_NE(ReadFile("DL1TST.log").find("  S57ZZ        599 05    599 33     33    1\r\n"), std::string::npos);
  EXPECT_EQ(s.Text(44, 21, 9), " DUPE    ");
}

// A history of 6000 calls: the restore's replay puts the log's calls beside them, so a call logged
// twice on the same band and mode is a dupe in the restored log and on the entry line.
TEST(CallHistorySession, RestoreOverALargeHistoryFindsTheDupes) {
  TempFolder folder;
  PreviousSetup previous;
  previous.band = Band::B14;
  previous.qsoLines = {
      "MAY.09.2026  14   CW  11:58  OK1XY        599 05    599 22     22    1",
      "MAY.09.2026  14   CW  11:59  OK1XY        599 05    599 22     22    1",
  };
  previous.Write();
  std::string history = "!!Order!!,Call,Exch1\r\n";
  for (int i = 0; i < 6000; ++i) history += "DL" + std::to_string(i) + "ZZ," + std::to_string(10 + i % 90) + "\r\n";
  WriteFile("EUHFC.txt", history);
  Session s;
  s.Run(std::string(kToOperatingScreen) + R"("OK1XY")");
  EXPECT_EQ(s.logger->model.callTable.records.size(), 6001u);
  EXPECT_NE(ReadFile("DL1TST.log").find("  OK1XY        599 05    599 22           -\r\n"), std::string::npos);
  EXPECT_EQ(s.Text(44, 21, 6), " DUPE ");
  EXPECT_EQ(s.logger->model.score.total.points, 1u);
}

// Without a MASTER.SCP of the folder the system's list decides (S57ZZ is in Debian's, S57QXZ in no
// list); the folder's empty one turns the mark off.
TEST(CallHistorySession, NoScpFileTheSystemsListMarks) {
  struct Case {
    const char* typed;
    bool emptyOwn;
    bool unknown;
  } const cases[] = {{"S57ZZ", false, false}, {"S57QXZ", false, true}, {"S57QXZ", true, false}};
  for (const Case& c : cases) {
    TempFolder folder;
    PreviousSetup previous;
    previous.Write();
    WriteFile("EUHFC.txt", kHistory);
    if (c.emptyOwn) WriteFile("MASTER.SCP", "");
    Session s;
    s.Run(std::string(kToOperatingScreen) + "\"" + c.typed + "\"");
    EXPECT_EQ(s.Text(44, 21, 9), c.unknown ? " UNKNOWN " : "         ") << c.typed << " " << c.emptyOwn;
  }
}

namespace {

// A line of the report's 44 columns.
std::string Padded(std::string text) {
  text.resize(44, ' ');
  return text;
}

// The calls of Debian's MASTER.SCP read here on their own: lines not blank, no comment, no date line.
size_t SystemScpCalls() {
  std::set<std::string> calls;
  std::istringstream in(ReadFile("/usr/share/hamradio-files/MASTER.SCP"));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#' && line.rfind("VER", 0) != 0) calls.insert(line);
  }
  return calls.size();
}

}  // namespace

// A fresh folder: the start-up names the system's list with its calls, and they stand on the
// partial panel in cyan; a FIFO under the name is named and passed over without a wait.
TEST(CallHistorySession, FreshFolderTakesTheSystemsScp) {
  const std::string systemLine = ".../hamradio-files/MASTER.SCP: " + std::to_string(SystemScpCalls()) + " calls";
  {
    TempFolder folder;
    PreviousSetup previous;
    previous.Write();
    Session s;
    s.Run("ENTER");
    EXPECT_EQ(s.Text(3, 17, 44), Padded(systemLine));
    EXPECT_EQ(s.Text(3, 18, 44), std::string(44, ' '));
    Session typed;
    typed.Run(std::string(kToOperatingScreen) + R"("S57Z")");
    for (int row = 2; row <= 5; ++row) EXPECT_EQ(TextColorAt(typed.screen(), 54, row), 3) << row;
    EXPECT_EQ(typed.Text(54, 2, 6), "S57Z  ");
    EXPECT_EQ(typed.Text(54, 3, 6), "S57ZM ");
    EXPECT_EQ(typed.Text(54, 5, 6), "S57ZZ ");
  }
  {
    TempFolder folder;
    PreviousSetup previous;
    previous.Write();
    ASSERT_EQ(::mkfifo("MASTER.SCP", 0644), 0);
    Session s;
    s.Run("ENTER");
    EXPECT_EQ(s.Text(3, 17, 44), Padded(systemLine));
    EXPECT_EQ(s.Text(3, 18, 44), Padded("MASTER.SCP is a FIFO: not read"));
  }
}

}  // namespace euhfc::test
