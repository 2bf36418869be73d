// Every numeric prompt that opens with a value shown, reached through the operator's keys: the digits
// typed replace the value, Backspace and the cursor keys edit it (and typing after them edits in
// place), and Enter without typing keeps it.
#include "entry_harness.h"
#include "keyer_session.h"

#include <cmath>

#include "core/fixed_text.h"

namespace euhfc::test {
namespace {

enum class Prompt {
  Speed,            // Alt+S at 32 WpM
  PttDelay,         // Alt+L at 20 ms
  FirstRunExchange, // the set-up's sent exchange after a new call: "00"
  StoredExchange,   // the set-up's sent exchange from the configuration: "31"
  KnownNumber,      // DL1ABC with 15 in Stns.lst, the number field reached by Tab
  NumberByCtrlEnter,
  AltInsExchange,   // the sent exchange "05" edited on the entry line
  WriteLogMinute,   // minute 15 of the QSO in hand, the time entry reached by Tab
  WriteLogHour,     // hour 10 of the QSO in hand, reached by Tab from the minute
  CtrlTMinute,      // operating mode at 12:07, Ctrl+T
};

constexpr const char* kPromptNames[] = {"Alt+S",          "Alt+L",           "first-run exchange",
                                        "stored exchange", "known number",    "number by Ctrl+Enter",
                                        "Alt+Ins",         "WriteLog minute", "WriteLog hour",
                                        "Ctrl+T minute"};

std::string LoggedNumber(const EntrySession& s) {
  const std::vector<std::string> lines = s.QsoLines();
  return lines.size() == 1 ? lines[0].substr(56, 2) : "not logged";
}
std::string LoggedTime(const EntrySession& s) {
  const std::vector<std::string> lines = s.QsoLines();
  return lines.size() == 1 ? lines[0].substr(22, 5) : "not logged";
}

std::string SpeedAfter(const std::string& keys) {
  KeyerSession s;
  s.texts = kTexts;
  s.previous.speedStep = 9;  // 30 ms: 40 WpM PARIS
  s.Start(std::string(kToOperatingScreen) + keys);
  // The figure shown and typed is the PARIS WpM of the unit keyed: 1200 / unit.
  const int unit = kSpeedTable[s.logger->keyer.settings.speedStep].unitMs;
  const std::string wpm = std::to_string(std::lround(1200.0 / unit));
  EXPECT_EQ(s.Text(71, 22, 6), FitText(wpm + " WpM", 6)) << keys;
  return wpm;
}

std::string SetupExchangeAfter(const std::string& toDialog, const PreviousSetup* previous,
                               const std::string& keys) {
  TempFolder folder;
  WriteFile("Texts.lst", "F1: CQ\r\n");
  if (previous) previous->Write();
  Session s;
  s.Run(toDialog + keys);
  EXPECT_EQ(s.Text(32, 9, 3), " " + s.logger->station.sentExchange) << keys;  // the answer shown
  return s.logger->station.sentExchange;
}

std::string ValueAfter(Prompt prompt, const std::string& keys) {
  switch (prompt) {
    case Prompt::Speed: return SpeedAfter("ALT_S " + keys);
    case Prompt::PttDelay: {
      KeyerSession s;
      s.texts = kTexts;
      s.Start(std::string(kToOperatingScreen) + "ALT_L " + keys);
      return std::to_string(s.logger->keyer.settings.pttDelayMs);
    }
    case Prompt::FirstRunExchange:
      return SetupExchangeAfter(R"(ENTER "DL1ABC" ENTER "Y" )", nullptr, keys);
    case Prompt::StoredExchange: {
      PreviousSetup previous;
      previous.exchange = "31";
      return SetupExchangeAfter("ENTER ENTER WAIT 1 ", &previous, keys);
    }
    default: break;
  }
  TempFolder folder;
  EntrySession s;
  switch (prompt) {
    case Prompt::KnownNumber:
    case Prompt::NumberByCtrlEnter:
      s.knownStations = {"DL1ABC    15"};
      s.Run(std::string(R"("DL1ABC" )") + (prompt == Prompt::KnownNumber ? "TAB " : "CTRL_ENTER ") + keys);
      return LoggedNumber(s);
    case Prompt::AltInsExchange:
      s.Run("ALT_INS " + keys + R"( "DL1ABC" TAB "11" ENTER)");
      return s.logger->station.sentExchange;
    case Prompt::WriteLogMinute:
    case Prompt::WriteLogHour:
      s.writeLog = true;
      s.Run(std::string(R"(BACKSPACE ESC "10" "15" "DL1ABC" TAB "11" TAB )") +
            (prompt == Prompt::WriteLogHour ? "TAB " : "") + keys + " ENTER");
      return LoggedTime(s);
    case Prompt::CtrlTMinute:
      s.headless.start = DateTime{2026, 5, 9, 12, 7, 5, 0};
      s.Run("CTRL_T " + keys + R"( "DL1ABC" TAB "11" ENTER)");
      return LoggedTime(s);
    default: return "";
  }
}

struct OfferCase {
  Prompt prompt;
  const char* keys;
  const char* value;
};

TEST(OfferedValues, TypedDigitsReplaceEditingKeysEditEnterKeeps) {
  const OfferCase cases[] = {
      // Typed digits replace the value shown.
      {Prompt::Speed, R"("27" ENTER)", "27"},  // not 72 on screen: the digits replace the 40
      {Prompt::Speed, R"("8" ENTER)", "8"},
      {Prompt::PttDelay, R"("15" ENTER)", "15"},
      {Prompt::PttDelay, R"("7" ENTER)", "7"},
      {Prompt::FirstRunExchange, R"("47" ENTER)", "47"},
      {Prompt::FirstRunExchange, R"("4" ENTER "7")", "47"},  // Enter waits for the second digit
      {Prompt::StoredExchange, R"("12" ENTER)", "12"},
      {Prompt::KnownNumber, R"("27" ENTER)", "27"},
      {Prompt::KnownNumber, R"("?" ENTER)", "0?"},
      {Prompt::NumberByCtrlEnter, R"("27" ENTER)", "27"},
      {Prompt::AltInsExchange, R"("47" ENTER)", "47"},
      {Prompt::AltInsExchange, R"("7" ENTER)", "07"},
      {Prompt::WriteLogMinute, R"("30")", "10:30"},
      {Prompt::WriteLogHour, R"("13" ENTER)", "13:15"},
      {Prompt::WriteLogHour, R"("0" "9" "45")", "09:45"},  // the minute shown is offered again
      {Prompt::CtrlTMinute, R"(ENTER "30")", "12:30"},  // Ctrl+T starts in the hour
      {Prompt::CtrlTMinute, R"("11" "50")", "11:50"},
      // Once typing has replaced the value, Backspace edits what was typed.
      {Prompt::Speed, R"("2" BACKSPACE "40" ENTER)", "40"},
      {Prompt::KnownNumber, R"("2" BACKSPACE "3" ENTER)", "03"},
      // Backspace, Del or a cursor key first: the value is edited in place.
      {Prompt::Speed, R"(END BACKSPACE "6" ENTER)", "46"},
      {Prompt::Speed, R"(RIGHT RIGHT DEL "4" ENTER)", "43"},  // 44: the nearest step keyed
      {Prompt::Speed, R"(HOME "1" ENTER)", "15"},  // in front, the third digit falls off: 14, 13 and 15 as near
      {Prompt::PttDelay, R"(BACKSPACE "5" ENTER)", "25"},
      {Prompt::PttDelay, R"(HOME DEL "3" ENTER)", "30"},
      {Prompt::PttDelay, R"(LEFT "5" ENTER)", "20"},  // two digits shown: no room
      {Prompt::FirstRunExchange, R"(BACKSPACE "7" ENTER)", "07"},
      {Prompt::FirstRunExchange, R"(LEFT "7" ENTER)", "00"},
      {Prompt::StoredExchange, R"(BACKSPACE "5" ENTER)", "35"},
      {Prompt::KnownNumber, R"(BACKSPACE "7" ENTER)", "17"},
      {Prompt::KnownNumber, R"(HOME "2" ENTER)", "21"},
      {Prompt::KnownNumber, R"(LEFT "7" ENTER)", "17"},
      {Prompt::KnownNumber, R"(END "7" ENTER)", "15"},
      {Prompt::AltInsExchange, R"(BACKSPACE "7" ENTER)", "07"},
      {Prompt::AltInsExchange, R"(HOME "1" ENTER)", "10"},
      {Prompt::WriteLogMinute, R"(BACKSPACE "8")", "10:18"},
      {Prompt::WriteLogMinute, R"(LEFT "2")", "10:12"},
      {Prompt::WriteLogMinute, R"(RIGHT "9" ENTER)", "10:15"},
      {Prompt::WriteLogHour, R"(BACKSPACE "2" ENTER)", "12:15"},
      {Prompt::CtrlTMinute, R"(ENTER BACKSPACE "9")", "12:09"},
      // Enter without typing keeps the value offered.
      {Prompt::Speed, "ENTER", "40"},
      {Prompt::PttDelay, "ENTER", "20"},
      {Prompt::FirstRunExchange, "ENTER", "00"},
      {Prompt::StoredExchange, "ENTER", "31"},
      {Prompt::KnownNumber, "ENTER", "15"},
      {Prompt::NumberByCtrlEnter, "ENTER", "15"},
      {Prompt::AltInsExchange, "ENTER", "05"},
      {Prompt::WriteLogMinute, "ENTER", "10:15"},
      {Prompt::WriteLogHour, "ENTER ENTER", "10:15"},
      {Prompt::CtrlTMinute, "ENTER", "12:07"},
      // A key the field does not take leaves the offer standing.
      {Prompt::FirstRunExchange, R"("A" "47" ENTER)", "47"},
      {Prompt::WriteLogHour, R"("5" "13" ENTER)", "13:15"},  // 5 cannot begin an hour
  };
  for (const OfferCase& c : cases) {
    SCOPED_TRACE(std::string(kPromptNames[static_cast<int>(c.prompt)]) + ": " + c.keys);
    EXPECT_EQ(ValueAfter(c.prompt, c.keys), c.value);
  }
}

}  // namespace
}  // namespace euhfc::test
