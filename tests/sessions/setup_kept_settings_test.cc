// A speed, PTT delay or sending style changed in the contest is in KORLA.ini at once, without the
// quit: a crash or a closed terminal keeps it, and the next start takes it back.
#include "session.h"
#include "setup_fixture.h"

namespace euhfc::test {
namespace {

// KORLA.ini's lines, without their line ends.
std::vector<std::string> ConfigFileLines() {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile("KORLA.ini"));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

TEST(KeptSettings, AChangeInTheContestIsWrittenWithoutTheQuit) {
  struct Case {
    const char* keys;  // on the operating screen; the run then ends as a crash would
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"UP", {"DL1TST", "1117", "05", "12"}},
      {"DOWN DOWN", {"DL1TST", "1117", "05", "15"}},
      {R"(ALT_S "38" ENTER)", {"DL1TST", "1117", "05", "10"}},  // 38 WpM: step 10, 32 ms
      {"CTRL_INS", {"DL1TST", "1117", "05", "13", "", "BELM 20"}},
      {"CTRL_INS CTRL_INS", {"DL1TST", "1117", "05", "13"}},
      {R"(ALT_L "35" ENTER)", {"DL1TST", "1117", "05", "13", "", "DOVA 35"}},
      {R"(ALT_L "35" ENTER CTRL_INS UP)", {"DL1TST", "1117", "05", "12", "", "BELM 35"}},
      // Keyed while a message goes out: written once the message has ended.
      {R"("DL1ABC" F1 UP)", {"DL1TST", "1117", "05", "12"}},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    PreviousSetup prev;
    prev.Write();
    Session s;
    s.Run(std::string(kToOperatingScreen) + c.keys);
    EXPECT_TRUE(s.end.scriptExhausted) << c.keys;  // no quit wrote it
    EXPECT_EQ(ConfigFileLines(), c.lines) << c.keys;
    EXPECT_FALSE(FileExists("KORLA.ini.tmp")) << c.keys;
  }
}

TEST(KeptSettings, TheNextStartTakesTheSendingStyleAndPttDelayBack) {
  TempFolder folder;
  PreviousSetup prev;
  prev.Write();
  {
    Session first;
    first.Run(std::string(kToOperatingScreen) + R"(CTRL_INS ALT_L "35" ENTER UP)");
  }
  Session next;
  next.Run(kToOperatingScreen);
  const Logger& lg = *next.logger;
  EXPECT_TRUE(lg.keyer.settings.enterStyle);
  EXPECT_EQ(lg.keyer.settings.pttDelayMs, 35);
  EXPECT_EQ(lg.keyer.settings.speedStep, 12);
  EXPECT_EQ(next.Text(70, 25, 4), "BELM");
}

}  // namespace euhfc::test
