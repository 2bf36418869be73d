// The country file: its reading (CT format, overrides, damage), the load order, and the call
// decision with portable forms on real calls.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/countries.h"
#include "core_test_util.h"

namespace euhfc {
namespace {

constexpr const char* kDebianCty = "/usr/share/hamradio-files/cty.dat";

// Three entities as the file writes them (CR LF, indented lists over two lines).
constexpr std::string_view kSmallFile =
    "Bosnia-Herzegovina:       15:  28:  EU:   44.32:   -17.57:    -1.0:  E7:\r\n"
    "    E7;\r\n"
    "Canary Islands:           33:  36:  AF:   28.32:    15.85:     0.0:  EA8:\r\n"
    "    AM8,AN8,AO8,EA8,EB8,EC8,ED8,EE8,EF8,EG8,EH8,=EA8/DL1ABC(14){EU},\r\n"
    "    =ED8ZZZ[36]<28.1/15.4>~0.0~;\r\n"
    "European Turkey:          20:  39:  EU:   41.02:   -28.97:    -2.0:  *TA1:\r\n"
    "    TA1,TB1,TC1,=TA2IST,=VER20240115;\r\n";

CountryTable Parse(std::string_view text, CountryFileReport& report) {
  CountryTable t;
  ParseCountryFile(text, t, report);
  return t;
}

const CountryTable& DebianTable() {
  static const CountryTable table = [] {
    CountryTable t;
    CountryFileReport r;
    std::string text = test::ReadBytes(kDebianCty);
    ParseCountryFile(text, t, r);
    return t;
  }();
  return table;
}

std::string EntityName(const CountryTable& t, const CallCountry& c) {
  return c.entity < 0 ? "" : t.entities[static_cast<size_t>(c.entity)].name;
}

TEST(ParseCountryFile, EntitiesPrefixesExactCallsAndVersion) {
  CountryFileReport r;
  const CountryTable t = Parse(kSmallFile, r);
  ASSERT_EQ(t.entities.size(), 3u);
  EXPECT_EQ(t.entities[0].name, "Bosnia-Herzegovina");
  EXPECT_EQ(t.entities[0].primaryPrefix, "E7");
  EXPECT_EQ(t.entities[0].continent, "EU");
  EXPECT_EQ(t.entities[0].cqZone, 15);
  EXPECT_FALSE(t.entities[0].cqOnly);
  EXPECT_EQ(t.entities[2].primaryPrefix, "TA1");
  EXPECT_TRUE(t.entities[2].cqOnly);
  EXPECT_EQ(t.version, "VER20240115");
  EXPECT_EQ(r.version, "VER20240115");
  EXPECT_EQ(t.prefixes.size(), 15u);
  EXPECT_EQ(t.exactCalls.size(), 3u);  // the version is no call
  EXPECT_EQ(r.entities, 3);
  EXPECT_EQ(r.prefixes, 18);
  EXPECT_EQ(r.unreadable, 0);
  for (size_t i = 1; i < t.prefixes.size(); ++i) EXPECT_LT(t.prefixes[i - 1].text, t.prefixes[i].text);
}

TEST(ParseCountryFile, Overrides) {
  CountryFileReport r;
  const CountryTable t = Parse(kSmallFile, r);
  ASSERT_EQ(t.exactCalls.size(), 3u);
  const CountryPrefix& portable = t.exactCalls[0];
  EXPECT_EQ(portable.text, "EA8/DL1ABC");
  EXPECT_EQ(portable.continent, "EU");
  EXPECT_EQ(portable.cqZone, 14);
  EXPECT_EQ(t.exactCalls[1].text, "ED8ZZZ");
  EXPECT_EQ(t.exactCalls[1].continent, "");
  EXPECT_EQ(t.exactCalls[1].cqZone, 0);
  // The continent override decides: the exact call is European, its entity is not.
  EXPECT_TRUE(IsEuropeanCall(t, "EA8/DL1ABC"));
  EXPECT_FALSE(IsEuropeanCall(t, "ED8ZZZ"));
  EXPECT_FALSE(IsEuropeanCall(t, "EA8/DL2ABC"));
  EXPECT_TRUE(IsEuropeanCall(t, "TA2IST"));
}

TEST(ParseCountryFile, DebianFile) {
  CountryTable t;
  CountryFileReport r;
  ASSERT_TRUE(ParseCountryFile(test::ReadBytes(kDebianCty), t, r));
  EXPECT_EQ(r.entities, 346);
  EXPECT_EQ(r.unreadable, 0) << (r.unreadableSamples.empty() ? "" : r.unreadableSamples[0]);
  EXPECT_EQ(t.version, "VER20230502");
}

struct RealCall {
  const char* call;
  const char* entity;  // "" for none
  bool european;
};

// Checked against the Debian country file by hand.
constexpr RealCall kRealCalls[] = {
    {"F/DL8LR", "France", true},
    {"DL1ABC/EA8", "Canary Islands", false},
    {"EA8/DL1ABC", "Canary Islands", false},
    {"DL1ABC/EA", "Spain", true},
    {"E77DX", "Bosnia-Herzegovina", true},
    {"R7AA", "European Russia", true},
    {"UA9ABC", "Asiatic Russia", false},
    {"RA9ABC/1", "European Russia", true},
    {"RM9M/6", "European Russia", true},
    {"UA1ABC/9", "Asiatic Russia", false},
    {"UA2FAA", "Kaliningrad", true},
    {"4U1VIC", "Vienna Intl Ctr", true},
    {"1A0KM", "Sov Mil Order of Malta", true},
    {"TA1ABC", "European Turkey", true},
    {"TA2ABC", "Asiatic Turkey", false},
    {"CU3AA", "Azores", true},
    {"CT9/DL1ABC", "Madeira Islands", false},
    {"CT3AB", "Madeira Islands", false},
    {"OX3XR", "Greenland", false},
    {"JW/LA1ABC", "Svalbard", true},
    {"JX/LA1ABC", "Jan Mayen", true},
    {"TF3ABC", "Iceland", true},
    {"OK/DL1ABC/P", "Czech Republic", true},
    {"Z60A", "Republic of Kosovo", true},
    {"HF9X", "Poland", true},
    {"IT9ABC", "Sicily", true},
    {"EA9AB", "Ceuta & Melilla", false},
    {"DL1ABC/P", "Fed. Rep. of Germany", true},
    {"DL1ABC/M", "Fed. Rep. of Germany", true},
    {"DL1ABC/QRP", "Fed. Rep. of Germany", true},
    {"DL1ABC/A", "Fed. Rep. of Germany", true},
    {"DL1ABC/LH", "Fed. Rep. of Germany", true},
    {"DL1ABC/B", "Fed. Rep. of Germany", true},
    {"DL1ABC      ", "Fed. Rep. of Germany", true},
    {"DL1ABC/MM", "", false},
    {"DL1ABC/AM", "", false},
    {"W1AW", "United States of America", false},
};

TEST(LookUpCall, RealCallsWithTheDebianFile) {
  const CountryTable& t = DebianTable();
  for (const RealCall& c : kRealCalls) {
    const CallCountry got = LookUpCall(t, c.call);
    EXPECT_EQ(EntityName(t, got), c.entity) << c.call;
    EXPECT_EQ(IsEuropeanCall(t, c.call), c.european) << c.call;
  }
}

TEST(LoadCountries, FolderFileFirstThenSystemThenBuiltIn) {
  test::CoreFolder dir;
  CountryTable t;
  CountryFileReport r = LoadCountries(dir.platform, ".", t, kDebianCty);
  EXPECT_EQ(r.source, kDebianCty);
  EXPECT_EQ(r.version, "VER20230502");
  test::WriteBytes("cty.dat", std::string(kSmallFile));
  r = LoadCountries(dir.platform, ".", t, kDebianCty);
  EXPECT_EQ(r.source, "cty.dat");
  EXPECT_EQ(r.entities, 3);
  r = LoadCountries(dir.platform, "/nonexistent-folder", t, "/nonexistent-folder/cty.dat");
  EXPECT_EQ(r.source, "built-in");
  EXPECT_TRUE(r.skippedSources.empty());
  EXPECT_TRUE(IsEuropeanCall(t, "E77DX"));
}

}  // namespace
}  // namespace euhfc
