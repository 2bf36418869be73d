// Countries of the CQ WW list: which entity a call belongs to and whether it is European, from the
// country file (cty.dat) or, when none is found, from a built-in table of the European
// entities and their neighbours. Only a QSO with a European call scores.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace euhfc {

constexpr std::string_view kCountryFile = "cty.dat";
constexpr std::string_view kSystemCountryFile = "/usr/share/hamradio-files/cty.dat";

struct CountryEntity {
  std::string name;           // "Bosnia-Herzegovina"
  std::string primaryPrefix;  // "E7", without the "*" of a CQ WW-only entity
  std::string continent;      // "EU", "AS", "AF", "NA", "SA", "OC"
  int cqZone = 0;
  bool cqOnly = false;  // "*" before the primary prefix: on the CQ WW list, not a DXCC entity
};

// One prefix or exact call of the file, with its overrides.
struct CountryPrefix {
  std::string text;           // upper case, without "=" and overrides
  uint16_t entity = 0;        // index into CountryTable::entities
  std::string continent;      // the "{XX}" override, or empty
  int cqZone = 0;             // the "(n)" override, or 0
};

struct CountryTable {
  std::vector<CountryEntity> entities;
  std::vector<CountryPrefix> prefixes;    // sorted by text
  std::vector<CountryPrefix> exactCalls;  // "=CALL" entries, sorted by text
  std::string version;                    // "VERyyyymmdd" when the file names one, else empty
};

// What the reading of a country file gave, for the start-up report.
struct CountryFileReport {
  std::string source;          // the path read, or "built-in"
  std::string version;         // as CountryTable::version, or the file's date "yyyymmdd" when it has none
  int entities = 0;
  int prefixes = 0;            // prefixes and exact calls
  int unreadable = 0;          // entries or entity lines that could not be read
  std::vector<std::string> unreadableSamples;  // the first few of them, cut to a screen line's width
  std::vector<std::string> skippedSources;     // "path: reason" of a source passed over (empty, no entity, not a regular file)
};

// Reads country file text (the cty.dat format). Damaged entries are counted in report, never fatal; the
// table is sorted for lookup. False when no entity could be read.
bool ParseCountryFile(std::string_view text, CountryTable& table, CountryFileReport& report);

// The table used when no country file is found.
const CountryTable& BuiltInCountries();

// First found wins: folder/cty.dat, else systemPath, else the built-in table. A source that is not
// a regular file, cannot be read or yields no entity is passed over and named in the report.
CountryFileReport LoadCountries(Platform& p, const std::string& folder, CountryTable& table,
                                std::string_view systemPath = kSystemCountryFile);

struct CallCountry {
  int entity = -1;         // index into the table's entities, -1 when none
  std::string continent;   // after overrides; empty when none
  bool noCountry = false;  // /MM or /AM: in no country
};

// The entity of a call: the exact call first, else the longest matching prefix of the part the
// portable rules choose (PREFIX/CALL and CALL/PREFIX take the designator, CALL/digit changes the call
// area, /P /M /QRP /A /LH /B ... change nothing, /MM and /AM are in no country).
CallCountry LookUpCall(const CountryTable& table, std::string_view call);

// The call's entity is on the European continent. Trailing blanks (a padded call field) are ignored.
bool IsEuropeanCall(const CountryTable& table, std::string_view call);

// The home call of a portable form, for the call data: "DL1ABC/EA", "OK/DL1ABC", "DL1ABC/P" give
// "DL1ABC"; a call without "/" is returned as it is.
std::string BaseCall(std::string_view call);

}  // namespace euhfc
