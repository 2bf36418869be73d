// The country file: its reading (format, overrides, damage), the load order, and the call
// decision with portable forms on real calls.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/countries.h"
#include "core_test_util.h"

namespace euhfc {
namespace {

// Turns country-file text into a CountryTable and checks how calls are then judged European or
// not. The parser tests compare both outputs of ParseCountryFile: the table that lookups use, and
// the report with its counts and samples of unreadable entries. The lookup tests run lists of
// calls against the file at this path and against the built-in table. The LoadCountries tests put
// real files, pipes and links into a CoreFolder, then read from the report which source was used
// and which were passed over. Expected counts and versions belong to one edition of the file at
// this path; another edition changes them.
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

// Drops ParseCountryFile's result, so callers must check the table or the report to see that
// something was read.
CountryTable Parse(std::string_view text, CountryFileReport& report) {
  CountryTable t;
  ParseCountryFile(text, t, report);
  return t;
}

// The file is parsed once, on the first call, and the const table is then shared by the tests that
// judge calls with it. The report and the result are dropped here; the DebianFile test checks them
// on its own table.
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

// A negative entity means no country and gives "", the same mark RealCall uses for calls such as
// DL1ABC/MM, so one comparison serves both outcomes and a negative index never reaches the vector.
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
  // The file writes *TA1: the asterisk is taken off the prefix and kept as cqOnly.
  EXPECT_EQ(t.entities[2].primaryPrefix, "TA1");
  EXPECT_TRUE(t.entities[2].cqOnly);
  EXPECT_EQ(t.version, "VER20240115");
  EXPECT_EQ(r.version, "VER20240115");
  // One prefix for Bosnia, eleven for the Canary Islands and three for European Turkey. Entries
  // with = go to exactCalls instead.
  EXPECT_EQ(t.prefixes.size(), 15u);
  EXPECT_EQ(t.exactCalls.size(), 3u);  // the version is no call
  EXPECT_EQ(r.entities, 3);
  // The report adds both lists, 15 + 3, and leaves out =VER20240115, which only sets the version.
  EXPECT_EQ(r.prefixes, 18);
  EXPECT_EQ(r.unreadable, 0);
  // Strictly ascending, so this proves both the sort order and that no prefix text stands twice.
  for (size_t i = 1; i < t.prefixes.size(); ++i) EXPECT_LT(t.prefixes[i - 1].text, t.prefixes[i].text);
}

TEST(ParseCountryFile, Overrides) {
  CountryFileReport r;
  const CountryTable t = Parse(kSmallFile, r);
  // The indexes below rely on the sorted order: EA8/DL1ABC comes before ED8ZZZ because A sorts
  // before D, and TA2IST comes last.
  ASSERT_EQ(t.exactCalls.size(), 3u);
  const CountryPrefix& portable = t.exactCalls[0];
  EXPECT_EQ(portable.text, "EA8/DL1ABC");
  EXPECT_EQ(portable.continent, "EU");
  // The override (14) stands with the entry itself; the entity's own zone is 33.
  EXPECT_EQ(portable.cqZone, 14);
  EXPECT_EQ(t.exactCalls[1].text, "ED8ZZZ");
  // This entry overrides only the ITU zone, the place and the time offset. Those are read without
  // complaint, while an empty continent and a CQ zone of 0 mean that the entry doesn't override
  // these two.
  EXPECT_EQ(t.exactCalls[1].continent, "");
  EXPECT_EQ(t.exactCalls[1].cqZone, 0);
  // The continent override decides: the exact call is European, its entity is not.
  EXPECT_TRUE(IsEuropeanCall(t, "EA8/DL1ABC"));
  // Without a continent override the entity decides, and the Canary Islands are AF.
  EXPECT_FALSE(IsEuropeanCall(t, "ED8ZZZ"));
  // Differs from the exact call by one digit, so that entry and its EU override don't apply; the
  // EA8 in front leads to the Canary Islands.
  EXPECT_FALSE(IsEuropeanCall(t, "EA8/DL2ABC"));
  // No prefix in the small file fits TA2, so only the exact entry can place this call in European
  // Turkey.
  EXPECT_TRUE(IsEuropeanCall(t, "TA2IST"));
}

TEST(ParseCountryFile, DebianFile) {
  CountryTable t;
  CountryFileReport r;
  ASSERT_TRUE(ParseCountryFile(test::ReadBytes(kDebianCty), t, r));
  EXPECT_EQ(r.entities, 346);
  // On a failure the first sample is printed, which names the entry that the parser could not
  // read.
  EXPECT_EQ(r.unreadable, 0) << (r.unreadableSamples.empty() ? "" : r.unreadableSamples[0]);
  EXPECT_EQ(t.version, "VER20230502");
}

// Name and verdict are checked separately, since a wrong entity can still lie on the right
// continent: DL1ABC taken for France would pass on the verdict alone.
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

// The list covers a designator before or after the call (EA8/DL1ABC, DL1ABC/EA8), a digit that
// moves a call to another area (UA9ABC is Asiatic, RA9ABC/1 European), suffixes that leave the
// country as it is (/P, /QRP), trailing blanks, and /MM and /AM, which give no country at all.
TEST(LookUpCall, RealCallsWithTheDebianFile) {
  const CountryTable& t = DebianTable();
  for (const RealCall& c : kRealCalls) {
    const CallCountry got = LookUpCall(t, c.call);
    EXPECT_EQ(EntityName(t, got), c.entity) << c.call;
    EXPECT_EQ(IsEuropeanCall(t, c.call), c.european) << c.call;
  }
}

// The two flags are not opposites. DL1ABC/W has no entity in the built-in table, while DL1ABC/EA8
// has one that isn't European; both calls end as not European, but by different ways.
struct PortableCase {
  const char* call;
  bool european;
  bool outsideBuiltIn;  // the built-in table holds no entity for it
};

// Designators the built-in table of Europe does not hold name a country outside it, never the home
// call's; lone letters other than the ITU's, Q and digits alone are no country. The Debian file gives
// every one the same verdict.
constexpr PortableCase kPortableCases[] = {
    {"DL1ABC/W", false, true},   {"OK1ABCDEF/W", false, true}, {"dl1abc/w", false, true},
    {"W1/G6MKD", false, true},   {"K/DL1ABC", false, true},    {"N/OK1ABC", false, true},
    {"DL1ABC/KH6", false, true}, {"VE3/DL1ABC", false, true},  {"9M2/SQ9UM", false, true},
    {"DL1ABC/PP1", false, true}, {"DL1ABC/W/P", false, true},  {"W/DL1ABC/QRP", false, true},
    {"DL1ABC/W   ", false, true}, {"UA1ABC/1/W", false, true},
    {"ES2ADF/C", true, false},   {"OH1CJO/X", true, false},    {"DL1ABC/QRO", true, false},
    {"DL1ABC/70", true, false},  {"SP9ABC/100", true, false},  {"DL1ABC/F", true, false},
    {"DL1ABC/YOTA", true, false}, {"DL1ABC/EA8", false, false}, {"W1ABC/G", true, false},
    {"K1AR/9A", true, false},    {"UA9ABC/1", true, false},
};

TEST(LookUpCall, PortableFormsWithTheBuiltInTable) {
  const CountryTable& builtIn = BuiltInCountries();
  for (const PortableCase& c : kPortableCases) {
    EXPECT_EQ(IsEuropeanCall(builtIn, c.call), c.european) << c.call;
    // Tells "no entity found" from "entity outside Europe", which the verdict alone can't. For
    // DL1ABC/W it also shows that the lookup didn't fall back to DL1ABC.
    EXPECT_EQ(LookUpCall(builtIn, c.call).entity < 0, c.outsideBuiltIn) << c.call;
    // The larger table must reach the same verdict, so that the result doesn't depend on which
    // source was loaded. The entity isn't compared here, as the two tables may hold different
    // ones.
    EXPECT_EQ(IsEuropeanCall(DebianTable(), c.call), c.european) << c.call << " by the Debian file";
  }
}

// One damaged text with the counts it must give. firstSample is only the start of the first
// sample, so a long entity line needn't be written out in full.
struct DamageCase {
  const char* what;
  std::string text;
  bool read;       // an entity was read
  int entities;
  int prefixes;    // prefixes and exact calls
  int unreadable;
  const char* firstSample;  // nullptr: not checked
};

// Entity lines without their list: a case must add the entries and the closing ; itself, or leave
// them out as its damage.
const std::string kBosnia = "Bosnia-Herzegovina:  15:  28:  EU:   44.32:   -17.57:    -1.0:  E7:\n";
const std::string kKosovo = "Republic of Kosovo:  15:  28:  EU:   42.67:   -21.17:    -1.0:  Z6:\n";

// Texts with a NUL carry an explicit length, as the literal would otherwise end there, and
// literals are split after a hex escape so that a following E or 7 isn't read as part of it. One
// damaged spot costs only itself: in "binary bytes in an entry" E7 and =E77DX are kept (2) and the
// entry between them is counted (1). A damaged entity line counts once and takes its whole list
// with it, so that E7 and E70 don't land under another country.
std::vector<DamageCase> DamageCases() {
  return {
      {"empty", "", false, 0, 0, 0, nullptr},
      {"blank lines only", "\r\n\r\n  \n", false, 0, 0, 0, nullptr},
      {"binary bytes only", std::string("\x7f" "ELF\x02\x01\x00\x00\xff\xfe:\x01", 12), false, 0, 0, 1, nullptr},
      {"binary bytes in an entry", kBosnia + "    E7,E\x01\xfe" "7,=E77DX;\n", true, 1, 2, 1, "E??7"},
      {"NUL in an entry", kBosnia + std::string("    E7,=E7\0X,=E77DX;\n", 21), true, 1, 2, 1, "=E7?X"},
      {"missing ; between entities", kBosnia + "    E7\n" + kKosovo + "    Z6;\n", true, 2, 2, 1, "Bosnia-Herzegovina:  15:"},
      {"file ends inside a list", kBosnia + "    E7;\n" + kKosovo + "    Z6,=Z60A,", true, 2, 3, 1, "Republic of Kosovo:"},
      {"file ends inside an entity line", kBosnia + "    E7;\nRepublic of Kosovo:  15:  28:", true, 1, 1, 1, "Republic of Kosovo:  15:  28:"},
      {"damaged entity line: its list passed over", "Bosnia:  xx:  28:  EU:  1:  2:  3:  E7:\n    E7,E70;\n" + kKosovo + "    Z6;\n",
       true, 1, 1, 1, "Bosnia:  xx:"},
      {"continent not one of the six", "Bosnia:  15:  28:  EA:  1:  2:  3:  E7:\n    E7;\n", false, 0, 0, 1, nullptr},
      {"entries before any entity", "    E7,Z6;\n" + kKosovo + "    Z6;\n", true, 1, 1, 2, "E7"},
      {"CQ zone out of range", kBosnia + "    E7,E70(41),E71(0);\n", true, 1, 1, 2, "E70(41)"},
      {"continent override not one of the six", kBosnia + "    E7,E70{XX},E71{EUR};\n", true, 1, 1, 2, "E70{XX}"},
      {"override not closed", kBosnia + "    E7,E70(15,E71[28;\n", true, 1, 1, 2, "E70(15"},
      {"override given twice", kBosnia + "    E7,E70(15)(16),E71{EU}{AS};\n", true, 1, 1, 2, nullptr},
      {"place without its two values", kBosnia + "    E7,E70<44.3>;\n", true, 1, 1, 1, "E70<44.3>"},
      {"unknown override", kBosnia + "    E7,E70#5#;\n", true, 1, 1, 1, "E70#5#"},
      {"all overrides in any order", kBosnia + "    E70~-1.0~<44.3/-17.6>{EU}[28](15),=E7/X(15);\n", true, 1, 2, 0, nullptr},
      {"blank inside an entry", kBosnia + "    E7 0,E71;\n", true, 1, 1, 1, "E7 0"},
      {"entry too long", kBosnia + "    E7," + std::string(1 << 20, 'A') + ";\n", true, 1, 1, 1, nullptr},
      {"lower case and lone CR line ends", kBosnia + "\r    e7,=e77dx;\r" + kKosovo + "\r    Z6;\r", true, 2, 3, 0, nullptr},
      {"entity on one line", "Bosnia:  15:  28:  EU:  1:  2:  3:  E7:  E7,=E77DX;\n", true, 1, 2, 0, nullptr},
      {"empty entries between commas", kBosnia + "    E7,,=E77DX,\n    ;\n", true, 1, 2, 0, nullptr},
  };
}

TEST(ParseCountryFile, DamagedInputIsCountedNeverFatal) {
  for (const DamageCase& c : DamageCases()) {
    CountryTable t;
    CountryFileReport r;
    EXPECT_EQ(ParseCountryFile(c.text, t, r), c.read) << c.what;
    EXPECT_EQ(r.entities, c.entities) << c.what;
    EXPECT_EQ(r.prefixes, c.prefixes) << c.what;
    EXPECT_EQ(r.unreadable, c.unreadable) << c.what;
    // Samples may be fewer than the count, since the list of samples is capped, but never more.
    EXPECT_LE(r.unreadableSamples.size(), static_cast<size_t>(r.unreadable)) << c.what;
    for (const std::string& sample : r.unreadableSamples) {
      EXPECT_LE(sample.size(), 78u) << c.what;
      for (char ch : sample) {
        EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << c.what;
      }
    }
    // The empty check protects the index, because a failed EXPECT doesn't stop the test; a missing
    // sample is reported by the separate check below.
    if (c.firstSample != nullptr && !r.unreadableSamples.empty()) {
      // rfind with position 0 can match only at the start, so this is a "starts with" test.
      EXPECT_EQ(r.unreadableSamples[0].rfind(c.firstSample, 0), 0u) << c.what << ": " << r.unreadableSamples[0];
    }
    if (c.firstSample != nullptr) {
      EXPECT_FALSE(r.unreadableSamples.empty()) << c.what;
    }
  }
}

TEST(ParseCountryFile, SamplesAreTheFirstFewButAllAreCounted) {
  std::string text = kBosnia + "    E7";
  // Makes E7(100) to E7(1099), zones far above the highest CQ zone, 40. Only the plain E7 at the
  // front is readable.
  for (int i = 0; i < 1000; ++i) text += ",E7(" + std::to_string(100 + i) + ")";
  CountryTable t;
  CountryFileReport r;
  ASSERT_TRUE(ParseCountryFile(text + ";\n", t, r));
  EXPECT_EQ(r.unreadable, 1000);
  // Five samples, 100 to 104, are kept in file order while the count runs on to 1000.
  ASSERT_EQ(r.unreadableSamples.size(), 5u);
  EXPECT_EQ(r.unreadableSamples[0], "E7(100)");
  EXPECT_EQ(r.unreadableSamples[4], "E7(104)");
}

TEST(ParseCountryFile, OneTextListedTwice) {
  // Scotland and the CQ WW-only Shetland both list =GB0SI: the contest's list gives Shetland.
  const std::string text =
      "Scotland:  14:  27:  EU:  56.82:  4.18:  0.0:  GM:\n    GM,=GB0SI,=GB0XX;\n"
      "Shetland Islands:  14:  27:  EU:  60.50:  1.50:  0.0:  *GM/s:\n    =GB0SI;\n"
      "Elsewhere:  14:  27:  AF:  1:  1:  0.0:  XX:\n    GM,=GB0XX;\n";
  CountryTable t;
  CountryFileReport r;
  ASSERT_TRUE(ParseCountryFile(text, t, r));
  // The file writes *GM/s: the asterisk goes and the letter is upper-cased.
  EXPECT_EQ(t.entities[1].primaryPrefix, "GM/S");
  EXPECT_EQ(t.entities[LookUpCall(t, "GB0SI").entity].name, "Shetland Islands");
  // The later entity, Elsewhere, has no asterisk, so the first listing stays. The same holds for
  // GM below.
  EXPECT_EQ(t.entities[LookUpCall(t, "GB0XX").entity].name, "Scotland");
  EXPECT_EQ(t.entities[LookUpCall(t, "GM4ABC").entity].name, "Scotland");
  // Six entries name three texts (GM, GB0SI, GB0XX), and the report counts each text once.
  EXPECT_EQ(r.prefixes, 3);
}

void WriteSmallFile(const std::string& path) { test::WriteBytes(path, std::string(kSmallFile)); }

// make uses the relative name cty.dat, so it must run after the CoreFolder is set up. It returns
// void because ASSERT_EQ needs that; a failed ASSERT in it leaves only make, and the test goes on.
struct SourceCase {
  const char* what;
  std::function<void()> make;  // makes cty.dat in the folder
  const char* reason;          // in skippedSources, after "cty.dat: "
};

// What stands at cty.dat must neither stop the load nor block it: a plain open of a FIFO for
// reading would wait for a writer. The case over the cap begins with a readable country file, so
// it's the size alone that rules it out.
TEST(LoadCountries, SourcesPassedOverAndNamed) {
  const std::vector<SourceCase> cases = {
      {"FIFO", [] { ASSERT_EQ(::mkfifo("cty.dat", 0644), 0); }, "a FIFO"},
      {"folder", [] { std::filesystem::create_directory("cty.dat"); }, "a folder"},
      {"link to nothing", [] { std::filesystem::create_symlink("gone.dat", "cty.dat"); }, "a link to nothing"},
      {"device", [] { std::filesystem::create_symlink("/dev/null", "cty.dat"); }, "a device"},
      {"empty", [] { test::WriteBytes("cty.dat", ""); }, "empty"},
      {"no entity", [] { test::WriteBytes("cty.dat", "<html><body>404 Not Found</body></html>\n"); }, "no country in it"},
      {"binary", [] { test::WriteBytes("cty.dat", std::string("\x1f\x8b\x08\x00:::::::::\x00\xff", 16)); }, "no country in it"},
      {"over the cap", [] { test::WriteBytes("cty.dat", std::string(kSmallFile) + std::string(8 << 20, '\n')); },
       "larger than 8 MB"},
  };
  for (const SourceCase& c : cases) {
    test::CoreFolder dir;
    c.make();
    CountryTable t;
    const CountryFileReport r = LoadCountries(dir.platform, ".", t, kDebianCty);
    EXPECT_EQ(r.source, kDebianCty) << c.what;
    ASSERT_EQ(r.skippedSources.size(), 1u) << c.what;
    EXPECT_EQ(r.skippedSources[0], std::string("cty.dat: ") + c.reason) << c.what;
    // The count is the system file's, which shows that nothing of the passed-over source was mixed
    // in.
    EXPECT_EQ(r.entities, 346) << c.what;
    EXPECT_TRUE(IsEuropeanCall(t, "E77DX")) << c.what;
  }
}

TEST(LoadCountries, JustUnderTheCapIsRead) {
  test::CoreFolder dir;
  // Newlines fill the file to exactly 8 << 20 = 8388608 bytes, so the cap itself is still allowed.
  test::WriteBytes("cty.dat", std::string(kSmallFile) + std::string((8 << 20) - kSmallFile.size(), '\n'));
  CountryTable t;
  const CountryFileReport r = LoadCountries(dir.platform, ".", t, kDebianCty);
  EXPECT_EQ(r.source, "cty.dat");
  EXPECT_TRUE(r.skippedSources.empty());
}

TEST(LoadCountries, ReadErrorPassesTheFileOver) {
  test::CoreFolder dir;
  WriteSmallFile("cty.dat");
  // The hook returns an errno to make the operation fail, or 0 to let it go ahead. Only reads of
  // cty.dat fail here.
  dir.headless.faults.before = [](FileOp op, const std::string& path) { return op == FileOp::Read && path == "cty.dat" ? EIO : 0; };
  dir.platform.fileFaults = &dir.headless.faults;
  CountryTable t;
  const CountryFileReport r = LoadCountries(dir.platform, ".", t, "/nonexistent/cty.dat");
  EXPECT_EQ(r.source, "built-in");
  // Only the unreadable file is named. The system path doesn't exist, and a missing file is no
  // skipped source.
  EXPECT_EQ(r.skippedSources, std::vector<std::string>{"cty.dat: cannot be read: Input/output error"});
  EXPECT_TRUE(IsEuropeanCall(t, "E77DX"));
  EXPECT_FALSE(IsEuropeanCall(t, "OX3XR"));
}

TEST(LoadCountries, BothSourcesDamagedGiveTheBuiltInTable) {
  test::CoreFolder dir;
  std::filesystem::create_directory("sys");
  ASSERT_EQ(::mkfifo("sys/cty.dat", 0644), 0);
  test::WriteBytes("cty.dat", "garbage\n");
  CountryTable t;
  const CountryFileReport r = LoadCountries(dir.platform, ".", t, "sys/cty.dat");
  EXPECT_EQ(r.source, "built-in");
  EXPECT_EQ(r.version, "VER20230502");
  // The names stand in the order tried, folder before system.
  EXPECT_EQ(r.skippedSources, (std::vector<std::string>{"cty.dat: no country in it", "sys/cty.dat: a FIFO"}));
  // Compared with the table itself, so the test holds when the built-in list grows.
  EXPECT_EQ(r.entities, static_cast<int>(BuiltInCountries().entities.size()));
}

TEST(LoadCountries, VersionIsTheFilesDateWithoutAVerCall) {
  test::CoreFolder dir;
  test::WriteBytes("cty.dat", kBosnia + "    E7;\n");
  const timespec times[2] = {{1683028800, 0}, {1683028800, 0}};  // 2023-05-02 12:00 UTC
  // Must follow the write, which sets the time anew. The second value is the modification time; at
  // noon UTC the date is the same in zones from UTC-12 to UTC+11.
  ASSERT_EQ(::utimensat(AT_FDCWD, "cty.dat", times, 0), 0);
  CountryTable t;
  const CountryFileReport r = LoadCountries(dir.platform, ".", t, kDebianCty);
  EXPECT_EQ(r.source, "cty.dat");
  EXPECT_EQ(r.version, "20230502");
  // The date goes only into the report; the table's version stays empty.
  EXPECT_EQ(t.version, "");
}

// A file with one bad entry is still used: E7 is kept and E7(99) reported, without falling back to
// the system file.
TEST(LoadCountries, DamagedEntriesOfTheFileUsedAreReported) {
  test::CoreFolder dir;
  std::filesystem::create_directory("contest");
  test::WriteBytes("contest/cty.dat", kBosnia + "    E7,E7(99);\n");
  CountryTable t;
  const CountryFileReport r = LoadCountries(dir.platform, "contest", t, kDebianCty);
  EXPECT_EQ(r.source, "contest/cty.dat");
  EXPECT_EQ(r.unreadable, 1);
  EXPECT_EQ(r.unreadableSamples, std::vector<std::string>{"E7(99)"});
  EXPECT_EQ(r.prefixes, 1);
}

// Each load adds or takes away a source, so the result steps through system file, folder file and
// built-in table. The same table is passed in each time, and the 3 entities of the second load
// show that its count starts afresh.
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
