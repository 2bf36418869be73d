#include "setup/startup.h"

#include <algorithm>

#include "operating/clock.h"
#include "core/countries.h"
#include "core/fixed_text.h"
#include "core/known_stations.h"
#include "operating/qso_cycle.h"
#include "operating/rig_follow.h"
#include "operating/sending.h"
#include "keyer/morse.h"
#include "platform/keys.h"
#include "screen/boxes.h"
#include "screen/dialog_map.h"
#include "screen/draw.h"
#include "operating/screen_draws.h"
#include "setup/date_prompt.h"
#include "setup/setup_dialogs.h"

namespace euhfc {
namespace {

constexpr long long kCallTableReserve = 160000;
constexpr int kRecentEntryBytes = 56;
constexpr size_t kMemoryWindowWidth = AreaWidth(area::kMemoryCheck);

void ClearWholeScreen(Logger& lg) { ClearArea(lg.screen, area::kWholeScreen); }

// The note while Stns.lst and the call histories are read.
void ShowLoadNote(Screen& s, std::string_view text) {
  DrawArea(s, area::kLoadNote, text.substr(0, static_cast<size_t>(AreaWidth(area::kLoadNote))));
}

void WriteLines(Screen& s, const std::vector<std::string>& lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) WriteLineEnd(s);
    WriteText(s, lines[i]);
  }
}

}  // namespace

void ShowBanner(Logger& lg) {
  Screen& s = lg.screen;
  lg.platform.toneOff();
  const Area& frame = area::kBannerFrame;
  ClearArea(s, area::kWholeScreen, frame.colors);
  TextBackground(s, frame.colors.background);
  DrawBox(s, frame.left, frame.top, frame.right, frame.bottom, frame.colors.text);
  PutArea(s, area::kBannerTitle, "EUROPEAN HF CHAMPIONSHIP");
  GotoXY(s, area::kBannerCursor.left, area::kBannerCursor.top);
}

int QsoCapacity(long long freeBytes) {
  if (freeBytes < kCallTableReserve) return -1;
  return static_cast<int>(std::min<long long>((freeBytes - kCallTableReserve) / kRecentEntryBytes, kMaxRecentEntries));
}

std::vector<std::string> MemoryCheckLines(long long freeBytes, int capacity) {
  // A machine of our day has more than the window can show in kB: it is told in MB then, so that
  // the line does not wrap and push the check's first line out of the window.
  std::string amount = "  " + std::to_string(freeBytes / 1000) + " kB of free memory";
  if (amount.size() >= kMemoryWindowWidth) amount = "  " + std::to_string(freeBytes / 1000000) + " MB of free memory";
  return {amount,
          " for more than " + std::to_string(capacity / 100 * 100) + " QSOs!", "           OK ?",
          "   Any key to continue       or \"Alt+X\" to EXIT..."};
}

void MemoryCheck(Logger& lg) {
  Screen& s = lg.screen;
  const Area& check = area::kMemoryCheck;
  ClearArea(s, check);
  // The check's lines wrap in a window of their own.
  WindowOver(s, check);
  TextColor(s, check.colors.text);
  TextBackground(s, check.colors.background);
  long long bytes = lg.platform.freeMemory();
  int capacity = QsoCapacity(bytes);
  if (capacity < 0) {
    WriteLines(s, {" Not enough free memory", "    for operations!"});
    Delay(lg.platform, 2000);
    ClearWholeScreen(lg);
    EndProgram(lg.platform, 1, "Not enough free memory for operations");
  }
  lg.model.recentCapacity = capacity;
  WriteLines(s, MemoryCheckLines(bytes, capacity));
  const Key k = ReadPcKey(lg.platform);
  if (k == AltLetter('X') || k == AltLetter('Q')) {
    ClearWholeScreen(lg);
    EndProgram(lg.platform, 0);
  }
  ClrScr(s);
  Window(s, 1, 1, kScreenCols, kScreenRows);
}

namespace {

// Left of the "Logs to" box, above " GOOD LUCK".
constexpr size_t kCallFileWidth = AreaWidth(area::kCallFileReport);
constexpr size_t kReportRows = area::kCallFileReport.bottom - area::kCallFileReport.top + 1;
// The country lines end left of column 45, which the class list (columns 32-44) leaves blank.
constexpr size_t kCountryLineWidth = 42;

// A name too long for its room keeps its end, where a path names the file, after "..." (not "~",
// which reads as the home folder): ".../hamradio-files/cty.dat".
std::string ShownName(std::string_view name, size_t room) {
  constexpr std::string_view kCut = "...";
  if (name.size() <= room) return std::string(name);
  if (room <= kCut.size()) return std::string(kCut.substr(0, room));
  std::string_view tail = name.substr(name.size() - (room - kCut.size()));
  if (const size_t slash = tail.find('/'); slash != std::string_view::npos && slash + 1 < tail.size())
    tail.remove_prefix(slash);
  return std::string(kCut) + std::string(tail);
}

// The counts always stand whole; a file name too long for the line gives way, ending in "~" so that
// it is not taken for another file's.
std::string CallFileLine(std::string_view name, size_t calls, int skipped) {
  std::string counts = ": " + std::to_string(calls) + (calls == 1 ? " call" : " calls");
  if (skipped > 0) counts += ", " + std::to_string(skipped) + (skipped == 1 ? " line skipped" : " lines skipped");
  const size_t room = kCallFileWidth > counts.size() ? kCallFileWidth - counts.size() : 1;
  std::string shown(name);
  if (shown.size() > room) shown = shown.substr(0, room - 1) + "~";
  return (shown + counts).substr(0, kCallFileWidth);
}

// The system's list is named by its path as the country file is (".../hamradio-files/MASTER.SCP"),
// the count standing whole.
std::string ScpFileLine(std::string_view source, size_t calls) {
  const std::string counts = ": " + std::to_string(calls) + (calls == 1 ? " call" : " calls");
  const size_t room = kCallFileWidth > counts.size() ? kCallFileWidth - counts.size() : 1;
  return (ShownName(source, room) + counts).substr(0, kCallFileWidth);
}

// A note on a file named by its path ("/usr/share/hamradio-files/MASTER.SCP is a FIFO: not read")
// keeps the file's name and what went wrong: the path gives way as in the counts' lines.
std::string ShownNote(const std::string& note) {
  constexpr size_t kLeastName = 13;  // "...MASTER.SCP"
  const size_t end = note.find(' ');
  if (note.empty() || note[0] != '/' || end == std::string::npos || note.size() <= kCallFileWidth) return note;
  const size_t rest = note.size() - end;
  const size_t room = kCallFileWidth > rest + kLeastName ? kCallFileWidth - rest : kLeastName;
  return ShownName(std::string_view(note).substr(0, end), room) + note.substr(end);
}

std::string Counted(int n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// "cty.dat: VER20230502, 346 countries": the version and the unreadable count stand whole, the
// country count gives way first, then the name.
std::string CountrySourceLine(const CountryFileReport& r) {
  const bool builtIn = r.source == "built-in";
  const std::string name = builtIn ? "Countries: built-in table" : r.source;
  std::string version = r.version.empty() ? "no version" : r.version;
  std::string unreadable = r.unreadable > 0 ? ", " + Counted(r.unreadable, "unreadable", "unreadable") : "";
  std::string counts = ": " + version + ", " + Counted(r.entities, "country", "countries") + unreadable;
  if (name.size() + counts.size() > kCountryLineWidth) counts = ": " + version + unreadable;
  const size_t room = kCountryLineWidth > counts.size() ? kCountryLineWidth - counts.size() : 1;
  return (ShownName(name, room) + counts).substr(0, kCountryLineWidth);
}

}  // namespace

std::vector<std::string> CountryFileLines(const CountryFileReport& r) {
  std::vector<std::string> lines = {CountrySourceLine(r)};
  // A file put in the folder and not used, or what could not be read of the one in use.
  if (!r.skippedSources.empty()) {
    std::string more = r.skippedSources.size() > 1 ? " (+" + std::to_string(r.skippedSources.size() - 1) + ")" : "";
    std::string line = "Passed over " + r.skippedSources.front();
    if (line.size() + more.size() > kCountryLineWidth)
      line = line.substr(0, kCountryLineWidth - more.size() - 1) + "~";
    lines.push_back(line + more);
  } else if (!r.unreadableSamples.empty()) {
    lines.push_back(std::string(CutText("  unreadable: " + r.unreadableSamples.front(), kCountryLineWidth)));
  }
  return lines;
}

std::vector<std::string> CallFileLines(const KnownStationsLoad& load, std::string_view scpSource, size_t scpCalls,
                                       size_t rows, const std::vector<std::string>& notes) {
  const bool scpRead = !scpSource.empty();
  std::vector<std::string> lines;
  if (load.stationsFile)
    lines.push_back(CallFileLine(kKnownStationsFile, static_cast<size_t>(load.stationsFileCalls), 0));
  const auto& h = load.histories;
  const size_t fixed = lines.size() + (scpRead ? 1 : 0);
  // The side files left aside take the rows the counts leave, at least one.
  const size_t countRows = fixed + (h.empty() ? 0 : 1);
  const size_t noteRows = std::min(notes.size(), rows > countRows ? rows - countRows : size_t{1});
  const size_t historyRows = rows > fixed + noteRows ? std::max<size_t>(rows - fixed - noteRows, 1) : 1;
  for (size_t i = 0; i < h.size(); ++i) {
    if (i + 1 == historyRows && h.size() > historyRows) {
      // More history files than rows: the rest in one line.
      size_t calls = 0;
      int skipped = 0;
      for (size_t j = i; j < h.size(); ++j) calls += static_cast<size_t>(h[j].calls), skipped += h[j].skipped;
      lines.push_back(CallFileLine(std::to_string(h.size() - i) + " more files", calls, skipped));
      break;
    }
    lines.push_back(CallFileLine(h[i].name, static_cast<size_t>(h[i].calls), h[i].skipped));
  }
  if (scpRead) lines.push_back(ScpFileLine(scpSource, scpCalls));
  for (size_t i = 0; i < noteRows; ++i) {
    const bool last = i + 1 == noteRows && notes.size() > noteRows;
    lines.push_back(last ? std::to_string(notes.size() - i) + " side files left aside: not read whole"
                         : std::string(CutText(ShownNote(notes[i]), kCallFileWidth)));
  }
  return lines;
}

KnownStationsLoad LoadKnownStationsWithNote(Platform& p, CallTable& table) {
  KnownStationSources src = OpenKnownStations(p);
  if (!HasKnownStations(src)) return ReadKnownStations(p, src, table);
  ShowLoadNote(p.screen, "Reading stations data...");
  KnownStationsLoad load = ReadKnownStations(p, src, table);
  ShowLoadNote(p.screen, "");
  return load;
}

void LoadCallFiles(Logger& lg) {
  // The country table decides the points of the log restored next.
  const CountryFileReport countries = LoadCountries(lg.platform, ".", lg.model.countries);
  const KnownStationsLoad load = LoadKnownStationsWithNote(lg.platform, lg.model.callTable);
  const ScpLoad scp = LoadScpList(lg.platform, ".", lg.model.scp);
  // Texts.lst's note, read just before, comes first.
  std::vector<std::string> notes = std::move(lg.station.callFileReport);
  notes.insert(notes.end(), load.problems.begin(), load.problems.end());
  notes.insert(notes.end(), scp.problems.begin(), scp.problems.end());
  std::vector<std::string> lines = CountryFileLines(countries);
  const std::vector<std::string> files =
      CallFileLines(load, scp.source, lg.model.scp.calls.size(), kReportRows - lines.size(), notes);
  lines.insert(lines.end(), files.begin(), files.end());
  lg.station.callFileReport = std::move(lines);
  ShowCallFileReport(lg);
}

void ShowCallFileReport(Logger& lg) {
  const std::vector<std::string>& lines = lg.station.callFileReport;
  for (size_t i = 0; i < lines.size(); ++i) PutArea(lg.screen, AreaRow(area::kCallFileReport, 1 + static_cast<int>(i)), lines[i]);
}

void HideCallFileReport(Logger& lg) { ClearArea(lg.screen, area::kCallFileReport); }

void RunLogger(Logger& lg) {
  ShowBanner(lg);
  MemoryCheck(lg);
  BuildMorseTable(lg.keyer.morse);
  LoadMessages(lg);
  LoadCallFiles(lg);
  RunStationSetup(lg);
  ApplyMode(lg, lg.model.mode);  // the first cycle starts as after a mode switch
  DrawOperatingScreen(lg);
  StartRig(lg);
  ReadDate(lg);
  if (lg.station.loggingStyle == LoggingStyle::WriteLog) DatePrompt(lg);
  RunQsoCycles(lg);  // prepares the first cycle itself
}

}  // namespace euhfc
