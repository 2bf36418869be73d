// MASTER.SCP: the file read, the lookup of a call, and the SCP calls the partial-call display lists.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/band.h"
#include "core/known_stations.h"
#include "core/scp.h"
#include "core_test_util.h"

namespace euhfc {
namespace {

std::vector<std::string> Listed(const ScpList& list, const std::vector<int>& found) {
  std::vector<std::string> out;
  for (int i : found) out.push_back(list.calls[static_cast<size_t>(i)]);
  return out;
}

ScpList ListOf(std::vector<std::string> calls) {
  ScpList l;
  BuildScpList(l, std::move(calls));
  return l;
}

TEST(LoadScp, CommentsBlanksCaseAndRepeats) {
  test::CoreFolder dir;
  test::WriteBytes("MASTER.SCP",
                   "# MASTER.SCP for the contest season\r\n#DL0XX\r\nOK1AB\r\n  dl1abc  \r\n\r\nS50A\nS50A\r\n"
                   "OK1AB\r\nG4 ABC\r\nNOCALL\r\n12345\r\nDL/OK1ABC/P\r\nDL1ABC-X\r\nS5/DL1ABCDEFG\r\nOK1AB");
  ScpList l;
  ASSERT_TRUE(LoadScp(dir.platform, ".", l));
  EXPECT_EQ(l.calls, (std::vector<std::string>{"DL/OK1ABC/P", "DL1ABC", "G4ABC", "OK1AB", "S50A"}));
}

// The list's date line is no call; calls that merely look like it are.
TEST(LoadScp, VersionLineIsNoCall) {
  test::CoreFolder dir;
  test::WriteBytes("MASTER.SCP", "#\r\n# Release 2023.05.02.00\r\nDL1ABC\r\nVER20230502\r\nver20240115\r\n"
                                 "VER2023050\r\nVER202305021\r\nVE3ABC\r\nVER2A\r\n");
  ScpList l;
  ASSERT_TRUE(LoadScp(dir.platform, ".", l));
  EXPECT_EQ(l.calls, (std::vector<std::string>{"DL1ABC", "VE3ABC", "VER2023050", "VER202305021", "VER2A"}));
}

// Debian's file: its calls counted without the date line, as the start-up reports them.
TEST(LoadScp, DebianFileWithoutItsVersionLine) {
  test::CoreFolder dir;
  ScpList l;
  ASSERT_TRUE(LoadScp(dir.platform, "/usr/share/hamradio-files", l));
  EXPECT_FALSE(HasScpCall(l, "VER20230502"));
  EXPECT_EQ(l.calls.size(), 85455u);  // 85,456 lines below the comments, one the date
  EXPECT_TRUE(HasScpCall(l, "E70A"));
}

TEST(LoadScp, MissingFileIsNoList) {
  test::CoreFolder dir;
  ScpList l;
  EXPECT_FALSE(LoadScp(dir.platform, ".", l));
  EXPECT_TRUE(l.calls.empty());
  CallTable t;
  EXPECT_TRUE(FindScpCalls(l, t, "DL1", 38).empty());
  EXPECT_FALSE(HasScpCall(l, "DL1ABC"));
}

// The calls of Debian's MASTER.SCP read here on their own: every line that is not blank, a comment or
// the date line, each once.
size_t DebianScpCalls() {
  std::ifstream in{std::string(kSystemScpFile)};
  std::set<std::string> calls;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#' || line.rfind("VER", 0) == 0) continue;
    calls.insert(line);
  }
  return calls.size();
}

// The folder's MASTER.SCP first, else the system's; what stands under the name and is no file is
// named and passed over, and nothing waits on a FIFO.
TEST(LoadScpList, TheFoldersElseTheSystems) {
  enum class Own { None, File, Empty, Fifo, Folder };
  struct Case {
    const char* what;
    Own own;
    std::string source;
    size_t calls;
    std::vector<std::string> problems;
  };
  const std::string system(kSystemScpFile);
  const size_t debian = DebianScpCalls();
  ASSERT_GT(debian, 80000u);
  const Case cases[] = {
      {"none in the folder", Own::None, system, debian, {}},
      {"the folder's own", Own::File, "MASTER.SCP", 2, {}},
      {"an empty one turns the list off", Own::Empty, "MASTER.SCP", 0, {}},
      {"a FIFO", Own::Fifo, system, debian, {"MASTER.SCP is a FIFO: not read"}},
      {"a folder", Own::Folder, system, debian, {"MASTER.SCP is a folder: not read"}},
  };
  for (const Case& c : cases) {
    test::CoreFolder dir;
    if (c.own == Own::File) test::WriteBytes("MASTER.SCP", "# own\r\nS57AW\r\nDL1ABC\r\n");
    if (c.own == Own::Empty) test::WriteBytes("MASTER.SCP", "");
    if (c.own == Own::Fifo) {
      ASSERT_EQ(::mkfifo("MASTER.SCP", 0644), 0);
    }
    if (c.own == Own::Folder) std::filesystem::create_directory("MASTER.SCP");
    ScpList l;
    const ScpLoad load = LoadScpList(dir.platform, ".", l);
    EXPECT_EQ(load.source, c.source) << c.what;
    EXPECT_EQ(l.calls.size(), c.calls) << c.what;
    EXPECT_EQ(load.problems, c.problems) << c.what;
    EXPECT_EQ(HasScpCall(l, "E70A"), c.source == system) << c.what;  // in Debian's list, not the own
  }
}

// The system's copy is passed over as the folder's is; with neither there is no list.
TEST(LoadScpList, SystemCopyPassedOverOrAbsent) {
  test::CoreFolder dir;
  std::filesystem::create_directory("system");
  ASSERT_EQ(::mkfifo("system/MASTER.SCP", 0644), 0);
  ScpList l = ListOf({"OK1AB"});
  ScpLoad load = LoadScpList(dir.platform, ".", l, "system/MASTER.SCP");
  EXPECT_EQ(load.source, "");
  EXPECT_EQ(load.problems, std::vector<std::string>{"system/MASTER.SCP is a FIFO: not read"});
  EXPECT_TRUE(l.calls.empty());
  CallTable t;
  EXPECT_TRUE(FindScpCalls(l, t, "OK1", 38).empty());

  load = LoadScpList(dir.platform, ".", l, "system/none/MASTER.SCP");
  EXPECT_EQ(load.source, "");
  EXPECT_TRUE(load.problems.empty());
  load = LoadScpList(dir.platform, ".", l, "");
  EXPECT_EQ(load.source, "");

  // Another folder's own list, named by its path.
  std::filesystem::create_directory("contest");
  test::WriteBytes("contest/MASTER.SCP", "S50A\r\n");
  load = LoadScpList(dir.platform, "contest", l, "system/MASTER.SCP");
  EXPECT_EQ(load.source, "contest/MASTER.SCP");
  EXPECT_EQ(l.calls, std::vector<std::string>{"S50A"});
}

TEST(HasScpCall, ExactCallsOnly) {
  const ScpList l = ListOf({"OK1AB", "DL1ABC", "S50A"});
  EXPECT_TRUE(HasScpCall(l, "DL1ABC"));
  EXPECT_TRUE(HasScpCall(l, "S50A"));
  EXPECT_FALSE(HasScpCall(l, "DL1AB"));
  EXPECT_FALSE(HasScpCall(l, "DL1ABCD"));
  EXPECT_FALSE(HasScpCall(l, "S50"));
}

struct ScpCase {
  const char* typed;
  std::vector<std::string> listed;  // in call order
};

// The typed part starts at position 1 to 7 of the call, as in the CallTable's walk; calls in order.
TEST(FindScpCalls, TypedPartStartingAtPositionOneToSeven) {
  const ScpList l = ListOf({"DL1ABC", "OK1ABC", "DL/OK1ABC", "S5/DL1ABC", "9A/S5/DL1AB", "OH/9A/S5/DL1", "DL1",
                            "G4ABC", "DL1ABCD", "OK1ABD"});
  const CallTable none;
  for (const ScpCase& c : std::vector<ScpCase>{
           {"DL1", {"9A/S5/DL1AB", "DL1", "DL1ABC", "DL1ABCD", "S5/DL1ABC"}},  // OH/9A/S5/DL1: at 10
           {"ABC", {"DL/OK1ABC", "DL1ABC", "DL1ABCD", "G4ABC", "OK1ABC", "S5/DL1ABC"}},
           {"1AB", {"DL/OK1ABC", "DL1ABC", "DL1ABCD", "OK1ABC", "OK1ABD", "S5/DL1ABC"}},  // 9A/S5/DL1AB: at 9
           {"BD", {"OK1ABD"}},
           {"DL1ABC", {"DL1ABC", "DL1ABCD", "S5/DL1ABC"}},
           {"ZZ", {}},
           {"D", {}},  // one character lists nothing
       }) {
    EXPECT_EQ(Listed(l, FindScpCalls(l, none, c.typed, 38)), c.listed) << c.typed;
  }
}

TEST(FindScpCalls, LeavesOutCallsOfTheTableAndStopsAtMax) {
  const ScpList l = ListOf({"DL1ABC", "DL1ABD", "DL1ABE", "DL1ABF", "DL1ABG"});
  CallTable t;
  AddKnownStation(t, "DL1ABD    27");                                    // a known station
  UpdateCallRecord(t, "DL1ABF", "31", BandModeColumn(Band::B14, Mode::Cw));  // a call worked
  EXPECT_EQ(Listed(l, FindScpCalls(l, t, "DL1AB", 38)), (std::vector<std::string>{"DL1ABC", "DL1ABE", "DL1ABG"}));
  EXPECT_EQ(Listed(l, FindScpCalls(l, t, "DL1AB", 2)), (std::vector<std::string>{"DL1ABC", "DL1ABE"}));
  EXPECT_TRUE(FindScpCalls(l, t, "DL1AB", 0).empty());
}

// A repeated bigram ("DL" twice) is indexed once: each call is listed once.
TEST(FindScpCalls, CallHoldingTheSameBigramTwiceListedOnce) {
  const ScpList l = ListOf({"DL/DL1AB", "DL1DL"});
  const CallTable none;
  EXPECT_EQ(Listed(l, FindScpCalls(l, none, "DL", 38)), (std::vector<std::string>{"DL/DL1AB", "DL1DL"}));
}

}  // namespace
}  // namespace euhfc
