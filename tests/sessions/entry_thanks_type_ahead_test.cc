// Type-ahead during the message that logs a QSO: the QSO is taken (call, number, time) when its
// logging key is pressed and is in the log before its thanks is keyed; what is typed while the
// thanks goes out is the next QSO's. The key line is COM1 of the test platform (recorded, no
// device); the keyed text is read back from it. At 24 WpM "TU DL1TST" takes about 4.5 s, so keys
// 300 ms after the logging key arrive during the thanks.
#include "core/fixed_text.h"
#include "core/log_columns.h"
#include "keyer_session.h"

namespace euhfc::test {
namespace {

// kTexts with message 4 (the search-and-pounce call) holding the own call.
std::string TextsWithOwnCallOnF4() {
  std::string texts = kTexts;
  const std::string noColon = "F4 without a colon";
  texts.replace(texts.find(noColon), noColon.size(), "F4:  $");
  return texts;
}

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

constexpr const char* kStations = "9A2ABC    93\r\nG4ABC     62\r\n";

struct Logged {
  std::string call, number;
};

std::vector<Logged> LoggedQsos(const KeyerSession& s) {
  std::vector<Logged> qsos;
  for (const std::string& line : s.Qsos())
    qsos.push_back({TrimRight(FieldOf(line, log_line::kCall)), FieldOf(line, log_line::kNumber)});
  return qsos;
}

std::string Describe(const std::vector<Logged>& qsos) {
  std::string text;
  for (const Logged& q : qsos) text += q.call + " " + q.number + "; ";
  return text;
}

struct Case {
  const char* name;
  const char* keys;
  const char* logged;  // "CALL NR; " per QSO
  const char* keyed;
  const char* nextCall;
  const char* nextNumber;
  Field nextField;
};

void RunCases(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->name);
    KeyerSession s;
    s.texts = TextsWithOwnCallOnF4();
    WriteFile("Stns.lst", kStations);
    s.Start(std::string(kToOperatingScreen) + c->keys + " WAIT 8000");
    EXPECT_EQ(Describe(LoggedQsos(s)), c->logged);
    EXPECT_EQ(s.Keyed(), c->keyed);
    const EntryState& e = s.logger->entry;
    EXPECT_EQ(e.callField, c->nextCall);
    EXPECT_EQ(e.numberField, c->nextNumber);
    EXPECT_EQ(e.activeField, c->nextField);
    EXPECT_EQ(s.Text(20, 21, 12), FitText(c->nextCall, 12));
  }
}

// Runs as operators typed them, each of which once logged the wrong QSO.
TEST(EntryThanksTypeAhead, OperatorRuns) {
  const Case cases[] = {
      // 93 offered for 9A2ABC; S5 typed during TU replaced it (logged 05).
      {"DOVA: 9A2ABC, Ins, +, S5 during TU", R"("9A2ABC" INS WAIT 8000 "+" WAIT 300 "S5")", "9A2ABC 93; ",
       "9A2ABC 5NN T9 TU DL1TST", "S5", "", Field::Call},
      // The second Enter confirmed the 62 offered; I2 typed during TU made it 02.
      {"ENTER: G4ABC Enter Enter, I2 during TU", R"(CTRL_INS ALT_C "G4ABC" ENTER WAIT 8000 ENTER WAIT 300 "I2")",
       "G4ABC 62; ", "G4ABC 5NN T9 TU DL1TST", "I2", "", Field::Call},
      // The second Enter queued during the exchange; G4 and Enter typed during TU answer the next
      // caller once TU ends (the call under 3 characters stays in the call field).
      {"ENTER: second Enter queued during the exchange, G4 Enter during TU",
       R"(CTRL_INS ALT_C "G4ABC" ENTER WAIT 300 ENTER WAIT 7000 "G4" ENTER)", "G4ABC 62; ",
       "G4ABC 5NN T9TU DL1TSTG4 5NN T9", "G4", "", Field::Call},
      {"DOVA: E77DX Tab 42 +, then G3SZF Tab 16 during TU", R"("E77DX" TAB "42" "+" WAIT 300 "G3SZF" TAB "16")",
       "E77DX 42; ", "TU DL1TST", "G3SZF", "16", Field::Number},
  };
  RunCases(std::begin(cases), std::end(cases));
}

// Each message that logs, in both sending styles, running and searching, with keys typed early in
// the thanks, in its middle and after it.
TEST(EntryThanksTypeAhead, EveryMessageThatLogs) {
  const Case cases[] = {
      {"DOVA S&P +, call early", R"("OK1XY" TAB "22" "+" WAIT 100 "S52AA")", "OK1XY 22; ", "TU DL1TST", "S52AA",
       "", Field::Call},
      {"DOVA CQ +, call mid-thanks", R"(ALT_C "OK1XY" TAB "22" "+" WAIT 2500 "S52AA")", "OK1XY 22; ", "TU DL1TST",
       "S52AA", "", Field::Call},
      {"DOVA S&P -, a digit first", R"("OK1XY" TAB "22" "-" WAIT 300 "2E0ABC")", "OK1XY 22; ", "TU 5NN T9",
       "2E0ABC", "", Field::Call},
      {"DOVA _ as -", R"("OK1XY" TAB "22" "_" WAIT 300 "SP9A")", "OK1XY 22; ", "TU 5NN T9", "SP9A", "",
       Field::Call},
      {"DOVA = (a pending +)", R"("OK1XY" TAB "22" "=" WAIT 300 "DL2AB")", "OK1XY 22; ", "TU DL1TST", "DL2AB", "",
       Field::Call},
      {"DOVA + typed during Ins's exchange, the offered number logged",
       R"("9A2ABC" INS WAIT 300 "+" WAIT 7000 "OK2ZZ")", "9A2ABC 93; ", "9A2ABC 5NN T9 TU DL1TST", "OK2ZZ", "",
       Field::Call},
      {"DOVA + on the call alone while Ins is keyed takes the known number",
       R"("9A2ABC" WAIT 10 F5 WAIT 300 "+" WAIT 3500 "LZ1AB")", "9A2ABC 93; ", "9A2ABC TU DL1TST", "LZ1AB", "",
       Field::Call},
      {"ENTER CQ Enter Enter, the call after the thanks", R"(CTRL_INS ALT_C "OK1XY" ENTER WAIT 8000 "22" ENTER WAIT 6000 "S52AA")",
       "OK1XY 22; ", "OK1XY 5NN T9 TU DL1TST", "S52AA", "", Field::Call},
      {"ENTER S&P: own call, then the exchange logs", R"(CTRL_INS "S52AA" ENTER WAIT 4000 "44" ENTER WAIT 300 "OK1")",
       "S52AA 44; ", "DL1TST 5NN T9", "OK1", "", Field::Call},
      {"ENTER CQ, Ins then Enter", R"(CTRL_INS ALT_C "OK1XY" TAB "22" INS WAIT 8000 ENTER WAIT 300 "HA5X")",
       "OK1XY 22; ", "OK1XY 5NN T9 TU DL1TST", "HA5X", "", Field::Call},
      // Auto-CQ: "+" stops it after the character in hand and logs the QSO in hand.
      {"auto-CQ stopped by +", R"("OK1XY" TAB "22" F10 WAIT 300 "+" WAIT 600 "YU1AA")", "OK1XY 22; ", "C TU DL1TST",
       "YU1AA", "", Field::Call},
      {"keyboard sender +", R"("OK1XY" TAB "22" ALT_K "+" WAIT 300 "S52AA")", "OK1XY 22; ", "TU DL1TST", "S52AA", "",
       Field::Call},
  };
  RunCases(std::begin(cases), std::end(cases));
}

// Keys of the next QSO during the thanks: editing keys edit its call, Enter and the function keys
// typed after some of it act on it once the thanks ends, a logging key pressed again before any of
// it sends no second thanks, Esc stops the thanks and the QSO stays logged.
TEST(EntryThanksTypeAhead, KeysDuringTheThanks) {
  const Case cases[] = {
      {"Backspace and Left edit the next call", R"("OK1XY" TAB "22" "+" WAIT 300 "S52AX" BACKSPACE "A" LEFT "B")",
       "OK1XY 22; ", "TU DL1TST", "S52ABA", "", Field::Call},
      {"Home then a digit", R"("OK1XY" TAB "22" "+" WAIT 300 "E7DX" HOME "9")", "OK1XY 22; ", "TU DL1TST",
       "9E7DX", "", Field::Call},
      {"Alt+W clears the next call; the QSO stays", R"("OK1XY" TAB "22" "+" WAIT 300 "SP9AA" ALT_W "SP9BB")",
       "OK1XY 22; ", "TU DL1TST", "SP9BB", "", Field::Call},
      {"DOVA: Enter after the next call moves to its number", R"("OK1XY" TAB "22" "+" WAIT 300 "S52AA" ENTER)",
       "OK1XY 22; ", "TU DL1TST", "S52AA", "", Field::Number},
      {"ENTER CQ: Enter after the next call answers it", R"(CTRL_INS ALT_C "OK1XY" TAB "22" INS WAIT 8000 ENTER WAIT 300 "S52AA" ENTER)",
       "OK1XY 22; ", "OK1XY 5NN T9 TU DL1TSTS52AA 5NN T9", "S52AA", "", Field::Number},
      {"F5 after the next call keys the next call", R"("OK1XY" TAB "22" "+" WAIT 300 "S52AA" F5)", "OK1XY 22; ",
       "TU DL1TST S52AA", "S52AA", "", Field::Call},
      {"a second + during the thanks", R"("OK1XY" TAB "22" "+" WAIT 300 "+")", "OK1XY 22; ", "TU DL1TST", "", "",
       Field::Call},
      {"a second + after the thanks", R"("OK1XY" TAB "22" "+" WAIT 8000 "+")", "OK1XY 22; ", "TU DL1TST", "", "",
       Field::Call},
      {"= and - after +", R"("OK1XY" TAB "22" "+" WAIT 300 "=" WAIT 300 "-" WAIT 8000 "-")", "OK1XY 22; ",
       "TU DL1TST", "", "", Field::Call},
      {"ENTER: Enter three times", R"(CTRL_INS ALT_C "OK1XY" TAB "22" INS WAIT 8000 ENTER WAIT 200 ENTER WAIT 200 ENTER)",
       "OK1XY 22; ", "OK1XY 5NN T9 TU DL1TST", "", "", Field::Call},
      {"+ again after a key of the next QSO thanks again", R"("OK1XY" TAB "22" "+" WAIT 300 "S" BACKSPACE WAIT 8000 "+")",
       "OK1XY 22; ", "TU DL1TST TU DL1TST", "", "", Field::Call},
      {"the blank as field switch during the thanks, then + logs it",
       R"("OK1XY" TAB "22" "+" WAIT 300 "S51XX 77" "+")", "OK1XY 22; S51XX 77; ", "TU DL1TST TU DL1TST", "", "",
       Field::Call},
      {"a second + after the next call logs it", R"("OK1XY" TAB "22" "+" WAIT 300 "S52AA" TAB "33" "+")",
       "OK1XY 22; S52AA 33; ", "TU DL1TST TU DL1TST", "", "", Field::Call},
      {"ENTER CQ: Enter after the thanks calls CQ", R"(CTRL_INS ALT_C "OK1XY" TAB "22" INS WAIT 8000 ENTER WAIT 8000 ENTER)",
       "OK1XY 22; ", "OK1XY 5NN T9 TU DL1TST CQ TEST DL1TST", "", "", Field::Call},
      {"Esc stops the thanks, the QSO stays logged", R"("OK1XY" TAB "22" "+" WAIT 100 ESC)", "OK1XY 22; ", "T", "",
       "", Field::Call},
      {"Esc stops the Enter style's thanks", R"(CTRL_INS ALT_C "OK1XY" TAB "22" INS WAIT 8000 ENTER WAIT 100 ESC "S5")",
       "OK1XY 22; ", "OK1XY 5NN T9 T", "S5", "", Field::Call},
  };
  RunCases(std::begin(cases), std::end(cases));
}

// The thanks's "@" keys the QSO it thanks, not the next call typed meanwhile.
TEST(EntryThanksTypeAhead, TheThanksCallIsTheQsoTaken) {
  KeyerSession s;
  s.texts = kTexts;
  const std::string plus = " + : TU $\r\n";
  s.texts.replace(s.texts.find(plus), plus.size(), " + : TU @ $\r\n");
  s.Start(std::string(kToOperatingScreen) + R"("OK1XY" TAB "22" "+" WAIT 100 "S52AA" WAIT 8000)");
  EXPECT_EQ(s.Keyed(), "TU OK1XY DL1TST");
  EXPECT_EQ(s.logger->entry.callField, "S52AA");
}

// The QSO's time is the key press's, and the QSO is on disk before its thanks ends: a run that
// dies 500 ms into the thanks leaves it in the log.
TEST(EntryThanksTypeAhead, TakenAtTheKeyPress) {
  KeyerSession s;
  s.texts = kTexts;
  s.headless.start = {2026, 5, 9, 12, 0, 58, 0};
  s.Start(std::string(kToOperatingScreen) + R"("OK1XY" TAB "22" WAIT 1000 "+" WAIT 8000)");
  ASSERT_EQ(s.Qsos().size(), 1u);
  EXPECT_EQ(FieldOf(s.Qsos()[0], log_line::kTime), "12:00");  // TU ended after 12:01:00

  for (const char* keys : {R"("OK1XY" TAB "22" "+")", R"(CTRL_INS ALT_C "OK1XY" TAB "22" INS WAIT 8000 ENTER)"}) {
    SCOPED_TRACE(keys);
    KeyerSession dies;
    dies.texts = kTexts;
    dies.headless.idleLimitMicros = 500'000;
    const HeadlessEnd end = dies.Start(std::string(kToOperatingScreen) + keys);
    EXPECT_TRUE(end.scriptExhausted);
    EXPECT_EQ(dies.Keyed().find("DL1TST"), std::string::npos) << dies.Keyed();  // it ended within "TU"
    ASSERT_EQ(dies.Qsos().size(), 1u);
    EXPECT_EQ(TrimRight(FieldOf(dies.Qsos()[0], log_line::kCall)), "OK1XY");
  }
}

}  // namespace
}  // namespace euhfc::test

namespace euhfc::test {
namespace {

// The call of QSO i of a run, each on the next band.
std::string RunCall(int i) { return "S5" + std::to_string(i % 9 + 1) + "A" + static_cast<char>('A' + i); }

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

// The hour's eleventh band change asked at the logging key, before any thanks: N keeps the QSO on
// the entry line and keys no TU for it; Y logs it and thanks.
TEST(EntryThanksTypeAhead, TheEleventhChangeIsAskedBeforeTheThanks) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Y" : "N");
    KeyerSession s;
    s.texts = TextsWithOwnCallOnF4();
    std::string keys = kToOperatingScreen;
    for (int i = 0; i < 12; ++i)
      keys += std::string(i == 0 ? "" : "ALT_B ") + "\"" + RunCall(i) + "\" TAB \"22\" \"+\" WAIT 6000 ";
    s.Start(keys + (yes ? "\"Y\" WAIT 6000" : "\"N\" WAIT 6000"));
    const std::vector<Logged> qsos = LoggedQsos(s);
    ASSERT_EQ(qsos.size(), yes ? 12u : 11u) << Describe(qsos);
    EXPECT_EQ(Count(s.Keyed(), "TU"), yes ? 12u : 11u) << s.Keyed();
    const EntryState& e = s.logger->entry;
    EXPECT_EQ(e.callField, yes ? "" : RunCall(11));
    EXPECT_EQ(e.numberField, yes ? "" : "22");
  }
}

}  // namespace euhfc::test
