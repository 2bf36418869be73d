// Fuzz target for the country file an operator downloads into the contest folder (cty.dat).
#include <algorithm>

#include "core/countries.h"
#include "fuzz_support.h"
#include "targets.h"

namespace euhfc::fuzz {
namespace {

bool IsEntryText(std::string_view text) {
  if (text.empty() || text.size() > 32) return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/'; });
}

bool IsContinent(std::string_view c) {
  return c == "EU" || c == "AS" || c == "AF" || c == "NA" || c == "SA" || c == "OC";
}

// Every entry is well formed, points at an entity and is found again by the lookup: an exact call
// as itself, a prefix without "/" that no exact call shadows as its own entity.
void ExpectEntries(const CountryTable& t, const std::vector<CountryPrefix>& entries, bool exact) {
  for (size_t i = 0; i < entries.size(); ++i) {
    const CountryPrefix& e = entries[i];
    Expect(i == 0 || entries[i - 1].text < e.text, "entries not sorted or listed twice");
    Expect(IsEntryText(e.text), "an entry that is no call or prefix");
    Expect(e.entity < t.entities.size(), "an entry of no entity");
    Expect(e.continent.empty() || IsContinent(e.continent), "an override that is no continent");
    Expect(e.cqZone >= 0 && e.cqZone <= 40, "a CQ zone out of range");
    if (i > 200) continue;  // the lookup of a few is enough to find a fault in it
    const bool own = exact || (e.text.find('/') == e.text.npos &&
                               !std::binary_search(t.exactCalls.begin(), t.exactCalls.end(), e,
                                                   [](const CountryPrefix& a, const CountryPrefix& b) { return a.text < b.text; }));
    if (own) Expect(LookUpCall(t, e.text).entity == e.entity, "an entry not found by the lookup");
  }
}

}  // namespace

// The bytes as cty.dat in the folder through LoadCountries (the built-in table when they give no
// entity), and as text through ParseCountryFile: the report's counts are the table's, samples are
// short printable lines, and any first line of the input looked up as a call is sound.
void FuzzCountries(std::span<const uint8_t> data) {
  PutScratchFile("cty.dat", data);
  InScratchFolder here;
  FuzzPlatform fp;
  CountryTable loaded;
  const CountryFileReport lr = LoadCountries(fp.platform, ".", loaded, "");
  Expect(!loaded.entities.empty(), "no table after the load");
  Expect(lr.source == "cty.dat" || lr.skippedSources.size() <= 1, "a source passed over twice");

  const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  CountryTable t;
  CountryFileReport r;
  const bool read = ParseCountryFile(text, t, r);
  Expect(read == !t.entities.empty(), "read, but no entity");
  Expect(r.entities == static_cast<int>(t.entities.size()), "entities miscounted");
  Expect(r.prefixes == static_cast<int>(t.prefixes.size() + t.exactCalls.size()), "prefixes miscounted");
  Expect(r.unreadableSamples.size() <= 5 && r.unreadableSamples.size() <= static_cast<size_t>(r.unreadable),
         "more samples than allowed");
  for (const std::string& s : r.unreadableSamples) {
    Expect(s.size() <= 78, "a sample wider than the screen");
    Expect(std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7f; }), "a sample not printable");
  }
  for (const CountryEntity& e : t.entities) {
    Expect(!e.name.empty() && IsContinent(e.continent), "an entity without a name or continent");
  }
  ExpectEntries(t, t.prefixes, false);
  ExpectEntries(t, t.exactCalls, true);
  const std::string_view call = text.substr(0, std::min(text.find('\n'), size_t{40}));
  const CallCountry c = LookUpCall(t, call);
  Expect(c.entity < static_cast<int>(t.entities.size()), "a call of no entity");
  Expect(c.entity >= 0 || c.continent.empty(), "a continent without an entity");
  Expect(IsEuropeanCall(t, call) == (c.continent == "EU"), "the verdict is not the continent's");
  Expect(BaseCall(call).size() <= call.size(), "a base call longer than the call");
}

}  // namespace euhfc::fuzz
