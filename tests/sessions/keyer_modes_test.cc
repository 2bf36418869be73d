// Auto-CQ, the keyboard sender, the setting prompts and the message editor through the whole logger.
#include "keyer_session.h"

namespace euhfc::test {
namespace {

// Message 10 is a bare CQ, which keeps the auto-CQ cycle short for the fixed waits below. The
// spacing and the empty lines match what the message editor writes, so its test can compare the
// whole file and find only F3 changed.
constexpr const char* kCqTexts =
    "F1:  CQ TEST $\r\nF2:  5NN #\r\nF3:  TU\r\nF4:  DE $\r\nF5:  @\r\nF6:  \r\nF7:  \r\nF8:  \r\nF9:  \r\n"
    "F10: CQ\r\n + : TU\r\n - : \r\n \\ : \r\nIns = F5 + F2\r\n";

// At 40 ms a unit CQ takes 27 units, about 1.1 s, so the key at 2000 ms falls in the pause. The
// letter that stops auto-CQ is not lost: it opens the call field, in upper case.
TEST(KeyerModesSession, AutoCqStoppedByALetterDuringThePause) {
  KeyerSession s;
  s.texts = kCqTexts;
  s.Start(std::string(kToOperatingScreen) + "F10 WAIT 2000 \"o\"");
  EXPECT_EQ(s.Keyed(), "CQ");
  EXPECT_EQ(s.logger->entry.callField, "O");
  EXPECT_EQ(s.Text(20, 21, 2), "O ");
  EXPECT_EQ(s.Text(59, 24, 4), "AUTO");
  EXPECT_EQ(TextColorAt(s.screen(), 59, 24), 3);
  EXPECT_EQ(s.logger->entry.cqSearch, CqSearch::Cq);
}

// C lasts 11 units, about 440 ms, so K at 300 ms arrives while it is keyed. C is completed, Q is
// dropped and K still reaches the call field.
TEST(KeyerModesSession, AutoCqStoppedByALetterDuringTheMessage) {
  KeyerSession s;
  s.texts = kCqTexts;
  s.Start(std::string(kToOperatingScreen) + "F10 WAIT 300 \"K\"");
  EXPECT_EQ(s.Keyed(), "C");
  EXPECT_EQ(s.logger->entry.callField, "K");
}

// The waits depend on message 10, the speed and the default pause: 4500 ms must fall inside the
// second CQ and 6000 ms in the pause after it. Changing one of these means working out the waits
// again.
TEST(KeyerModesSession, AutoCqRepeatsAndAFunctionKeyStoppedInThePauseIsSentAfterwards) {
  KeyerSession s;
  s.texts = kCqTexts;
  // F3 during the second CQ; Esc in the pause after it stops auto-CQ; message 3 follows.
  s.Start(std::string(kToOperatingScreen) + "F10 WAIT 4500 F3 WAIT 1500 ESC");
  EXPECT_EQ(s.Keyed(), "CQ CQ TU");
}

TEST(KeyerModesSession, KeyboardSenderTimingAtStep13) {
  KeyerSession s;
  s.texts = kCqTexts;
  s.Start(std::string(kToOperatingScreen) + "ALT_K \"E\" SPACE \"E\" ESC");
  std::vector<Span> spans = LineSpans(s.headless, s.headless.nowMicros);
  // From the PTT of Alt+K: E 35 down, 37 up, 70 gap; the blank 120 ms; E again; PTT off at Esc.
  ASSERT_GE(spans.size(), 6u);
  // Counted from the end, because the idle line and the PTT lead come before the first E. Key-up
  // time, character gap and blank all leave the line at 0x02, so they form one span of 227 ms.
  std::vector<Span> tail(spans.end() - 5, spans.end());
  EXPECT_EQ(tail[0], (Span{0x03, 35}));
  EXPECT_EQ(tail[1], (Span{0x02, 37 + 70 + 120}));
  EXPECT_EQ(tail[2], (Span{0x03, 35}));
  EXPECT_EQ(tail[3].value, 0x02);
  // Only a lower bound, since PTT stays up until Esc ends the sender.
  EXPECT_GE(tail[3].ms, 37 + 70);
  EXPECT_EQ(tail[4].value, 0x00);
  EXPECT_EQ(s.Text(54, 22, 16), "FuncKeys sender:");
}

TEST(KeyerModesSession, KeyboardSenderPlusLogsTheQsoAndLeaves) {
  KeyerSession s;
  s.texts = kCqTexts;
  s.Start(std::string(kToOperatingScreen) + "\"OK1XYZ\" TAB \"15\" ALT_K \"+\" \"DL2AAA\"");
  ASSERT_EQ(s.Qsos().size(), 1u);
  EXPECT_NE(s.Qsos()[0].find("OK1XYZ"), std::string::npos);
  // Message 11 alone is keyed: the call typed after "+" goes to the entry line, not to the key.
  EXPECT_EQ(s.Keyed(), "TU");
  EXPECT_EQ(s.logger->entry.callField, "DL2AAA");  // back on the entry line
}

TEST(KeyerModesSession, SettingPromptsOnTheOperatingScreen) {
  struct Case {
    const char* name;
    const char* keys;
    std::function<void(const KeyerSession&)> check;
  };
  const Case cases[] = {
      {"speed 32 typed over 30", "ALT_S \"32\" ENTER",
       [](const KeyerSession& s) { EXPECT_EQ(s.Text(70, 22, 7), " 32 WpM"); }},
      {"speed emptied stays", "ALT_S END BACKSPACE BACKSPACE ENTER",
       [](const KeyerSession& s) { EXPECT_EQ(s.logger->keyer.settings.speedStep, 13); }},
      {"PTT delay third digit ignored", "ALT_L BACKSPACE BACKSPACE \"150\" ENTER",
       [](const KeyerSession& s) { EXPECT_EQ(s.logger->keyer.settings.pttDelayMs, 15); }},
      {"pause second digit replaces", "ALT_A \"7\" \"4\" ENTER",
       [](const KeyerSession& s) { EXPECT_EQ(s.logger->keyer.settings.autoCqPause, 40); }},
      {"pause Del leaves it", "ALT_A DEL ENTER",
       [](const KeyerSession& s) { EXPECT_EQ(s.logger->keyer.settings.autoCqPause, 30); }},
      {"zero character upper-cased", "ALT_0 \"o\" ENTER F2",
       [](const KeyerSession& s) { EXPECT_EQ(s.Keyed(), "5NN O9"); }},
      {"zero character 1 ignored", "ALT_0 \"1\" ENTER",
       [](const KeyerSession& s) { EXPECT_EQ(s.logger->keyer.settings.zeroCharacter, 'T'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyerSession s;
    s.texts = kCqTexts;
    s.Start(std::string(kToOperatingScreen) + c.keys);
    c.check(s);
  }
}

TEST(KeyerModesSession, PromptsAndSendingKeysAreCwOnly) {
  KeyerSession s;
  s.texts = kCqTexts;
  // Has to be set before Start, which writes the previous set-up that the logger then reads.
  s.previous.mode = Mode::Ssb;
  s.Start(std::string(kToOperatingScreen) + "ALT_S \"3\" ENTER F1 F10 ALT_K \"E\"");
  EXPECT_EQ(s.logger->keyer.settings.speedStep, 13);
  EXPECT_EQ(s.KeyDownCount(), 0u);
  EXPECT_EQ(s.logger->entry.callField, "3E");  // the prompt did not open; Alt+K did not start
}

TEST(KeyerModesSession, MessageEditorWritesTextsThatTheNextStartReadsBack) {
  KeyerSession s;
  s.texts = kCqTexts;
  s.Start(std::string(kToOperatingScreen) + "ALT_T DOWN DOWN END \" K\" ESC");
  EXPECT_EQ(ReadFile("Texts.lst"),
            "F1:  CQ TEST $\r\nF2:  5NN #\r\nF3:  TU K\r\nF4:  DE $\r\nF5:  @\r\nF6:  \r\nF7:  \r\nF8:  \r\n"
            "F9:  \r\nF10: CQ\r\n + : TU\r\n - : \r\n \\ : \r\nIns = F5 + F2\r\n");
  EXPECT_EQ(s.Text(67, 1, 12), "Alt+H = HELP");
  // Read before the next session exists, since the name is relative and that session works in its
  // own folder.
  const std::string written = ReadFile("Texts.lst");
  KeyerSession next;  // a folder of its own
  next.texts = written;
  next.Start(std::string(kToOperatingScreen) + "F3");
  // Compares the texts the editor left in memory with those parsed from its file, so a line
  // written in a form the reader takes differently fails here.
  for (int k = 1; k <= 15; ++k) EXPECT_EQ(next.logger->keyer.messages.text[k], s.logger->keyer.messages.text[k]);
  EXPECT_EQ(next.Keyed(), "TU K");
}

}  // namespace
}  // namespace euhfc::test
