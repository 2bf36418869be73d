// "KORLA.ini": the reading rules of each line, the written layout, and the file round trip.
#include <gtest/gtest.h>

#include "operating/logger.h"
#include "platform/headless.h"
#include "session.h"
#include "setup/config.h"

namespace euhfc::test {
namespace {

ConfigValues Defaults() { return ConfigValues{}; }

}  // namespace

TEST(ConfigFile, NumbersLineTakesEachValidDigitAndKeepsTheRest) {
  struct Case {
    const char* line;
    Band band;
    Mode mode;
    int classIndex, port;
  };
  ConfigValues start;
  start.band = Band::B14;
  start.mode = Mode::Cw;
  start.classIndex = 3;
  start.cwPortChoice = 2;
  const Case cases[] = {
      {"1285", Band::B1_8, Mode::Ssb, 8, 5},
      {"9X", Band::B14, Mode::Cw, 3, 2},  // a 9 and a letter change nothing
      {"13", Band::B1_8, Mode::Cw, 3, 2},  // 3 is no mode: only the band is taken
      {"", Band::B14, Mode::Cw, 3, 2},
      {"7390", Band::B14, Mode::Cw, 3, 2},  // every digit out of its range
      {"6218", Band::B28, Mode::Ssb, 1, 2},
  };
  for (const Case& c : cases) {
    ConfigValues v = start;
    ApplyConfigLine(v, 2, c.line);
    EXPECT_EQ(v.band, c.band) << c.line;
    EXPECT_EQ(v.mode, c.mode) << c.line;
    EXPECT_EQ(v.classIndex, c.classIndex) << c.line;
    EXPECT_EQ(v.cwPortChoice, c.port) << c.line;
  }
}

TEST(ConfigFile, ExchangeAndSpeedLinesKeepTheirDigits) {
  const std::pair<const char*, const char*> exchanges[] = {{"7 3", "73"}, {"5", "5"}, {"A1B2C3", "12"}, {"", ""}};
  for (auto [line, expected] : exchanges) {
    ConfigValues v = Defaults();
    ApplyConfigLine(v, 3, line);
    EXPECT_EQ(v.sentExchange, expected) << line;
  }
  const std::pair<const char*, int> speeds[] = {{"0", 1}, {"", 1}, {"99", 22}, {"13", 13}, {"x1y7", 17}, {"123", 12}};
  for (auto [line, expected] : speeds) {
    ConfigValues v = Defaults();
    ApplyConfigLine(v, 4, line);
    EXPECT_EQ(v.speedStep, expected) << line;
  }
}

TEST(ConfigFile, CallLineIsCutToTwelveAndLaterLinesAreIgnored) {
  ConfigValues v = Defaults();
  ApplyConfigLine(v, 1, "OE/DL1ABC/P123456");
  EXPECT_EQ(v.ownCall, "OE/DL1ABC/P1");
  ConfigValues before = v;
  ApplyConfigLine(v, 5, "2222");
  ApplyConfigLine(v, 6, "99");
  EXPECT_EQ(ConfigLines(v), ConfigLines(before));
}

TEST(ConfigFile, WrittenLinesAreDigitsBackToBack) {
  ConfigValues v;
  v.ownCall = "S57AW";
  v.band = Band::B3_5;
  v.mode = Mode::Cw;
  v.classIndex = 7;  // SWL
  v.cwPortChoice = 7;  // NONE
  v.sentExchange = "85";
  v.speedStep = 9;
  EXPECT_EQ(ConfigLines(v), (std::vector<std::string>{"S57AW", "2177", "85", "9"}));
}

TEST(ConfigFile, RoundTripThroughTheLoggerAndMissingFileKeepsDefaults) {
  TempFolder folder;
  Headless h;
  Platform p;
  InstallHeadless(p, h);
  {
    Logger lg(p);
    ReadConfiguration(lg);  // no file: nothing changes, no offer
    EXPECT_EQ(lg.station.ownCall, "");
    EXPECT_EQ(lg.keyer.settings.speedStep, 13);
    lg.station.ownCall = "9A1AA";
    lg.station.sentExchange = "42";
    lg.station.classIndex = 4;
    lg.model.band = Band::B21;
    lg.model.mode = Mode::Ssb;
    lg.keyer.port.choice = 6;
    lg.keyer.settings.speedStep = 20;
    EXPECT_FALSE(WriteConfiguration(lg).has_value());
  }
  EXPECT_EQ(ReadFile("KORLA.ini"), "9A1AA\r\n5246\r\n42\r\n20\r\n");
  EXPECT_FALSE(TemporaryLeft("KORLA.ini"));
  WriteFile("KORLA.ini.tmp", "half writ");  // left by a write cut off before its rename
  Logger lg(p);
  ReadConfiguration(lg);
  EXPECT_EQ(lg.station.ownCall, "9A1AA");
  EXPECT_EQ(lg.model.band, Band::B21);
  EXPECT_EQ(lg.model.mode, Mode::Ssb);
  EXPECT_EQ(lg.station.classIndex, 4);
  EXPECT_EQ(lg.keyer.port.choice, 6);
  EXPECT_EQ(lg.station.sentExchange, "42");
  EXPECT_EQ(lg.keyer.settings.speedStep, 20);
  EXPECT_EQ(lg.keyer.settings.unit, kSpeedTable[20].unitMs);
  EXPECT_FALSE(TemporaryLeft("KORLA.ini"));
}

TEST(ConfigFile, CallOnlyFileLoadsTheCallAndNoExchange) {
  TempFolder folder;
  WriteFile("KORLA.ini", "YU1AB\n");
  Headless h;
  Platform p;
  InstallHeadless(p, h);
  Logger lg(p);
  ReadConfiguration(lg);
  EXPECT_EQ(lg.station.ownCall, "YU1AB");
  EXPECT_EQ(lg.station.sentExchange, "");
}

}  // namespace euhfc::test

namespace euhfc::test {

// The classes after the eight of the numbers line stand by name on line 5; a file of four lines, as
// every earlier run wrote it, reads as it always did, whatever class it holds.
TEST(ConfigFile, ClassesByDigitAndByNameOnTheFifthLine) {
  struct Case {
    std::vector<std::string> lines;
    int classIndex;
  };
  const Case cases[] = {
      {{"S57AW", "2141", "85", "9"}, 4},                  // an old file: the digit
      {{"S57AW", "2181", "85", "9"}, 8},
      {{"S57AW", "2191", "85", "9"}, 1},                  // no digit class 9: the default stays
      {{"S57AW", "2111", "85", "9", "SO-UNLIMITED"}, 9},
      {{"S57AW", "2121", "85", "9", "SO-QRP"}, 10},
      {{"S57AW", "2111", "85", "9", "SO-ONE-BAND "}, 11},  // blanks after the name
      {{"S57AW", "2141", "85", "9", "SO-CW-HP"}, 4},      // a digit class by name: the digit rules
      {{"S57AW", "2141", "85", "9", "so-qrp"}, 4},
      {{"S57AW", "2141", "85", "9", "SO-QRPX"}, 4},
      {{"S57AW", "2141", "85", "9", ""}, 4},
      {{"S57AW", "2141", "85", "9", "", "SO-QRP"}, 4},    // a sixth line is not read
  };
  for (const Case& c : cases) {
    ConfigValues v = Defaults();
    for (size_t i = 0; i < c.lines.size(); ++i) ApplyConfigLine(v, static_cast<int>(i) + 1, c.lines[i]);
    EXPECT_EQ(v.classIndex, c.classIndex) << ::testing::PrintToString(c.lines);
  }
}

TEST(ConfigFile, EveryClassIsWrittenSoThatItReadsBack) {
  // The numbers line keeps the nearest digit class for a logger that reads only the digit.
  const std::vector<std::string> expected[] = {
      {"S57AW", "2117", "85", "9"}, {"S57AW", "2127", "85", "9"}, {"S57AW", "2137", "85", "9"},
      {"S57AW", "2147", "85", "9"}, {"S57AW", "2157", "85", "9"}, {"S57AW", "2167", "85", "9"},
      {"S57AW", "2177", "85", "9"}, {"S57AW", "2187", "85", "9"},
      {"S57AW", "2117", "85", "9", "SO-UNLIMITED"}, {"S57AW", "2127", "85", "9", "SO-QRP"},
      {"S57AW", "2117", "85", "9", "SO-ONE-BAND"},
  };
  static_assert(std::size(expected) == kClassCount);
  for (int classIndex = 1; classIndex <= kClassCount; ++classIndex) {
    ConfigValues v;
    v.ownCall = "S57AW";
    v.band = Band::B3_5;
    v.classIndex = classIndex;
    v.cwPortChoice = 7;
    v.sentExchange = "85";
    v.speedStep = 9;
    std::vector<std::string> lines = ConfigLines(v);
    EXPECT_EQ(lines, expected[classIndex - 1]) << classIndex;
    ConfigValues back;
    for (size_t i = 0; i < lines.size(); ++i) ApplyConfigLine(back, static_cast<int>(i) + 1, lines[i]);
    EXPECT_EQ(back.classIndex, classIndex);
  }
}

TEST(ConfigFile, NewClassThroughTheFile) {
  TempFolder folder;
  Headless h;
  Platform p;
  InstallHeadless(p, h);
  {
    Logger lg(p);
    lg.station.ownCall = "9A1AA";
    lg.station.sentExchange = "42";
    lg.station.classIndex = 10;
    lg.keyer.port.choice = 7;
    WriteConfiguration(lg);
  }
  EXPECT_EQ(ReadFile("KORLA.ini"), "9A1AA\r\n1127\r\n42\r\n13\r\nSO-QRP\r\n");
  Logger lg(p);
  ReadConfiguration(lg);
  EXPECT_EQ(ClassName(lg.station.classIndex), "SO-QRP");
}

}  // namespace euhfc::test

namespace euhfc::test {

// The sixth line keeps the sending style and the PTT delay; a file without it (every earlier run
// wrote four or five lines) reads as it did: DOVA and 20 ms.
TEST(ConfigFile, SixthLineKeepsTheSendingStyleAndThePttDelay) {
  struct Case {
    const char* line;
    bool enterStyle;
    int pttDelayMs;
  };
  const Case cases[] = {
      {"BELM 35", true, 35},  {"DOVA 20", false, 20}, {"DOVA 0", false, 0},  {"BELM 99", true, 99},
      {"BELM", true, 42},     {"DOVA", false, 42},    {"BELM 100", true, 42}, {"BELM x", true, 42},
      {"belm 7", false, 7},   {"XXXX 5", false, 5},   {"", false, 42},        {"99", false, 42},
      {"BELM 35ms", true, 35},
  };
  for (const Case& c : cases) {
    ConfigValues v = Defaults();
    v.pttDelayMs = 42;
    ApplyConfigLine(v, 6, c.line);
    EXPECT_EQ(v.enterStyle, c.enterStyle) << c.line;
    EXPECT_EQ(v.pttDelayMs, c.pttDelayMs) << c.line;
  }
  // The lines before the sixth do not touch them.
  ConfigValues v = Defaults();
  for (int n = 1; n <= 5; ++n) ApplyConfigLine(v, n, "BELM 35");
  EXPECT_FALSE(v.enterStyle);
  EXPECT_EQ(v.pttDelayMs, 20);
}

TEST(ConfigFile, TheSixthLineIsWrittenOnlyForASettingOffItsDefault) {
  struct Case {
    int classIndex;
    bool enterStyle;
    int pttDelayMs;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {7, false, 20, {"S57AW", "2177", "85", "9"}},
      {7, true, 20, {"S57AW", "2177", "85", "9", "", "BELM 20"}},
      {7, false, 35, {"S57AW", "2177", "85", "9", "", "DOVA 35"}},
      {7, true, 0, {"S57AW", "2177", "85", "9", "", "BELM 0"}},
      {10, true, 20, {"S57AW", "2127", "85", "9", "SO-QRP", "BELM 20"}},
      {10, false, 20, {"S57AW", "2127", "85", "9", "SO-QRP"}},
  };
  for (const Case& c : cases) {
    ConfigValues v;
    v.ownCall = "S57AW";
    v.band = Band::B3_5;
    v.classIndex = c.classIndex;
    v.cwPortChoice = 7;
    v.sentExchange = "85";
    v.speedStep = 9;
    v.enterStyle = c.enterStyle;
    v.pttDelayMs = c.pttDelayMs;
    const std::vector<std::string> lines = ConfigLines(v);
    EXPECT_EQ(lines, c.lines) << c.classIndex << " " << c.enterStyle << " " << c.pttDelayMs;
    ConfigValues back;
    for (size_t i = 0; i < lines.size(); ++i) ApplyConfigLine(back, static_cast<int>(i) + 1, lines[i]);
    EXPECT_EQ(back.classIndex, c.classIndex);
    EXPECT_EQ(back.enterStyle, c.enterStyle);
    EXPECT_EQ(back.pttDelayMs, c.pttDelayMs);
  }
}

TEST(ConfigFile, SendingStyleAndPttDelayComeBackThroughTheFile) {
  TempFolder folder;
  Headless h;
  Platform p;
  InstallHeadless(p, h);
  {
    Logger lg(p);
    lg.station.ownCall = "9A1AA";
    lg.station.sentExchange = "42";
    lg.keyer.port.choice = 7;
    lg.keyer.settings.enterStyle = true;
    lg.keyer.settings.pttDelayMs = 35;
    EXPECT_FALSE(WriteConfiguration(lg).has_value());
  }
  EXPECT_EQ(ReadFile("KORLA.ini"), "9A1AA\r\n1117\r\n42\r\n13\r\n\r\nBELM 35\r\n");
  Logger lg(p);
  ReadConfiguration(lg);
  EXPECT_TRUE(lg.keyer.settings.enterStyle);
  EXPECT_EQ(lg.keyer.settings.pttDelayMs, 35);
  EXPECT_EQ(lg.station.classIndex, 1);
  // A file of the earlier form: the defaults.
  WriteFile("KORLA.ini", "9A1AA\r\n1117\r\n42\r\n13\r\n");
  Logger old(p);
  old.keyer.settings.enterStyle = true;
  old.keyer.settings.pttDelayMs = 35;
  ReadConfiguration(old);
  EXPECT_TRUE(old.keyer.settings.enterStyle);  // a missing line leaves the value as it was
  EXPECT_EQ(old.keyer.settings.pttDelayMs, 35);
}

}  // namespace euhfc::test
