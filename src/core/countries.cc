#include "core/countries.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace euhfc {
namespace {

// The big country file is about 330 KB; anything past this is not a country file, and reading it
// whole would only cost memory and start-up time.
constexpr size_t kMaxCountryFileBytes = size_t{8} << 20;
constexpr std::string_view kMaxCountryFileText = "8 MB";
// The longest exact call of the file has 13 characters; a longer entry is damage.
constexpr size_t kMaxEntryLength = 32;
constexpr size_t kMaxSamples = 5;
// Room made at once for entries: the big file's 20,000 exact calls, no more for a huge damaged one.
constexpr size_t kMaxReserved = 32768;
constexpr size_t kSampleWidth = 78;
constexpr int kMaxCqZone = 40;
constexpr int kMaxItuZone = 90;
constexpr size_t kEntityFields = 8;

constexpr std::array<std::string_view, 6> kContinents = {"EU", "AS", "AF", "NA", "SA", "OC"};

bool IsContinent(std::string_view text) {
  return std::find(kContinents.begin(), kContinents.end(), text) != kContinents.end();
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// 1..limit from plain digits, else 0.
int ZoneValue(std::string_view text, int limit) {
  if (text.empty() || text.size() > 2) return 0;
  int value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return 0;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= limit ? value : 0;
}

// A latitude, longitude or UTC offset as the file writes them: "-12.43", "5.5".
bool IsDecimal(std::string_view text) {
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  if (text.empty() || text.size() > 10) return false;
  bool digit = false, point = false;
  for (char c : text) {
    if (IsDigit(c)) digit = true;
    else if (c == '.' && !point) point = true;
    else return false;
  }
  return digit;
}

// Upper case letters, digits and "/" (exact calls hold portable forms).
bool TakeCallText(std::string_view text, std::string& out) {
  if (text.empty() || text.size() > kMaxEntryLength) return false;
  out.clear();
  for (char c : text) {
    if (!IsLetter(c) && !IsDigit(c) && c != '/') return false;
    out.push_back(Upper(c));
  }
  return true;
}

void NoteUnreadable(CountryFileReport& report, std::string_view text) {
  ++report.unreadable;
  if (report.unreadableSamples.size() >= kMaxSamples) return;
  std::string sample;
  for (char c : Trim(text.substr(0, kSampleWidth))) {
    const bool printable = static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f;
    sample.push_back(printable ? c : '?');
  }
  report.unreadableSamples.push_back(std::move(sample));
}

// "Bosnia-Herzegovina:  15:  28:  EU:  44.32:  -17.57:  -1.0:  E7:" and what follows the last ":".
bool ParseEntityLine(std::string_view line, CountryEntity& entity, std::string_view& rest) {
  std::array<std::string_view, kEntityFields> fields;
  for (size_t i = 0; i < kEntityFields; ++i) {
    const size_t colon = line.find(':');
    if (colon == line.npos) return false;
    fields[i] = Trim(line.substr(0, colon));
    line.remove_prefix(colon + 1);
  }
  rest = line;
  const std::string_view name = fields[0];
  if (name.empty() || name.size() > kSampleWidth) return false;
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) return false;
  }
  entity = CountryEntity{};
  entity.name = std::string(name);
  entity.cqZone = ZoneValue(fields[1], kMaxCqZone);
  if (entity.cqZone == 0 || ZoneValue(fields[2], kMaxItuZone) == 0 || !IsContinent(fields[3])) return false;
  if (!IsDecimal(fields[4]) || !IsDecimal(fields[5]) || !IsDecimal(fields[6])) return false;
  entity.continent = std::string(fields[3]);
  std::string_view primary = fields[7];
  if (!primary.empty() && primary[0] == '*') {
    entity.cqOnly = true;
    primary.remove_prefix(1);
  }
  // "GM/s": the file's own name for an entity that has no prefix of its own.
  return TakeCallText(primary, entity.primaryPrefix);
}

// One override: "(14)" CQ zone, "[28]" ITU zone, "{EU}" continent, "<44.0/-17.0>" place, "~-1.0~"
// UTC offset. A zone or continent given twice is damage.
bool TakeOverride(char open, std::string_view value, CountryPrefix& entry) {
  switch (open) {
    case '(':
      if (entry.cqZone != 0) return false;
      entry.cqZone = ZoneValue(value, kMaxCqZone);
      return entry.cqZone != 0;
    case '[':
      return ZoneValue(value, kMaxItuZone) != 0;
    case '{':
      if (!entry.continent.empty() || !IsContinent(value)) return false;
      entry.continent = std::string(value);
      return true;
    case '<':
      return value.find('/') != value.npos;
    default:
      return IsDecimal(value);
  }
}

// The overrides after an entry's text, in any order.
bool ParseOverrides(std::string_view text, CountryPrefix& entry) {
  while (!text.empty()) {
    const char open = text[0];
    const char close = open == '(' ? ')' : open == '[' ? ']' : open == '{' ? '}' : open == '<' ? '>' : open == '~' ? '~' : 0;
    if (close == 0) return false;
    const size_t end = text.find(close, 1);
    if (end == text.npos || !TakeOverride(open, text.substr(1, end - 1), entry)) return false;
    text.remove_prefix(end + 1);
  }
  return true;
}

// The version a downloaded file names as an exact call: "VER20231130".
bool IsVersionCall(std::string_view text) {
  if (text.size() != 11 || text.substr(0, 3) != "VER") return false;
  return std::all_of(text.begin() + 3, text.end(), IsDigit);
}

struct ParseState {
  CountryTable& table;
  CountryFileReport& report;
  bool open = false;       // an entity's list is being read (no ";" yet)
  bool skipping = false;   // the entity line was damaged: its list is passed over up to ";"
  std::string_view entityLine;
};

void TakeEntry(ParseState& s, std::string_view token) {
  token = Trim(token);
  if (token.empty()) return;
  if (s.skipping) return;
  if (!s.open) {
    NoteUnreadable(s.report, token);
    return;
  }
  CountryPrefix entry;
  entry.entity = static_cast<uint16_t>(s.table.entities.size() - 1);
  const bool exact = token[0] == '=';
  std::string_view body = exact ? token.substr(1) : token;
  size_t end = 0;
  while (end < body.size() && (IsLetter(body[end]) || IsDigit(body[end]) || body[end] == '/')) ++end;
  if (!TakeCallText(body.substr(0, end), entry.text) || !ParseOverrides(body.substr(end), entry)) {
    NoteUnreadable(s.report, token);
    return;
  }
  if (exact && IsVersionCall(entry.text)) {
    s.table.version = entry.text;
    return;
  }
  (exact ? s.table.exactCalls : s.table.prefixes).push_back(std::move(entry));
}

// The entries of one line (or of the rest of an entity line), "," between them, ";" after the last.
void TakeEntries(ParseState& s, std::string_view text) {
  while (!text.empty()) {
    size_t end = 0;
    while (end < text.size() && text[end] != ',' && text[end] != ';') ++end;
    if (end == text.size()) end = text.npos;
    TakeEntry(s, text.substr(0, end));
    if (end == text.npos) return;
    if (text[end] == ';') {
      s.open = false;
      s.skipping = false;
    }
    text.remove_prefix(end + 1);
  }
}

void TakeLine(ParseState& s, std::string_view line) {
  if (line.find(':') == line.npos) {
    TakeEntries(s, line);
    return;
  }
  // Prefixes never hold ":": this is the next entity, and one still open lost its ";".
  if (s.open) NoteUnreadable(s.report, s.entityLine);
  CountryEntity entity;
  std::string_view rest;
  s.entityLine = line;
  s.open = false;
  s.skipping = false;
  if (s.table.entities.size() >= UINT16_MAX || !ParseEntityLine(line, entity, rest)) {
    NoteUnreadable(s.report, line);
    s.skipping = true;
    return;
  }
  s.table.entities.push_back(std::move(entity));
  s.open = true;
  TakeEntries(s, rest);
}

// Sorted by text; of one text listed twice the entry of a CQ WW-only entity wins (the contest's
// list), else the first.
void SortEntries(const CountryTable& table, std::vector<CountryPrefix>& entries) {
  // Sorting indexes moves each entry once instead of at every merge step.
  std::vector<uint32_t> order(entries.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    const int c = entries[a].text.compare(entries[b].text);
    return c < 0 || (c == 0 && a < b);
  });
  std::vector<CountryPrefix> sorted;
  sorted.reserve(entries.size());
  for (uint32_t i : order) {
    CountryPrefix& e = entries[i];
    if (!sorted.empty() && sorted.back().text == e.text) {
      if (!table.entities[sorted.back().entity].cqOnly && table.entities[e.entity].cqOnly) sorted.back() = std::move(e);
      continue;
    }
    sorted.push_back(std::move(e));
  }
  entries = std::move(sorted);
}

}  // namespace

bool ParseCountryFile(std::string_view text, CountryTable& table, CountryFileReport& report) {
  table = CountryTable{};
  report.entities = report.prefixes = report.unreadable = 0;
  report.unreadableSamples.clear();
  ParseState s{table, report, false, false, {}};
  table.prefixes.reserve(std::min(text.size() / 64, kMaxReserved));
  table.exactCalls.reserve(std::min(text.size() / 16, kMaxReserved));
  while (!text.empty()) {
    size_t end = 0;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    if (end == text.size()) end = text.npos;
    TakeLine(s, text.substr(0, end));
    if (end == text.npos) break;
    text.remove_prefix(end + 1);
  }
  if (s.open) NoteUnreadable(report, s.entityLine);  // the file ends inside a list
  SortEntries(table, table.prefixes);
  SortEntries(table, table.exactCalls);
  report.entities = static_cast<int>(table.entities.size());
  report.prefixes = static_cast<int>(table.prefixes.size() + table.exactCalls.size());
  report.version = table.version;
  return !table.entities.empty();
}

namespace {

// The whole file into text, or the reason it was passed over.
std::string ReadCountryFile(Platform& p, const std::string& path, std::string& text, std::string& date) {
  const std::string kind = NotAFileKind(path);
  if (!kind.empty()) return kind;
  TextReader reader;
  if (!OpenForReading(p, reader, path, Check::Off)) return std::string("cannot be opened: ") + std::strerror(errno);
  date = FileModifiedDate(reader);
  text.clear();
  IoError error;
  std::array<char, 65536> chunk;
  while (text.size() <= kMaxCountryFileBytes) {
    const size_t n = ReadBytes(p, reader, chunk.data(), chunk.size(), Check::Off, &error);
    if (n == 0) break;
    text.append(chunk.data(), n);
  }
  Close(p, reader);
  if (error.error != 0) return std::string("cannot be read: ") + std::strerror(error.error);
  if (text.size() > kMaxCountryFileBytes) return "larger than " + std::string(kMaxCountryFileText);
  if (text.empty()) return "empty";
  return "";
}

}  // namespace

CountryFileReport LoadCountries(Platform& p, const std::string& folder, CountryTable& table,
                                std::string_view systemPath) {
  CountryFileReport report;
  const std::string own = folder.empty() || folder == "." ? std::string(kCountryFile)
                                                          : folder + "/" + std::string(kCountryFile);
  std::vector<std::string> sources = {own};
  if (!systemPath.empty()) sources.emplace_back(systemPath);
  std::string text;
  for (const std::string& path : sources) {
    if (!NameTaken(path)) continue;
    std::string date;
    const std::string why = ReadCountryFile(p, path, text, date);
    if (!why.empty()) {
      report.skippedSources.push_back(path + ": " + why);
      continue;
    }
    CountryFileReport read;
    if (!ParseCountryFile(text, table, read)) {
      report.skippedSources.push_back(path + ": no country in it");
      continue;
    }
    read.skippedSources = std::move(report.skippedSources);
    read.source = path;
    if (read.version.empty()) read.version = date;
    return read;
  }
  table = BuiltInCountries();
  report.source = "built-in";
  report.version = table.version;
  report.entities = static_cast<int>(table.entities.size());
  report.prefixes = static_cast<int>(table.prefixes.size() + table.exactCalls.size());
  return report;
}

}  // namespace euhfc
