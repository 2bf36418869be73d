/*
 * Scores the log twice and collects findings between the two passes and after them. CheckLog
 * chooses the class, reads the QSOs into one vector and replays them as claimed; three checks then
 * mark QSOs as removed, and a second replay scores the rest and marks the dupes. The warnings
 * follow, and sorting comes last. The steps share the removed marks and the report, so their order
 * matters: the class has to be known before band changes are counted, and the marks set before the
 * second replay.
 */
#include "check/log_check.h"

#include <algorithm>
#include <unordered_map>

#include "check/checked_qso.h"
#include "core/accounting.h"
#include "core/band_changes.h"
#include "core/fixed_text.h"
#include "core/log_file.h"
#include "core/log_line.h"

namespace euhfc {
namespace {

constexpr int kFirstContestHour = 12;  // 12:00-23:59 UTC
constexpr size_t kPaddedCallWidth = 12;

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::vector<CheckedQso> ReadQsos(const CheckSources& s) {
  std::vector<CheckedQso> qsos;
  for (size_t i = 0; i < s.logLines.size(); ++i) {
    std::string_view line = s.logLines[i];
    if (!IsQsoLine(line)) continue;
    const LoggedQso w = ReadLogLine(line.substr(0, kExportLineLimit));
    CheckedQso& q = qsos.emplace_back();
    // Counted over the whole file, header lines included, so a finding points at the line an
    // editor shows.
    q.line = static_cast<int>(i) + 1;
    q.date = Trimmed(w.date);
    q.time = Trimmed(w.time);
    q.call = Trimmed(w.call);
    q.sent = Trimmed(w.sentNumber);
    q.received = Trimmed(w.receivedNumber);
    q.base = BaseCall(q.call);
    q.band = BandFromText(w.band);
    q.mode = ModeOfWord(w.mode);
    q.day = DayOfDateWord(q.date);
    q.european = IsEuropeanCall(s.countries, q.call);
  }
  return qsos;
}

// "Class       : SO-CW-LP" of the summary's head (its lines before the score block's dashes).
struct SummaryClass {
  int line = 0;  // 0: the summary names no class
  std::string name;
};
SummaryClass ReadSummaryClass(const std::vector<std::string>& lines) {
  for (size_t i = 0; i < lines.size() && i < 10; ++i) {
    std::string_view line = lines[i];
    if (line.find("---") != std::string_view::npos) break;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view label = line.substr(0, colon);
    if (label.find("Class") != std::string_view::npos || label.find("Category") != std::string_view::npos)
      return {static_cast<int>(i) + 1, Trimmed(line.substr(colon + 1))};
  }
  return {};
}

// The station of the log's "Station : CALL" line, empty when there is none.
std::string StationOfLog(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (IsQsoLine(line)) break;
    if (line.starts_with("Station") && line.find(':') != std::string::npos)
      return Trimmed(std::string_view(line).substr(line.find(':') + 1));
  }
  return "";
}

// The class the robot reads is the summary's (the Cabrillo file's category); KORLA.ini's when the
// summary names none. The two differing is a finding on the summary's class line.
void ChooseClass(const CheckSources& s, CheckReport& r) {
  const SummaryClass fromSummary = ReadSummaryClass(s.summaryLines);
  const int summaryIndex = ClassIndexOf(fromSummary.name);
  // KORLA.ini counts only when its call is the log's station; another station's settings must not
  // lend their class.
  const bool sameStation = s.configFound && s.configCall == StationOfLog(s.logLines);
  if (fromSummary.line > 0 && summaryIndex == 0) {
    AddFinding(r, s.summaryName, fromSummary.line, FindingKind::Category,
               "the class \"" + fromSummary.name + "\" is none of the contest's classes");
  } else if (summaryIndex > 0 && sameStation && s.configClass > 0 && s.configClass != summaryIndex) {
    AddFinding(r, s.summaryName, fromSummary.line, FindingKind::Category,
               "class " + fromSummary.name + ", but KORLA.ini has " + std::string(ClassName(s.configClass)));
  }
  // A class that is named but not recognised takes none of these branches: classIndex keeps its
  // default of 1, with the finding above in place of a note.
  if (summaryIndex > 0) {
    r.classIndex = summaryIndex;
  } else if (fromSummary.line == 0 && sameStation && s.configClass > 0) {
    r.classIndex = s.configClass;
    r.notes.push_back("no class in a summary: the class of KORLA.ini");
  } else if (fromSummary.line == 0) {
    r.notes.push_back("no class in a summary or KORLA.ini: taken as SO-MIX-HP");
  }
  r.className = std::string(ClassName(r.classIndex));
}

void CheckNotEurope(std::vector<CheckedQso>& qsos, const CheckSources& s, CheckReport& r) {
  for (CheckedQso& q : qsos) {
    // A QSO on no contest band is not scored by Replay and is reported by CheckCategory instead.
    if (q.european || !IsContestBand(q.band)) continue;
    const CallCountry c = LookUpCall(s.countries, q.call);
    std::string where = c.noCountry ? "in no country"
                        : c.entity < 0 ? "of no country the country file knows"
                                       : "in " + s.countries.entities[static_cast<size_t>(c.entity)].name + " (" +
                                             c.continent + ")";
    AddFinding(r, s.logName, q.line, FindingKind::NotEurope, q.call + " is " + where + ": no point");
    q.removed = true;
  }
}

// The contest day of the year of the log's first dated QSO; a QSO outside its 12:00-23:59 UTC, or
// without a date the Cabrillo file can carry, is not taken by the robot.
void CheckPeriod(std::vector<CheckedQso>& qsos, const CheckSources& s, CheckReport& r) {
  auto dated = std::find_if(qsos.begin(), qsos.end(), [](const CheckedQso& q) { return q.day != kNoDay; });
  if (dated == qsos.end()) {
    if (!qsos.empty()) r.notes.push_back("no QSO has a date: outside-period not checked");
    return;
  }
  const int year = std::stoi(dated->date.substr(date_word::kYear.first, date_word::kYear.width));
  const int first = DayOfDateWord("AUG.01." + std::to_string(year));
  // first is already the 1st of August, hence the - 1: with the contest on AUG.02, contestDay is
  // first + 1.
  const int contestDay = first + ContestDay(year) - 1;
  const int day = ContestDay(year);
  const std::string period =
      "12:00-23:59 UTC of AUG." + std::string(day < 10 ? "0" : "") + std::to_string(day) + "." + std::to_string(year);
  for (CheckedQso& q : qsos) {
    const int hour = ClockHourOf(q.time);
    if (q.day == contestDay && hour >= kFirstContestHour) continue;
    std::string when = q.day == kNoDay ? "no date the Cabrillo file can carry" : q.date + " " + q.time;
    AddFinding(r, s.logName, q.line, FindingKind::OutsidePeriod, when + ", outside " + period);
    q.removed = true;
  }
}

std::string LineList(const std::vector<int>& lines) {
  std::string text;
  for (int line : lines) text += (text.empty() ? "" : " ") + std::to_string(line);
  return text;
}

// The logger's own count of the hour's changes; a QSO that makes a change beyond the tenth is one the
// robot removes.
void CheckBandChanges(std::vector<CheckedQso>& qsos, const CheckSources& s, CheckReport& r) {
  const ChangeRule& rule = ChangeRuleOf(r.classIndex);
  HourChanges changes;
  std::vector<int> changeLines;  // of the newest hour counted
  // QSOs already marked as removed are counted too, and one removed here has still made its change
  // for those that follow.
  for (CheckedQso& q : qsos) {
    if (!IsContestBand(q.band)) continue;
    const int clockHour = ClockHourOf(q.time);
    // For a QSO whose hour cannot be read, the count of the hour already running is taken.
    const int before = ChangesInHour(changes, clockHour == kNoChangeHour ? changes.hour : clockHour, rule);
    const int oldHour = changes.hour;
    CountBandModeChange(changes, clockHour, q.band, q.mode);
    if (changes.hour != oldHour) changeLines.clear();
    const int after = ChangesInHour(changes, changes.hour, rule);
    // Only a QSO that raises the count made a change; with a limit of ten, the one raising it from
    // 10 to 11 is the first reported.
    if (after <= before) continue;
    changeLines.push_back(q.line);
    if (!rule.limited || after <= kChangesPerHour) continue;
    AddFinding(r, s.logName, q.line, FindingKind::BandChanges,
               "change " + std::to_string(after) + " in hour " + FitText(q.time, 2) +
                   " (the hour's changes: lines " + LineList(changeLines) + ")");
    q.removed = true;
  }
}

// Replays qsos (those not removed when keptOnly) through the logger's scoring; the dupes of the kept
// QSOs are findings naming the first QSO.
ClaimedTotals Replay(std::vector<CheckedQso>& qsos, const CheckSources& s, bool keptOnly, CheckReport* r) {
  ContestModel model;
  model.countries = s.countries;
  ResetAccounting(model);
  model.callTable.records.clear();
  BeginBulkLoad(model.callTable);
  std::unordered_map<std::string, int> firstLine;  // call key and column -> line
  uint32_t dupes = 0;
  for (CheckedQso& q : qsos) {
    // In the second replay a removed QSO is as if never logged, so working the station again later
    // is no dupe of it.
    if (!IsContestBand(q.band) || (keptOnly && q.removed)) continue;
    model.band = q.band;
    model.mode = q.mode;
    CountQso(model);
    CheckAndScoreQso(model, q.call, q.received);
    // The claimed replay ends here: it reports and marks nothing, and its count of QSOs keeps the
    // dupes.
    if (r == nullptr) continue;
    const std::string key = FitText(q.call, kPaddedCallWidth).substr(0, kCallKeyLength) +
                            static_cast<char>('A' + BandModeColumn(q.band, q.mode));
    // emplace leaves an existing entry alone, so this is the line of the first QSO even when the
    // call comes a third time.
    const int first = firstLine.emplace(key, q.line).first->second;
    if (!model.dupeFlag) continue;
    ++dupes;
    AddFinding(*r, s.logName, q.line, FindingKind::Dupe,
               q.call + " on " + BandAndMode(q.band, q.mode) + " again, first in line " + std::to_string(first));
    q.removed = true;
  }
  EndBulkLoad(model.callTable);
  const TotalScore& t = model.score.total;
  // CountQso has counted the dupes as well, so they are taken off here: 412 counted with 2 dupes
  // gives 410.
  return ClaimedTotals{t.cwQsos + t.ssbQsos - dupes, t.points, t.multipliers};
}

}  // namespace

int ContestDay(int year) {
  // 1 August's weekday by the days since 1970-01-01, a Thursday.
  const int first = DayOfDateWord("AUG.01." + std::to_string(year));
  // Day 0 was a Thursday, 4 when Sunday is 0; the + 7 keeps the remainder from being negative
  // before 1970. For 2025, first is 20301: 20301 % 7 = 1, and (1 + 7 + 4) % 7 = 5, a Friday, so
  // the next line gives 1 + 8 % 7 = 2.
  const int weekday = ((first % 7) + 7 + 4) % 7;  // 0 Sunday .. 6 Saturday
  return 1 + (6 - weekday + 7) % 7;
}

void AddFinding(CheckReport& r, const std::string& file, int line, FindingKind kind, std::string text) {
  r.findings.push_back(Finding{file, line, kind, std::move(text)});
  ++r.counts[static_cast<size_t>(KindIndex(kind))];
}

CheckReport CheckLog(const CheckSources& s) {
  CheckReport r;
  ChooseClass(s, r);
  // Set aside because its line number belongs to the summary and would be sorted in among the
  // log's lines. Its count stays in r.counts.
  std::vector<Finding> summaryFindings = std::move(r.findings);
  r.findings.clear();
  std::vector<CheckedQso> qsos = ReadQsos(s);
  r.claimed = Replay(qsos, s, false, nullptr);
  CheckNotEurope(qsos, s, r);
  CheckPeriod(qsos, s, r);
  CheckBandChanges(qsos, s, r);
  // Comes after the three checks, whose marks it obeys, and adds the dupes itself. A dupe is
  // therefore found only among QSOs not removed for another reason.
  r.kept = Replay(qsos, s, true, &r);
  CheckUnknownCalls(qsos, s, r);
  CheckYears(qsos, s, r);
  CheckExchanges(qsos, s, r);
  CheckTimes(qsos, s, r);
  CheckFrequencies(qsos, s, r);
  CheckCategory(qsos, s, r);
  // In log order; the kinds of one line in the order of the kind table.
  std::stable_sort(r.findings.begin(), r.findings.end(), [](const Finding& a, const Finding& b) {
    // The sort is stable, so two findings of one kind on one line, such as a received and a sent
    // number, stay in the order they were added.
    return a.line != b.line ? a.line < b.line : KindIndex(a.kind) < KindIndex(b.kind);
  });
  r.findings.insert(r.findings.end(), summaryFindings.begin(), summaryFindings.end());
  return r;
}

}  // namespace euhfc
