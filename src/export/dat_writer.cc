#include "export/dat_writer.h"

#include <algorithm>
#include <array>
#include <string>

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

// A column the line's text does not hold as it stands, made in place (at most 16 characters).
struct MadeColumn {
  std::array<char, 16> text;
  size_t size = 0;
  // v may be a piece of the column itself.
  void Assign(std::string_view v) {
    size = std::min(v.size(), text.size());
    std::char_traits<char>::move(text.data(), v.data(), size);
  }
  void Push(char c) {
    if (size < text.size()) text[size++] = c;
  }
  void EraseAt(size_t i) {
    std::char_traits<char>::move(text.data() + i, text.data() + i + 1, size - i - 1);
    --size;
  }
  // Blanks before the text up to width characters.
  void PadLeft(size_t width) {
    if (size >= width || width > text.size()) return;
    const size_t n = width - size;
    std::char_traits<char>::move(text.data() + n, text.data(), size);
    std::fill_n(text.begin(), n, ' ');
    size = width;
  }
  std::string_view View() const { return {text.data(), size}; }
};

// The fields of one DAT line, as pieces of the line's text, of the tables or made in place; each
// starts empty, so a field a short line never reaches is written empty and the columns after it move
// left.
struct DatRecord {
  std::string_view band, mode, report;
  std::string_view day, month, year;  // the date as "08-Aug-26"
  FullTimeWord time;                  // a shifted "9:05" as "09:05", one without a colon "??:??"
  bool timed = false;                 // false: the line is too short to hold a time
  MadeColumn number;
  std::string_view call;
  MadeColumn received, qth;
  std::string_view mult, mult2, pointsBlank, points;
};

// The DAT's two-digit year: the last two digits of the date word's year.
constexpr Column kDatYear{"year in the century", date_word::kYear.first + 2, 2};
static_assert(EndOf(kDatYear) == EndOf(date_word::kYear));

void DatDate(std::string_view line, DatRecord& r) {
  if (line.empty() || !IsCapitalLetter(line[0])) {
    r.day = "  ";
    r.month = "   ";
    r.year = "  ";
    return;
  }
  const std::string_view word = First(line, log_line::kDate.width);
  const int month = MonthFromDate(word);
  r.day = ColumnOf(word, month_day::kDay);
  r.month = month == 0 ? std::string_view("   ") : kDatMonths[month - 1];
  r.year = ColumnOf(word, kDatYear);
}

const DatMode& DatModeOf(std::string_view line) {
  for (const DatMode& m : kDatModes)
    if (!line.empty() && line[0] == m.first) return m;
  return kUnknownMode;
}

// Hours and minutes in five characters, a shifted "9:05" or ":05" with its zeros in front.
void DatTime(std::string_view line, DatRecord& r) {
  if (line.size() < log_line::kTime.width) return;
  r.timed = true;
  r.time = First(line, log_line::kTime.width).find(':') == std::string_view::npos ? TimeWordAt("??:??")
                                                                                  : TimeWordAt(line);
}

// Removes a blank at each of the positions 1 to 4 in turn; the character moving into a position
// is not looked at again ("85" and two blanks keep one blank).
void RemoveBlanks(MadeColumn& s) {
  for (size_t i = 0; i < 4; ++i)
    if (i < s.size && s.text[i] == ' ') s.EraseAt(i);
}

// The QSO number column from the sent number word; a sent number of letters gives the QSO count.
void DatQsoNumber(std::string_view line, int qsoCount, MadeColumn& s) {
  s.Assign(First(line, 4));
  RemoveBlanks(s);
  if (s.size > 0 && s.text[0] > '9') {
    s.Assign(DecimalDigits(qsoCount).View());
    s.PadLeft(4);
  }
  size_t zeros = 0;
  while (zeros < s.size && s.text[zeros] == '0') ++zeros;
  s.Assign(s.View().substr(zeros));
  if (s.size == 0) s.Assign("   0");
  s.PadLeft(4);
}

// The received number column, or the QTH column when the received "number" is a word.
void DatReceived(std::string_view line, DatRecord& r) {
  MadeColumn& s = r.received;
  s.Assign(First(line, 4));
  while (s.size < 4) s.Push(' ');
  RemoveBlanks(s);
  if (s.size > 0 && s.text[0] > '9') {
    r.qth = s;
    while (r.qth.size < 4) r.qth.Push(' ');
    s.Assign("    ");
    return;
  }
  r.qth.Assign("    ");
  for (size_t i = 0; i < s.size && s.text[i] == '0'; ++i) s.text[i] = ' ';
  if (s.size <= 3) s.PadLeft(s.size + 1);
}

void AppendDatRecord(std::string& out, const DatRecord& r) {
  PlacedRecord t = BeginRecord(out);
  Put(t, r.band);
  Put(t, r.mode);
  Put(t, r.day);
  Put(t, '-');
  Put(t, r.month);
  Put(t, '-');
  Put(t, r.year);
  Put(t, ' ');
  if (r.timed) Put(t, r.time.View());
  Put(t, ' ');
  Put(t, r.number.View());
  Put(t, "  ");
  Put(t, r.call);
  Put(t, "   ");
  Put(t, r.report);
  Put(t, ' ');
  Put(t, r.report);
  Put(t, r.received.View());
  Put(t, "  ");
  Put(t, r.qth.View());
  Put(t, "     ");
  Put(t, r.mult);
  Put(t, ' ');
  Put(t, r.mult2);
  Put(t, ' ');
  Put(t, r.pointsBlank);
  Put(t, r.points);
  Put(t, kLineEnd);
  EndRecord(t);
}

// After the received number: QTH word, multiplier, second multiplier column and points.
void DatTail(std::string_view line, DatRecord& r) {
  size_t blank = line.find(' ');
  line.remove_prefix(blank == std::string_view::npos ? 0 : blank + 1);
  if (!line.empty() && (IsCapitalLetter(line[0]) || (line[0] >= '0' && line[0] <= '9')) && r.qth.View() == "    ") {
    r.qth.Assign(First(line, 4));
    SkipWord(line);
  } else {
    TrimLeadingBlanks(line);
  }
  if (line.empty()) return;
  bool blankInside = line.find(' ') != std::string_view::npos;
  r.mult = blankInside ? First(line, 4) : "    ";
  if (blankInside) SkipWord(line);
  r.mult2 = "  ";
  if (line.empty()) return;
  line = line.substr(0, line.find_last_not_of(' ') + 1);
  if (line.find(' ') != std::string_view::npos) {
    r.mult2 = First(line, 2);
    SkipWord(line);
  }
  r.points = First(line, 2);
  if (r.points.size() == 1) r.pointsBlank = " ";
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
  std::string out;
  AppendDatLine(out, logLine, qsoCount);
  return out;
}

bool AppendDatLine(std::string& out, std::string_view logLine, int qsoCount) {
  BlankedLine text;
  const LoggedQso q = ReadWriterLine(logLine, "\t*>", text);
  DatRecord r;
  DatDate(FromField(q, q.date), r);
  r.band = kDatBands[BandNumber(BandFromText(FromField(q, q.band))) - 1];
  const DatMode& mode = DatModeOf(q.mode);
  r.mode = mode.mode;
  r.report = mode.report;
  DatTime(FromField(q, q.time), r);
  if (!HoldsCall(q)) return false;
  r.call = FieldHead(q, q.call, 12);
  const std::string_view sentReport = FieldHead(q, q.sentReport, 4);
  DatQsoNumber(FromField(q, q.sentNumber), qsoCount, r.number);
  // A received report that is not the sent one, with the sent one further on: the number is the
  // word after the one in its place.
  std::string_view received = FromField(q, q.receivedNumber);
  const size_t again = FromField(q, q.receivedReport).find(sentReport);
  if (again != std::string_view::npos && again > 0) SkipWord(received);
  DatReceived(received, r);
  DatTail(received, r);
  AppendDatRecord(out, r);
  return true;
}

}  // namespace euhfc
