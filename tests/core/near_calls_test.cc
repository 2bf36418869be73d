// The calls one edit away: busted calls against Debian's MASTER.SCP, every answer against a
// brute-force edit distance over the whole list, the limit, the calls added during the contest.
#include "core/near_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/scp.h"
#include "core_test_util.h"

namespace euhfc {
namespace {

// The edit distance by its table (changes, additions and omissions of one character each).
int EditDistance(const std::string& a, const std::string& b) {
  std::vector<int> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
  for (size_t i = 1; i <= a.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (size_t j = 1; j <= b.size(); ++j) {
      const int above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::vector<std::string> BruteForce(const std::vector<std::string>& calls, const std::string& call) {
  std::vector<std::string> near;
  for (const std::string& c : calls)
    if (EditDistance(c, call) == 1) near.push_back(c);
  std::sort(near.begin(), near.end());
  return near;
}

const std::vector<std::string>& DebianCalls() {
  static const std::vector<std::string> calls = [] {
    test::CoreFolder dir;
    ScpList l;
    EXPECT_TRUE(LoadScp(dir.platform, "/usr/share/hamradio-files", l));
    return l.calls;
  }();
  return calls;
}

TEST(OneEditApart, ChangedAddedOrLeftOut) {
  struct Case {
    const char* a;
    const char* b;
    bool apart;
  };
  const Case cases[] = {
      {"DL1ABC", "DL1ABD", true},  {"DL1ABC", "DL1AB", true},   {"DL1ABC", "DL1ABCD", true},
      {"DL1ABC", "XDL1ABC", true}, {"DL1ABC", "L1ABC", true},   {"DL1ABC", "DL1ABC", false},
      {"DL1ABC", "DL1BAC", false}, {"DL1ABC", "DL1A", false},   {"DL1ABC", "DK1ABD", false},
      {"S57AW", "S57AAW", true},   {"S57AAW", "S57AW", true},   {"A", "", true},
      {"", "", false},             {"OK1AB", "OK1BA", false},   {"9A1A", "9A1AA", true},
  };
  for (const Case& c : cases) EXPECT_EQ(OneEditApart(c.a, c.b), c.apart) << c.a << " " << c.b;
}

// Busted calls of real stations: the right call is among the answers.
TEST(NearCalls, BustedCallsFindTheRealOne) {
  const NearCallIndex index = BuildNearCallIndex(DebianCalls());
  struct Case {
    const char* typed;
    std::vector<std::string> near;
  };
  const Case cases[] = {
      {"S57AW", {"S51AW", "S52AW", "S53AW", "S55AW", "S56AW", "S57A", "S57AJ", "S57AL", "S57AM", "S57AT", "S57AV",
                 "S57NAW", "S57TW", "S57UW", "S57W", "S57WW", "S58AW", "S59AW"}},
      {"OK1RR", {"K1RR", "OH1RR", "OK1AR", "OK1BR", "OK1DR", "OK1JR", "OK1MR", "OK1RI", "OK1RP", "OK1RU", "OK1RZ",
                 "OK1YR", "OV1RR"}},
      {"DL1AB", {"DL0AB", "DL1A", "DL1ABR", "DL1AG", "DL1AH", "DL1AI", "DL1AN", "DL1AOB", "DL1AS", "DL1AX",
                 "DL1HB", "DL1YAB", "DL1ZB"}},
  };
  for (const Case& c : cases) EXPECT_EQ(FindNearCalls(index, c.typed, 100), c.near) << c.typed;
  EXPECT_TRUE(HasNearCall(index, "E70A"));
  EXPECT_EQ(NearCallCount(index), static_cast<int>(DebianCalls().size()));
}

// Every answer equals the whole list's calls at edit distance one: calls of the list (whose near
// calls include their neighbours in the list), a changed, a longer and a shorter form of each, and
// texts the list does not hold.
TEST(NearCalls, EveryAnswerIsTheBruteForceOne) {
  const std::vector<std::string>& calls = DebianCalls();
  const NearCallIndex index = BuildNearCallIndex(calls);
  std::vector<std::string> typed = {"DL1?BC", "9A1AA", "G4AAA", "OK1AAA", "RZ3AA", "W1AW", "K1", "LZ1234567890",
                                    "Q", "S5/DL1ABC", "OO0OOO"};
  for (size_t i = 0; i < calls.size(); i += calls.size() / 40) {
    const std::string& c = calls[i];
    typed.push_back(c);
    typed.push_back(c.substr(0, c.size() - 1) + (c.back() == 'Z' ? 'Y' : 'Z'));
    typed.push_back(c + "A");
    typed.push_back(c.substr(1));
  }
  for (const std::string& t : typed) EXPECT_EQ(FindNearCalls(index, t, 100000), BruteForce(calls, t)) << t;
}

TEST(NearCalls, LimitKeepsTheFirstInCallOrder) {
  const NearCallIndex index = BuildNearCallIndex({"S53M", "S52M", "S53A", "S54M", "S53MK", "S3M", "OK1AB"});
  EXPECT_EQ(FindNearCalls(index, "S53M", 3), (std::vector<std::string>{"S3M", "S52M", "S53A"}));
  EXPECT_EQ(FindNearCalls(index, "S53M", 10), (std::vector<std::string>{"S3M", "S52M", "S53A", "S53MK", "S54M"}));
  EXPECT_TRUE(FindNearCalls(index, "S53M", 0).empty());
  EXPECT_TRUE(FindNearCalls(index, "", 10).empty());
  EXPECT_TRUE(FindNearCalls(index, "DL1ABCDEFGHIJ", 10).empty());  // over the call field
}

// Repeats, empty texts and texts over 12 characters are not filed; an empty index answers nothing.
TEST(NearCalls, BuildTakesEachCallOnce) {
  const NearCallIndex index =
      BuildNearCallIndex({"OK1AB", "", "OK1AB", "DL1ABC", "S5/DL1ABCDEFGH", "DL1ABC/P", "OK1AB"});
  EXPECT_EQ(NearCallCount(index), 3);
  EXPECT_EQ(NearCallAt(index, 0), "DL1ABC");
  EXPECT_EQ(NearCallAt(index, 1), "DL1ABC/P");
  EXPECT_EQ(NearCallAt(index, 2), "OK1AB");
  EXPECT_FALSE(HasNearCall(index, "S5/DL1ABCDEFGH"));
  EXPECT_EQ(FindNearCalls(index, "OK1AC", 10), (std::vector<std::string>{"OK1AB"}));
  const NearCallIndex empty = BuildNearCallIndex({});
  EXPECT_EQ(NearCallCount(empty), 0);
  EXPECT_TRUE(FindNearCalls(empty, "OK1AB", 10).empty());
  EXPECT_FALSE(HasNearCall(empty, "OK1AB"));
}

// A call logged during the contest is found at once, in call order among the built ones, and only
// once however often it is added.
TEST(NearCalls, CallsAddedDuringTheContest) {
  NearCallIndex index = BuildNearCallIndex({"S57AW", "S59AW"});
  AddNearCall(index, "S58AW");
  AddNearCall(index, "S58AW");
  AddNearCall(index, "S57AW");
  AddNearCall(index, "");
  AddNearCall(index, "S5/DL1ABCDEFGH");
  EXPECT_EQ(NearCallCount(index), 3);
  EXPECT_TRUE(HasNearCall(index, "S58AW"));
  EXPECT_EQ(FindNearCalls(index, "S56AW", 10), (std::vector<std::string>{"S57AW", "S58AW", "S59AW"}));
  EXPECT_EQ(FindNearCalls(index, "S58AW", 10), (std::vector<std::string>{"S57AW", "S59AW"}));
  NearCallIndex fresh;
  AddNearCall(fresh, "OK1AB");
  EXPECT_EQ(FindNearCalls(fresh, "OK1AC", 10), (std::vector<std::string>{"OK1AB"}));
}

}  // namespace
}  // namespace euhfc
