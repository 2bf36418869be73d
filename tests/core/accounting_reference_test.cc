// Random QSO sequences accounted against a plain reference of the contest rules: dupes per call key,
// band and mode; points for non-dupes with a European call by the country file; multipliers once
// per band on scoring QSOs.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>

#include "core/accounting.h"
#include "core/countries.h"
#include "core/fixed_text.h"
#include "core/known_stations.h"
#include "core_test_util.h"

namespace euhfc {
namespace {

struct Reference {
  std::set<std::tuple<std::string, int, int>> worked;  // key, band, mode
  std::set<std::pair<int, int>> mults;                 // band, number
  std::map<std::string, std::string> numbers;          // key -> last stored number
  uint32_t points = 0;
};

// Real calls with the country file's verdict, read by hand from Debian's cty.dat; some share their
// first 10 characters (one call key) with another of a different verdict, some are portable forms.
struct PoolCall {
  const char* call;
  bool european;
};
constexpr PoolCall kPool[] = {
    {"DL1ABC", true},       {"DL1ABC/P", true},     {"DL1ABC/EA8", false},  {"OK1ABC", true},
    {"E73A", true},         {"R7AA", true},         {"UA9ABC", false},      {"UA1ABC/9", false},
    {"RM9M/6", true},       {"CT9ABC", false},      {"CU3AB", true},        {"OX3XR", false},
    {"TA1ABC", true},       {"TA2ABC", false},      {"F/DL8LR", true},      {"1A0KM", true},
    {"K1AR", false},        {"9A1A", true},         {"Z61A", true},         {"JA1ABC/MM", false},
    {"DL1ABCDE/EA8", false}, {"DL1ABCDE/EA1", true}, {"OK1ABCDEF/P", true},  {"OK1ABCDE/EA8", false},
};

const PoolCall& RandomCall(std::mt19937& rng) { return kPool[rng() % std::size(kPool)]; }

TEST(AccountQsoReference, RandomSequencesFollowTheRules) {
  test::CoreFolder dir;
  std::mt19937 rng(20260808);
  CountryTable debian;
  CountryFileReport report;
  ASSERT_TRUE(ParseCountryFile(test::ReadBytes("/usr/share/hamradio-files/cty.dat"), debian, report));
  for (int round = 0; round < 20; ++round) {
    ContestModel model;  // the built-in table, and in every other round the Debian file
    if (round % 2 == 1) model.countries = debian;
    AddKnownStation(model.callTable, "DLAB      11");
    AddKnownStation(model.callTable, "OK1A      22");
    SortCallTable(model.callTable);
    Reference ref;
    TextWriter w;
    CreateForWriting(dir.platform, w, "/dev/null");
    for (int q = 0; q < 400; ++q) {
      model.band = static_cast<Band>(1 + rng() % 6);
      model.mode = rng() % 2 ? Mode::Cw : Mode::Ssb;
      std::string number = rng() % 10 == 0 ? "?" + std::to_string(rng() % 10) : std::to_string(rng() % 30);
      const PoolCall& pick = RandomCall(rng);
      QsoFields f{pick.call, number, "AUG.08.2026", "12:00", "27"};
      std::string key = FitText(f.call, 10);
      std::string num2 = FitText(number.size() == 1 ? "0" + number : number, 2);
      auto id = std::make_tuple(key, BandNumber(model.band), ModeNumber(model.mode));
      bool dupe = ref.worked.count(id) > 0;
      bool scores = !dupe && pick.european;
      bool newMult = scores && num2.find('?') == std::string::npos &&
                     ref.mults.insert({BandNumber(model.band), std::stoi(num2)}).second;
      ref.worked.insert(id);
      if (!dupe) ref.numbers[key] = num2;
      if (scores) ++ref.points;

      AccountedQso r = AccountQso(dir.platform, model, f, AccountStyle::WriteLog, LogTarget{"", &w});
      ASSERT_EQ(model.dupeFlag, dupe) << f.call;
      ASSERT_EQ(r.score.point, scores ? "1" : "-") << f.call;
      ASSERT_EQ(r.score.multiplier, newMult ? num2 : "  ") << f.call << " " << number;
    }
    Close(dir.platform, w);
    EXPECT_EQ(model.score.total.points, ref.points);
    EXPECT_EQ(model.score.total.multipliers, ref.mults.size());
    EXPECT_EQ(model.score.total.cwQsos + model.score.total.ssbQsos, 400u);
    uint32_t bandSum = 0;
    for (const BandScore& b : model.score.bands) bandSum += b.cwQsos + b.ssbQsos;
    EXPECT_EQ(bandSum, 400u);
    // One record per key, in byte order, holding the reference's number; the known stations kept.
    auto& recs = model.callTable.records;
    for (size_t i = 1; i < recs.size(); ++i) {
      ASSERT_LT(std::memcmp(recs[i - 1].text.data(), recs[i].text.data(), kCallRecordLength), 0);
    }
    size_t logged = 0;
    for (const CallRecord& r : recs) {
      auto it = ref.numbers.find(std::string(RecordCall(r)));
      if (it == ref.numbers.end()) {
        EXPECT_TRUE(IsKnownStation(r));
        continue;
      }
      ++logged;
      EXPECT_EQ(RecordNumber(r), it->second) << RecordText(r);
    }
    EXPECT_EQ(logged, ref.numbers.size());
  }
}

}  // namespace
}  // namespace euhfc
