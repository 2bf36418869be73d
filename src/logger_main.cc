// euhfc-logger: the contest logger on the operator's terminal.
#include <cstdio>
#include <string>

#include "core/logger.h"
#include "platform/terminal.h"
#include "setup/startup.h"

int main() {
  static euhfc::Platform platform;
  std::string error;
  if (!euhfc::InstallTerminal(platform, &error)) {
    std::fprintf(stderr, "euhfc-logger: %s\n", error.c_str());
    return 1;
  }
  static euhfc::Logger logger(platform);
  euhfc::RunLogger(logger);
}
