// What the operator sees right of the entry line through the whole logger: the message being keyed
// with the part gone out in reverse, the keyboard sender's text, a refused key's reason and a
// toggle's new value; the CQ/Search label in the DOVA style. The key line is COM1 of the test
// platform; a run is ended in the middle of a message by the virtual time left after the script.
#include "keyer_session.h"

#include "core/fixed_text.h"
#include "keyer/cw_screen.h"

namespace euhfc::test {
namespace {

constexpr int kLineCol = 54, kLineRow = 21, kLineWidth = 25;

// A cell of the line is sent (black on cyan, reverse of the keyer's colours) or still to go.
bool Sent(const KeyerSession& s, int col) {
  return TextColorAt(s.screen(), col, kLineRow) == 0 && BackColorAt(s.screen(), col, kLineRow) == 3;
}
bool ToGo(const KeyerSession& s, int col) {
  return TextColorAt(s.screen(), col, kLineRow) == 3 && BackColorAt(s.screen(), col, kLineRow) == 0;
}
std::string Line(const KeyerSession& s) { return s.Text(kLineCol, kLineRow, kLineWidth); }

// The run ends ms of virtual time after the last key.
HeadlessEnd StartFor(KeyerSession& s, const std::string& keys, int64_t ms) {
  s.texts = kTexts;
  s.headless.idleLimitMicros = ms * 1000;
  return s.Start(std::string(kToOperatingScreen) + keys);
}

// F1 "CQ TEST $" at 40 ms a unit after the 20 ms PTT delay: C ends at 580 ms, Q at 1220, the word
// space at 1340, T at 1580, E at 1740, S at 2060.
TEST(CwLine, TheMessageKeyedWithThePartGoneOutMarked) {
  struct Case {
    int64_t ms;
    size_t sent;  // characters of "CQ TEST DL1TST" gone out
  };
  for (const Case& c : {Case{300, 0}, Case{900, 1}, Case{1500, 3}, Case{1900, 5}}) {
    SCOPED_TRACE(c.ms);
    KeyerSession s;
    StartFor(s, "F1", c.ms);
    EXPECT_EQ(Line(s), FitText("CQ TEST DL1TST", kLineWidth));
    for (size_t i = 0; i < 14; ++i) {
      const int col = kLineCol + static_cast<int>(i);
      EXPECT_TRUE(i < c.sent ? Sent(s, col) : ToGo(s, col)) << "column " << col;
    }
  }
  KeyerSession ended;
  StartFor(ended, "F1", 6000);
  EXPECT_EQ(ended.Keyed(), "CQ TEST DL1TST");
  EXPECT_EQ(Line(ended), std::string(kLineWidth, ' '));
}

TEST(CwLine, ClearedOnEscAndTheHalfBaudNoteKept) {
  KeyerSession esc;
  StartFor(esc, "F1 WAIT 700 ESC", 2000);
  EXPECT_EQ(esc.Keyed(), "CQ");  // Esc during Q: Q is finished, the message ends
  EXPECT_EQ(Line(esc), std::string(kLineWidth, ' '));

  // Half-baud on: a half sign leads the text while it goes out, the note comes back after it.
  KeyerSession during;
  StartFor(during, "\"*\" F3", 100);
  EXPECT_EQ(CellAt(during.screen(), kLineCol, kLineRow).ch, 0xAB);
  EXPECT_EQ(during.Text(kLineCol + 2, kLineRow, 2), "TU");
  KeyerSession after;
  StartFor(after, "\"*\" F3", 3000);
  EXPECT_EQ(Line(after), FitText("Half-baud sending", kLineWidth));
}

// A queued message follows with its own text; "@" shows the call it keys, the macros never.
TEST(CwLine, QueuedMessageAndTheCallOfAt) {
  KeyerSession s;
  StartFor(s, "\"OK1XYZ\" F5 WAIT 300 F3", 1200);  // OK1XYZ takes about 3.7 s; then TU
  EXPECT_EQ(Line(s), FitText("OK1XYZ", kLineWidth));
  EXPECT_TRUE(Sent(s, kLineCol + 1));
  EXPECT_TRUE(ToGo(s, kLineCol + 3));
  KeyerSession next;
  StartFor(next, "\"OK1XYZ\" F5 WAIT 300 F3", 3800);
  EXPECT_EQ(Line(next), FitText("TU", kLineWidth));
}

TEST(CwLine, KeyboardSenderShowsWhatIsTypedUntilItEnds) {
  KeyerSession s;
  StartFor(s, "ALT_K \"cq de\"", 100);
  EXPECT_EQ(s.Text(kLineCol, 22, 16), "KeyBoard sender:");
  EXPECT_EQ(Line(s), FitText("CQ DE", kLineWidth));
  KeyerSession ended;
  StartFor(ended, "ALT_K \"cq de\" ESC", 100);
  EXPECT_EQ(Line(ended), std::string(kLineWidth, ' '));
  EXPECT_EQ(ended.Text(kLineCol, 22, 16), "FuncKeys sender:");
}

// A long text scrolls left so that what goes next stays in sight.
TEST(CwLine, LongTextKeepsTheNextCharactersInSight) {
  const SendingView start = SendingLineView("CQ TEST DL1TST DL1TST TEST", 0, 25);
  EXPECT_EQ(start.text, "CQ TEST DL1TST DL1TST TES");
  EXPECT_EQ(start.sent, 0u);
  const SendingView late = SendingLineView("CQ TEST DL1TST DL1TST TEST", 20, 25);
  EXPECT_EQ(late.text, "Q TEST DL1TST DL1TST TEST");  // the last character in the last column
  EXPECT_EQ(late.sent, 19u);
  const SendingView middle = SendingLineView("CQ TEST DL1TST DL1TST TEST", 18, 25);
  EXPECT_EQ(middle.text.substr(middle.sent, 8), "TST TEST");  // eight still to go in sight
}

struct NoteCase {
  const char* name;
  const char* keys;
  const char* note;
};

TEST(EntryNote, ARefusedKeySaysWhyUntilTheNextKey) {
  const NoteCase cases[] = {
      {"Ctrl+Enter with the call only", R"("OK1XYZ" CTRL_ENTER)", "NR?"},
      {"F12 with the call only", R"("OK1XYZ" F12)", "NR?"},
      {"Enter in the empty number field, DOVA", R"("OK1XYZ" TAB ENTER)", "NR?"},
      {"a letter in the number field", R"("OK1XYZ" TAB "5A")", "digits only"},
      {"a slash in the number field", R"("OK1XYZ" TAB "/")", "digits only"},
      {"Ctrl+S turns the sidetone off", "CTRL_S", "Sidetone off"},
      {"Ctrl+S twice turns it on", "CTRL_S CTRL_S", "Sidetone on"},
  };
  for (const NoteCase& c : cases) {
    SCOPED_TRACE(c.name);
    KeyerSession s;
    StartFor(s, c.keys, 100);
    EXPECT_EQ(Line(s), FitText(c.note, kLineWidth));
    EXPECT_EQ(TextColorAt(s.screen(), kLineCol, kLineRow), 14);
    EXPECT_TRUE(s.Qsos().empty());
    KeyerSession next;
    StartFor(next, std::string(c.keys) + " \"1\"", 100);
    EXPECT_EQ(Line(next), std::string(kLineWidth, ' '));
  }
  // The letter is refused, the digits around it stand.
  KeyerSession digits;
  StartFor(digits, R"("OK1XYZ" TAB "1A5")", 100);
  EXPECT_EQ(digits.logger->entry.numberField, "15");
  // A number offered (a known station's) is no refusal; nor is the move of Enter from the call.
  KeyerSession moved;
  StartFor(moved, R"("OK1XYZ" ENTER)", 100);
  EXPECT_EQ(Line(moved), std::string(kLineWidth, ' '));
  EXPECT_EQ(moved.logger->entry.activeField, Field::Number);
}

// DOVA style (the default): F11 and Alt+C switch CQ and Search, and the label says which.
TEST(DovaStyle, CqSearchShownAndToggled) {
  struct Case {
    const char* keys;
    const char* shown;
  };
  const Case cases[] = {{"", "Search"}, {"F11", "  CQ  "}, {"F11 ALT_C", "Search"}, {"ALT_C", "  CQ  "},
                        {"F1", "  CQ  "}};  // a message with TEST is a CQ
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    KeyerSession s;
    StartFor(s, c.keys, 100);
    EXPECT_EQ(s.Text(70, 25, 4), "DOVA");
    EXPECT_EQ(s.Text(67, 24, 6), c.shown);
  }
}

}  // namespace
}  // namespace euhfc::test
