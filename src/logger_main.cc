// euhfc-logger: the contest logger on the operator's terminal.
#include <cstdio>
#include <string>
#include <string_view>

#include "core/logger.h"
#include "platform/keying_lines.h"
#include "platform/sidetone.h"
#include "platform/terminal.h"
#include "rig/rig.h"
#include "setup/startup.h"

namespace {

// "--rig HOST:PORT" or "--rig=HOST:PORT": the rigctld to talk to (wins over Rig.ini). Empty when not
// given; false for any other argument.
bool RigArgument(int argc, char** argv, std::string& rig) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--rig" && i + 1 < argc) rig = argv[++i];
    else if (a.starts_with("--rig=")) rig = std::string(a.substr(6));
    else return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  static euhfc::Platform platform;
  std::string error, rig;
  std::string host;
  int port = 0;
  if (!RigArgument(argc, argv, rig) || (!rig.empty() && !euhfc::ParseRigAddress(rig, host, port))) {
    std::fprintf(stderr, "usage: euhfc-logger [--rig HOST:PORT]\n");
    return 2;
  }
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
  if (!rig.empty()) euhfc::SetRigAddress(logger, rig);
  euhfc::RunLogger(logger);
}
