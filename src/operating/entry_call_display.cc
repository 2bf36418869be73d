// The partial-call and dupe display: every change of the call field lists the CallTable records
// that hold the typed call, then the MASTER.SCP calls that hold it and are in neither the log nor the
// known stations; it offers the number known for the call, flags a dupe on this band and mode,
// marks a call that none of them knows, and names the country of a complete call. A portable form
// ("DL1ABC/EA", "OK/DL1ABC") also finds what the data knows of its home call. From four characters on
// the calls one edit away follow the partial matches, and under the entry line stands whether the
// number in hand (or the year the station sent before) is a new multiplier on the band.
#include <algorithm>
#include <string>
#include <vector>

#include "core/accounting.h"
#include "core/call_table.h"
#include "core/countries.h"
#include "operating/entry_line.h"
#include "core/fixed_text.h"
#include "operating/logger.h"
#include "screen/draw.h"
#include "screen/screen_map.h"
#include "screen/operating_screen.h"

namespace euhfc {

namespace {

constexpr int kListRows = area::kPartialPanel.bottom - area::kPartialPanel.top + 1;

void ClearPanel(Logger& lg) {
  Area panel = area::kPartialPanel;
  if (lg.display.helpShown) panel.top = area::kHelpPage.bottom + 1;
  ClearArea(lg.screen, panel);
}

// The SCP calls stand apart from the log's and the known stations' in a colour of their own.
constexpr int kScpCallColor = color::kCyan;
// " UNKNOWN " in the indicator area, where " DUPE " (a call of the log) never stands at the same time.
constexpr std::string_view kUnknownMark = " UNKNOWN ";

void ListText(Logger& lg, int n, std::string_view text, int textColor) {
  const Area place = AreaFrom(AreaRow(area::kPartialPanel, 1 + n % kListRows), 1 + area::kPartialColumnStep * (n / kListRows));
  PutArea(lg.screen, place, FitText(text, 12), {textColor, place.colors.background});
}

void ListCall(Logger& lg, int n, const CallRecord& record, int column) {
  const int textColor = IsWorkedIn(record, column) ? color::kLightRed : color::kLightGrey;
  ListText(lg, n, RecordText(record).substr(0, 12), textColor);
}

std::string TrimmedCall(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

bool HasLetterAndDigit(std::string_view call) {
  bool letter = false, digit = false;
  for (char c : call) {
    letter = letter || (c >= 'A' && c <= 'Z');
    digit = digit || (c >= '0' && c <= '9');
  }
  return letter && digit;
}

// A call that looks like one (3 characters or more, a letter and a digit) that neither the CallTable
// nor a loaded MASTER.SCP holds, as typed or as its home call: a hint to listen again, never a refusal.
void MarkUnknownCall(Logger& lg, const std::string& call, const std::string& base) {
  const ScpList& scp = lg.model.scp;
  if (scp.calls.empty() || call.size() < 3 || !HasLetterAndDigit(call) || HasScpCall(scp, call)) return;
  if (base != call && HasScpCall(scp, base)) return;
  PutArea(lg.screen, area::kIndicator, kUnknownMark, kUnknownColors);
}

// Under the entry line, in the log box's bottom edge: the country under the call field and the
// no-point mark under the indicator, where " DUPE " and " UNKNOWN " stand on the row above.
constexpr size_t kCountryNameWidth = area::kCountryNameWidth;
constexpr std::string_view kNotEuMark = " NOT EU ";
constexpr char kEdgeLine = static_cast<char>(196);

// What the country file says of a complete call, or empty when it names no country.
std::string CountryName(const CountryTable& table, const CallCountry& c) {
  if (c.noCountry) return "in no country";
  if (c.entity < 0 || static_cast<size_t>(c.entity) >= table.entities.size()) return "unknown country";
  return table.entities[static_cast<size_t>(c.entity)].name;
}

// True when " NOT EU " stands.
bool ShowCallCountry(Logger& lg, const std::string& call) {
  ClearCallCountry(lg);
  if (!IsCompleteCall(call)) return false;
  const CountryTable& table = lg.model.countries;
  const CallCountry country = LookUpCall(table, call);
  std::string name = CountryName(table, country);
  if (name.size() > kCountryNameWidth) name = name.substr(0, kCountryNameWidth - 1) + "~";
  PutArea(lg.screen, area::kCountryLine, " " + name + " ", kCountryColors);
  if (country.continent != "EU") PutArea(lg.screen, area::kNotEu, kNotEuMark);
  return country.continent != "EU";
}

// The restore's note on the empty panel, in the rows of the DUPE lines (the help page holds 2-18).
void ShowRestoreNote(Logger& lg) {
  const std::string& note = lg.display.restoreNote;
  if (note.empty()) return;
  PutArea(lg.screen, AreaRow(area::kRestoreNote, 1), " " + note);
  PutArea(lg.screen, AreaRow(area::kRestoreNote, 2), " by the country file");
}

// The CallTable's records of the typed call, then those of its home call not listed already.
struct ListedRecords {
  std::vector<int> records;
  int exact = -1, baseExact = -1;
};
ListedRecords FindListedRecords(const CallTable& table, const std::string& call, const std::string& base) {
  ListedRecords r;
  const PartialCallMatches matches = FindPartialCalls(table, CutText(call, kCallKeyLength));
  r.records.assign(matches.listed.begin(), matches.listed.begin() + matches.listedCount);
  r.exact = matches.exactMatch;
  if (base == call || base.size() < 2) return r;
  const PartialCallMatches home = FindPartialCalls(table, CutText(base, kCallKeyLength));
  r.baseExact = home.exactMatch;
  for (int n = 0; n < home.listedCount && static_cast<int>(r.records.size()) < kMaxListedCalls; ++n) {
    const int index = home.listed[static_cast<size_t>(n)];
    if (std::find(r.records.begin(), r.records.end(), index) == r.records.end()) r.records.push_back(index);
  }
  return r;
}

// The MASTER.SCP calls of the typed call, then those of its home call, each once.
std::vector<int> FindListedScpCalls(const ContestModel& m, const std::string& call, const std::string& base, int max) {
  std::vector<int> found = FindScpCalls(m.scp, m.callTable, call, max);
  if (base == call || base.size() < 2) return found;
  for (int index : FindScpCalls(m.scp, m.callTable, base, max)) {
    if (static_cast<int>(found.size()) >= max) break;
    if (std::find(found.begin(), found.end(), index) == found.end()) found.push_back(index);
  }
  return found;
}

// The calls one edit away from the typed call, then from its home call, that the panel does not show
// already: those of the CallTable (the log, the known stations) before those of MASTER.SCP, each
// part in call order. The busted call's right form is most often one the log or the history knows.
constexpr size_t kNearCallsFrom = 4;
constexpr int kNearCallsAsked = 2 * kMaxListedCalls;
std::vector<std::string> FindShownNearCalls(const ContestModel& m, const std::string& call, const std::string& base,
                                            const std::vector<std::string>& shown) {
  std::vector<std::string> near = FindNearCalls(m.nearCalls, call, kNearCallsAsked);
  if (base != call && base.size() >= kNearCallsFrom)
    for (std::string& c : FindNearCalls(m.nearCalls, base, kNearCallsAsked))
      if (c != call && std::find(near.begin(), near.end(), c) == near.end()) near.push_back(std::move(c));
  std::erase_if(near, [&](const std::string& c) { return std::find(shown.begin(), shown.end(), c) != shown.end(); });
  const auto known = [&](const std::string& c) { return FindCallRecord(m.callTable, FitText(c, kCallKeyLength)) >= 0; };
  std::stable_partition(near.begin(), near.end(), known);
  return near;
}

// The panel from slot first on: the partial matches keep their places, the near calls take the
// slots left.
void ListNearCalls(Logger& lg, int first, const std::string& call, const std::string& base,
                   const std::vector<std::string>& shown) {
  if (call.size() < kNearCallsFrom || first >= kMaxListedCalls) return;
  int n = first;
  for (const std::string& c : FindShownNearCalls(lg.model, call, base, shown)) {
    if (n >= kMaxListedCalls) break;
    ListText(lg, n++, c, kNearCallColors.text);
  }
}

// The partial matches of the CallTable and of MASTER.SCP on the panel, then the near calls.
void ListCalls(Logger& lg, const std::vector<int>& records, const std::string& call, const std::string& base) {
  const ContestModel& m = lg.model;
  const int column = BandModeColumn(m.band, m.mode);
  const int count = static_cast<int>(records.size());
  std::vector<std::string> shown;
  for (int n = 0; n < count; ++n) {
    const CallRecord& record = m.callTable.records[static_cast<size_t>(records[static_cast<size_t>(n)])];
    ListCall(lg, n, record, column);
    shown.push_back(TrimmedCall(RecordCall(record)));
  }
  const std::vector<int> scpCalls = FindListedScpCalls(m, call, base, kMaxListedCalls - count);
  for (size_t n = 0; n < scpCalls.size(); ++n) {
    shown.push_back(m.scp.calls[static_cast<size_t>(scpCalls[n])]);
    ListText(lg, count + static_cast<int>(n), shown.back(), kScpCallColor);
  }
  ListNearCalls(lg, count + static_cast<int>(scpCalls.size()), call, base, shown);
}

// A two-digit number as a year 0-99, or -1.
int YearOf(std::string_view number) {
  if (number.size() != 2 || number[0] < '0' || number[0] > '9' || number[1] < '0' || number[1] > '9') return -1;
  return (number[0] - '0') * 10 + (number[1] - '0');
}

// The number in hand, else the year the call sent before, would count on this band: the QSO scores
// (no dupe, a European call once the call is complete) and the band has no such multiplier yet.
bool IsNewMult(const Logger& lg, int year) {
  const ContestModel& m = lg.model;
  const std::string& call = lg.entry.callField;
  if (year < 0 || !IsContestBand(m.band) || (call.size() > 1 && m.dupeFlag)) return false;
  if (IsCompleteCall(call) && !IsEuropeanCall(m.countries, FitText(call, kCallFieldLength))) return false;
  return !m.multTable[static_cast<size_t>(BandIndex(m.band))][static_cast<size_t>(year)];
}

// Nothing beside " NOT EU " or a dupe: neither scores a multiplier.
void DrawMultMark(Logger& lg, bool notEu) {
  const std::string& number = lg.entry.numberField;
  const bool offeredYear = number.empty() && !lg.model.expectedNumber.empty();
  const int year = YearOf(offeredYear ? lg.model.expectedNumber : number);
  if (year < 0 || notEu || (lg.model.dupeFlag && lg.entry.callField.size() > 1)) return;
  if (offeredYear) PutArea(lg.screen, area::kMultYear, " " + lg.model.expectedNumber);
  if (IsNewMult(lg, year)) PutArea(lg.screen, area::kMultMark, " MULT ");
}

// The two DUPE lines of the panel and the indicator: the earlier QSO with this call on this band
// and mode.
void ShowDupe(Logger& lg, std::string_view key) {
  Screen& s = lg.screen;
  PutArea(s, area::kDupeHeading, "Mc  MD  UT     Sent Rcvd");
  const int index = NewestRecentEntryFor(lg.model, key, lg.model.band, lg.model.mode);
  if (index >= 0) {
    namespace c = recent_entry;
    const RecentEntry& entry = lg.model.recentList[static_cast<size_t>(index)];
    const std::string numbers = FitText(SpanOf(entry, c::kSent, c::kNumber), 9);  // under "Sent Rcvd"
    PutArea(s, area::kDupeLine, SpanOf(entry, c::kBand, c::kTime) + "    " + numbers);
  }
  PutArea(s, area::kIndicator, " DUPE ", kWarningColors);
}

}  // namespace

void ClearCallCountry(Logger& lg) {
  const Area& line = area::kCountryLine;
  PutArea(lg.screen, line, std::string(static_cast<size_t>(AreaWidth(line)), kEdgeLine));
}

bool IsCompleteCall(std::string_view call) {
  if (call.empty() || call.back() == '/' || call.find('?') != std::string_view::npos) return false;
  const std::string base = BaseCall(call);
  return base.size() >= 3 && HasLetterAndDigit(base) && base.back() >= 'A' && base.back() <= 'Z';
}

void DrawCountryAndMult(Logger& lg) {
  const bool notEu = ShowCallCountry(lg, lg.entry.callField);
  DrawMultMark(lg, notEu);
}

void BuildNearCalls(Logger& lg) {
  ContestModel& m = lg.model;
  std::vector<std::string> calls = m.scp.calls;
  for (const CallRecord& record : m.callTable.records) calls.push_back(TrimmedCall(RecordCall(record)));
  m.nearCalls = BuildNearCallIndex(std::move(calls));
}

void RefreshCallDisplay(Logger& lg) {
  ContestModel& m = lg.model;
  ClearIndicator(lg);
  m.expectedNumber.clear();
  ClearPanel(lg);
  const std::string& call = lg.entry.callField;
  if (call.size() <= 1) {
    DrawCountryAndMult(lg);
    if (!lg.display.helpShown) ShowRestoreNote(lg);
    return;
  }
  lg.display.restoreNote.clear();
  m.dupeFlag = false;
  const std::string key = FitText(call, kCallKeyLength);
  const std::string base = BaseCall(call);
  const int column = BandModeColumn(m.band, m.mode);
  const ListedRecords listed = FindListedRecords(m.callTable, call, base);
  if (!lg.display.helpShown) ListCalls(lg, listed.records, call, base);
  if (listed.exact < 0 && listed.baseExact < 0) MarkUnknownCall(lg, call, base);
  // The number the call sent, else the one its home call sent.
  for (int index : {listed.exact, listed.baseExact}) {
    if (index < 0) continue;
    const CallRecord& record = m.callTable.records[static_cast<size_t>(index)];
    if (HasNumber(record)) {
      m.expectedNumber = std::string(RecordNumber(record));
      break;
    }
  }
  // A dupe is the call itself worked on this band and mode: "DL1ABC/P" is another QSO than "DL1ABC".
  if (listed.exact >= 0 && IsWorkedIn(m.callTable.records[static_cast<size_t>(listed.exact)], column)) {
    m.dupeFlag = true;
    ShowDupe(lg, key);
  }
  DrawCountryAndMult(lg);
}

}  // namespace euhfc
