// What the operator sees of the log editor: the title and the keys over the log box's edges while it
// is open, the line under edit standing out from the window, and digits typed where the editor
// opens going into the received number.
#include <string>
#include <vector>

#include "entry_harness.h"

namespace euhfc::test {
namespace {

// Three QSOs on 1.8 MHz CW at 12:00, received 27, 31 and 5 (sent exchange 05).
constexpr const char* kThreeQsos = R"("DL1AAA" TAB "27" ENTER "OK1BBB" TAB "31" ENTER "SP1CCC" TAB "5" ENTER )";

constexpr const char* kTitle = " LOG EDITOR: \x18\x19 PgUp PgDn move, Ctrl+Y deletes ";
constexpr const char* kLeaveHint = " Enter or Esc: leave, changes saved ";

// Code page 437 line characters of the log box's edges.
constexpr char kDoubleLine = static_cast<char>(205);
constexpr char kSingleLine = static_cast<char>(196);

struct EditorView : EntrySession {
  void RunAfterThree(const std::string& keys) { Run(std::string(kThreeQsos) + keys); }
  int CursorCol() const { return platform.screen.cursorCol; }
  int CursorRow() const { return platform.screen.cursorRow; }
  // Columns 4-43 of a row: the part of a line the editor types over.
  bool EditAreaIn(int row, int text, int background) const {
    for (int col = 4; col <= 43; ++col)
      if (Fg(col, row) != text || Bg(col, row) != background) return false;
    return true;
  }
};

TEST(EditorDisplay, TitleAndLeavingKeysStandOnTheLogBoxWhileItIsOpen) {
  TempFolder folder;
  EditorView s;
  s.RunAfterThree("ALT_E");
  const std::string title = kTitle, hint = kLeaveHint;
  EXPECT_EQ(s.Text(3, 12, static_cast<int>(title.size())), title);
  EXPECT_EQ(s.Text(3, 22, static_cast<int>(hint.size())), hint);
  EXPECT_EQ(s.Bg(3, 12), 7);
  EXPECT_EQ(s.Fg(3, 12), 0);
  // The box's corners stay: the texts stand inside its edges.
  EXPECT_EQ(s.Text(1, 12, 1), std::string(1, static_cast<char>(201)));
  EXPECT_EQ(s.Text(52, 22, 1), std::string(1, static_cast<char>(217)));
}

TEST(EditorDisplay, TheEdgesComeBackWhenTheEditorIsLeft) {
  for (const char* leave : {"ENTER", "ESC", "ALT_E", "UP CTRL_Y ENTER", "BACKSPACE \"7\" ESC"}) {
    TempFolder folder;
    EditorView s;
    s.RunAfterThree(std::string("ALT_E ") + leave);
    EXPECT_EQ(s.Text(2, 12, 50), std::string(50, kDoubleLine)) << leave;
    EXPECT_EQ(s.Text(2, 22, 50), std::string(50, kSingleLine)) << leave;
    EXPECT_EQ(s.Bg(10, 12), 1) << leave;
    EXPECT_EQ(s.Fg(10, 22), 7) << leave;
  }
}

// The line under edit is a cyan bar in the grey window; a line left takes the window's colours
// again and keeps the text it showed.
TEST(EditorDisplay, TheLineUnderEditStandsOutFromTheWindow) {
  struct Case {
    const char* keys;
    int editRow;
  };
  for (const Case c : {Case{"", 20}, Case{"UP", 19}, Case{"UP UP", 18}, Case{"UP UP DOWN", 19},
                       Case{"HOME DEL UP", 19}}) {
    TempFolder folder;
    EditorView s;
    s.RunAfterThree(std::string("ALT_E ") + c.keys);
    EXPECT_EQ(s.CursorRow(), c.editRow) << c.keys;
    for (int row = 18; row <= 20; ++row) {
      const bool edited = row == c.editRow;
      EXPECT_TRUE(s.EditAreaIn(row, 0, edited ? 3 : 7)) << c.keys << ", row " << row;
      EXPECT_EQ(s.Bg(44, row), 7) << c.keys << ": the points stay in the window's colours, row " << row;
    }
    EXPECT_EQ(s.Bg(3, c.editRow), 7) << c.keys << ": the marker column";
  }
  TempFolder folder;
  EditorView s;
  s.RunAfterThree("ALT_E HOME DEL UP");
  EXPECT_EQ(s.Text(4, 20, 12), ".8 CW 12:00 ") << "the line left shows what was typed";
}

// The editor opens behind the received number, where no character goes in at the cursor: a digit
// typed there (or after End) goes into the received number, which keeps its last two digits, so
// that the two digits of the right number give it whatever stood there.
TEST(EditorDisplay, DigitsBehindTheReceivedNumberGoIntoIt) {
  struct Case {
    const char* keys;
    const char* received;  // the received number shown in columns 38-39 and saved
  };
  const std::vector<Case> cases = {
      {"\"28\"", "28"}, {"\"3\"", "53"},         {"\"123\"", "23"},      {"END \"42\"", "42"},
      {"UP \"19\"", "19"}, {"RIGHT RIGHT \"07\"", "07"}, {"BACKSPACE \"8\"", "08"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    EditorView s;
    s.RunAfterThree(std::string("ALT_E ") + c.keys);
    const int row = s.CursorRow();
    EXPECT_EQ(s.Text(38, row, 2), c.received) << c.keys;
    EXPECT_EQ(s.Text(20, row, 6), row == 19 ? "OK1BBB" : "SP1CCC") << c.keys << ": the rest of the line stays";
    EXPECT_EQ(s.Text(33, row, 2), "05") << c.keys;
  }
  for (const Case& c : cases) {
    TempFolder folder;
    EditorView s;
    s.RunAfterThree(std::string("ALT_E ") + c.keys + " ENTER");
    const std::vector<std::string> lines = s.QsoLines();
    ASSERT_EQ(lines.size(), 3u) << c.keys;
    const std::string& line = lines.at(std::string(c.keys).starts_with("UP") ? 1 : 2);
    EXPECT_EQ(line.substr(56, 2), c.received) << c.keys << ": " << line;
  }
}

// The cursor stays behind the number while digits go into it; letters and signs there stay refused.
TEST(EditorDisplay, OnlyDigitsGoIntoTheNumberFromBehindIt) {
  struct Case {
    const char* keys;
    int column;
    const char* received;
  };
  for (const Case c : {Case{"\"4\"", 40, "54"}, Case{"END \"4\"", 41, "54"}, Case{"\"A\"", 40, "05"},
                       Case{"\"/\"", 40, "05"}, Case{"SPACE", 40, "05"}, Case{"\"?\"", 40, "05"}}) {
    TempFolder folder;
    EditorView s;
    s.RunAfterThree(std::string("ALT_E ") + c.keys);
    EXPECT_EQ(s.CursorCol(), c.column) << c.keys;
    EXPECT_EQ(s.Text(38, 20, 3), std::string(c.received) + " ") << c.keys;
  }
}

}  // namespace
}  // namespace euhfc::test
