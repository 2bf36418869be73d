#include "export/dat_writer.h"

#include <array>

#include "core/band.h"
#include "core/log_file.h"
#include "export/log_words.h"

namespace euhfc {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::array<std::string_view, 7> kDatBands = {"160", " 80", " 40", " 20", " 15", " 10", "  ?"};
constexpr std::array<std::string_view, 12> kDatMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct DatMode {
  char first;
  std::string_view mode;
  std::string_view report;
};
constexpr std::array<DatMode, 3> kDatModes = {{{'C', "CW  ", "599 "}, {'S', "SSB ", "59  "}, {'R', "RTY ", "599 "}}};
constexpr DatMode kUnknownMode = {'?', "?   ", "599 "};

// The fields of one DAT line; each starts empty, so a field a short line never reaches is written
// empty and the columns after it move left.
struct DatRecord {
  std::string band, mode, date, time, number, call, report, received, qth, mult, mult2, points;
};

std::string DatDate(std::string_view line) {
  if (line.empty() || !IsCapitalLetter(line[0])) return "  -   -  ";
  std::string_view word = First(line, 11);
  int month = MonthFromDate(word);
  std::string date(word.substr(std::min<size_t>(4, word.size()), 2));
  date += '-';
  date += month == 0 ? std::string_view("   ") : kDatMonths[month - 1];
  date += '-';
  date += word.substr(std::min<size_t>(9, word.size()), 2);
  return date;
}

const DatMode& DatModeOf(std::string_view line) {
  for (const DatMode& m : kDatModes)
    if (!line.empty() && line[0] == m.first) return m;
  return kUnknownMode;
}

std::string DatTime(std::string_view line) {
  if (line.size() < 5) return "";
  std::string t(First(line, 5));
  size_t colon = t.find(':');
  if (colon == std::string::npos) return "??:??";
  if (colon == 0) return ("00" + t).substr(0, 5);
  if (colon == 1) return ("0" + t).substr(0, 5);
  return t;
}

// Removes a blank at each of the positions 1 to 4 in turn; the character moving into a position
// is not looked at again ("85" and two blanks keep one blank).
void RemoveBlanks(std::string& s) {
  for (size_t i = 0; i < 4; ++i)
    if (i < s.size() && s[i] == ' ') s.erase(i, 1);
}

std::string RightAligned(int value, size_t width) {
  std::string digits = std::to_string(value);
  return digits.size() >= width ? digits : std::string(width - digits.size(), ' ') + digits;
}

// The QSO number column from the sent number word; a sent number of letters gives the QSO count.
std::string DatQsoNumber(std::string_view line, int qsoCount) {
  std::string s(First(line, 4));
  RemoveBlanks(s);
  if (!s.empty() && s[0] > '9') s = RightAligned(qsoCount, 4);
  s.erase(0, s.find_first_not_of('0') == std::string::npos ? s.size() : s.find_first_not_of('0'));
  if (s.empty()) return "   0";
  if (s.size() < 4) s.insert(0, 4 - s.size(), ' ');
  return s;
}

// The received number column, or the QTH column when the received "number" is a word.
void DatReceived(std::string_view line, DatRecord& r) {
  std::string s = PadRight(First(line, 4), 4);
  RemoveBlanks(s);
  if (!s.empty() && s[0] > '9') {
    r.qth = PadRight(s, 4);
    r.received = "    ";
    return;
  }
  r.qth = "    ";
  for (char& c : s) {
    if (c != '0') break;
    c = ' ';
  }
  if (s.size() <= 3) s.insert(0, 1, ' ');
  r.received = s;
}

std::string JoinDatRecord(const DatRecord& r) {
  std::string out;
  out.reserve(82);
  out += r.band;
  out += r.mode;
  out += r.date;
  out += ' ';
  out += r.time;
  out += ' ';
  out += r.number;
  out += "  ";
  out += r.call;
  out += r.report;
  out += ' ';
  out += r.report;
  out += r.received;
  out += "  ";
  out += r.qth;
  out += "     ";
  out += r.mult;
  out += ' ';
  out += r.mult2;
  out += ' ';
  out += r.points;
  out += kLineEnd;
  return out;
}

// After the received number: QTH word, multiplier, second multiplier column and points.
void DatTail(std::string_view line, DatRecord& r) {
  size_t blank = line.find(' ');
  line.remove_prefix(blank == std::string_view::npos ? 0 : blank + 1);
  if (!line.empty() && (IsCapitalLetter(line[0]) || (line[0] >= '0' && line[0] <= '9')) && r.qth == "    ") {
    r.qth = First(line, 4);
    SkipWord(line);
  } else {
    TrimLeadingBlanks(line);
  }
  if (line.empty()) return;
  bool blankInside = line.find(' ') != std::string_view::npos;
  r.mult = blankInside ? std::string(First(line, 4)) : "    ";
  if (blankInside) SkipWord(line);
  r.mult2 = "  ";
  if (line.empty()) return;
  line = line.substr(0, line.find_last_not_of(' ') + 1);
  if (line.find(' ') != std::string_view::npos) {
    r.mult2 = First(line, 2);
    SkipWord(line);
  }
  r.points = First(line, 2);
  if (r.points.size() == 1) r.points.insert(0, 1, ' ');
}

}  // namespace

std::string DatHeader(std::string_view foundName, std::string_view baseName) {
  std::string h;
  h += "BELM Export from VARNEK format.\r\n";
  h += "   VARNEK software (c) 2026\r\n";
  h += kLineEnd;
  h += "Sourse:     '" + std::string(foundName) + "' in VARNEK format.\r\n";
  h += "Output file '" + std::string(baseName) + ".DAT' in BELM format:\r\n";
  h += kLineEnd;
  h += " Band    Date    Time  QSO#  Call worked   Sent Rcvd Rcvd   Qth     Mults   Pts\r\n";
  h += " ----    ----    ----  ----  -----------   ---- ---- ----  -----    -----   ---\r\n";
  return h;
}

std::string DatFooter() { return "\r\n* VARNEK software\r\n"; }

std::string ConvertDatLine(std::string_view logLine, int qsoCount) {
  std::string text(First(logLine, kExportLineLimit));
  BlankOut(text, "\t*>");
  std::string_view line = text;
  const bool dated = HasDateWord(line);
  TrimLeadingBlanks(line);
  DatRecord r;
  r.date = DatDate(dated ? line : std::string_view());
  if (dated) SkipWord(line);
  r.band = kDatBands[BandNumber(BandFromText(line)) - 1];
  SkipWord(line);
  const DatMode& mode = DatModeOf(line);
  r.mode = mode.mode;
  r.report = mode.report;
  SkipWord(line);
  r.time = DatTime(line);
  SkipWord(line);
  if (line.size() < 12) return "";
  r.call = std::string(First(line, 12)) + "   ";
  SkipWord(line);
  std::string sentReport(First(line, 4));
  SkipWord(line);
  r.number = DatQsoNumber(line, qsoCount);
  SkipWord(line);
  size_t again = line.find(sentReport);
  if (again != std::string_view::npos && again > 0) SkipWord(line);
  SkipWord(line);
  DatReceived(line, r);
  DatTail(line, r);
  return JoinDatRecord(r);
}

}  // namespace euhfc
