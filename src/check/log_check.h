// The log check: what the organiser's robot will take away from a log, and what it may penalise by
// cross-checking the other logs, found before the log is sent. It replays the log through the
// logger's own scoring (core/accounting) and change count (core/band_changes), so the check and the
// logger never disagree on a dupe, a point or a change.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/near_calls.h"
#include "core/call_table.h"
#include "core/countries.h"
#include "core/model.h"

namespace euhfc {

enum class FindingKind : uint8_t {
  Dupe,
  NotEurope,
  BandChanges,
  OutsidePeriod,
  UnknownCall,
  YearDiffers,
  BadExchange,
  Time,
  Frequency,
  Category,
};

// What each kind is called in the output and the man page, and whether the robot removes the QSO
// (and so the check's score after removals leaves it out).
struct FindingRule {
  FindingKind kind;
  std::string_view name;
  bool removed;
};
constexpr std::array<FindingRule, 10> kFindingRules = {{
    {FindingKind::Dupe, "dupe", true},
    {FindingKind::NotEurope, "not-europe", true},
    {FindingKind::BandChanges, "band-changes", true},
    {FindingKind::OutsidePeriod, "outside-period", true},
    {FindingKind::UnknownCall, "unknown-call", false},
    {FindingKind::YearDiffers, "year-differs", false},
    {FindingKind::BadExchange, "bad-exchange", false},
    {FindingKind::Time, "time", false},
    {FindingKind::Frequency, "frequency", false},
    {FindingKind::Category, "category", false},
}};
constexpr int kFindingKinds = static_cast<int>(kFindingRules.size());
constexpr int KindIndex(FindingKind k) { return static_cast<int>(k); }
constexpr const FindingRule& RuleOf(FindingKind k) { return kFindingRules[static_cast<size_t>(k)]; }

struct Finding {
  std::string file;  // the log's name, or the summary's for its class
  int line = 0;      // 1-based in that file
  FindingKind kind = FindingKind::Dupe;
  std::string text;
};

// Everything the check reads, already loaded (check/check_files.h reads it from a folder).
struct CheckSources {
  std::string logName;
  std::vector<std::string> logLines;  // the whole file, header included
  std::string summaryName;            // empty: no summary
  std::vector<std::string> summaryLines;
  bool configFound = false;  // KORLA.ini
  std::string configCall;    // its first line
  int configClass = 0;       // its class, 0 when it names none
  bool frequenciesFound = false;
  std::string frequencyName;
  std::vector<std::string> frequencyLines;  // CALL.frq
  CountryTable countries;
  bool scpFound = false;
  ScpList scp;
  CallTable known;  // Stns.lst and the call histories as the logger loads them ("*" records)
  std::string knownFrom = "the call history";  // which of them were read, for the texts
};

struct ClaimedTotals {
  uint32_t qsos = 0, points = 0, multipliers = 0;
  uint32_t Score() const { return points * multipliers; }
};

struct CheckReport {
  std::vector<Finding> findings;  // the log's in line order, then the summary's
  std::array<int, kFindingKinds> counts{};
  ClaimedTotals claimed;  // the log scored as the logger scores it
  ClaimedTotals kept;     // the same without the QSOs the robot removes
  int classIndex = 1;     // the class the rules are applied for
  std::string className;  // as the summary (else KORLA.ini) names it
  std::vector<std::string> notes;  // what could not be checked ("no MASTER.SCP: ...")
};

CheckReport CheckLog(const CheckSources& sources);

// The first Saturday of August of year (1-31), when the contest is.
int ContestDay(int year);

}  // namespace euhfc
