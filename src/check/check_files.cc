#include "check/check_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "core/call_history.h"
#include "core/countries.h"
#include "core/known_stations.h"
#include "core/log_file.h"
#include "core/scp.h"
#include "core/station.h"
#include "platform/files.h"

namespace euhfc {
namespace {

constexpr std::string_view kConfigFileName = "KORLA.ini";
constexpr size_t kConfigLineWidth = 12;  // the logger reads each line as its first 12 characters
constexpr size_t kDigitClassPlace = 2;   // the class's digit on line 2
constexpr size_t kLogLineRead = 255;

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}

// A name with a folder before its last "/" that is there ("../2025/S57AW.log"); an own call with "/"
// ("S57AW/P") is a name in this folder unless it names an entry there.
std::string FolderOf(std::string_view name) {
  const size_t slash = name.rfind('/');
  if (slash == std::string_view::npos) return "";
  const std::string folder = slash == 0 ? "/" : std::string(name.substr(0, slash));
  struct stat st {};
  struct stat self {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "";
  if (::lstat(std::string(name).c_str(), &self) != 0) return "";
  return folder;
}

std::string InFolder(const std::string& folder, std::string_view file) {
  return folder.empty() ? std::string(file) : folder + "/" + std::string(file);
}

// The log a name means in folder: a file name as it stands (in any case), else the call's log, else
// its backup. A name that stands for something else than a file is said so, and no other file is
// taken in its place.
LogToCheck FindInFolder(const std::string& folder, const std::string& typed) {
  const std::string where = folder.empty() ? "." : folder;
  const bool fileName = typed.find('.') != std::string::npos;
  const std::string base = fileName ? typed : LogBaseNameFor(typed);
  const std::vector<std::string> tries =
      fileName ? std::vector<std::string>{typed} : std::vector<std::string>{base + ".log", base + ".bak"};
  for (const std::string& name : tries) {
    const std::string kind = NotAFileKind(InFolder(folder, name));
    if (!kind.empty()) return LogToCheck{"", "", InFolder(folder, name) + " is " + kind + ": no log to check"};
    if (auto found = FindFirstFile(where, name)) return LogToCheck{folder, *found, ""};
  }
  return LogToCheck{"", "", InFolder(folder, typed) + ": no log of that name"};
}

bool IsLoggerLog(const std::vector<std::string>& lines) {
  const std::string contest = Upper(LogHeaderLines("").front());
  for (const std::string& line : lines) {
    if (Upper(Trimmed(line)) == contest) return true;
    if (IsQsoLine(line)) return false;
  }
  return false;
}

// The log's side file of the extension, as the folder spells it; empty when there is none.
std::string SideFileOf(const std::string& logFile, std::string_view extension) {
  const std::string base = logFile.substr(0, logFile.find('.'));
  return FindFirstFile(".", base + std::string(extension)).value_or("");
}

void LoadStationData(Platform& p, CheckSources& s, std::string_view systemScp) {
  LoadCountries(p, ".", s.countries);
  // The log's folder's MASTER.SCP, else the system's, as the logger takes it.
  s.scpFound = !LoadScpList(p, ".", s.scp, systemScp).source.empty();
  const KnownStationsLoad load = LoadKnownStations(p, s.known);
  const bool histories = !load.histories.empty();
  s.knownFrom = load.stationsFile && histories ? "Stns.lst and the call history"
                : load.stationsFile            ? "Stns.lst"
                                               : "the call history";
}

}  // namespace

LogToCheck FindLogToCheck(Platform& p, std::string_view name) {
  if (name.empty()) {
    const ConfigClass config = ReadConfigClass(p);
    if (config.call.empty()) return LogToCheck{"", "", "no NAME given and no call in KORLA.ini"};
    return FindInFolder("", config.call);
  }
  const std::string folder = FolderOf(name);
  const std::string typed(folder.empty() ? name : name.substr(name.rfind('/') + 1));
  if (typed.empty()) return LogToCheck{"", "", std::string(name) + ": no log of that name"};
  return FindInFolder(folder, typed);
}

std::string ShownName(const LogToCheck& log, std::string_view file) { return InFolder(log.folder, file); }

ConfigClass ReadConfigClass(Platform& p) {
  ConfigClass c;
  const SettingLines file = ReadSettingLines(p, std::string(kConfigFileName), 6);
  if (!file.read) return c;
  c.found = true;
  const auto line = [&](size_t n) {
    return n <= file.lines.size() ? Trimmed(std::string_view(file.lines[n - 1]).substr(0, kConfigLineWidth)) : "";
  };
  c.call = line(1);
  const std::string numbers = line(2);
  if (numbers.size() > kDigitClassPlace && numbers[kDigitClassPlace] >= '1' &&
      numbers[kDigitClassPlace] <= '0' + kDigitClassCount)
    c.classIndex = numbers[kDigitClassPlace] - '0';
  if (const int named = ClassIndexOf(line(5)); named > kDigitClassCount) c.classIndex = named;
  return c;
}

bool LoadCheckSources(Platform& p, const LogToCheck& log, CheckSources& s, std::string& error,
                      std::string_view systemScp) {
  s.logName = ShownName(log, log.file);
  auto lines = ReadAllLines(p, log.file, kLogLineRead);
  if (!lines) {
    error = s.logName + ": cannot be read";
    return false;
  }
  if (!IsLoggerLog(*lines)) {
    error = s.logName + " is not a log of the logger: nothing checked";
    return false;
  }
  s.logLines = std::move(*lines);
  if (const std::string summary = SideFileOf(log.file, ".sum"); !summary.empty()) {
    s.summaryName = ShownName(log, summary);
    s.summaryLines = ReadAllLines(p, summary).value_or(std::vector<std::string>{});
  }
  if (const std::string frq = SideFileOf(log.file, ".frq"); !frq.empty()) {
    s.frequencyName = ShownName(log, frq);
    auto frqLines = ReadAllLines(p, frq);
    s.frequenciesFound = frqLines.has_value();
    if (frqLines) s.frequencyLines = std::move(*frqLines);
  }
  const ConfigClass config = ReadConfigClass(p);
  s.configFound = config.found;
  s.configCall = config.call;
  s.configClass = config.classIndex;
  LoadStationData(p, s, systemScp);
  return true;
}

}  // namespace euhfc
