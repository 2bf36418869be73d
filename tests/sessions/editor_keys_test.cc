// The log editor from the entry line: Alt+E over logged QSOs, its window, cursor and keys, saving a
// line, removing a QSO by an empty call, and the rewritten log.
#include <string>
#include <vector>

#include "entry_harness.h"

namespace euhfc::test {
namespace {

// Three QSOs on 1.8 MHz CW at 12:00 (the harness's band, mode and start time; sent exchange 05).
constexpr const char* kThreeQsos = R"("DL1AAA" TAB "27" ENTER "OK1BBB" TAB "31" ENTER "SP1CCC" TAB "5" ENTER )";

// Screen text from column 4 on, so position p stands in column 3 + p: the call starts at position
// 17 (column 20), the received number at 35 (column 38), then the point in column 44 and the
// multiplier in columns 48-49.
constexpr const char* kLineAaa = "1.8 CW 12:00    DL1AAA       05   27    1   27";
constexpr const char* kLineBbb = "1.8 CW 12:00    OK1BBB       05   31    1   31";
// The number was typed as a single "5"; list and multiplier show it as 05.
constexpr const char* kLineCcc = "1.8 CW 12:00    SP1CCC       05   05    1   05";
// The edit text of SP1CCC's line as the edit area shows it (columns 4-43).
constexpr const char* kEditCcc = "1.8 CW 12:00    SP1CCC       05   05    ";

// The lines of the log without their CR LF.
std::vector<std::string> LogFileLines() {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(kTestLog));
  for (std::string line; std::getline(in, line);) {
    // getline drops only the LF, so the CR is still there; the empty check comes first because
    // back() on an empty string is undefined.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Counts how often a temporary file is renamed onto the log, which tells a rewrite with identical
// contents from no rewrite at all.
struct EditorRun : EntrySession {
  EditorRun() {
    // The hook holds this, so an EditorRun must stay where it was built and not be copied. It only
    // watches: every operation gets the same 0.
    headless.faults.before = [this](FileOp op, const std::string& path) {
      if (op == FileOp::Rename && IsTemporaryOf(path, kTestLog)) ++replacements;
      return 0;
    };
  }
  // Rewrites of the log (the harness writes the first log itself).
  int Rewrites() const { return replacements - 1; }
  // Includes the rename that creates the first log, so Rewrites() is 0 after a run without a
  // rewrite and -1 before any run.
  int replacements = 0;

  // kThreeQsos ends in a blank, so the keys can be appended directly.
  void RunAfterThree(const std::string& keys) { Run(std::string(kThreeQsos) + keys); }
  int CursorCol() const { return platform.screen.cursorCol; }
  int CursorRow() const { return platform.screen.cursorRow; }
};

// Home and then Right until the cursor stands at position p.
std::string CursorTo(int p) {
  std::string keys = "HOME ";
  // Home already stands at position 1, so p = 23 takes 22 steps and ends in column 26, just behind
  // a six-character call in columns 20-25.
  for (int i = 1; i < p; ++i) keys += "RIGHT ";
  return keys;
}

TEST(EditorSession, ThreeQsosShowOnTheBottomRowsWithTheCursorBehindTheNumber) {
  TempFolder folder;
  EditorRun s;
  s.RunAfterThree("ALT_E");
  // The script ran out while the editor was still open, so the checks below see the editor's
  // screen and not the one drawn after leaving it.
  EXPECT_TRUE(s.end.scriptExhausted) << "the editor waits for a key";
  for (int row = 14; row <= 17; ++row) EXPECT_EQ(s.Text(4, row, 47), std::string(47, ' ')) << row;
  EXPECT_EQ(s.Text(4, 18, 46), kLineAaa);
  EXPECT_EQ(s.Text(4, 19, 46), kLineBbb);
  EXPECT_EQ(s.Text(4, 20, 40), kEditCcc);
  EXPECT_EQ(s.Text(44, 20, 6), "1   05");
  EXPECT_EQ(s.CursorRow(), 20);
  // Column 40 is position 37, the first one behind the received number in columns 38-39.
  EXPECT_EQ(s.CursorCol(), 40);
  for (int row = 14; row <= 20; ++row) {
    EXPECT_EQ(s.Bg(3, row), 7) << "the marker column, row " << row;
    EXPECT_EQ(s.Bg(4, row), row == 20 ? 3 : 7) << row << ": the line under edit cyan, the window grey";
  }
  EXPECT_EQ(s.Fg(4, 18), 0);
  EXPECT_EQ(s.Fg(10, 20), 0);
}

TEST(EditorSession, UpOnTheOldestAndDownOnTheNewestDoNothing) {
  struct Case {
    const char* keys;
    int row;
  };
  // A key refused at the end is not remembered: in "UP UP UP DOWN" the third Up does nothing, so
  // Down goes from row 18 to row 19.
  for (const Case c : {Case{"DOWN", 20}, Case{"DOWN DOWN", 20}, Case{"UP", 19}, Case{"UP UP", 18},
                       Case{"UP UP UP UP", 18}, Case{"UP UP UP DOWN", 19}, Case{"PGUP", 18},
                       Case{"PGDN", 20}, Case{"CTRL_HOME", 18}, Case{"UP UP CTRL_END", 20}}) {
    TempFolder folder;
    EditorRun s;
    s.RunAfterThree(std::string("ALT_E ") + c.keys);
    EXPECT_EQ(s.CursorRow(), c.row) << c.keys;
    // Row 17 staying blank shows that the window did not scroll past the oldest QSO.
    EXPECT_EQ(s.Text(4, 17, 47), std::string(47, ' ')) << c.keys;
    EXPECT_EQ(s.Text(20, 18, 6), "DL1AAA") << c.keys;
    EXPECT_EQ(s.Text(20, 19, 6), "OK1BBB") << c.keys;
    EXPECT_EQ(s.Text(20, 20, 6), "SP1CCC") << c.keys;
  }
}

// Characters refused by the cursor position leave the line as it was; at a place where they are
// allowed they go in at the cursor. (A digit behind the received number goes into it: see
// editor_display_test.)
TEST(EditorSession, CharactersAreRefusedOrTakenByPosition) {
  struct Case {
    // Counted from 1; the screen column is 3 + position.
    int position;
    const char* typed;  // script text of the key
    // A blank counts as inserted, since only the value 0 means refused.
    char inserted;      // what goes in, 0 when refused
  };
  const std::vector<Case> cases = {
      {28, "\"A\"", 'A'}, {29, "\"A\"", 0}, {1, "\"x\"", 'X'},   // letters below 29, made upper case
      {36, "\"5\"", '5'}, {37, "\"A\"", 0}, {38, "\"A\"", 0},    // digits below 37, no letter behind
      {36, "\"/\"", '/'}, {37, "\"/\"", 0}, {37, "\"?\"", 0}, {36, "\"?\"", '?'},
      {37, "SPACE", 0},   {36, "SPACE", ' '},
      {2, "\".\"", '.'},  {1, "\".\"", 0},  {3, "\".\"", 0},     // "." only at 2
      {10, "\":\"", ':'}, {9, "\":\"", 0},  {11, "\":\"", 0},    // ":" only at 10
      {5, "\"*\"", 0},    {5, "\"-\"", 0},
  };
  // The 36 characters up to the received number and two blanks; the blanks beyond are added again
  // by the resize below.
  const std::string text = std::string(kEditCcc).substr(0, 38);
  for (const Case& c : cases) {
    TempFolder folder;
    EditorRun s;
    s.RunAfterThree("ALT_E " + CursorTo(c.position) + c.typed);
    std::string expected = text;
    // Positions count from 1 and string indexes from 0. "5" at position 36 goes in at index 35,
    // between the 0 and the 5, and gives "055".
    if (c.inserted != 0) expected.insert(static_cast<size_t>(c.position - 1), 1, c.inserted);
    expected = expected.substr(0, 39);
    expected.resize(40, ' ');
    EXPECT_EQ(s.Text(4, 20, 40), expected) << c.typed << " at " << c.position;
    // The cursor steps on only when the character was taken: "5" at position 36 leaves it in
    // column 40, a refused key at 37 leaves it in column 40 too.
    EXPECT_EQ(s.CursorCol(), 3 + c.position + (c.inserted != 0 ? 1 : 0)) << c.typed << " at " << c.position;
  }
}

TEST(EditorSession, CursorKeysStayWithinTheLine) {
  struct Case {
    const char* keys;
    int column;
  };
  // End goes to position 38 (column 41), and Right gets one place further, to position 39, where
  // it stops.
  for (const Case c : {Case{"HOME", 4}, Case{"HOME LEFT", 4}, Case{"END", 41}, Case{"END RIGHT", 42},
                       Case{"END RIGHT RIGHT RIGHT", 42}, Case{"UP", 40}, Case{"HOME UP", 4}}) {
    TempFolder folder;
    EditorRun s;
    s.RunAfterThree(std::string("ALT_E ") + c.keys);
    EXPECT_EQ(s.CursorCol(), c.column) << c.keys << ": the cursor keeps its place from line to line";
  }
}

TEST(EditorSession, BackspaceAndDelRemoveCharacters) {
  TempFolder folder;
  EditorRun s;
  s.RunAfterThree("ALT_E " + CursorTo(23) + "BACKSPACE BACKSPACE DEL");
  // From behind SP1CCC the two Backspaces take the last two C, and Del takes a blank at the
  // cursor. The rest moves three places left and blanks fill the end.
  EXPECT_EQ(s.Text(4, 20, 40), "1.8 CW 12:00    SP1C      05   05       ");
  // Two Backspaces bring position 23 back to 21; Del does not move the cursor.
  EXPECT_EQ(s.CursorCol(), 3 + 21);
}

TEST(EditorSession, CtrlYThenEnterRemovesTheQsoAndRewritesTheLog) {
  TempFolder folder;
  EditorRun s;
  // Ctrl+Y only empties the line; the QSO goes when Enter leaves the line with no call in it.
  s.RunAfterThree("ALT_E UP CTRL_Y ENTER");
  const std::vector<std::string> lines = s.QsoLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(29, 6), "DL1AAA");
  EXPECT_EQ(lines[1].substr(29, 6), "SP1CCC");
  EXPECT_EQ(lines[1], "MAY.09.2026  1.8  CW  12:00  SP1CCC       599 05    599 05     05    1");
  ASSERT_EQ(s.logger->model.recentList.size(), 2u);
  // The next cycle shows the list and the score again, light grey on blue.
  EXPECT_EQ(s.Text(4, 19, 46), kLineAaa);
  // The newest QSO keeps the bottom row, so the older ones move down and fill the gap.
  EXPECT_EQ(s.Text(4, 20, 46), kLineCcc);
  EXPECT_EQ(s.Text(4, 18, 46), std::string(46, ' '));
  EXPECT_EQ(s.Bg(4, 20), 1);
  EXPECT_EQ(s.Bg(3, 17), 1) << "the marker is gone";
  EXPECT_EQ(s.Text(7, 11, 20), "    2   0    2   2  ");
}

TEST(EditorSession, CtrlYAndAltYClearTheLineUpToColumn50) {
  for (const char* clear : {"CTRL_Y", "ALT_Y"}) {
    TempFolder folder;
    EditorRun s;
    s.RunAfterThree(std::string("ALT_E ") + clear);
    EXPECT_EQ(s.Text(4, 20, 47), std::string(47, ' ')) << clear;
    // The script ends with the cursor still on the cleared line, so the log must still hold all
    // three QSOs.
    EXPECT_EQ(s.QsoLines().size(), 3u) << clear << ": nothing removed before the line is left";
  }
}

TEST(EditorSession, RemovingTheOnlyQsoLeavesTheHeader) {
  TempFolder folder;
  EditorRun s;
  s.Run(R"("DL1AAA" TAB "27" ENTER ALT_E CTRL_Y ENTER)");
  // Compares the whole file, so any line left over beside the header fails the test.
  EXPECT_EQ(LogFileLines(), LogHeaderLines(kTestCall));
  EXPECT_TRUE(s.logger->model.recentList.empty());
  for (int row = 14; row <= 20; ++row) EXPECT_EQ(s.Text(4, row, 47), std::string(47, ' ')) << row;
  EXPECT_EQ(s.Text(7, 11, 20), "    0   0    0   0  ");
}

TEST(EditorSession, RemovalWhileMovingKeepsTheLineMovedToUnderTheCursor) {
  struct Case {
    const char* keys;
    const char* underCursor;  // the call on the cursor's row afterwards
    int row;
  };
  // Removing a QSO moves the older ones down a row. After "UP CTRL_Y UP" DL1AAA slides from row 18
  // to 19 and the cursor stays on 19 with it; after "UP UP CTRL_Y DOWN" nothing older is left, so
  // OK1BBB keeps row 19.
  for (const Case c : {Case{"UP CTRL_Y UP", "DL1AAA", 19}, Case{"UP UP CTRL_Y DOWN", "OK1BBB", 19},
                       Case{"CTRL_Y UP", "OK1BBB", 20}}) {
    TempFolder folder;
    EditorRun s;
    s.RunAfterThree(std::string("ALT_E ") + c.keys);
    EXPECT_EQ(s.logger->model.recentList.size(), 2u) << c.keys;
    EXPECT_EQ(s.CursorRow(), c.row) << c.keys;
    EXPECT_EQ(s.Text(20, c.row, 6), c.underCursor) << c.keys;
    EXPECT_EQ(s.Text(4, 18, 47), std::string(47, ' ')) << c.keys << ": the window ends at the newest QSO";
  }
}

TEST(EditorSession, LineChangedAndChangedBackIsStillSaved) {
  // Declared outside the block because the log it is read from belongs to that block's folder.
  std::string unchanged;
  {
    TempFolder folder;
    EditorRun s;
    s.Run(kThreeQsos);
    unchanged = ReadFile(kTestLog);
  }
  TempFolder folder;
  EditorRun s;
  // Backspace takes the 5 of the received number, "5" puts it back.
  s.RunAfterThree("ALT_E BACKSPACE \"5\" ENTER");
  // An editing key is enough to cause the rewrite; the text is not compared with what it was
  // before.
  EXPECT_EQ(s.Rewrites(), 1);
  EXPECT_EQ(ReadFile(kTestLog), unchanged) << "the same log, written again";
  EXPECT_EQ(s.Text(17, 16, 24), std::string(24, ' ')) << "the progress line is gone again";
}

TEST(EditorSession, LeavingWithoutAnEditingKeyWritesNothing) {
  for (const char* leave : {"ENTER", "ESC", "ALT_E", "ALT_X"}) {
    TempFolder folder;
    EditorRun s;
    // Moves over two lines and within them without an editing key, so leaving a line by Up or Down
    // must not count as a change either.
    s.RunAfterThree(std::string("ALT_E UP LEFT HOME RIGHT DOWN UP END ") + leave);
    EXPECT_EQ(s.Rewrites(), 0) << leave;
    EXPECT_EQ(s.QsoLines().size(), 3u) << leave;
    EXPECT_EQ(s.Text(4, 20, 46), kLineCcc) << leave << ": the list drawn again in the screen's colours";
    EXPECT_EQ(s.Bg(4, 20), 1) << leave;
  }
}

TEST(EditorSession, EscSavesTheLineLikeEnter) {
  TempFolder folder;
  EditorRun s;
  s.RunAfterThree("ALT_E UP HOME DEL DEL DEL \"21 \" ESC");
  EXPECT_EQ(s.Rewrites(), 1);
  EXPECT_EQ(s.QsoLines().at(1).substr(13, 3), "21 ");
  // The score follows the edited band: the QSO now counts on 21 MHz.
  EXPECT_EQ(s.logger->model.score.bands[BandIndex(Band::B21)].cwQsos, 1);
}

TEST(EditorSession, SingleDigitReceivedNumberIsSavedWithALeadingZero) {
  TempFolder folder;
  EditorRun s;
  s.RunAfterThree("ALT_E UP BACKSPACE BACKSPACE \"7\" ENTER");
  const std::string line = s.QsoLines().at(1);
  EXPECT_EQ(line.substr(56, 2), "07");
  // The multiplier follows the corrected number. The log has it before the point, the screen line
  // behind it.
  EXPECT_EQ(line.substr(63, 7), "07    1");
  EXPECT_EQ(s.logger->model.recentList[1].substr(37, 2), "07");
}

TEST(EditorSession, LowerCaseLettersAreStoredInUpperCase) {
  TempFolder folder;
  EditorRun s;
  s.RunAfterThree("ALT_E UP UP " + CursorTo(23) + "\"/p\" DOWN ENTER");
  // Down saves the line and Enter leaves the editor, yet the log is written just once.
  EXPECT_EQ(s.Rewrites(), 1);
  EXPECT_EQ(s.QsoLines().at(0).substr(29, 12), "DL1AAA/P    ");
  EXPECT_EQ(s.logger->model.recentList[0].substr(19, 12), "DL1AAA/P    ");
}

TEST(EditorSession, SeveralLinesSavedGiveOneRewrite) {
  TempFolder folder;
  EditorRun s;
  s.RunAfterThree(
      R"(ALT_E HOME DEL DEL DEL "3.5" UP HOME DEL DEL DEL "7" UP HOME DEL DEL DEL "14" ENTER)");
  // Each Up saves the line it leaves, but the file is replaced once for all three.
  EXPECT_EQ(s.Rewrites(), 1);
  const std::vector<std::string> lines = s.QsoLines();
  ASSERT_EQ(lines.size(), 3u);
  // The lines were edited from the newest up, so the last band typed, 14, belongs to the first QSO
  // in the log.
  EXPECT_EQ(lines[0].substr(13, 3), "14 ");
  EXPECT_EQ(lines[1].substr(13, 3), "7  ");
  EXPECT_EQ(lines[2].substr(13, 3), "3.5");
  const ScoreTable& score = s.logger->model.score;
  for (Band b : {Band::B3_5, Band::B7, Band::B14}) EXPECT_EQ(score.bands[BandIndex(b)].cwQsos, 1);
  EXPECT_EQ(score.bands[BandIndex(Band::B1_8)].cwQsos, 0);
  // "7" replaces three characters by one and the rest of the line slides left; the mode is still
  // read as CW.
  EXPECT_EQ(s.logger->model.recentList[1].substr(0, 12), "MAY.097   CW");
  // A band text that names no band ("18" once the "." is gone) is logged with "?  ", counted nowhere.
  TempFolder other;
  EditorRun t;
  t.RunAfterThree("ALT_E " + CursorTo(2) + "DEL ENTER");
  EXPECT_EQ(t.QsoLines().at(2).substr(13, 3), "?  ");
  EXPECT_EQ(t.logger->model.score.total.cwQsos, 2u);
  // The list keeps the band text as typed, while the log line has "?  ".
  EXPECT_EQ(t.logger->model.recentList[2].substr(6, 3), "18 ");
}

}  // namespace
}  // namespace euhfc::test
