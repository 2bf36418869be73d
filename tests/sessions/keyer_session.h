// A whole logger from the start-up on, keying on COM1 of the test platform (recorded, no device), with
// the keyed text read back from the line.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "core/log_file.h"
#include "keyer/keyer_fixture.h"
#include "setup_fixture.h"

namespace euhfc::test {

struct KeyerSession : Session {
  TempFolder folder;
  PreviousSetup previous;
  std::string texts;  // "Texts.lst" when not empty

  KeyerSession() {
    previous.portChoice = 1;
    previous.exchange = "09";
  }
  HeadlessEnd Start(const std::string& script) {
    previous.writeMessages = false;
    previous.Write();
    if (!texts.empty()) WriteFile("Texts.lst", texts);
    return Run(script);
  }
  // The text keyed since the port was set up, at 24 WpM unless told otherwise.
  std::string Keyed(double unit = 40) const { return DecodeLine(headless, unit); }
  size_t KeyDownCount() const {
    size_t n = 0;
    for (const PortWrite& w : headless.portWrites) n += w.value == 0x03;
    return n;
  }
  std::vector<std::string> Qsos() const {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(previous.BaseName() + ".log"));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (IsQsoLine(line)) lines.push_back(line);
    }
    return lines;
  }
};

constexpr const char* kTexts =
    "F1:  CQ TEST $\r\nF2:5NN #\r\nF3:  TU\r\nF4 without a colon\r\nF5:  @\r\nF6:  CL?\r\nF7:  NR?\r\n"
    "F8:  QSO B4\r\nF9:  TEST $\r\nF10: CQ $\r\n + : TU $\r\n - : TU 5NN #\r\n \\ : ?\r\nIns = F5 + F2\r\n";

}  // namespace euhfc::test
