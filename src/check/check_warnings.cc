// The checks that warn: the robot takes nothing away for them by itself, it penalises a busted call
// or a wrong exchange only where the other station's log disagrees.
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <unordered_map>

#include "check/checked_qso.h"
#include "core/fixed_text.h"
#include "core/log_columns.h"
#include "core/qso_frequencies.h"
#include "core/scp.h"

namespace euhfc {
namespace {

constexpr std::array<std::string_view, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr size_t kNearCallsShown = 5;
constexpr size_t kNearCallsLooked = 64;

// Days since 1970-01-01 of a civil date (the proleptic Gregorian calendar).
int DaysFromCivil(int year, int month, int day) {
  // The year is taken to begin in March, so January and February belong to the year before and a
  // leap day comes last, where it shifts no other month.
  year -= month <= 2 ? 1 : 0;
  // Integer division rounds towards zero; taking 399 off a negative year makes it round down, so
  // yearOfEra stays within 0-399.
  const int era = (year >= 0 ? year : year - 399) / 400;
  const int yearOfEra = year - era * 400;
  // Days before the month, counted from March: August is month 5, and (153 * 5 + 2) / 5 = 153, the
  // days of March to July.
  const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era of 400 years has 146097 days. For 1970-01-01 the year is 1969, era 4 gives 584388 and
  // dayOfEra is 135080, together 719468, so the result is 0.
  return era * 146097 + dayOfEra - 719468;
}

bool IsTwoDigits(std::string_view text) { return text.size() == 2 && TwoDigitValue(text) >= 0; }

std::string QuotedOrEmpty(std::string_view text) {
  return text.empty() ? "empty" : "\"" + std::string(text) + "\"";
}

// The number a station is known by: Stns.lst's, else its call history's (as the logger offers it).
std::optional<std::string> KnownNumber(const CallTable& known, std::string_view base) {
  const int at = FindCallRecord(known, FitText(base, kCallKeyLength));
  if (at < 0) return std::nullopt;
  const CallRecord& r = known.records[static_cast<size_t>(at)];
  // A record with no number, or with one that is not two digits, counts as unknown; CheckYears
  // then falls back on the log itself.
  if (!HasNumber(r) || !IsTwoDigits(RecordNumber(r))) return std::nullopt;
  return std::string(RecordNumber(r));
}

// The number most of a call's QSOs carry (the earliest of a tie), and the first line with it.
struct UsualNumber {
  std::string number;
  int line = 0;
  Band band = Band::None;
  Mode mode = Mode::Cw;
};
// Tallies per home call how often each two-digit number was received, with a pointer to the first
// QSO that had it. The pointers reach into qsos and end with the tally; the result holds copies.
std::unordered_map<std::string, UsualNumber> UsualNumbers(const std::vector<CheckedQso>& qsos) {
  std::unordered_map<std::string, std::map<std::string, std::pair<int, const CheckedQso*>>> tally;
  for (const CheckedQso& q : qsos) {
    if (!IsTwoDigits(q.received)) continue;
    auto& entry = tally[q.base][q.received];
    // The count is tested before it is raised, so the QSO is stored at a number's first use and
    // not replaced later.
    if (entry.first++ == 0) entry.second = &q;
  }
  std::unordered_map<std::string, UsualNumber> usual;
  for (const auto& [base, numbers] : tally) {
    const std::pair<int, const CheckedQso*>* best = nullptr;
    for (const auto& [number, entry] : numbers) {
      if (best == nullptr || entry.first > best->first ||
          (entry.first == best->first && entry.second->line < best->second->line))
        best = &entry;
    }
    const CheckedQso& q = *best->second;
    usual[base] = UsualNumber{q.received, q.line, q.band, q.mode};
  }
  return usual;
}

// What ties a CALL.frq line to its QSO: month and day, time and call (the year a rewrite may change).
std::string MinuteKey(std::string_view date, std::string_view time, std::string_view call) {
  return std::string(CutText(date, date_word::kMonthDay.width)) + " " + std::string(time) + " " + std::string(call);
}

std::string Kilohertz(long long hz) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%lld kHz", hz / 1000, (hz % 1000) / 100);
  return text;
}

}  // namespace

int DayOfDateWord(std::string_view date) {
  if (date.size() < date_word::kColumns.back().first + date_word::kYear.width) return kNoDay;
  const auto month = std::find(kMonths.begin(), kMonths.end(), date.substr(0, 3));
  const int day = TwoDigitValue(date, month_day::kDay.first);
  const int century = TwoDigitValue(date, date_word::kYear.first), years = TwoDigitValue(date, date_word::kYear.first + 2);
  if (month == kMonths.end() || date[3] != '.' || date[6] != '.' || day < 1 || day > 31 || century < 0 || years < 0)
    return kNoDay;
  return DaysFromCivil(century * 100 + years, static_cast<int>(month - kMonths.begin()) + 1, day);
}

std::string BandName(Band band) {
  std::string label(BandLabel(band));
  // The label can end in blanks. If it were all blanks, npos + 1 would be 0 and the whole text
  // would go.
  label.erase(label.find_last_not_of(' ') + 1);
  return label;
}

std::string BandAndMode(Band band, Mode mode) { return BandName(band) + (mode == Mode::Ssb ? " SSB" : " CW"); }

void CheckUnknownCalls(const std::vector<CheckedQso>& qsos, const CheckSources& s, CheckReport& r) {
  if (!s.scpFound) {
    r.notes.push_back("no MASTER.SCP: unknown-call not checked");
    return;
  }
  std::unordered_map<std::string, int> inLog;
  // Counted by home call, so a station logged once portable and once at home counts twice and is
  // not unknown.
  for (const CheckedQso& q : qsos) ++inLog[q.base];
  std::optional<NearCallIndex> index;  // built at the first unknown call
  for (const CheckedQso& q : qsos) {
    if (q.base.empty() || inLog[q.base] > 1 || HasScpCall(s.scp, q.base) ||
        FindCallRecord(s.known, FitText(q.base, kCallKeyLength)) >= 0)
      continue;
    if (!index) {
      std::vector<std::string> calls = s.scp.calls;
      for (const CallRecord& k : s.known.records) {
        std::string call(RecordCall(k));
        calls.push_back(call.substr(0, call.find_last_not_of(' ') + 1));
      }
      for (const auto& [call, count] : inLog) calls.push_back(call);
      index = BuildNearCallIndex(std::move(calls));
    }
    std::string text = q.base + " is in no MASTER.SCP, call history or other QSO of the log";
    // A station worked elsewhere in the log, then one the call data knows, is the likeliest right
    // form: MASTER.SCP alone gives a dozen calls one edit away from a short call.
    std::vector<std::string> near = FindNearCalls(*index, q.base, static_cast<int>(kNearCallsLooked));
    // The second pass is the stronger one. Both keep the order within their groups, so calls of
    // this log come first, then those in the call data, then the rest in the order FindNearCalls
    // gave.
    std::stable_partition(near.begin(), near.end(), [&](const std::string& c) {
      return FindCallRecord(s.known, FitText(c, kCallKeyLength)) >= 0;
    });
    std::stable_partition(near.begin(), near.end(), [&](const std::string& c) { return inLog.count(c) > 0; });
    if (near.size() > kNearCallsShown) near.resize(kNearCallsShown);
    for (size_t i = 0; i < near.size(); ++i) text += (i == 0 ? " (maybe " : ", ") + near[i];
    if (!near.empty()) text += ")";
    AddFinding(r, s.logName, q.line, FindingKind::UnknownCall, text);
  }
}

void CheckYears(const std::vector<CheckedQso>& qsos, const CheckSources& s, CheckReport& r) {
  const std::unordered_map<std::string, UsualNumber> usual = UsualNumbers(qsos);
  for (const CheckedQso& q : qsos) {
    if (!IsTwoDigits(q.received)) continue;
    // Known data outweighs the log: when it has a number, the usual number is not looked at,
    // whether or not the received one agrees.
    if (const auto known = KnownNumber(s.known, q.base)) {
      if (*known != q.received)
        AddFinding(r, s.logName, q.line, FindingKind::YearDiffers,
                   "received " + q.received + ", " + q.base + " is " + *known + " in " + s.knownFrom);
      continue;
    }
    // The entry exists, since this QSO's own two-digit number was tallied under the same home
    // call. A station worked once matches itself; with 75, 75 and 57 the QSO with 57 is reported.
    const UsualNumber& u = usual.at(q.base);
    if (u.number != q.received)
      AddFinding(r, s.logName, q.line, FindingKind::YearDiffers,
                 "received " + q.received + ", " + u.number + " from " + q.base + " on " + BandAndMode(u.band, u.mode) +
                     " in line " + std::to_string(u.line));
  }
}

void CheckExchanges(const std::vector<CheckedQso>& qsos, const CheckSources& s, CheckReport& r) {
  // The last QSO with a two-digit sent number. A change of number is reported where it happens:
  // 57, 58, 58 gives one finding, at the first 58.
  const CheckedQso* before = nullptr;
  for (const CheckedQso& q : qsos) {
    if (!IsTwoDigits(q.received))
      AddFinding(r, s.logName, q.line, FindingKind::BadExchange,
                 "received number " + QuotedOrEmpty(q.received) + " is not two digits");
    if (!IsTwoDigits(q.sent)) {
      AddFinding(r, s.logName, q.line, FindingKind::BadExchange,
                 "sent number " + QuotedOrEmpty(q.sent) + " is not two digits");
    } else if (before != nullptr && IsTwoDigits(before->sent) && before->sent != q.sent) {
      AddFinding(r, s.logName, q.line, FindingKind::BadExchange,
                 "sent " + q.sent + ", " + before->sent + " before (line " + std::to_string(before->line) + ")");
    }
    // An unreadable sent number is not compared against, so the next good one is checked with the
    // last good one.
    if (IsTwoDigits(q.sent)) before = &q;
  }
}

void CheckTimes(const std::vector<CheckedQso>& qsos, const CheckSources& s, CheckReport& r) {
  int day = kNoDay;
  long long previous = -1;
  const CheckedQso* before = nullptr;
  for (const CheckedQso& q : qsos) {
    if (q.day != kNoDay) day = q.day;  // a QSO without a date is taken on the day before it
    const int hour = TwoDigitValue(q.time, time_word::kHour.first), minute = TwoDigitValue(q.time, time_word::kMinute.first);
    if (hour < 0 || minute < 0) continue;
    const long long stamp = (day == kNoDay ? 0LL : day) * 1440LL + hour * 60 + minute;
    // One minute back is allowed: after 12:05, 12:04 passes and 12:03 is reported.
    if (before != nullptr && stamp < previous - 1)
      AddFinding(r, s.logName, q.line, FindingKind::Time,
                 q.time + " is before " + before->time + " of the QSO before it (line " + std::to_string(before->line) + ")");
    // Set even after a finding, so one time logged an hour too late gives a finding at the next
    // QSO and not at all those after it.
    previous = stamp;
    before = &q;
  }
}

void CheckFrequencies(const std::vector<CheckedQso>& qsos, const CheckSources& s, CheckReport& r) {
  if (!s.frequenciesFound) return;
  FrequencyTable table = FrequencyTableOf(s.frequencyLines);
  // Each QSO takes the first frequency line of its day, time and call.
  std::unordered_map<std::string, std::vector<size_t>> open;
  // Runs backwards so that the earliest line of a key ends up at the back of its list, where it
  // can be taken off cheaply.
  for (size_t i = table.entries.size(); i-- > 0;) {
    const QsoKey& k = table.entries[i].key;
    open[MinuteKey(k.date, k.time, k.call)].push_back(i);
  }
  for (const CheckedQso& q : qsos) {
    auto at = open.find(MinuteKey(q.date, q.time, q.call));
    if (at == open.end() || at->second.empty() || !IsContestBand(q.band)) continue;
    const long long hz = table.entries[at->second.back()].hz;
    // Taken off so that a second QSO with the same call in the same minute, on another mode or
    // band, gets the next line.
    at->second.pop_back();
    const Band band = BandOfFrequency(hz);
    if (band == q.band) continue;
    const std::string where = IsContestBand(band) ? "on " + BandName(band) : "on no contest band";
    AddFinding(r, s.logName, q.line, FindingKind::Frequency,
               s.frequencyName + " gives " + Kilohertz(hz) + ", " + where + ": logged on " + BandAndMode(q.band, q.mode));
  }
}

void CheckCategory(const std::vector<CheckedQso>& qsos, const CheckSources& s, CheckReport& r) {
  const ClassLimits& limits = kClassLimits[static_cast<size_t>(r.classIndex)];
  // max_element returns the first of equal counts, hence the lower band, and the + 1 turns the
  // array's index back into a Band. With no QSO on a contest band the result is not used.
  std::array<int, kContestBands> perBand{};
  for (const CheckedQso& q : qsos)
    if (IsContestBand(q.band)) ++perBand[static_cast<size_t>(BandIndex(q.band))];
  // A one-band entry is on the band of most QSOs (the lower of a tie), as its Cabrillo file says.
  const Band oneBand = static_cast<Band>(std::max_element(perBand.begin(), perBand.end()) - perBand.begin() + 1);
  for (const CheckedQso& q : qsos) {
    if (!IsContestBand(q.band)) {
      AddFinding(r, s.logName, q.line, FindingKind::Category, "on no contest band: the Cabrillo file leaves it out");
      continue;
    }
    const bool wrongMode = (limits.modes == ClassModes::CwOnly && q.mode != Mode::Cw) ||
                           (limits.modes == ClassModes::SsbOnly && q.mode != Mode::Ssb);
    if (wrongMode)
      AddFinding(r, s.logName, q.line, FindingKind::Category,
                 std::string(q.mode == Mode::Ssb ? "an SSB" : "a CW") + " QSO in the class " + r.className);
    if (limits.oneBand && q.band != oneBand)
      AddFinding(r, s.logName, q.line, FindingKind::Category,
                 "on " + BandAndMode(q.band, q.mode) + ", but " + r.className + " is on " + BandName(oneBand) +
                     ", the band of most QSOs");
  }
}

}  // namespace euhfc
