// Which QSOs score: the accounting asks the model's country table, so a fresh model (the built-in
// table) and a model holding Debian's cty.dat give every call below the point the file gives it.
// The verdicts are the file's, read by hand from its entity lines and prefix lists.
#include <gtest/gtest.h>

#include <string>

#include "core/accounting.h"
#include "core/countries.h"
#include "core/fixed_text.h"
#include "core_test_util.h"

namespace euhfc {
namespace {

constexpr const char* kDebianCty = "/usr/share/hamradio-files/cty.dat";

struct ScoringCase {
  const char* call;
  bool scores;
};

// Calls a rule by the first characters of the prefix gets wrong, and their neighbours.
constexpr ScoringCase kCases[] = {
    // European entities with prefixes that look like other countries' or are new.
    {"E73A", true}, {"E77DX", true},                    // Bosnia-Herzegovina
    {"R7AA", true}, {"R39A", true}, {"UD7A", true},     // European Russia, new prefixes
    {"RU7A", true}, {"R6M", true}, {"UG8A", false},
    {"Z61A", true},                                     // Kosovo
    {"CU3AB", true},                                    // Azores
    {"F/DL8LR", true},                                  // France portable
    {"HF9X", true}, {"HF550MK", true},                  // Poland, special prefixes
    {"TA1ABC", true},                                   // European Turkey
    {"1A0KM", true},                                    // Order of Malta
    // Outside Europe, with prefixes that look European.
    {"CT9ABC", false}, {"CQ9A", false}, {"CQ2A", false},  // Madeira: Africa
    {"TO5A", false},                                      // Martinique, though TO is France
    {"OX3XR", false},                                     // Greenland: North America
    {"FS4A", false},                                      // St. Martin
    {"JA1ABC/MM", false}, {"DL1ABC/AM", false},           // in no country
    // Portable forms.
    {"DL1ABC/EA8", false}, {"DL1ABC/P", true}, {"EA8/DL1ABC", false}, {"RM9M/6", true},
    {"UA1ABC/9", false}, {"K1AR/9A", true}, {"OK/DL1ABC", true},
    {"DL1ABC/W", false}, {"OK1ABCDEF/W", false}, {"W1/G6MKD", false},  // the USA
    {"PJ5/SP9FIH", false}, {"IT9JCB/PP1", false},                    // Saba & St. Eustatius, Brazil
    {"ES2ADF/C", true}, {"OH1CJO/X", true},                          // lone letters: suffixes
    // Exact calls of the file against their prefix.
    {"4U1UN", false}, {"TC100HQ", false}, {"R100D", false}, {"LU1FFF/F", false}, {"R8FF/8", false},
    {"R2AG/9", true},  // listed European, though the area is Asiatic
    // Plain neighbours.
    {"DL1ABC", true}, {"S57AW", true}, {"UA9ABC", false}, {"RA9AB", false}, {"UA2FAA", true},
    {"EA8ABC", false}, {"TA2ABC", false}, {"JW5E", true}, {"JX9A", true}, {"TF3A", true},
    {"K1AR", false}, {"G4ABC", true}, {"UR5XX", true},
    // Nothing a country file names.
    {"?", false}, {"QQ1A", false},
};

CountryTable DebianCountries() {
  CountryTable t;
  CountryFileReport r;
  EXPECT_TRUE(ParseCountryFile(test::ReadBytes(kDebianCty), t, r)) << kDebianCty;
  return t;
}

// The point of a first QSO with the call on 14 MHz CW, as typed and as the log's padded field.
std::string PointOf(ContestModel& m, const std::string& call) {
  ResetAccounting(m);
  m.band = Band::B14;
  m.mode = Mode::Cw;
  return CheckAndScoreQso(m, call, "05").point;
}

TEST(ScoringCall, BuiltInTableOfAFreshModel) {
  ContestModel m;
  for (const ScoringCase& c : kCases) {
    EXPECT_EQ(PointOf(m, c.call), c.scores ? "1" : "-") << c.call;
    EXPECT_EQ(PointOf(m, FitText(c.call, 12)), c.scores ? "1" : "-") << c.call << " padded";
  }
}

TEST(ScoringCall, DebianCountryFile) {
  ContestModel m;
  m.countries = DebianCountries();
  for (const ScoringCase& c : kCases) EXPECT_EQ(PointOf(m, c.call), c.scores ? "1" : "-") << c.call;
}

// The table in force decides: a file that puts Bosnia-Herzegovina elsewhere takes its point away.
TEST(ScoringCall, TheTableInForceDecides) {
  ContestModel m;
  CountryFileReport r;
  ASSERT_TRUE(ParseCountryFile("Bosnia-Herzegovina: 15: 28: AS: 44.32: -17.57: -1.0: E7:\n    E7;\n",
                               m.countries, r));
  EXPECT_EQ(PointOf(m, "E73A"), "-");
  EXPECT_EQ(PointOf(m, "DL1ABC"), "-");  // no entity in this table
  m.countries = BuiltInCountries();
  EXPECT_EQ(PointOf(m, "E73A"), "1");
}

}  // namespace
}  // namespace euhfc
