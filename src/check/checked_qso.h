// The QSOs of a log as the check takes them, and the checks that only warn (check_warnings.cc): the
// parts of the log check that the robot's removals (log_check.cc) and the warnings share.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "check/log_check.h"
#include "core/band.h"
#include "core/station.h"

namespace euhfc {

constexpr int kNoDay = -1;  // a date that cannot be read

struct CheckedQso {
  int line = 0;  // 1-based in the log file
  std::string date, time, call, sent, received;
  std::string base;  // the home call of a portable form (core/countries BaseCall)
  Band band = Band::None;
  Mode mode = Mode::Cw;
  int day = kNoDay;  // days since 1970-01-01 of its date
  bool european = false;
  bool removed = false;  // dupe, not-europe, band-changes or outside-period
};

// The modes and bands an entry class may log (the class table of the set-up, by classIndex).
enum class ClassModes : uint8_t { Both, CwOnly, SsbOnly };
struct ClassLimits {
  std::string_view className;
  ClassModes modes;
  bool oneBand;
};
constexpr std::array<ClassLimits, kClassCount + 1> kClassLimits = {{
    {"", ClassModes::Both, false},
    {"SO-MIX-HP", ClassModes::Both, false},
    {"SO-MIX-LP", ClassModes::Both, false},
    {"SO-CW-HP", ClassModes::CwOnly, false},
    {"SO-CW-LP", ClassModes::CwOnly, false},
    {"SO-SSB-HP", ClassModes::SsbOnly, false},
    {"SO-SSB-LP", ClassModes::SsbOnly, false},
    {"SWL", ClassModes::Both, false},
    {"CHECK-LOG", ClassModes::Both, false},
    {"SO-UNLIMITED", ClassModes::Both, false},
    {"SO-QRP", ClassModes::Both, false},
    {"SO-ONE-BAND", ClassModes::Both, true},
}};

// Days since 1970-01-01 of "AUG.08.2026", kNoDay when it is no date.
int DayOfDateWord(std::string_view date);
// "14", "1.8"; "14 CW", "1.8 SSB": where a QSO was made, for the texts.
std::string BandName(Band band);
std::string BandAndMode(Band band, Mode mode);

// The warnings, each appended to the report's findings.
void CheckUnknownCalls(const std::vector<CheckedQso>& qsos, const CheckSources& s, CheckReport& r);
void CheckYears(const std::vector<CheckedQso>& qsos, const CheckSources& s, CheckReport& r);
void CheckExchanges(const std::vector<CheckedQso>& qsos, const CheckSources& s, CheckReport& r);
void CheckTimes(const std::vector<CheckedQso>& qsos, const CheckSources& s, CheckReport& r);
void CheckFrequencies(const std::vector<CheckedQso>& qsos, const CheckSources& s, CheckReport& r);
void CheckCategory(const std::vector<CheckedQso>& qsos, const CheckSources& s, CheckReport& r);

// Adds one finding of the log.
void AddFinding(CheckReport& r, const std::string& file, int line, FindingKind kind, std::string text);

}  // namespace euhfc
