#include "export/adif_writer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>

#include "core/band.h"
#include "core/log_file.h"
#include "export/ascii_text.h"
#include "export/log_words.h"

namespace euhfc {
namespace {

constexpr std::array<std::string_view, 7> kAdifFreqs = {"1.8", "3.5", "7", "14", "21", "28", "?"};
constexpr std::array<std::string_view, 7> kAdifBands = {"160M", "80M", "40M", "20M", "15M", "10M", "?"};

struct AdifMode {
  char first;
  std::string_view mode;
  std::string_view report;
};
constexpr std::array<AdifMode, 3> kAdifModes = {{{'C', "CW", "599"}, {'R', "RTTY", "599"}, {'S', "SSB", "59"}}};
constexpr AdifMode kUnknownMode = {'?', "UNKNOWN_MODE", "59"};

// The fields of a record: pieces of the line's text or of the tables, date and time made in place.
struct AdifRecord {
  std::string_view call, freq, band, mode, report, sent, received;
  std::array<char, 8> dateText;  // what date and timeOn show, when they are set
  std::array<char, 4> timeText;
  std::string_view date, timeOn;
};

constexpr std::string_view kAdifVersion = "3.1.4";
constexpr std::string_view kProgramId = "euhfc-export-adif";
// The contest in the ADIF Contest_ID enumeration.
constexpr std::string_view kContestId = "EU-HF";

const AdifMode& AdifModeOf(std::string_view line) {
  for (const AdifMode& m : kAdifModes)
    if (!line.empty() && line[0] == m.first) return m;
  return kUnknownMode;
}

bool AllDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Year, month and day as eight digits from "AUG.08.2000". A date word that does not give eight digits
// (no month the prefixes name, a day or year out of place) leaves the date out: an impossible date
// would spoil the record for every program that reads it.
void AdifDate(std::string_view line, AdifRecord& r) {
  if (line.empty() || !IsCapitalLetter(line[0])) return;
  const std::string_view word = First(line, log_line::kDate.width);
  const int month = MonthFromDate(word);
  if (month == 0) return;
  const std::string_view year = ColumnOf(word, date_word::kYear), day = ColumnOf(word, month_day::kDay);
  if (year.size() != date_word::kYear.width || day.size() != month_day::kDay.width) return;
  std::array<char, 8>& d = r.dateText;
  std::copy(year.begin(), year.end(), d.begin());
  d[4] = static_cast<char>('0' + month / 10);
  d[5] = static_cast<char>('0' + month % 10);
  std::copy(day.begin(), day.end(), d.begin() + 6);
  if (AllDigits({d.data(), d.size()})) r.date = {d.data(), d.size()};
}

// Hours and minutes from the time word (at least five characters); "9:05" (a shifted line) is read
// as 09:05, as the DAT export does. A time that does not give four digits is left out.
void AdifTime(std::string_view line, AdifRecord& r) {
  const FullTimeWord full = TimeWordAt(line);
  const std::string_view t = full.View();
  if (t[EndOf(time_word::kHour)] != ':') return;
  const std::string_view hour = ColumnOf(t, time_word::kHour), minute = ColumnOf(t, time_word::kMinute);
  std::array<char, 4>& out = r.timeText;
  out = {hour[0], hour[1], minute[0], minute[1]};
  if (AllDigits({out.data(), out.size()})) r.timeOn = {out.data(), out.size()};
}

// Inlined, so that each tag is copied as the constant it is.
[[gnu::always_inline]] inline void PutField(PlacedRecord& out, std::string_view tag, std::string_view value) {
  if (value.empty()) return;
  Put(out, tag);
  if (value.size() < 10) {
    Put(out, static_cast<char>('0' + value.size()));
  } else {
    Put(out, DecimalDigits(static_cast<int>(value.size())).View());
  }
  Put(out, '>');
  Put(out, value);
  Put(out, ' ');
}

void AppendField(std::string& out, std::string_view tag, std::string_view value) {
  PlacedRecord t = BeginRecord(out);
  PutField(t, tag, value);
  EndRecord(t);
}

void AppendAdifFields(std::string& out, const AdifRecord& r) {
  PlacedRecord t = BeginRecord(out);
  PutField(t, "<CALL:", r.call);
  PutField(t, "<QSO_DATE:", r.date);
  PutField(t, "<TIME_ON:", r.timeOn);
  PutField(t, "<TIME_OFF:", r.timeOn);
  Put(t, "\r\n");
  PutField(t, "<FREQ:", r.freq);
  PutField(t, "<BAND:", r.band);
  PutField(t, "<MODE:", r.mode);
  PutField(t, "<RST_SENT:", r.report);
  PutField(t, "<RST_RCVD:", r.report);
  Put(t, "\r\n");
  PutField(t, "<NR_SENT:", r.sent);
  PutField(t, "<NR_RCVD:", r.received);
  Put(t, " <QSL_SENT:1>N <QSL_RCVD:1>N \r\n");
  // The standard exchange fields beside the NR_ ones, so that a general logger keeps the received
  // number (the multiplier) on import.
  PutField(t, "<STX_STRING:", r.sent);
  PutField(t, "<SRX_STRING:", r.received);
  PutField(t, "<CONTEST_ID:", kContestId);
  Put(t, "\r\n");
  Put(t, "<EOR>\r\n");
  EndRecord(t);
}

}  // namespace

std::string AdifHeader(std::string_view foundName, std::string_view createdTimestamp) {
  std::string h;
  h += "ADIF Export from VARNEK format.\r\n";
  h += "   VARNEK software (c) 2026\r\n";
  h += "\r\n";
  // An ADI file is ASCII through and through (the _INTL fields are for ADX files only).
  h += "Sourse: " + AsciiText(foundName) + "\r\n";
  AppendField(h, "<ADIF_VER:", kAdifVersion);
  AppendField(h, "<PROGRAMID:", kProgramId);
  AppendField(h, "<PROGRAMVERSION:", EUHFC_VERSION);
  AppendField(h, "<CREATED_TIMESTAMP:", createdTimestamp);
  h += "\r\n";
  h += "<EOH>\r\n";
  return h;
}

std::string AdifTimestamp(const DateTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d %02d%02d%02d", t.year % 10000, t.month % 100, t.day % 100,
                t.hour % 100, t.minute % 100, t.second % 100);
  return text;
}

std::string AdifField(std::string_view tag, std::string_view value) {
  std::string f;
  AppendField(f, tag, value);
  return f;
}

std::string MegahertzText(long long hz) {
  std::string text = std::to_string(hz / 1'000'000);
  std::string fraction = std::to_string(1'000'000 + hz % 1'000'000).substr(1);
  fraction.erase(fraction.find_last_not_of('0') + 1);
  return fraction.empty() ? text : text + "." + fraction;
}

std::string ConvertAdifRecord(std::string_view logLine, long long hz) {
  std::string out;
  AppendAdifRecord(out, logLine, hz);
  return out;
}

bool AppendAdifRecord(std::string& out, std::string_view logLine, long long hz) {
  // Spelled before the fields are cut and counted: a length counts the characters written.
  std::string spelled;
  if (HasUpperHalf(logLine)) logLine = spelled = AsciiLetters(logLine);
  BlankedLine text;
  const LoggedQso q = ReadWriterLine(logLine, "\t*", text);
  AdifRecord r;
  AdifDate(FromField(q, q.date), r);
  int band = BandNumber(BandFromText(FromField(q, q.band)));
  // The QSO's own frequency (CALL.frq) where there is one, else the band's.
  std::string megahertz;
  if (hz > 0 && IsContestBand(static_cast<Band>(band))) megahertz = MegahertzText(hz);
  r.freq = megahertz.empty() ? kAdifFreqs[band - 1] : std::string_view(megahertz);
  r.band = kAdifBands[band - 1];
  const AdifMode& mode = AdifModeOf(q.mode);
  r.mode = mode.mode;
  r.report = mode.report;
  if (HoldsTime(q)) AdifTime(FromField(q, q.time), r);
  if (!HoldsCall(q)) return false;
  r.call = First(q.call, 12);
  r.sent = First(q.sentNumber, 4);
  r.received = First(q.receivedNumber, 4);
  AppendAdifFields(out, r);
  return true;
}

}  // namespace euhfc
