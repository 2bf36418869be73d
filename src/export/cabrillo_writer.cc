#include "export/cabrillo_writer.h"

#include <array>

#include "core/band.h"
#include "core/log_file.h"
#include "export/log_words.h"

namespace euhfc {
namespace {

constexpr std::array<std::string_view, 6> kBandEdges = {"1800", "3500", "7000", "14000", "21000", "28000"};

constexpr std::array<std::string_view, 6> kCabrilloBands = {"160M", "80M", "40M", "20M", "15M", "10M"};

struct ClassCategory {
  std::string_view className;
  CabrilloCategory category;
};
// The logger's entry classes with the contest's designation of each (operator, band, power, mode).
// SO-UNLIMITED's designation is the one word of its operator tag, SO-QRP's has no mode word (it is
// mixed mode at 5 W), SO-ONE-BAND's neither power nor mode. A listener's log is no entry the robot
// takes: it goes in as a check log, and the screen says so.
constexpr std::array<ClassCategory, 11> kClassCategories = {{
    {"SO-MIX-HP", {"SINGLE-OP", "ALL", "HIGH", "MIXED", ""}},
    {"SO-MIX-LP", {"SINGLE-OP", "ALL", "LOW", "MIXED", ""}},
    {"SO-CW-HP", {"SINGLE-OP", "ALL", "HIGH", "CW", ""}},
    {"SO-CW-LP", {"SINGLE-OP", "ALL", "LOW", "CW", ""}},
    {"SO-SSB-HP", {"SINGLE-OP", "ALL", "HIGH", "SSB", ""}},
    {"SO-SSB-LP", {"SINGLE-OP", "ALL", "LOW", "SSB", ""}},
    {"SWL", {"CHECKLOG", "ALL", "HIGH", "MIXED", "SWL is no entry class: sent as CHECKLOG"}},
    {"CHECK-LOG", {"CHECKLOG", "ALL", "HIGH", "MIXED", ""}},
    {"SO-UNLIMITED", {"SINGLE-OP-UNLIMITED", "", "", "", ""}},
    {"SO-QRP", {"SINGLE-OP", "ALL", "QRP", "", ""}},
    {"SO-ONE-BAND", {"SINGLE-OP", kOneBand, "", "", ""}},
}};
constexpr CabrilloCategory kNoSummary = {"SINGLE-OP", "ALL", "HIGH", "MIXED", "No summary file: SINGLE-OP MIXED HIGH"};
constexpr CabrilloCategory kUnknownClass = {"SINGLE-OP", "ALL", "HIGH", "MIXED", "Unknown class: SINGLE-OP MIXED HIGH"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view s) {
  for (char c : s)
    if (!IsDigit(c)) return false;
  return !s.empty();
}

std::string_view Trimmed(std::string_view s) {
  TrimLeadingBlanks(s);
  size_t last = s.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1);
}

// "AUG.08.2026" as "2026-08-08"; nothing for a date word that is not month, day and year.
std::optional<std::string> CabrilloDate(std::string_view word) {
  int month = MonthFromDate(word);
  if (word.size() != 11 || month == 0 || word[3] != '.' || word[6] != '.' || !AllDigits(word.substr(4, 2)) ||
      !AllDigits(word.substr(7, 4)))
    return std::nullopt;
  std::string date(word.substr(7, 4));
  date += '-';
  date += static_cast<char>('0' + month / 10);
  date += static_cast<char>('0' + month % 10);
  date += '-';
  date += word.substr(4, 2);
  return date;
}

// "13:47" (or "9:05") as "1347" ("0905").
std::optional<std::string> CabrilloTime(std::string_view word) {
  size_t colon = word.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon > 2) return std::nullopt;
  std::string_view hour = word.substr(0, colon), minute = word.substr(colon + 1);
  if (!AllDigits(hour) || !AllDigits(minute) || minute.size() != 2) return std::nullopt;
  return (hour.size() == 1 ? "0" : "") + std::string(hour) + std::string(minute);
}

std::optional<std::string_view> CabrilloMode(std::string_view word) {
  if (word.empty()) return std::nullopt;
  if (word[0] == 'C') return "CW";
  if (word[0] == 'S' || word[0] == 'P') return "PH";
  if (word[0] == 'R') return "RY";
  return std::nullopt;
}

void AddField(std::string& out, std::string_view value, size_t width, bool right = false) {
  out += ' ';
  if (right && value.size() < width) out.append(width - value.size(), ' ');
  out += value;
  if (!right && value.size() < width) out.append(width - value.size(), ' ');
}

std::string Tag(std::string_view tag, std::string_view value) {
  return std::string(tag) + ": " + PrintableAscii(value) + "\r\n";
}

}  // namespace

LogWords SplitLogWords(std::string_view line) {
  std::array<std::string_view, 11> words{};
  size_t count = HasDateWord(line) ? 0 : 1;  // a blank date leaves the date word empty
  TrimLeadingBlanks(line);
  while (!line.empty() && count < words.size()) {
    words[count++] = UpToBlank(line);
    SkipWord(line);
  }
  LogWords w{words[0], words[1], words[2], words[3], words[4], words[5], words[6], words[7], words[8], {}, {}};
  if (count == 11) {
    w.multiplier = words[9];
    w.point = words[10];
  } else if (count == 10) {
    w.point = words[9];
  }
  return w;
}

std::string ConvertCabrilloQso(std::string_view logLine, std::string_view ownCall, long long hz) {
  std::string text(First(logLine, kExportLineLimit));
  BlankOut(text, "\t");
  LogWords w = SplitLogWords(text);
  Band band = BandFromText(w.band);
  auto date = CabrilloDate(w.date);
  auto time = CabrilloTime(w.time);
  auto mode = CabrilloMode(w.mode);
  if (!IsContestBand(band) || !date || !time || !mode || w.receivedNumber.empty()) return "";
  std::string out = "QSO:";
  AddField(out, hz > 0 ? std::to_string(hz / 1000) : std::string(kBandEdges[BandIndex(band)]), 5, true);
  AddField(out, *mode, 2);
  AddField(out, *date, 10);
  AddField(out, *time, 4);
  AddField(out, ownCall, 13);
  AddField(out, w.sentReport, 3);
  AddField(out, w.sentNumber, 6);
  AddField(out, w.call, 13);
  AddField(out, w.receivedReport, 3);
  AddField(out, w.receivedNumber, 6);
  out.erase(out.find_last_not_of(' ') + 1);
  return PrintableAscii(out) + "\r\n";
}

void AddLineScore(ClaimedScore& score, std::string_view logLine) {
  std::string text(First(logLine, kExportLineLimit));
  BlankOut(text, "\t");
  LogWords w = SplitLogWords(text);
  if (w.point == "1") ++score.points;
  if (!w.multiplier.empty()) ++score.multipliers;
}

void AddLineCounts(LogQsoCounts& counts, std::string_view logLine) {
  if (ConvertCabrilloQso(logLine, "").empty()) return;
  std::string text(First(logLine, kExportLineLimit));
  BlankOut(text, "\t");
  LogWords w = SplitLogWords(text);
  ++counts.bands[BandIndex(BandFromText(w.band))];
  std::string_view mode = *CabrilloMode(w.mode);
  if (mode == "CW") ++counts.cw;
  if (mode == "PH") ++counts.phone;
  if (mode == "RY") ++counts.rtty;
}

SummaryFacts ReadSummaryFacts(const std::vector<std::string>& lines) {
  SummaryFacts facts;
  facts.found = true;
  bool inAddress = false;
  for (size_t i = 0; i < lines.size() && i < 10; ++i) {
    std::string_view line = lines[i];
    if (line.find("---") != std::string_view::npos) break;
    size_t colon = line.find(':');
    std::string_view value = colon == std::string_view::npos ? line : Trimmed(line.substr(colon + 1));
    if (inAddress && !line.empty() && line[0] == ' ') {
      if (!Trimmed(line).empty()) facts.address.emplace_back(Trimmed(line));
      continue;
    }
    inAddress = false;
    if (colon == std::string_view::npos) continue;
    std::string_view label = line.substr(0, colon);
    if (label.find("Class") != std::string_view::npos || label.find("Category") != std::string_view::npos) {
      facts.className = value;
    } else if (label.find("E-mail") != std::string_view::npos) {
      facts.email = value;
    } else if (label.find("Address") != std::string_view::npos) {
      if (!value.empty()) facts.address.emplace_back(value);
      inAddress = true;
    }
  }
  return facts;
}

CabrilloCategory CategoryFor(const SummaryFacts& summary) {
  if (!summary.found) return kNoSummary;
  for (const ClassCategory& c : kClassCategories)
    if (summary.className == c.className) return c.category;
  return kUnknownClass;
}

CabrilloCategory FitCategoryToLog(CabrilloCategory c, const LogQsoCounts& counts, std::vector<std::string>& notes) {
  if (c.band == kOneBand) {
    int most = -1, used = 0;
    for (int b = 0; b < kContestBands; ++b) {
      if (counts.bands[b] == 0) continue;
      ++used;
      if (most < 0 || counts.bands[b] > counts.bands[most]) most = b;
    }
    c.band = most < 0 ? std::string_view() : kCabrilloBands[most];
    if (most < 0) notes.emplace_back("No QSO in the log: CATEGORY-BAND left out");
    if (used > 1)
      notes.push_back("QSOs on " + std::to_string(used) + " bands for a one-band entry: CATEGORY-BAND " +
                      std::string(c.band));
  }
  const uint32_t all = counts.cw + counts.phone + counts.rtty;
  const uint32_t other = c.mode == "CW" ? all - counts.cw : c.mode == "SSB" ? all - counts.phone : 0;
  if (other > 0)
    notes.push_back(std::to_string(other) + (other == 1 ? " QSO" : " QSOs") + " not in " + std::string(c.mode) +
                    ": sent as CATEGORY-MODE " + std::string(c.mode));
  return c;
}

std::string CabrilloHeader(const CabrilloHeaderFacts& f) {
  std::string h = "START-OF-LOG: 3.0\r\n";
  h += Tag("CONTEST", "EUHFC");
  h += Tag("CALLSIGN", f.ownCall);
  h += Tag("CATEGORY-OPERATOR", f.category.op);
  if (!f.category.band.empty()) h += Tag("CATEGORY-BAND", f.category.band);
  if (!f.category.mode.empty()) h += Tag("CATEGORY-MODE", f.category.mode);
  if (!f.category.power.empty()) h += Tag("CATEGORY-POWER", f.category.power);
  h += Tag("CLAIMED-SCORE", std::to_string(uint64_t{f.score.points} * f.score.multipliers));
  h += Tag("OPERATORS", f.ownCall);
  if (!f.summary.email.empty()) h += Tag("EMAIL", f.summary.email);
  for (const std::string& line : f.summary.address) h += Tag("ADDRESS", line);
  h += Tag("CREATED-BY", f.createdBy);
  return h;
}

std::string CabrilloFooter() { return "END-OF-LOG:\r\n"; }

std::optional<std::string> StationOfLogLine(std::string_view line) {
  if (!line.starts_with("Station")) return std::nullopt;
  size_t colon = line.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view call = Trimmed(line.substr(colon + 1));
  if (call.empty()) return std::nullopt;
  return std::string(call);
}

std::string PrintableAscii(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) c = '?';
  return s;
}

}  // namespace euhfc
