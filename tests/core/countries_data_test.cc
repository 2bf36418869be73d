// The call decision and the built-in table against Debian's hamradio-files, read here on their own
// from cty.csv (the same data as cty.dat, one line an entity): every call of MASTER.SCP, every prefix
// of the file, every entry of the built-in table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/countries.h"

namespace euhfc {
namespace {

constexpr const char* kDebianCty = "/usr/share/hamradio-files/cty.dat";
constexpr const char* kDebianCsv = "/usr/share/hamradio-files/cty.csv";
constexpr const char* kDebianScp = "/usr/share/hamradio-files/MASTER.SCP";

std::string FileText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// One entity line of cty.csv: "E7,Bosnia-Herzegovina,501,EU,15,28,44.32,-17.57,-1.0,E7 =YU4WU;".
struct CsvEntity {
  std::string name, primary, continent;
  int cqZone = 0;
  bool cqOnly = false;
};
struct CsvEntry {
  int entity = -1;
  std::string continent;  // "{XX}" or empty
  int cqZone = 0;         // "(n)" or 0
};
struct CsvFile {
  std::vector<CsvEntity> entities;
  std::map<std::string, CsvEntry> prefixes, exactCalls;
};

// A text listed twice keeps the entry of a CQ WW-only entity, else the first.
void Keep(CsvFile& f, std::map<std::string, CsvEntry>& to, const std::string& text, const CsvEntry& e) {
  auto [at, fresh] = to.emplace(text, e);
  if (!fresh && !f.entities[at->second.entity].cqOnly && f.entities[e.entity].cqOnly) at->second = e;
}

CsvFile ReadCsv() {
  CsvFile f;
  std::ifstream in(kDebianCsv);
  std::string line;
  const std::regex entry(R"((=?)([A-Z0-9/]+)(.*))");
  const std::regex continent(R"(\{([A-Z]{2})\})"), zone(R"(\((\d+)\))");
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream ss(line);
    for (std::string field; fields.size() < 9 && std::getline(ss, field, ',');) fields.push_back(field);
    std::string list;
    std::getline(ss, list);
    CsvEntity e{fields[1], fields[0], fields[3], std::stoi(fields[4]), fields[0][0] == '*'};
    if (e.cqOnly) e.primary.erase(0, 1);
    f.entities.push_back(e);
    list.erase(list.find(';'));
    std::stringstream items(list);
    for (std::string item; items >> item;) {
      std::smatch m, c, z;
      if (!std::regex_match(item, m, entry)) continue;
      const std::string text = m[2], rest = m[3];
      if (m[1] == "=" && std::regex_match(text, std::regex("VER\\d{8}"))) continue;
      CsvEntry ce{static_cast<int>(f.entities.size() - 1), "", 0};
      if (std::regex_search(rest, c, continent)) ce.continent = c[1];
      if (std::regex_search(rest, z, zone)) ce.cqZone = std::stoi(z[1]);
      Keep(f, m[1] == "=" ? f.exactCalls : f.prefixes, text, ce);
    }
  }
  return f;
}

const CsvFile& Csv() {
  static const CsvFile f = ReadCsv();
  return f;
}

const CountryTable& DebianTable() {
  static const CountryTable table = [] {
    CountryTable t;
    CountryFileReport r;
    ParseCountryFile(FileText(kDebianCty), t, r);
    return t;
  }();
  return table;
}

std::string ContinentOf(const CsvFile& f, const CsvEntry& e) {
  return e.continent.empty() ? f.entities[e.entity].continent : e.continent;
}

const CsvEntry* LongestCsvPrefix(const CsvFile& f, const std::string& text) {
  for (size_t n = text.size(); n > 0; --n) {
    auto at = f.prefixes.find(text.substr(0, n));
    if (at != f.prefixes.end()) return &at->second;
  }
  return nullptr;
}

// The continent of a call by the portable rules, written with patterns: "" for none.
std::string ReferenceContinent(const CsvFile& f, std::string call) {
  // A designator with a letter names a country even when no prefix matches it; a lone letter only
  // when the ITU gives it out, and no Q.
  static const std::regex namesCountry("(?!Q)(?=.*[A-Z])[A-Z0-9]{2,}|[BFGIKMNRW]");
  static const std::regex trailing(" +$"), noCountry("./(MM|AM)(/|$)"),
      suffix("/(P|M|A|B|J|QRP|QRPP|LH|LGT|YOTA|SOTA|POTA|WWFF)(?=/|$)"), area("([A-Z0-9]*[0-9])([A-Z]*)/([0-9])"),
      areaPart("/[0-9](?=/|$)"),
      twoParts("([A-Z0-9]+)/([A-Z0-9]+)(/.*)?");
  call = std::regex_replace(call, trailing, "");
  auto exact = [&](const std::string& c) { return f.exactCalls.find(c); };
  if (exact(call) != f.exactCalls.end()) return ContinentOf(f, exact(call)->second);
  if (std::regex_search(call, noCountry)) return "";
  const std::string reduced = std::regex_replace(call, suffix, "");
  // An area digit gives way to a designator beside it ("RK3DWA/3/N").
  const std::string designated = std::regex_replace(reduced, areaPart, "");
  std::smatch m;
  auto prefix = [&](const std::string& text) {
    const CsvEntry* e = LongestCsvPrefix(f, text);
    return e == nullptr ? std::string() : ContinentOf(f, *e);
  };
  if (designated.find('/') == designated.npos && std::regex_match(reduced, m, area)) {
    return prefix(m[1].str().substr(0, m[1].length() - 1) + m[3].str() + m[2].str());
  }
  if (designated != call && exact(designated) != f.exactCalls.end()) return ContinentOf(f, exact(designated)->second);
  if (std::regex_match(designated, m, twoParts)) {
    const std::string a = m[1], b = m[2];
    const std::string& designator = b.size() < a.size() ? b : a;
    const std::string& home = b.size() < a.size() ? a : b;
    if (LongestCsvPrefix(f, designator) != nullptr || std::regex_match(designator, namesCountry)) {
      return prefix(designator);
    }
    if (exact(home) != f.exactCalls.end()) return ContinentOf(f, exact(home)->second);
    return prefix(home);
  }
  return prefix(designated);
}

std::vector<std::string> ScpCalls() {
  std::vector<std::string> calls;
  std::ifstream in(kDebianScp);
  for (std::string line; std::getline(in, line);) {
    line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
               line.end());
    if (!line.empty() && line[0] != '#') calls.push_back(line);
  }
  return calls;
}

TEST(CountriesData, EveryMasterScpCallAsTheReferenceLookup) {
  const CsvFile& f = Csv();
  const CountryTable& t = DebianTable();
  const std::vector<std::string> calls = ScpCalls();
  ASSERT_GT(calls.size(), 85000u);
  int european = 0, portable = 0, differ = 0;
  for (const std::string& call : calls) {
    const bool want = ReferenceContinent(f, call) == "EU";
    european += want;
    portable += call.find('/') != call.npos;
    const bool got = IsEuropeanCall(t, call);
    if (got != want && ++differ <= 20) ADD_FAILURE() << call << ": " << got << ", the reference " << want;
    // The logger passes the call blank-padded to 12 characters.
    if (call.size() < 12) {
      EXPECT_EQ(IsEuropeanCall(t, call + std::string(12 - call.size(), ' ')), got) << call;
    }
  }
  EXPECT_EQ(differ, 0);
  std::cout << calls.size() << " MASTER.SCP calls, " << european << " European, " << portable
            << " portable forms\n";
  RecordProperty("european", european);
}

// A call without a slash: the entity and continent of its exact entry in Debian's cty.dat, else of
// its longest prefix, found here by trying every length of the call in a map of the entries.
TEST(CountriesData, EverySlashFreeMasterScpCallGetsTheEntityOfItsLongestPrefix) {
  const CountryTable& t = DebianTable();
  std::map<std::string, const CountryPrefix*> prefixes, exactCalls;
  for (const CountryPrefix& e : t.prefixes) prefixes.emplace(e.text, &e);
  for (const CountryPrefix& e : t.exactCalls) exactCalls.emplace(e.text, &e);
  int checked = 0, differ = 0;
  for (const std::string& call : ScpCalls()) {
    if (call.find('/') != call.npos) continue;
    auto exact = exactCalls.find(call);
    const CountryPrefix* want = exact != exactCalls.end() ? exact->second : nullptr;
    for (size_t n = call.size(); want == nullptr && n > 0; --n) {
      auto at = prefixes.find(call.substr(0, n));
      if (at != prefixes.end()) want = at->second;
    }
    // No entry at all ("Q..."): no entity and no continent.
    const int wantEntity = want ? want->entity : -1;
    const std::string wantContinent =
        !want ? "" : want->continent.empty() ? t.entities[want->entity].continent : want->continent;
    const CallCountry got = LookUpCall(t, call);
    if ((got.entity != wantEntity || got.continent != wantContinent) && ++differ <= 20)
      ADD_FAILURE() << call << ": entity " << got.entity << " " << got.continent << ", by the map " << wantEntity
                    << " " << wantContinent;
    ++checked;
  }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(checked, 80000);
}

// Where no country file is found, the built-in table gives every real call the file's verdict.
TEST(CountriesData, BuiltInTableGivesTheFilesVerdictOnEveryMasterScpCall) {
  const CsvFile& f = Csv();
  const CountryTable& builtIn = BuiltInCountries();
  int differ = 0;
  for (const std::string& call : ScpCalls()) {
    const bool want = ReferenceContinent(f, call) == "EU";
    if (IsEuropeanCall(builtIn, call) != want && ++differ <= 40) ADD_FAILURE() << call << ": the file says " << want;
  }
  EXPECT_EQ(differ, 0);
}

// The continent of the longest Debian prefix for each of the file's prefixes, by both tables.
TEST(CountriesData, BuiltInTableGivesTheFilesVerdictOnEveryPrefix) {
  const CsvFile& f = Csv();
  const CountryTable& builtIn = BuiltInCountries();
  for (const auto& [text, entry] : f.prefixes) {
    EXPECT_EQ(IsEuropeanCall(builtIn, text), ContinentOf(f, entry) == "EU") << text;
  }
}

// Every exact call of the file, portable forms too: the built-in table holds those its prefixes
// would get wrong.
TEST(CountriesData, BuiltInTableGivesTheFilesVerdictOnEveryExactCall) {
  const CsvFile& f = Csv();
  const CountryTable& builtIn = BuiltInCountries();
  ASSERT_GT(f.exactCalls.size(), 18000u);
  int differ = 0;
  for (const auto& [text, entry] : f.exactCalls) {
    const bool want = ContinentOf(f, entry) == "EU";
    if (IsEuropeanCall(builtIn, text) != want && ++differ <= 40) ADD_FAILURE() << text << ": the file says " << want;
  }
  EXPECT_EQ(differ, 0);
}

// The neighbours of Europe that share no prefix with a European entity, by primary prefix.
const std::set<std::string> kNeighbours = {"OX", "5B", "ZC4", "4L", "EK", "4J", "CN",
                                           "7X", "3V", "5A", "SU", "4X", "OD", "YK"};

// The built-in table as its rule says: the European entities and those whose prefixes start like
// a European one or begin one, and the neighbours; their prefixes; the exact calls of the chosen
// entities that have no prefix, and every exact call those prefixes and calls would give another
// verdict than the file's, with its entity.
struct ExpectedBuiltIn {
  std::set<int> entities;
  std::map<std::string, CsvEntry> prefixes, exactCalls;
};
ExpectedBuiltIn ExpectedBuiltInTable(const CsvFile& f) {
  ExpectedBuiltIn x;
  std::vector<std::string> european;
  for (const auto& [text, e] : f.prefixes) {
    if (ContinentOf(f, e) == "EU") european.push_back(text);
  }
  for (size_t i = 0; i < f.entities.size(); ++i) {
    if (f.entities[i].continent == "EU" || kNeighbours.count(f.entities[i].primary)) x.entities.insert(static_cast<int>(i));
  }
  for (const auto& [text, e] : f.prefixes) {
    for (const std::string& eu : european) {
      if (text.rfind(eu, 0) == 0 || eu.rfind(text, 0) == 0) x.entities.insert(e.entity);
    }
    if (ContinentOf(f, e) == "EU") x.entities.insert(e.entity);
  }
  std::set<int> withPrefix;
  for (const auto& [text, e] : f.prefixes) {
    if (x.entities.count(e.entity)) x.prefixes[text] = e, withPrefix.insert(e.entity);
  }
  for (const auto& [text, e] : f.exactCalls) {
    if (x.entities.count(e.entity) && !withPrefix.count(e.entity)) x.exactCalls[text] = e;
  }
  CsvFile held{f.entities, x.prefixes, x.exactCalls};
  for (bool added = true; added;) {
    added = false;
    for (const auto& [text, e] : f.exactCalls) {
      if (held.exactCalls.count(text) || (ReferenceContinent(held, text) == "EU") == (ContinentOf(f, e) == "EU")) continue;
      x.exactCalls[text] = e;
      x.entities.insert(e.entity);
      added = true;
    }
    held.exactCalls = x.exactCalls;
  }
  return x;
}

// cty.csv writes a "," of a name as "&" ("Juan de Nova, Europa").
std::string CsvName(std::string name) {
  if (name == "United States of America") return "United States";  // cty.csv's shorter name
  return std::regex_replace(name, std::regex(", "), " & ");
}

void ExpectEntries(const CsvFile& f, const CountryTable& t, const std::vector<CountryPrefix>& got,
                   const std::map<std::string, CsvEntry>& want) {
  for (const CountryPrefix& g : got) EXPECT_TRUE(want.count(g.text)) << g.text << " built in, not by the rule";
  for (const auto& [text, e] : want) {
    EXPECT_TRUE(std::any_of(got.begin(), got.end(), [&](const CountryPrefix& g) { return g.text == text; }))
        << text << " by the rule, not built in";
  }
  ASSERT_EQ(got.size(), want.size());
  size_t i = 0;
  for (const auto& [text, e] : want) {
    const CountryPrefix& g = got[i++];
    ASSERT_EQ(g.text, text);
    ASSERT_LT(g.entity, t.entities.size()) << text;
    EXPECT_EQ(CsvName(t.entities[g.entity].name), f.entities[e.entity].name) << text;
    EXPECT_EQ(g.continent, e.continent) << text;
    EXPECT_EQ(g.cqZone, e.cqZone) << text;
  }
}

TEST(CountriesData, BuiltInTableEntryByEntry) {
  const CsvFile& f = Csv();
  const CountryTable& t = BuiltInCountries();
  const ExpectedBuiltIn x = ExpectedBuiltInTable(f);
  EXPECT_EQ(t.version, "VER20230502");
  ASSERT_EQ(t.entities.size(), x.entities.size());
  size_t i = 0;
  for (int index : x.entities) {
    const CsvEntity& want = f.entities[static_cast<size_t>(index)];
    const CountryEntity& got = t.entities[i++];
    EXPECT_EQ(CsvName(got.name), want.name);
    EXPECT_EQ(got.primaryPrefix, want.primary) << want.name;
    EXPECT_EQ(got.continent, want.continent) << want.name;
    EXPECT_EQ(got.cqZone, want.cqZone) << want.name;
    EXPECT_EQ(got.cqOnly, want.cqOnly) << want.name;
  }
  ExpectEntries(f, t, t.prefixes, x.prefixes);
  ExpectEntries(f, t, t.exactCalls, x.exactCalls);
}

}  // namespace
}  // namespace euhfc
