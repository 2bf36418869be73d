// The call decision: which entity of the country table a call sign (possibly a portable form)
// belongs to.
#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include "core/countries.h"

namespace euhfc {
namespace {

// Suffixes that say how or where a station works, not in which country: "/M" and "/B" would
// otherwise read as England and China, "/LH", "/LGT" and "/YOTA" as Norway and Romania.
// "/SOTA", "/POTA" and "/WWFF" (activations of summits and parks) would read as Poland and Kenya.
constexpr std::array<std::string_view, 13> kPlainSuffixes = {"P",   "M",  "A",   "B",    "J",    "QRP", "QRPP",
                                                             "LH",  "LGT", "YOTA", "SOTA", "POTA", "WWFF"};
// Maritime and aeronautical mobile: in no country.
constexpr std::array<std::string_view, 2> kNoCountrySuffixes = {"MM", "AM"};
// The prefixes of one letter the ITU gives out; any other lone letter ("/C", "/X") is a suffix.
constexpr std::string_view kSingleLetterPrefixes = "BFGIKMNRW";
// No call or prefix is longer; the search for the longest prefix starts here.
constexpr size_t kMaxLookedUp = 32;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsAny(std::string_view text, auto const& list) { return std::find(list.begin(), list.end(), text) != list.end(); }

// Upper case, blanks around cut off (the call field is blank-padded).
std::string CleanCall(std::string_view call) {
  while (!call.empty() && (call.back() == ' ' || call.back() == '\t')) call.remove_suffix(1);
  while (!call.empty() && (call.front() == ' ' || call.front() == '\t')) call.remove_prefix(1);
  std::string out(call.substr(0, kMaxLookedUp));
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::vector<std::string_view> SplitParts(std::string_view call) {
  std::vector<std::string_view> parts;
  while (true) {
    const size_t slash = call.find('/');
    if (slash != 0) parts.push_back(call.substr(0, slash));
    if (slash == call.npos) break;
    call.remove_prefix(slash + 1);
  }
  if (!parts.empty() && parts.back().empty()) parts.pop_back();
  return parts;
}

const CountryPrefix* FindEntry(const std::vector<CountryPrefix>& entries, std::string_view text) {
  auto at = std::lower_bound(entries.begin(), entries.end(), text,
                             [](const CountryPrefix& e, std::string_view t) { return e.text < t; });
  return at != entries.end() && at->text == text ? &*at : nullptr;
}

// The longest prefix of text is no longer than what text shares with the greatest entry below or
// at it: every entry between a prefix of text and text itself starts with that prefix. The search
// starts there, not at the whole call.
size_t LongestPossiblePrefix(const std::vector<CountryPrefix>& entries, std::string_view text) {
  auto at = std::upper_bound(entries.begin(), entries.end(), text,
                             [](std::string_view t, const CountryPrefix& e) { return t < e.text; });
  if (at == entries.begin()) return 0;
  const std::string_view below = std::prev(at)->text;
  size_t shared = 0;
  while (shared < below.size() && shared < text.size() && below[shared] == text[shared]) ++shared;
  return shared;
}

const CountryPrefix* LongestPrefix(const CountryTable& table, std::string_view text) {
  text = text.substr(0, std::min(text.size(), kMaxLookedUp));
  for (size_t n = LongestPossiblePrefix(table.prefixes, text); n > 0; --n) {
    if (const CountryPrefix* e = FindEntry(table.prefixes, text.substr(0, n))) return e;
  }
  return nullptr;
}

// The exact call, else the longest prefix.
const CountryPrefix* FindCall(const CountryTable& table, std::string_view call) {
  if (const CountryPrefix* e = FindEntry(table.exactCalls, call)) return e;
  return LongestPrefix(table, call);
}

CallCountry CountryOf(const CountryTable& table, const CountryPrefix* e) {
  CallCountry c;
  if (e == nullptr || e->entity >= table.entities.size()) return c;
  c.entity = e->entity;
  c.continent = e->continent.empty() ? table.entities[e->entity].continent : e->continent;
  return c;
}

// "UA1ABC" with the call area 9 reads "UA9ABC": the last digit of the call is its area.
std::string WithCallArea(std::string_view call, char area) {
  std::string out(call);
  for (size_t i = out.size(); i-- > 0;) {
    if (IsDigit(out[i])) {
      out[i] = area;
      return out;
    }
  }
  return out;
}

// The part that names the country of PREFIX/CALL or CALL/PREFIX: the shorter, the first of two
// of one length.
size_t DesignatorOf(const std::vector<std::string_view>& parts) {
  return parts[1].size() < parts[0].size() ? 1 : 0;
}

// A designator that names a country even when the table holds none of its prefixes ("W", "PJ5",
// "9M2" against the built-in table of Europe): it holds a letter, is no lone letter other than the
// ITU's, and no Q (no country has a Q prefix: "/QRO"). Digits alone ("/70") are an anniversary.
bool LooksLikePrefix(std::string_view part) {
  if (std::none_of(part.begin(), part.end(), IsLetter) || part.front() == 'Q') return false;
  return part.size() > 1 || kSingleLetterPrefixes.find(part.front()) != kSingleLetterPrefixes.npos;
}

}  // namespace

CallCountry LookUpCall(const CountryTable& table, std::string_view call) {
  const std::string clean = CleanCall(call);
  if (clean.empty()) return {};
  if (const CountryPrefix* e = FindEntry(table.exactCalls, clean)) return CountryOf(table, e);
  // A call without a slash is its own designator: the longest prefix decides (its exact form was
  // looked up above). Most calls of a log are such; they need no split.
  if (clean.find('/') == std::string::npos) return CountryOf(table, LongestPrefix(table, clean));
  std::vector<std::string_view> parts = SplitParts(clean);
  if (parts.empty()) return {};
  for (size_t i = 1; i < parts.size(); ++i) {
    if (IsAny(parts[i], kNoCountrySuffixes)) {
      CallCountry none;
      none.noCountry = true;
      return none;
    }
  }
  // "OK/DL1ABC/P": the plain suffix goes first, then the designator decides.
  char area = 0;
  std::vector<std::string_view> kept = {parts[0]};
  for (size_t i = 1; i < parts.size(); ++i) {
    if (parts[i].size() == 1 && IsDigit(parts[i][0])) area = parts[i][0];
    else if (!IsAny(parts[i], kPlainSuffixes)) kept.push_back(parts[i]);
  }
  if (kept.size() == 1) {
    if (area != 0) return CountryOf(table, LongestPrefix(table, WithCallArea(kept[0], area)));
    return CountryOf(table, FindCall(table, kept[0]));
  }
  // "9M6/LA6VM/P": the file may list the portable form without the suffix as an exact call.
  if (kept.size() < parts.size()) {
    const std::string reduced = std::string(kept[0]) + "/" + std::string(kept[1]);
    if (const CountryPrefix* e = FindEntry(table.exactCalls, reduced)) return CountryOf(table, e);
  }
  const size_t designator = DesignatorOf(kept);
  if (const CountryPrefix* e = LongestPrefix(table, kept[designator])) return CountryOf(table, e);
  // "DL1ABC/W" with a table of Europe only: a country outside the table, not the home call's.
  if (LooksLikePrefix(kept[designator])) return {};
  return CountryOf(table, FindCall(table, kept[1 - designator]));
}

bool IsEuropeanCall(const CountryTable& table, std::string_view call) {
  return LookUpCall(table, call).continent == "EU";
}

std::string BaseCall(std::string_view call) {
  if (call.find('/') == call.npos) return std::string(call);
  const std::string clean = CleanCall(call);
  const std::vector<std::string_view> parts = SplitParts(clean);
  std::string_view base;
  for (std::string_view part : parts) {
    const bool plain = IsAny(part, kPlainSuffixes) || IsAny(part, kNoCountrySuffixes) ||
                       (part.size() == 1 && IsDigit(part[0]));
    if (!plain && part.size() > base.size()) base = part;
  }
  if (base.empty() && !parts.empty()) base = parts[0];
  return std::string(base);
}

}  // namespace euhfc
