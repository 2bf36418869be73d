// A hardware check of a key line, run by hand: it resolves the device named in EUHFC_CHECK_DEVICE as
// COM1 (or as LPT1 with EUHFC_CHECK_KIND=lpt), then raises the PTT for a second, keys for a second,
// sends "VVV" at 20 WpM and puts the line back as it found it. Without the variable it touches
// nothing and says so. The logger itself never reads these variables.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "operating/logger.h"
#include "operating/sending.h"
#include "keyer/morse.h"
#include "platform/key_line_timer.h"
#include "platform/keying_lines.h"
#include "platform/machine.h"
#include "platform/sidetone.h"

namespace {

void Report(euhfc::Platform& p, const char* step, uint16_t address) {
  if (p.portDrain) p.portDrain();  // the line's thread has written what it was given
  std::printf("%-28s register reads 0x%02X\n", step, p.portRead(address));
}

}  // namespace

int main() {
  using namespace euhfc;
  const char* device = std::getenv("EUHFC_CHECK_DEVICE");
  if (!device || !*device) {
    std::printf("No device named: set EUHFC_CHECK_DEVICE (e.g. /dev/ttyUSB0) to toggle its lines.\n");
    return 0;
  }
  const bool parallel = std::getenv("EUHFC_CHECK_KIND") && std::string(std::getenv("EUHFC_CHECK_KIND")) == "lpt";
  char tmpl[] = "/tmp/euhfc-line-check-XXXXXX";
  const std::string folder = ::mkdtemp(tmpl);
  std::ofstream(folder + "/" + std::string(kKeyLinesFileName)) << (parallel ? "LPT1 = " : "COM1 = ") << device << "\n";

  Platform p;
  p.monotonicMicros = [] { return MonotonicMicros(); };
  p.delayUntil = [](int64_t d) { SleepUntil(d); };
  p.keyPressed = [] { return false; };
  p.readKey = []() -> uint8_t { return 0; };
  p.nowUtc = [] { return SystemUtc(); };
  KeyingLines lines;
  lines.folder = folder;
  Sidetone tone;
  InstallKeyingLines(p, lines);
  InstallSidetone(p, tone);
  KeyLineTimer timer;
  InstallKeyLineTimer(p, timer);
  auto lg = std::make_unique<Logger>(p);
  BuildMorseTable(lg->keyer.morse);
  lg->station.loggingStyle = LoggingStyle::Operating;
  SelectKeyingPort(*lg, parallel ? 5 : 1);
  const KeyingPort& port = lg->keyer.port;
  std::filesystem::remove_all(folder);
  if (port.address == 0) {
    std::printf("%s cannot be used: %s\n", device, port.reason.c_str());
    return 1;
  }
  std::printf("%s opened; saved value 0x%02X, sidetone: %s\n", device, port.savedValue,
              tone.ready ? tone.system.c_str() : "none");
  Report(p, "idle (PTT off, key up)", port.address);
  StartTransmission(*lg);
  Report(p, "PTT on", port.address);
  Delay(p, 1000);
  KeyDown(*lg);
  Report(p, "key down", port.address);
  Delay(p, 1000);
  KeyUp(*lg);
  Report(p, "key up", port.address);
  EndTransmission(*lg);
  lg->keyer.settings.unit = kSpeedTable[15].unitMs;
  SendMessage(*lg, "VVV", false);
  Report(p, "after VVV", port.address);
  RestoreKeyingPort(*lg);
  Report(p, "restored", port.address);
  StopKeyLineTimer(timer);
  StopSidetone(tone);
  CloseKeyingLine(lines);
  return 0;
}
