// Reaching the operating screen through the real start-up, for the session tests of every part.
//
// PreviousSetup::Write() puts into the current folder what an earlier run leaves: "KORLA.ini" (call,
// band, mode, class, port NONE, exchange, speed), a complete summary header (so CTRL+ENTER takes the
// previous set-up), the log with its header and the given QSO lines (so no not-found question) and a
// "Texts.lst" (so no missing-file window).
// Then start the script with kToOperatingScreen:
//   ENTER       any key past the memory check
//   CTRL_ENTER  the previous set-up, taken at once in the own-call dialog (operating mode)
//   WAIT 1      the log restore drops every key that is waiting while it replays: the keys after it
//               must come later in (virtual) time
// kToWriteLogScreen goes through the dialogs instead (own call, exchange, class, WRITELOG) and takes
// the system date at the date prompt.
#pragma once

#include <string>
#include <vector>

#include "core/band.h"
#include "core/log_file.h"
#include "session.h"

namespace euhfc::test {

constexpr const char* kToOperatingScreen = "ENTER CTRL_ENTER WAIT 1 ";
constexpr const char* kToWriteLogScreen = "ENTER ENTER WAIT 1 ENTER ENTER DOWN ENTER ENTER WAIT 1 ";

struct PreviousSetup {
  std::string call = "DL1TST";
  std::string exchange = "05";
  Band band = Band::B1_8;
  Mode mode = Mode::Cw;
  int classIndex = 1;
  int portChoice = 7;  // NONE
  int speedStep = 13;
  bool writeLog = true;             // the log file with its header
  bool writeMessages = true;        // Texts.lst
  std::vector<std::string> qsoLines;  // LogLines after the header

  std::string BaseName() const {
    std::string base = call;
    for (char& c : base) c = c == '/' ? '-' : c;
    return base;
  }

  void Write() const {
    WriteFile("KORLA.ini", call + "\r\n" + std::to_string(static_cast<int>(band)) +
                               std::to_string(static_cast<int>(mode)) + std::to_string(classIndex) +
                               std::to_string(portChoice) + "\r\n" + exchange + "\r\n" +
                               std::to_string(speedStep) + "\r\n");
    WriteFile(BaseName() + ".sum",
              "Contest     : EUROPEAN HF CHAMPIONSHIP\r\n"
              "Station     : " + call + "\r\n"
              "Country team: GERMANY\r\n"
              "Class       : SO-MIX-HP\r\n"
              "E-mail      : \r\n"
              "Address     : Hauptstrasse 1\r\n"
              "              12345 Musterstadt\r\n"
              "              \r\n"
              "\r\n"
              "                SCORE TABLE\r\n");
    if (writeMessages) {
      WriteFile("Texts.lst",
                "F1:  CQ TEST $ $ TEST\r\nF2:  5NN#\r\nF3:  TU\r\nF4:  $\r\nF5:  \r\nF6:  \r\nF7:  \r\n"
                "F8:  \r\nF9:  \r\nF10: \r\n + : TU $\r\n - : \r\n \\ : \r\nIns = F5 + F2\r\n");
    }
    if (!writeLog) return;
    std::string log;
    for (const std::string& line : LogHeaderLines(call)) log += line + "\r\n";
    for (const std::string& line : qsoLines) log += line + "\r\n";
    WriteFile(BaseName() + ".log", log);
  }
};

}  // namespace euhfc::test
