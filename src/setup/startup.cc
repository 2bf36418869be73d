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
  Window(s, 27, 8, 53, 12);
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
  uint8_t c = ReadKey(lg.platform);
  if (c == 0) {
    Key k = Ext(ReadKey(lg.platform));
    if (k == AltLetter('X') || k == AltLetter('Q')) {
      ClearWholeScreen(lg);
      EndProgram(lg.platform, 0);
    }
  }
  ClrScr(s);
  Window(s, 1, 1, kScreenCols, kScreenRows);
}

void RunLogger(Logger& lg) {
  ShowBanner(lg);
  MemoryCheck(lg);
  BuildMorseTable(lg.keyer.morse);
  LoadMessages(lg);
  LoadKnownStations(lg.platform, lg.model.callTable);
  RunStationSetup(lg);
  DrawOperatingScreen(lg);
  StartRig(lg);
  ReadDate(lg);
  if (lg.station.loggingStyle == LoggingStyle::WriteLog) DatePrompt(lg);
  RunQsoCycles(lg);  // prepares the first cycle itself
}

}  // namespace euhfc
