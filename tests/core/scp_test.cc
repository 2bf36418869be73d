// MASTER.SCP: the file read, the lookup of a call, and the SCP calls the partial-call display lists.
#include <gtest/gtest.h>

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
