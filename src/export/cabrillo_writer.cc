/*
 * Turns lines of the contest log into the lines of a Cabrillo 3.0 file and gathers the facts for
 * its header. A log line is first read into a CabrilloQso; from that record come the QSO line, the
 * counts by band and mode, and the claimed QSO that scoring takes. Claimed QSOs go through
 * TallyClaimedQso, whose hash set of worked calls finds the dupes. The header's category starts
 * from the summary's class in CategoryFor and is then fitted to the counts, which therefore must
 * be complete before FitCategoryToLog, and that before CabrilloHeader.
 */
#include "export/cabrillo_writer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "core/band.h"
#include "core/call_table.h"
#include "core/fixed_text.h"
#include "core/log_columns.h"
#include "core/log_file.h"
#include "export/ascii_text.h"
#include "export/log_words.h"

namespace euhfc {
namespace {

// Indexed by BandIndex, so the order must stay that of the bands.
constexpr std::array<std::string_view, 6> kBandEdges = {"1800", "3500", "7000", "14000", "21000", "28000"};

// Same order as kBandEdges: FitCategoryToLog indexes it with the band number of its counts.
constexpr std::array<std::string_view, 6> kCabrilloBands = {"160M", "80M", "40M", "20M", "15M", "10M"};

// The class name is compared whole and case-sensitively with the summary's, so a row must spell it
// as the summary does.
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

// An empty text is false, so a missing column fails like a wrong one.
bool AllDigits(std::string_view s) {
  for (char c : s)
    if (!IsDigit(c)) return false;
  return !s.empty();
}

// Strips blanks only, not tabs. The result is a piece of s and lives no longer than its text; a
// text of blanks gives an empty view.
std::string_view Trimmed(std::string_view s) {
  TrimLeadingBlanks(s);
  size_t last = s.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1);
}

// "AUG.08.2026" as "2026-08-08"; false for a date word that is not month, day and year.
bool CabrilloDate(std::string_view word, std::array<char, 10>& date) {
  const int month = MonthFromDate(word);
  const std::string_view day = ColumnOf(word, month_day::kDay), year = ColumnOf(word, date_word::kYear);
  // The length is tested before the dots are looked up, so both positions lie inside the word.
  if (word.size() != log_line::kDate.width || month == 0 || word[EndOf(month_day::kMonth)] != '.' ||
      word[EndOf(date_word::kMonthDay)] != '.' || !AllDigits(day) || !AllDigits(year))
    return false;
  // The month takes two digits by division and remainder: 8 gives '0' and '8', 12 gives '1' and
  // '2'.
  date = {year[0], year[1], year[2], year[3], '-', static_cast<char>('0' + month / 10),
          static_cast<char>('0' + month % 10), '-', day[0], day[1]};
  return true;
}

// "13:47" (or "9:05", the word of a line shifted one to the left) as "1347" ("0905").
bool CabrilloTime(std::string_view word, std::array<char, 4>& time) {
  // Both forms are brought to the full width first, so one set of column positions serves them:
  // "9:05" becomes "09:05". A word of another length is refused.
  std::array<char, log_line::kTime.width> full;
  if (word.size() + 1 == full.size()) {
    full[0] = '0';
    std::copy(word.begin(), word.end(), full.begin() + 1);
  } else if (word.size() == full.size()) {
    std::copy(word.begin(), word.end(), full.begin());
  } else {
    return false;
  }
  const std::string_view t(full.data(), full.size());
  const std::string_view hour = ColumnOf(t, time_word::kHour), minute = ColumnOf(t, time_word::kMinute);
  if (t[EndOf(time_word::kHour)] != ':' || !AllDigits(hour) || !AllDigits(minute)) return false;
  time = {hour[0], hour[1], minute[0], minute[1]};
  return true;
}

// Only the first letter decides, and only as a capital. The views returned are of literals, so
// they outlive the log line.
std::optional<std::string_view> CabrilloMode(std::string_view word) {
  if (word.empty()) return std::nullopt;
  if (word[0] == 'C') return "CW";
  if (word[0] == 'S' || word[0] == 'P') return "PH";
  if (word[0] == 'R') return "RY";
  return std::nullopt;
}

// The blank goes before the field, so "QSO:" is put without one after it.
void PutField(PlacedRecord& out, std::string_view value, size_t width, bool right = false) {
  Put(out, ' ');
  if (right) {
    PutRightAligned(out, value, width);
  } else {
    PutPadded(out, value, width);
  }
}

// Replaces byte for byte, so the columns do not move. Without the unsigned cast, bytes from 0x80
// up could compare as negative.
void MakePrintable(char* begin, char* end) {
  for (char* c = begin; c != end; ++c)
    if (static_cast<unsigned char>(*c) < 0x20 || static_cast<unsigned char>(*c) > 0x7e) *c = '?';
}

// A QSO line of the log as the file takes it: its words, and the fields made of them. The words are
// pieces of text, so the record stays where it was read.
struct CabrilloQso {
  BlankedLine text;
  LoggedQso words;
  Band band = Band::B1_8;
  std::string_view mode;
  std::array<char, 10> date;
  std::array<char, 4> time;
  CabrilloQso() = default;
  // A copy's words would still point into the text of the record it was copied from.
  CabrilloQso(const CabrilloQso&) = delete;
  CabrilloQso& operator=(const CabrilloQso&) = delete;
};

// False when the line's band, date, time or mode cannot be read or its received number is missing.
bool ReadCabrilloQso(std::string_view logLine, CabrilloQso& q) {
  q.words = ReadWriterLine(logLine, "\t", q.text);
  const LoggedQso& w = q.words;
  q.band = BandFromText(w.band);
  auto mode = CabrilloMode(w.mode);
  // The date and time are written into q while they are tested, so after false q may be half
  // filled and must not be used.
  if (!IsContestBand(q.band) || !mode || !CabrilloDate(w.date, q.date) || !CabrilloTime(w.time, q.time) ||
      w.receivedNumber.empty())
    return false;
  q.mode = *mode;
  return true;
}

// Needs a q that ReadCabrilloQso accepted. The key is a copy, so the claimed QSO may outlive the
// log line. Every mode but PH, RY too, goes to the CW column, so a call worked in CW and RY on one
// band is a dupe. A received number that is not two characters long becomes -1: it can still score
// a point but no multiplier.
void MakeClaimedQso(const CabrilloQso& q, const CountryTable& countries, ClaimedQso& c) {
  const LoggedQso& w = q.words;
  c.key = std::string(w.call.substr(0, kCallKeyLength));
  c.column = BandModeColumn(q.band, q.mode == "PH" ? Mode::Ssb : Mode::Cw);
  c.band = BandIndex(q.band);
  c.number = w.receivedNumber.size() == 2 ? TwoDigitValue(w.receivedNumber) : -1;
  c.european = IsEuropeanCall(countries, w.call);
}

// The band is used as an index unchecked, so q must have passed ReadCabrilloQso. Dupes count as
// well.
void AddQsoCounts(LogQsoCounts& counts, const CabrilloQso& q) {
  ++counts.bands[BandIndex(q.band)];
  if (q.mode == "CW") ++counts.cw;
  if (q.mode == "PH") ++counts.phone;
  if (q.mode == "RY") ++counts.rtty;
}

// AsciiText turns control characters into "?", so a line break inside a value cannot begin a new
// header line.
std::string Tag(std::string_view tag, std::string_view value) {
  return std::string(tag) + ": " + AsciiText(value) + "\r\n";
}

bool HasDigit(std::string_view s) { return s.find_first_of("0123456789") != std::string_view::npos; }
bool HasLetter(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

}  // namespace

std::string ConvertCabrilloQso(std::string_view logLine, std::string_view ownCall, long long hz) {
  std::string out;
  AppendCabrilloQso(out, logLine, ownCall, hz);
  return out;
}

bool AppendCabrilloQso(std::string& out, std::string_view logLine, std::string_view ownCall, long long hz) {
  // A hand-edited line may hold letters beyond ASCII: spelled as the header's texts are.
  std::string spelled;
  // The new text is kept in spelled because logLine is only a view; it has to live until the
  // record is written.
  if (HasUpperHalf(logLine)) logLine = spelled = AsciiLetters(logLine);
  CabrilloQso q;
  // Reading comes before anything is appended, so a refused line leaves out as it was.
  if (!ReadCabrilloQso(logLine, q)) return false;
  const LoggedQso& w = q.words;
  // Kept as an offset, not a pointer, because out may move its text when it grows.
  const size_t start = out.size();
  PlacedRecord t = BeginRecord(out);
  Put(t, "QSO:");
  // The QSO's own frequency in kHz (CALL.frq) where there is one, else the band's lower edge.
  char kilohertz[24];
  std::string_view frequency = kBandEdges[BandIndex(q.band)];
  if (hz > 0) {
    // The division drops the part below a kHz: 14025500 Hz gives "14025".
    const int n = std::snprintf(kilohertz, sizeof kilohertz, "%lld", hz / 1000);
    frequency = std::string_view(kilohertz, static_cast<size_t>(n));
  }
  PutField(t, frequency, 5, true);
  PutField(t, q.mode, 2);
  PutField(t, {q.date.data(), q.date.size()}, 10);
  PutField(t, {q.time.data(), q.time.size()}, 4);
  PutField(t, ownCall, 13);
  PutField(t, w.sentReport, 3);
  PutField(t, w.sentNumber, 6);
  PutField(t, w.call, 13);
  PutField(t, w.receivedReport, 3);
  // The last field is a word (no blank in it), so the line ends where it ends: no blanks after it.
  Put(t, ' ');
  Put(t, w.receivedNumber);
  EndRecord(t);
  MakePrintable(out.data() + start, out.data() + out.size());
  out += "\r\n";
  return true;
}

namespace {

// Bytes 0 to 13 hold the key padded with zeros, byte 14 the column, byte 15 the key's length:
// "DL1ABC" fills six bytes, leaves eight zero and has 6 at the end. Equal key and column thus give
// equal words, and comparing head and tail compares everything.
WorkedSet::Slot PackWorked(std::string_view key, int column) {
  WorkedSet::Slot s;
  std::array<char, 16> bytes{};
  const size_t n = std::min<size_t>(key.size(), kCallKeyLength);
  std::copy_n(key.begin(), n, bytes.begin());
  bytes[14] = static_cast<char>(column);
  bytes[15] = static_cast<char>(n);
  std::memcpy(&s.head, bytes.data(), 8);
  std::memcpy(&s.tail, bytes.data() + 8, 8);
  return s;
}

size_t SlotOf(const WorkedSet::Slot& s, size_t mask) {
  // The mask keeps only low bits, so the high bits are folded down onto them after the
  // multiplications.
  const uint64_t h = (s.head * 0x9E3779B97F4A7C15ull) ^ (s.tail * 0xC2B2AE3D27D4EB4Full);
  return static_cast<size_t>(h ^ (h >> 29)) & mask;
}

// Puts s into the table, which has room; false when it is there already.
bool PlaceWorked(std::vector<WorkedSet::Slot>& slots, const WorkedSet::Slot& s) {
  // The mask works only for a table size that is a power of two. The search goes on to the next
  // slot, round the end, until it meets s or an empty slot, so without an empty slot it might not
  // end.
  const size_t mask = slots.size() - 1;
  for (size_t i = SlotOf(s, mask);; i = (i + 1) & mask) {
    WorkedSet::Slot& at = slots[i];
    if (at.tail == WorkedSet::kEmpty) {
      at = s;
      return true;
    }
    if (at.head == s.head && at.tail == s.tail) return false;
  }
}

}  // namespace

static_assert(kCallKeyLength <= 14, "a key, its column and its length fill the sixteen bytes");

bool InsertWorked(WorkedSet& set, std::string_view key, int column) {
  // Keeps the table at most half full: 64 slots take 32 entries, and the next insertion (2 * 33 >
  // 64) doubles them to 128. An empty set starts at 64. The entries are placed anew because their
  // slots depend on the mask.
  if (2 * (set.size + 1) > set.slots.size()) {
    std::vector<WorkedSet::Slot> grown(std::max<size_t>(64, 2 * set.slots.size()));
    for (const WorkedSet::Slot& s : set.slots)
      if (s.tail != WorkedSet::kEmpty) PlaceWorked(grown, s);
    set.slots.swap(grown);
  }
  if (!PlaceWorked(set.slots, PackWorked(key, column))) return false;
  ++set.size;
  return true;
}

// Feed the QSOs in log order, as the first one of a call in a column decides: if it has no usable
// number, a later dupe does not bring the multiplier. Two European calls sending the same number
// on one band give two points and one multiplier.
void TallyClaimedQso(ClaimedTally& tally, const ClaimedQso& q) {
  // Every QSO makes its call worked, a QSO that scores nothing too: a later one is a dupe then.
  if (!InsertWorked(tally.worked, q.key, q.column) || !q.european) return;
  ++tally.score.points;
  if (q.number < 0 || q.band < 0 || q.band >= static_cast<int>(tally.counted.size())) return;
  bool& counted = tally.counted[static_cast<size_t>(q.band)][static_cast<size_t>(q.number)];
  if (!counted) ++tally.score.multipliers;
  counted = true;
}

// On false c is left unchanged.
bool ReadClaimedQso(std::string_view logLine, const CountryTable& countries, ClaimedQso& c) {
  CabrilloQso q;
  if (!ReadCabrilloQso(logLine, q)) return false;
  MakeClaimedQso(q, countries, c);
  return true;
}

void AddLineCounts(LogQsoCounts& counts, std::string_view logLine) {
  CabrilloQso q;
  if (ReadCabrilloQso(logLine, q)) AddQsoCounts(counts, q);
}

// Reads the line once for both results. The entry is added only after the reading succeeds, so
// claimed gets one for each QSO counted.
void SurveyCabrilloQso(std::string_view logLine, const CountryTable& countries, std::vector<ClaimedQso>& claimed,
                       LogQsoCounts& counts) {
  CabrilloQso q;
  if (!ReadCabrilloQso(logLine, q)) return;
  MakeClaimedQso(q, countries, claimed.emplace_back());
  AddQsoCounts(counts, q);
}

// Looks at no more than the first ten lines and stops early at a line with "---". When a label
// comes twice, the later class or e-mail replaces the earlier, while address lines add up.
SummaryFacts ReadSummaryFacts(const std::vector<std::string>& lines) {
  SummaryFacts facts;
  facts.found = true;
  bool inAddress = false;
  for (size_t i = 0; i < lines.size() && i < 10; ++i) {
    std::string_view line = lines[i];
    if (line.find("---") != std::string_view::npos) break;
    size_t colon = line.find(':');
    std::string_view value = colon == std::string_view::npos ? line : Trimmed(line.substr(colon + 1));
    // An indented line after the address label continues the address, even with a colon in it, so
    // this test comes before the label is read. The first line without a leading blank, or an
    // empty one, ends the address.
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

// A summary that was found but names no class falls through to kUnknownClass too, as no row has an
// empty name.
CabrilloCategory CategoryFor(const SummaryFacts& summary) {
  if (!summary.found) return kNoSummary;
  for (const ClassCategory& c : kClassCategories)
    if (summary.className == c.className) return c.category;
  return kUnknownClass;
}

// Must run before CabrilloHeader, since kOneBand is a marker to be replaced by a band here. The
// category's mode stays as entered; QSOs in other modes only add a note.
CabrilloCategory FitCategoryToLog(CabrilloCategory c, const LogQsoCounts& counts, std::vector<std::string>& notes) {
  if (c.band == kOneBand) {
    int most = -1, used = 0;
    for (int b = 0; b < kContestBands; ++b) {
      if (counts.bands[b] == 0) continue;
      ++used;
      // A strict comparison keeps the earlier band on a tie: 40 QSOs each on 20 m and 15 m give
      // 20M.
      if (most < 0 || counts.bands[b] > counts.bands[most]) most = b;
    }
    c.band = most < 0 ? std::string_view() : kCabrilloBands[most];
    if (most < 0) notes.emplace_back("No QSO in the log: CATEGORY-BAND left out");
    if (used > 1)
      notes.push_back("QSOs on " + std::to_string(used) + " bands for a one-band entry: CATEGORY-BAND " +
                      std::string(c.band));
  }
  const uint32_t all = counts.cw + counts.phone + counts.rtty;
  // Only a CW or SSB entry can have QSOs in a wrong mode: 100 QSOs with 97 in CW give 3 for a CW
  // entry. A mixed or empty mode gives 0.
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
  // Empty parts are left out, as for a class whose designation lacks them or a one-band entry
  // without QSOs.
  if (!f.category.band.empty()) h += Tag("CATEGORY-BAND", f.category.band);
  if (!f.category.mode.empty()) h += Tag("CATEGORY-MODE", f.category.mode);
  if (!f.category.power.empty()) h += Tag("CATEGORY-POWER", f.category.power);
  // The points are widened before the multiplication, so the product is formed in 64 bits.
  h += Tag("CLAIMED-SCORE", std::to_string(uint64_t{f.score.points} * f.score.multipliers));
  h += Tag("OPERATORS", OperatorOfCall(f.ownCall));
  if (!f.summary.email.empty()) h += Tag("EMAIL", f.summary.email);
  for (const std::string& line : f.summary.address) h += Tag("ADDRESS", line);
  h += Tag("CREATED-BY", f.createdBy);
  return h;
}

std::string CabrilloFooter() { return "END-OF-LOG:\r\n"; }

// The label must begin the line, in this case. The call is returned as a copy, so the line may go;
// a label with nothing after the colon gives no call.
std::optional<std::string> StationOfLogLine(std::string_view line) {
  if (!line.starts_with("Station")) return std::nullopt;
  size_t colon = line.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view call = Trimmed(line.substr(colon + 1));
  if (call.empty()) return std::nullopt;
  return std::string(call);
}

// Takes the longest part between slashes that has both a digit and a letter: of EA8/DL1ABC/P, EA8
// has three characters, DL1ABC six, and P no digit, so DL1ABC is returned. If no part qualifies,
// the whole call is. The result is a view into call.
std::string_view OperatorOfCall(std::string_view call) {
  std::string_view best;
  for (size_t start = 0; start <= call.size();) {
    size_t slash = call.find('/', start);
    if (slash == std::string_view::npos) slash = call.size();
    const std::string_view part = call.substr(start, slash - start);
    // A later part wins a tie: a visitor writes the country's prefix first (EA8/DL1ABC).
    if (HasDigit(part) && HasLetter(part) && part.size() >= best.size()) best = part;
    start = slash + 1;
  }
  return best.empty() ? call : best;
}

}  // namespace euhfc
