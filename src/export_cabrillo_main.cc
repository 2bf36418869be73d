// euhfc-export-cabrillo: converts a finished log on the operator's terminal.
#include <cstdio>
#include <string>

#include "export/converters.h"
#include "platform/terminal.h"

int main() {
  static euhfc::Platform platform;
  std::string error;
  if (!euhfc::InstallTerminal(platform, &error)) {
    std::fprintf(stderr, "euhfc-export-cabrillo: %s\n", error.c_str());
    return 1;
  }
  euhfc::RunExportCabrillo(platform);
}
