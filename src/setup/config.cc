#include "setup/config.h"

#include <algorithm>

#include "operating/logger.h"
#include "platform/files.h"
#include "screen/dialog_map.h"
#include "screen/draw.h"
#include "setup/field_editor.h"
#include "core/station.h"
#include "setup/startup.h"

namespace euhfc {
namespace {

std::string DigitsOf(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits;
}

// The digit at position i when it lies in lo..hi, else -1.
int DigitInRange(std::string_view line, size_t i, int lo, int hi) {
  if (i >= line.size() || line[i] < '0' || line[i] > '9') return -1;
  int d = line[i] - '0';
  return (d >= lo && d <= hi) ? d : -1;
}

void ApplyNumbersLine(ConfigValues& v, std::string_view line) {
  if (int d = DigitInRange(line, 0, 1, kContestBands); d > 0) v.band = static_cast<Band>(d);
  if (int d = DigitInRange(line, 1, 1, 2); d > 0) v.mode = static_cast<Mode>(d);
  if (int d = DigitInRange(line, 2, 1, kDigitClassCount); d > 0) v.classIndex = d;
  if (int d = DigitInRange(line, 3, 1, 7); d > 0) v.cwPortChoice = d;
}

int SpeedStepOf(std::string_view line) {
  std::string digits = DigitsOf(line).substr(0, 2);
  int value = digits.empty() ? 0 : std::stoi(digits);
  return std::clamp(value, 1, kSpeedSteps);
}

// A class after the digit classes stands by name on a line of its own, so that a file with four
// lines reads as it always did; the digit of the numbers line keeps its nearest digit class for a
// logger that knows only those.
constexpr int kDigitForClass[kClassCount + 1] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 1};

void ApplyClassLine(ConfigValues& v, std::string_view line) {
  size_t end = line.find_last_not_of(' ');
  int index = ClassIndexOf(end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1));
  if (index > kDigitClassCount) v.classIndex = index;
}

// "BELM 35": the sending style by the name its box shows, then the PTT delay in ms.
void ApplyKeyerLine(ConfigValues& v, std::string_view line) {
  if (line.starts_with("BELM")) v.enterStyle = true;
  if (line.starts_with("DOVA")) v.enterStyle = false;
  const size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return;
  const std::string_view rest = line.substr(blank + 1);
  const size_t digits = rest.find_first_not_of("0123456789");
  const std::string_view number = rest.substr(0, digits);
  if (!number.empty() && number.size() <= 2) v.pttDelayMs = std::stoi(std::string(number));
}

}  // namespace

void ApplyConfigLine(ConfigValues& v, int lineNumber, std::string_view line) {
  line = line.substr(0, kConfigLineLimit);
  switch (lineNumber) {
    case 1: v.ownCall = std::string(line); break;
    case 2: ApplyNumbersLine(v, line); break;
    case 3: v.sentExchange = DigitsOf(line).substr(0, 2); break;
    case 4: v.speedStep = SpeedStepOf(line); break;
    case 5: ApplyClassLine(v, line); break;
    case 6: ApplyKeyerLine(v, line); break;
    default: break;
  }
}

std::vector<std::string> ConfigLines(const ConfigValues& v) {
  const int classIndex = v.classIndex >= 1 && v.classIndex <= kClassCount ? v.classIndex : 1;
  std::string numbers = std::to_string(BandNumber(v.band)) + std::to_string(ModeNumber(v.mode)) +
                        std::to_string(kDigitForClass[classIndex]) + std::to_string(v.cwPortChoice);
  std::vector<std::string> lines = {v.ownCall, numbers, v.sentExchange, std::to_string(v.speedStep)};
  const bool keyerLine = v.enterStyle || v.pttDelayMs != kDefaultPttDelayMs;
  if (classIndex > kDigitClassCount || keyerLine) lines.emplace_back(classIndex > kDigitClassCount ? ClassName(classIndex) : "");
  if (keyerLine) lines.push_back(std::string(v.enterStyle ? "BELM " : "DOVA ") + std::to_string(v.pttDelayMs));
  return lines;
}

ConfigValues CurrentConfig(const StationSetup& st, const ContestModel& m, const KeyerState& k) {
  ConfigValues v;
  v.ownCall = st.ownCall;
  // A QSO read back on an unknown band leaves Band::None; the file keeps a contest band.
  v.band = IsContestBand(m.band) ? m.band : Band::B1_8;
  v.mode = m.mode;
  v.classIndex = st.classIndex;
  v.cwPortChoice = k.port.choice;
  v.sentExchange = st.sentExchange;
  v.speedStep = k.settings.speedStep;
  v.enterStyle = k.settings.enterStyle;
  v.pttDelayMs = std::clamp<int>(k.settings.pttDelayMs, 0, 99);
  return v;
}

void AdoptConfig(StationSetup& st, ContestModel& m, KeyerState& k, const ConfigValues& v) {
  st.ownCall = v.ownCall;
  m.band = v.band;
  m.mode = v.mode;
  st.classIndex = v.classIndex;
  k.port.choice = static_cast<uint8_t>(v.cwPortChoice);
  st.sentExchange = v.sentExchange;
  k.settings.speedStep = static_cast<uint8_t>(v.speedStep);
  k.settings.unit = kSpeedTable[v.speedStep].unitMs;
  k.settings.enterStyle = v.enterStyle;
  k.settings.pttDelayMs = static_cast<uint16_t>(v.pttDelayMs);
}

namespace {

// Beside the call files' counts, in the last of their four rows when they fill them.
void AddCallFileNote(Logger& lg, const std::string& note) {
  constexpr size_t kRows = 4, kWidth = 44;
  std::vector<std::string>& lines = lg.station.callFileReport;
  if (lines.size() >= kRows) lines.resize(kRows - 1);
  lines.emplace_back(CutText(note, kWidth));
  ShowCallFileReport(lg);
}

}  // namespace

ConfigRead ReadConfigFile(Platform& p, ConfigValues v) {
  const std::string path(kConfigFile);
  // Left by a write that was cut off before its rename: the file itself is still the old one.
  RemoveTemporariesOf(p, path);
  ConfigRead read;
  SideFile file;
  if (!OpenSideFile(p, file, path)) return read;
  std::string line;
  // A line over 4 KB is taken as empty and named beside the set-up dialogs; an empty call line
  // starts the set-up as on a first run.
  while (ReadSideLine(p, file, line, kConfigLineLimit)) ApplyConfigLine(v, file.lineNumber, line);
  Close(p, file);
  if (file.firstTooLong > 0) read.problem = SideFileProblemOf(file, path);
  // A call the own-call field would not have taken typed (a blank inside, control bytes) names no
  // log a converter can find: the set-up starts as on a first run.
  std::optional<std::string> call = CallAsTyped(v.ownCall);
  if (!call) return read;
  v.ownCall = *call;
  read.values = v;
  return read;
}

void ReadConfiguration(Logger& lg) {
  const ConfigRead read = ReadConfigFile(lg.platform, CurrentConfig(lg.station, lg.model, lg.keyer));
  if (!read.problem.empty()) AddCallFileNote(lg, read.problem);
  if (read.values) AdoptConfig(lg.station, lg.model, lg.keyer, *read.values);
}

std::optional<IoError> WriteConfigFile(Platform& p, const StationSetup& st, const ContestModel& m, KeyerState& k) {
  // Tried once per change: a failed write is not repeated at every key, and the quit tries again.
  k.filedSettings = FiledSettingsOf(k.settings);
  return TryReplaceFile(p, std::string(kConfigFile), ConfigLines(CurrentConfig(st, m, k)));
}

std::optional<IoError> WriteConfiguration(Logger& lg) {
  return WriteConfigFile(lg.platform, lg.station, lg.model, lg.keyer);
}

void NameConfigurationFailure(Platform& p, const IoError& failure) {
  const Area& line = area::kConfigFailure;
  PutArea(p.screen, line, CutText(IoReport(failure), static_cast<size_t>(AreaWidth(line))));
  Delay(p, 3000);
  ClearArea(p.screen, line, kDialogColors);
}

void SaveChangedKeyerSettings(Logger& lg) {
  const std::optional<FiledKeyerSettings>& filed = lg.keyer.filedSettings;
  if (filed && *filed != FiledSettingsOf(lg.keyer.settings)) (void)WriteConfiguration(lg);
}

}  // namespace euhfc
