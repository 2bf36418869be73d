// The CallTable: sorted insertion by binary search, dupe flags, the table limit and the partial-call walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/band.h"
#include "core/call_table.h"
#include "core/known_stations.h"

namespace euhfc {
namespace {

// The two modes of a band have neighbouring flags: a call worked in both shows "11" in its record
// text.
const int kCw14 = BandModeColumn(Band::B14, Mode::Cw);
const int kSsb14 = BandModeColumn(Band::B14, Mode::Ssb);

// Compares whole records as unsigned bytes, number and flags included. Equal neighbours pass, so a
// doubled record has to be caught by a check of the table's size.
bool IsSorted(const CallTable& t) {
  return std::is_sorted(t.records.begin(), t.records.end(), [](const CallRecord& a, const CallRecord& b) {
    return std::memcmp(a.text.data(), b.text.data(), kCallRecordLength) < 0;
  });
}

// The calls come back padded with blanks to the 10 columns of the key, so expected values need the
// same padding.
std::vector<std::string> Calls(const CallTable& t) {
  std::vector<std::string> calls;
  for (const CallRecord& r : t.records) calls.emplace_back(RecordCall(r));
  return calls;
}

TEST(UpdateCallRecord, KeepsByteOrderWhateverTheInsertionOrder) {
  // Blank sorts before "/", "/" before digits, digits before letters; a call before its extensions.
  std::vector<std::string> calls = {"DL1A", "DL1A/P", "DL1AB", "DL10A", "DL1", "D", "9A1A", "DL1ABCDEFG",
                                    "OK1AB", "G4ABC", "2E0AAA", "DL1A/M", "OK1A", "Z", "DL1A1"};
  // The fixed seed makes a failing order repeatable with the same standard library.
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    std::shuffle(calls.begin(), calls.end(), rng);
    CallTable t;
    // The 15 calls differ within their first ten characters, so none may be reported as a dupe,
    // whatever was inserted before it.
    for (const std::string& c : calls) EXPECT_FALSE(UpdateCallRecord(t, c, "01", kCw14));
    ASSERT_EQ(t.records.size(), calls.size());
    EXPECT_TRUE(IsSorted(t));
    std::vector<std::string> expected;
    for (const std::string& c : calls) expected.push_back((c + "          ").substr(0, 10));
    // std::string also compares as unsigned bytes, so this plain sort of the padded calls gives
    // the order the table must have.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Calls(t), expected);
    // The binary search reaches a record only if the order is right along its whole path, so every
    // call is looked up, not just a sample.
    for (const std::string& c : calls) EXPECT_GE(FindCallRecord(t, c), 0) << c;
  }
}

// A bulk load (the replay of a long log) gives the table and the dupe answers that single inserts
// give: known stations worked or not, new calls on several bands and modes, dupes of new calls
// before the merge, calls that are extensions of others.
TEST(UpdateCallRecord, ABulkLoadGivesTheTableOfSingleInserts) {
  std::mt19937 rng(11);
  const std::vector<std::string> known = {"DL1ABC    27", "OK1AB     44", "G4ABC     05", "9A1A      93"};
  std::vector<std::string> pool = {"DL1ABC", "OK1AB", "DL1A", "DL1A/P", "DL1AB", "D", "2E0AAA", "OK1ABC",
                                   "G4ABC", "Z", "DL1ABCDEFGH", "S57DX", "9A1A", "9A1AB"};
  // n % 60 gives 60 different calls, each three or four times. With the 14 above that makes 74
  // calls on 4 columns, or 296 combinations, so 600 QSOs must contain at least 304 dupes.
  for (int n = 0; n < 200; ++n) pool.push_back("DL" + std::to_string(n % 60) + "ZZ");
  const int columns[] = {kCw14, kSsb14, BandModeColumn(Band::B1_8, Mode::Cw), BandModeColumn(Band::B28, Mode::Ssb)};
  for (int round = 0; round < 10; ++round) {
    CallTable single, bulk;
    for (const std::string& line : known) {
      AddKnownStation(single, line);
      AddKnownStation(bulk, line);
    }
    // The known stations are added out of order, and the binary search needs sorted records, so
    // both tables are sorted before the first update.
    SortCallTable(single);
    SortCallTable(bulk);
    BeginBulkLoad(bulk);
    for (int q = 0; q < 600; ++q) {
      const std::string& call = pool[rng() % pool.size()];
      const int column = columns[rng() % std::size(columns)];
      const std::string number = std::to_string(10 + rng() % 90);
      // Both tables get the same QSO and must answer alike at once. The bulk table has to
      // recognise a dupe even when the call's record is still waiting in pending.
      EXPECT_EQ(UpdateCallRecord(bulk, call, number, column), UpdateCallRecord(single, call, number, column))
          << call << " round " << round << " QSO " << q;
    }
    // Merges the waiting records. The tables can be compared record by record only after this.
    EndBulkLoad(bulk);
    ASSERT_EQ(bulk.records.size(), single.records.size());
    for (size_t i = 0; i < single.records.size(); ++i)
      EXPECT_EQ(RecordText(bulk.records[i]), RecordText(single.records[i])) << i;
    EXPECT_TRUE(bulk.pending.empty());
    // After the load the table is the ordinary one again.
    EXPECT_FALSE(UpdateCallRecord(bulk, "YU1ZZ", "07", kCw14));
    EXPECT_TRUE(IsSorted(bulk));
    EXPECT_GE(FindCallRecord(bulk, "YU1ZZ"), 0);
  }
}

// A dupe returns true and leaves the number at 27. The same call in another mode is no dupe: it
// returns false, sets its own flag beside the first and replaces the number with 31.
TEST(UpdateCallRecord, WorkedFlagsPerColumnAndTheNumber) {
  CallTable t;
  EXPECT_FALSE(UpdateCallRecord(t, "DL1ABC", "27", kCw14));
  EXPECT_TRUE(UpdateCallRecord(t, "DL1ABC", "31", kCw14));  // dupe: nothing changes
  EXPECT_EQ(RecordText(t.records[0]), "DL1ABC    27      1      ");
  EXPECT_FALSE(UpdateCallRecord(t, "DL1ABC", "31", kSsb14));
  EXPECT_EQ(RecordText(t.records[0]), "DL1ABC    31      11     ");
  EXPECT_TRUE(IsWorkedIn(t.records[0], kSsb14));
  EXPECT_FALSE(IsWorkedIn(t.records[0], BandModeColumn(Band::B21, Mode::Cw)));
}

// Working a known station fills in its number and flag but leaves the "*" in the last column.
// DL1ABD is new, goes in between known stations and has a blank there.
TEST(UpdateCallRecord, KnownStationKeepsItsMarker) {
  CallTable t;
  AddKnownStation(t, "DL1ABC    27");
  AddKnownStation(t, "OK1AB     05");
  AddKnownStation(t, "G4ABC");
  SortCallTable(t);
  EXPECT_FALSE(UpdateCallRecord(t, "DL1ABC", "28", kCw14));
  EXPECT_FALSE(UpdateCallRecord(t, "DL1ABD", "28", kCw14));
  ASSERT_EQ(t.records.size(), 4u);
  EXPECT_EQ(RecordText(t.records[0]), "DL1ABC    28      1     *");
  EXPECT_EQ(RecordText(t.records[1]), "DL1ABD    28      1      ");
  EXPECT_TRUE(IsSorted(t));
}

// The 12-character call is cut to ten and finds the record. The 9-character one is padded with a
// blank, differs in column 10 and is not found, so a lookup never accepts a mere beginning.
TEST(UpdateCallRecord, KeyIsTheFirstTenCharacters) {
  CallTable t;
  EXPECT_FALSE(UpdateCallRecord(t, "DL1ABCDEFG", "01", kCw14));
  EXPECT_TRUE(UpdateCallRecord(t, "DL1ABCDEFG", "01", kCw14));
  EXPECT_EQ(FindCallRecord(t, "DL1ABCDEFGXY"), 0);
  EXPECT_EQ(FindCallRecord(t, "DL1ABCDEF"), -1);
}

// Positions in the result follow byte order, not the order of the argument; the expected indices
// below rely on that.
CallTable TableOf(const std::vector<std::string>& calls) {
  CallTable t;
  for (const std::string& c : calls) UpdateCallRecord(t, c, "01", kCw14);
  return t;
}

// Only the first listedCount entries of listed are read. They are indices into t.records, so t
// must be the table that was searched, unchanged since.
std::vector<std::string> Listed(const CallTable& t, const PartialCallMatches& m) {
  std::vector<std::string> out;
  for (int i = 0; i < m.listedCount; ++i) out.emplace_back(RecordCall(t.records[m.listed[i]]));
  return out;
}

std::string P(std::string c) { return (c + "          ").substr(0, 10); }

// In "XXXXXXDL1A" the text starts in column 7 and is listed. In "XXXXXXXDL1" it starts in column 8
// and is not, although it still fits into the ten columns.
TEST(FindPartialCalls, TypedTextStartingInColumnsOneToSeven) {
  CallTable t = TableOf({"DL1ABC", "DL1ABD", "G4DL1", "XXXXXXDL1A", "XXXXXXXDL1", "OK1AB"});
  PartialCallMatches m = FindPartialCalls(t, "DL1");
  EXPECT_EQ(Listed(t, m), (std::vector<std::string>{P("DL1ABC"), P("DL1ABD"), P("G4DL1"), P("XXXXXXDL1A")}));
  EXPECT_EQ(m.exactMatch, -1);
}

// The records are walked in table order. "DL1AB" is record 0, so the walk ends there and neither
// its extensions nor "ODL1AB" are listed. For "DL1ABC" record 0 does not contain the text, and
// record 1 ends the walk.
TEST(FindPartialCalls, StopsAtTheExactMatch) {
  CallTable t = TableOf({"DL1AB", "DL1ABC", "DL1ABCD", "ODL1AB"});
  PartialCallMatches m = FindPartialCalls(t, "DL1AB");
  EXPECT_EQ(Listed(t, m), (std::vector<std::string>{P("DL1AB")}));
  EXPECT_EQ(m.exactMatch, 0);
  m = FindPartialCalls(t, "DL1ABC");
  EXPECT_EQ(Listed(t, m), (std::vector<std::string>{P("DL1ABC")}));
  EXPECT_EQ(m.exactMatch, 1);
  // A typed call longer than 10 is cut to its key.
  CallTable longCall = TableOf({"DL1ABCDEFG"});
  EXPECT_EQ(FindPartialCalls(longCall, "DL1ABCDEFGXY").exactMatch, 0);
}

TEST(FindPartialCalls, ListsAtMost38ButFindsTheExactMatchBeyond) {
  std::vector<std::string> calls;
  for (int i = 0; i < 60; ++i) calls.push_back("DL" + std::to_string(10 + i) + "A");
  CallTable t = TableOf(calls);
  PartialCallMatches m = FindPartialCalls(t, "DL5");  // DL50A..DL59A: 10 matches
  EXPECT_EQ(m.listedCount, 10);
  m = FindPartialCalls(t, "DL");
  EXPECT_EQ(m.listedCount, 38);
  EXPECT_EQ(m.exactMatch, -1);
  // DL10A to DL69A fill records 0 to 59, so this call is the last record, well past the first 38.
  m = FindPartialCalls(t, "DL69A");
  EXPECT_EQ(m.exactMatch, FindCallRecord(t, "DL69A"));
}

// Empty text would be found in every call, so it needs its own answer: nothing listed. An empty
// table gives the same.
TEST(FindPartialCalls, EmptyTypedCallListsNothing) {
  CallTable t = TableOf({"DL1ABC"});
  EXPECT_EQ(FindPartialCalls(t, "").listedCount, 0);
  EXPECT_EQ(FindPartialCalls(CallTable{}, "DL1").listedCount, 0);
}

}  // namespace
}  // namespace euhfc
