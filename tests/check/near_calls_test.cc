// The calls one edit away, against a plain edit distance over every call of Debian's MASTER.SCP.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/near_calls.h"
#include "check_fixture.h"
#include "core/scp.h"

namespace euhfc {
namespace {

// Levenshtein distance of two calls, by the textbook table.
size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

TEST(NearCalls, EveryCallOneEditAwayInMasterScp) {
  test::CoreFolder dir;
  std::filesystem::copy_file(test::kSystemScp, "MASTER.SCP");
  ScpList scp;
  ASSERT_TRUE(LoadScp(dir.platform, ".", scp));
  ASSERT_GT(scp.calls.size(), 80000u);
  const NearCallIndex index = BuildNearCallIndex(scp.calls);
  // Busted forms of real calls: a changed, an added, a left-out character, a portable form, and calls
  // of the list itself.
  for (const std::string call : {"OK1RQ", "HA8TKZ", "S57AX", "DL6RA", "OM3GGI", "9A1", "LZ1PM/P", "OH2BH", "K1A"}) {
    SCOPED_TRACE(call);
    std::vector<std::string> want;
    for (const std::string& c : scp.calls)
      if (EditDistance(c, call) == 1) want.push_back(c);
    EXPECT_EQ(FindNearCalls(index, call, 1000), want);
  }
}

TEST(NearCalls, CutToMaxAndNeverTheCallItself) {
  const NearCallIndex index = BuildNearCallIndex({"DL1ABC", "DL1ABD", "DL1AB", "DL1ABCD", "DL1ABC", "OK1ABC"});
  EXPECT_TRUE(HasNearCall(index, "DL1ABC"));
  EXPECT_FALSE(HasNearCall(index, "DL1AB/P"));
  EXPECT_EQ(FindNearCalls(index, "DL1ABC", 10), (std::vector<std::string>{"DL1AB", "DL1ABCD", "DL1ABD"}));
  EXPECT_EQ(FindNearCalls(index, "DL1ABC", 2), (std::vector<std::string>{"DL1AB", "DL1ABCD"}));
  EXPECT_EQ(FindNearCalls(index, "", 10), std::vector<std::string>{});
  EXPECT_EQ(FindNearCalls(BuildNearCallIndex({}), "DL1ABC", 10), std::vector<std::string>{});
}

}  // namespace
}  // namespace euhfc
