#include "setup/startup.h"

#include <algorithm>

#include "core/clock.h"
#include "core/known_stations.h"
#include "core/qso_cycle.h"
#include "keyer/messages.h"
#include "keyer/morse.h"
#include "platform/keys.h"
#include "screen/boxes.h"
#include "screen/draw.h"
#include "screen/operating_screen.h"
#include "setup/date_prompt.h"
#include "setup/setup_dialogs.h"

namespace euhfc {
namespace {

constexpr long long kCallTableReserve = 160000;
constexpr int kRecentEntryBytes = 56;
constexpr size_t kMemoryWindowWidth = 27;  // columns 27-53

void ClearWholeScreen(Logger& lg) { FillRect(lg.screen, 1, 1, kScreenCols, kScreenRows, color::kLightGrey, color::kBlack); }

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
  FillRect(s, 1, 1, kScreenCols, kScreenRows, 10, color::kBlack);
  TextBackground(s, color::kBlack);
  DrawBox(s, 1, 2, 79, 25, 10);
  PutText(s, 28, 1, "EUROPEAN HF CHAMPIONSHIP", color::kYellow, color::kBlack);
  GotoXY(s, 38, 25);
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
  FillRect(s, 27, 8, 53, 12, color::kLightGrey, color::kBlack);
  // The check's lines wrap in a window of their own.
  Window(s, 27, 8, 53, 12);
  TextColor(s, color::kLightGrey);
  TextBackground(s, color::kBlack);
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

constexpr int kCallFileLeft = 3, kCallFileTop = 17;
constexpr size_t kCallFileWidth = 44;  // columns 3-46, left of the "Logs to" box
constexpr size_t kCallFileRows = 4;    // rows 17-20, above " GOOD LUCK"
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

}  // namespace

std::vector<std::string> CallFileLines(const KnownStationsLoad& load, bool scpRead, size_t scpCalls,
                                       const std::vector<std::string>& notes) {
  std::vector<std::string> lines;
  if (load.stationsFile)
    lines.push_back(CallFileLine(kKnownStationsFile, static_cast<size_t>(load.stationsFileCalls), 0));
  const auto& h = load.histories;
  // The side files left aside take the rows the counts leave, at least one.
  const size_t countRows = lines.size() + (scpRead ? 1 : 0) + (h.empty() ? 0 : 1);
  const size_t noteRows = std::min(notes.size(), kCallFileRows - countRows);
  const size_t historyRows = kCallFileRows - noteRows - lines.size() - (scpRead ? 1 : 0);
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
  if (scpRead) lines.push_back(CallFileLine(kScpFile, scpCalls, 0));
  for (size_t i = 0; i < noteRows; ++i) {
    const bool last = i + 1 == noteRows && notes.size() > noteRows;
    lines.push_back(last ? std::to_string(notes.size() - i) + " side files left aside: not read whole"
                         : std::string(CutText(notes[i], kCallFileWidth)));
  }
  return lines;
}

void LoadCallFiles(Logger& lg) {
  const KnownStationsLoad load = LoadKnownStations(lg.platform, lg.model.callTable);
  std::string scpProblem;
  const bool scpRead = LoadScp(lg.platform, ".", lg.model.scp, &scpProblem);
  // Texts.lst's note, read just before, comes first.
  std::vector<std::string> notes = std::move(lg.station.callFileReport);
  notes.insert(notes.end(), load.problems.begin(), load.problems.end());
  if (!scpProblem.empty()) notes.push_back(scpProblem);
  lg.station.callFileReport = CallFileLines(load, scpRead, lg.model.scp.calls.size(), notes);
  ShowCallFileReport(lg);
}

void ShowCallFileReport(Logger& lg) {
  const std::vector<std::string>& lines = lg.station.callFileReport;
  for (size_t i = 0; i < lines.size(); ++i)
    PutText(lg.screen, kCallFileLeft, kCallFileTop + static_cast<int>(i), lines[i], 10, color::kBlack);
}

void RunLogger(Logger& lg) {
  ShowBanner(lg);
  MemoryCheck(lg);
  BuildMorseTable(lg.keyer.morse);
  LoadMessages(lg);
  LoadCallFiles(lg);
  RunStationSetup(lg);
  DrawOperatingScreen(lg);
  StartRig(lg);
  ReadDate(lg);
  if (lg.station.loggingStyle == LoggingStyle::WriteLog) DatePrompt(lg);
  RunQsoCycles(lg);  // prepares the first cycle itself
}

}  // namespace euhfc
