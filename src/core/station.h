// The station set-up and the files bound to it for the run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include <string_view>

namespace euhfc {

enum class LoggingStyle : uint8_t { Operating, WriteLog };

constexpr int kClassCount = 11;
// The classes KORLA.ini carries as one digit of its numbers line; the later ones by name.
constexpr int kDigitClassCount = 8;
// Entry classes by classIndex 1..11 (index 0 unused), at most 12 characters. SO-UNLIMITED is free
// of the band-change limit, SO-QRP is mixed mode at 5 W, SO-ONE-BAND one band of 160 to 10 m.
constexpr std::array<std::string_view, kClassCount + 1> kClassNames = {
    "",          "SO-MIX-HP", "SO-MIX-LP", "SO-CW-HP",     "SO-CW-LP", "SO-SSB-HP",
    "SO-SSB-LP", "SWL",       "CHECK-LOG", "SO-UNLIMITED", "SO-QRP",   "SO-ONE-BAND"};

constexpr size_t kOwnCallLength = 12;

// Own call, sent exchange, class and logging style. The CW port choice of the set-up is the
// keyer's KeyingPort::choice (one value for the port screen, the keying and the configuration).
struct StationSetup {
  std::string ownCall;          // at most 12 characters
  std::string previousOwnCall;  // the own call when the own-call dialog was last opened
  std::string sentExchange;     // two digits once set up
  int classIndex = 1;           // 1..11, kClassNames
  LoggingStyle loggingStyle = LoggingStyle::Operating;
  std::string logBaseName;  // the own call with "/" as "-": logBaseName + ".log", ".bak", ".sum"
  std::vector<std::string> callFileReport;  // what the start-up loaded, shown beside the set-up dialogs
};

inline std::string_view ClassName(int classIndex) {
  return (classIndex >= 1 && classIndex <= kClassCount) ? kClassNames[classIndex] : kClassNames[1];
}
// The classIndex of a class name; 0 for a text that names none.
inline int ClassIndexOf(std::string_view name) {
  for (int i = 1; i <= kClassCount; ++i)
    if (kClassNames[i] == name) return i;
  return 0;
}

// The own call with every "/" as "-", at most 12 characters.
inline std::string LogBaseNameFor(std::string_view ownCall) {
  std::string base(ownCall.substr(0, kOwnCallLength));
  for (char& c : base) {
    if (c == '/') c = '-';
  }
  return base;
}
// The text up to its first blank.
inline std::string CutBeforeBlank(std::string_view text) { return std::string(text.substr(0, text.find(' '))); }
// A sent exchange as the log and the entry line carry it: cut before its first blank, digits only;
// empty becomes "00", one digit gets a leading "0".
inline std::string NormalisedExchange(std::string_view text) {
  std::string digits;
  for (char c : CutBeforeBlank(text)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  if (digits.empty()) return "00";
  if (digits.size() == 1) return "0" + digits;
  return digits.substr(0, 2);
}

inline std::string LogFileName(const StationSetup& st) { return st.logBaseName + ".log"; }
inline std::string BackupFileName(const StationSetup& st) { return st.logBaseName + ".bak"; }
// The side file of the QSOs' frequencies (export/qso_frequencies.h).
inline std::string FrequencyFileName(const StationSetup& st) { return st.logBaseName + ".frq"; }
inline std::string SummaryFileName(const StationSetup& st) { return st.logBaseName + ".sum"; }

}  // namespace euhfc
