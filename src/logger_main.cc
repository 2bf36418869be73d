// euhfc-logger: the contest logger on the operator's terminal.
#include <cstdio>
#include <string>

#include "core/logger.h"
#include "platform/keying_lines.h"
#include "platform/sidetone.h"
#include "platform/terminal.h"
#include "setup/startup.h"

int main() {
  static euhfc::Platform platform;
  std::string error;
  if (!euhfc::InstallTerminal(platform, &error)) {
    std::fprintf(stderr, "euhfc-logger: %s\n", error.c_str());
    return 1;
  }
  // The key lines on the serial and parallel devices, and the sidetone, in place of the PC's ports
  // and speaker.
  static euhfc::KeyingLines keyLines;
  static euhfc::Sidetone sidetone;
  euhfc::InstallKeyingLines(platform, keyLines);
  euhfc::InstallSidetone(platform, sidetone);
  static euhfc::Logger logger(platform);
  euhfc::RunLogger(logger);
}
