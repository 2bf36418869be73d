#include "export/adif_writer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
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
// Its field as written, one copy.
constexpr std::string_view kContestField = "<CONTEST_ID:5>EU-HF ";
static_assert(kContestField == "<CONTEST_ID:5>EU-HF " && kContestId.size() == 5 &&
              kContestField.substr(14, 5) == kContestId);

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

// A tag with each length of value 0-15 written out ("<CALL:6>"), made once: a field's head is one copy.
struct SizedTag {
  std::array<std::array<char, 16>, 16> text{};
  std::array<uint8_t, 16> size{};
  std::string_view tag;
  std::string_view For(size_t n) const { return {text[n].data(), size[n]}; }
};
constexpr SizedTag MakeSizedTag(std::string_view tag) {
  SizedTag t;
  t.tag = tag;
  for (size_t n = 0; n < t.text.size(); ++n) {
    std::array<char, 16>& text = t.text[n];
    size_t at = 0;
    for (char c : tag) text[at++] = c;
    if (n >= 10) text[at++] = '1';
    text[at++] = static_cast<char>('0' + n % 10);
    text[at++] = '>';
    t.size[n] = static_cast<uint8_t>(at);
  }
  return t;
}
constexpr SizedTag kCallTag = MakeSizedTag("<CALL:"), kDateTag = MakeSizedTag("<QSO_DATE:"),
                   kTimeOnTag = MakeSizedTag("<TIME_ON:"), kTimeOffTag = MakeSizedTag("<TIME_OFF:"),
                   kFreqTag = MakeSizedTag("<FREQ:"), kBandTag = MakeSizedTag("<BAND:"),
                   kModeTag = MakeSizedTag("<MODE:"), kRstSentTag = MakeSizedTag("<RST_SENT:"),
                   kRstRcvdTag = MakeSizedTag("<RST_RCVD:"), kNrSentTag = MakeSizedTag("<NR_SENT:"),
                   kNrRcvdTag = MakeSizedTag("<NR_RCVD:"), kStxTag = MakeSizedTag("<STX_STRING:"),
                   kSrxTag = MakeSizedTag("<SRX_STRING:");
static_assert(kStxTag.size[15] <= kStxTag.text[15].size());

// The tag, the value's length, ">" and the value, a blank after it; nothing for an empty value.
void PutField(PlacedRecord& out, std::string_view tag, std::string_view value) {
  if (value.empty()) return;
  Put(out, tag);
  Put(out, DecimalDigits(static_cast<int>(value.size())).View());
  Put(out, '>');
  Put(out, value);
  Put(out, ' ');
}
[[gnu::always_inline]] inline void PutField(PlacedRecord& out, const SizedTag& tag, std::string_view value) {
  if (value.empty()) return;
  if (value.size() >= tag.size.size()) return PutField(out, tag.tag, value);
  Put(out, tag.For(value.size()));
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
  PutField(t, kCallTag, r.call);
  PutField(t, kDateTag, r.date);
  PutField(t, kTimeOnTag, r.timeOn);
  PutField(t, kTimeOffTag, r.timeOn);
  Put(t, "\r\n");
  PutField(t, kFreqTag, r.freq);
  PutField(t, kBandTag, r.band);
  PutField(t, kModeTag, r.mode);
  PutField(t, kRstSentTag, r.report);
  PutField(t, kRstRcvdTag, r.report);
  Put(t, "\r\n");
  PutField(t, kNrSentTag, r.sent);
  PutField(t, kNrRcvdTag, r.received);
  Put(t, " <QSL_SENT:1>N <QSL_RCVD:1>N \r\n");
  // The standard exchange fields beside the NR_ ones, so that a general logger keeps the received
  // number (the multiplier) on import.
  PutField(t, kStxTag, r.sent);
  PutField(t, kSrxTag, r.received);
  Put(t, kContestField);
  Put(t, "\r\n<EOR>\r\n");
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
