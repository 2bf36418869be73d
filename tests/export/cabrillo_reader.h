// A small Cabrillo 3.0 reader, written from the format's description and not from the writer: a log
// is lines of "TAG: value" ending in CR LF, START-OF-LOG first and END-OF-LOG last; a QSO line holds,
// separated by blanks, frequency (kHz), mode, date (yyyy-mm-dd), time (hhmm), the sent call, report
// and exchange, and the received call, report and exchange (and an optional transmitter number).
// It refuses what an upload robot would refuse and says why.
#pragma once

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace euhfc::test {

// Every field but the frequency stays the text of the log, so leading zeros and a "?" survive: an
// exchange "05" is kept as "05" and not as 5.
struct CabrilloQsoRecord {
  int freq = 0;
  std::string mode, date, time, sentCall, sentRst, sentExch, call, rst, exch;
};

struct CabrilloLog {
  std::multimap<std::string, std::string> tags;  // every header tag with its value, in order
  std::vector<CabrilloQsoRecord> qsos;
  std::vector<std::string> errors;
  bool Valid() const { return errors.empty(); }
  // A missing tag and a tag with an empty value both give "", so only tags.count() tells them
  // apart.
  std::string Tag(const std::string& name) const {
    auto it = tags.find(name);
    return it == tags.end() ? "" : it->second;
  }
};

namespace cabrillo_detail {

inline bool InList(const std::string& v, std::initializer_list<const char*> list) {
  for (const char* s : list)
    if (v == s) return true;
  return false;
}

// A caller that takes digits of any length passes the string's own size as n; the length test then
// holds by itself and an empty string passes.
inline bool Digits(const std::string& s, size_t n) {
  if (s.size() != n) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A received call may hold "?" for a character not copied: the robot takes it and scores it as a bust.
inline bool CallSign(const std::string& s, bool received = false) {
  if (s.empty() || s.size() > 13) return false;
  bool digit = false;
  for (char c : s) {
    if (c >= '0' && c <= '9') digit = true;
    else if (!((c >= 'A' && c <= 'Z') || c == '/' || (received && c == '?'))) return false;
  }
  // At least one digit is required: OK1ABC/P passes, SOLO does not.
  return digit;
}

// The HF contest bands in kHz.
inline bool InHfBand(int khz) {
  // Both edges count as inside, so a log that gives only the lower edge of a band is accepted:
  // 14000 passes, 14500 does not.
  const int edges[][2] = {{1800, 2000}, {3500, 4000}, {7000, 7300}, {14000, 14350}, {21000, 21450}, {28000, 29700}};
  for (auto& e : edges)
    if (khz >= e[0] && khz <= e[1]) return true;
  return false;
}

inline bool ValidDate(const std::string& d) {
  // The size is tested first, so that the indexes 4 and 7 and the substr calls below stay in
  // range.
  if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
  // Only digits may reach std::stoi, which throws on text that does not start with a number.
  if (!Digits(d.substr(0, 4), 4) || !Digits(d.substr(5, 2), 2) || !Digits(d.substr(8, 2), 2)) return false;
  int month = std::stoi(d.substr(5, 2)), day = std::stoi(d.substr(8, 2));
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// A wrong field count or a frequency that is no number ends the line at once and stores no record.
// The later checks only add an error and go on, so one line can report several faults and its
// record still lands in log.qsos.
inline void ReadQso(CabrilloLog& log, const std::string& value, int lineNo) {
  std::istringstream in(value);
  std::vector<std::string> f;
  // Runs of blanks count as one separator, so the padding of the columns is not checked here; an
  // empty column shows up as a missing field.
  for (std::string w; in >> w;) f.push_back(w);
  auto err = [&](const std::string& why) { log.errors.push_back("line " + std::to_string(lineNo) + ": " + why); };
  // An eleventh field, the transmitter number, is accepted but not stored.
  if (f.size() != 10 && f.size() != 11) return err("QSO with " + std::to_string(f.size()) + " fields");
  CabrilloQsoRecord q;
  if (!Digits(f[0], f[0].size()) || f[0].empty()) return err("frequency " + f[0]);
  q.freq = std::stoi(f[0]);
  if (!InHfBand(q.freq)) err("frequency outside the bands " + f[0]);
  q.mode = f[1];
  if (!InList(q.mode, {"CW", "PH", "FM", "RY", "DG"})) err("mode " + q.mode);
  q.date = f[2];
  if (!ValidDate(q.date)) err("date " + q.date);
  q.time = f[3];
  // The order matters: once Digits has found exactly four digits, both halves can be converted.
  // "12:3" has four characters but stops at the colon.
  if (!Digits(q.time, 4) || std::stoi(q.time.substr(0, 2)) > 23 || std::stoi(q.time.substr(2)) > 59) err("time " + q.time);
  q.sentCall = f[4], q.sentRst = f[5], q.sentExch = f[6], q.call = f[7], q.rst = f[8], q.exch = f[9];
  if (!CallSign(q.sentCall)) err("sent call " + q.sentCall);
  if (!CallSign(q.call, true)) err("call " + q.call);
  const std::string mode = q.mode;
  // CW and RY reports need three digits, as in 599; the other modes need two, as in 59.
  for (const std::string* rst : {&q.sentRst, &q.rst})
    if (!(mode == "CW" || mode == "RY" ? Digits(*rst, 3) : Digits(*rst, 2))) err("report " + *rst);
  log.qsos.push_back(q);
}

inline void CheckCategory(CabrilloLog& log) {
  struct Rule {
    const char* tag;
    std::initializer_list<const char*> values;
  };
  const Rule rules[] = {
      // SINGLE-OP-UNLIMITED is this contest's own designation, which its robot takes as it reads.
      {"CATEGORY-OPERATOR", {"SINGLE-OP", "SINGLE-OP-UNLIMITED", "MULTI-OP", "CHECKLOG"}},
      {"CATEGORY-BAND", {"ALL", "160M", "80M", "40M", "20M", "15M", "10M"}},
      {"CATEGORY-MODE", {"CW", "DIGI", "FM", "RTTY", "SSB", "MIXED"}},
      {"CATEGORY-POWER", {"HIGH", "LOW", "QRP"}},
  };
  // A tag that is absent is no error, since some entry classes leave out band, mode or power.
  for (const Rule& r : rules)
    if (log.tags.count(r.tag) && !InList(log.Tag(r.tag), r.values)) log.errors.push_back(std::string(r.tag) + " " + log.Tag(r.tag));
}

}  // namespace cabrillo_detail

// Errors are collected and reading goes on, so a test sees them all at once. The text is first cut
// into lines, then each line is read, and the checks on the whole log come last.
inline CabrilloLog ReadCabrillo(const std::string& text) {
  using namespace cabrillo_detail;
  CabrilloLog log;
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    // The test for an empty line comes first, because text[end - 1] would otherwise belong to the
    // line before or lie in front of the text.
    if (end == start || text[end - 1] != '\r') log.errors.push_back("a line not ended by CR LF");
    // The CR is cut only where there is one, so a line ended by LF alone is still read and costs
    // just the one error.
    lines.push_back(text.substr(start, end > start && text[end - 1] == '\r' ? end - start - 1 : end - start));
  }
  // Text after the last LF never becomes a line, so the END-OF-LOG check below looks at the last
  // line that was ended.
  if (start != text.size()) log.errors.push_back("text after the last line end");
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // Bytes above 0x7F are caught whether char is signed or not: they are either negative, so
    // below 0x20, or above 0x7e.
    for (char c : line)
      if (c < 0x20 || c > 0x7e) log.errors.push_back("line " + std::to_string(i + 1) + ": not printable ASCII");
    size_t colon = line.find(':');
    if (colon == std::string::npos) {
      log.errors.push_back("line " + std::to_string(i + 1) + ": no tag");
      continue;
    }
    std::string tag = line.substr(0, colon);
    std::string value = line.substr(colon + 1);
    // Just one blank belongs to the separator; further blanks stay in the value.
    if (!value.empty() && value[0] == ' ') value.erase(0, 1);
    if (i == 0 && (tag != "START-OF-LOG" || value != "3.0")) log.errors.push_back("does not start with START-OF-LOG: 3.0");
    if (i + 1 == lines.size() && tag != "END-OF-LOG") log.errors.push_back("does not end with END-OF-LOG:");
    if (tag == "QSO") {
      ReadQso(log, value, static_cast<int>(i + 1));
    } else if (!InList(tag, {"START-OF-LOG", "END-OF-LOG", "CALLSIGN", "CONTEST", "CATEGORY-ASSISTED", "CATEGORY-BAND",
                             "CATEGORY-MODE", "CATEGORY-OPERATOR", "CATEGORY-POWER", "CATEGORY-STATION",
                             "CATEGORY-TIME", "CATEGORY-TRANSMITTER", "CATEGORY-OVERLAY", "CERTIFICATE",
                             "CLAIMED-SCORE", "CLUB", "CREATED-BY", "EMAIL", "GRID-LOCATOR", "LOCATION", "NAME",
                             "ADDRESS", "ADDRESS-CITY", "ADDRESS-STATE-PROVINCE", "ADDRESS-POSTALCODE",
                             "ADDRESS-COUNTRY", "OPERATORS", "OFFTIME", "SOAPBOX", "X-QSO"})) {
      log.errors.push_back("line " + std::to_string(i + 1) + ": unknown tag " + tag);
    } else {
      log.tags.emplace(tag, value);
    }
  }
  // This also refuses an empty text, which has no lines and so passes the checks for the first and
  // last line unseen.
  if (log.tags.count("CALLSIGN") != 1 || !CallSign(log.Tag("CALLSIGN"))) log.errors.push_back("CALLSIGN");
  if (log.tags.count("ADDRESS") > 6) log.errors.push_back("more than 6 ADDRESS lines");
  if (log.tags.count("CLAIMED-SCORE") && !Digits(log.Tag("CLAIMED-SCORE"), log.Tag("CLAIMED-SCORE").size()))
    log.errors.push_back("CLAIMED-SCORE " + log.Tag("CLAIMED-SCORE"));
  CheckCategory(log);
  // The comparison waits until all lines are read, so it does not depend on where the CALLSIGN
  // line stands.
  for (const auto& q : log.qsos)
    if (q.sentCall != log.Tag("CALLSIGN")) log.errors.push_back("QSO sent call " + q.sentCall + " is not the CALLSIGN");
  return log;
}

}  // namespace euhfc::test
