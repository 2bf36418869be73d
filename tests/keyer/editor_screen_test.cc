// The message editor and the CW rows of the operating screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "keyer/keyer_fixture.h"
#include "setup/keyer_message_editor.h"
#include "operating/sending.h"
#include "operating/commands.h"

namespace euhfc::test {
namespace {

// Makes a new temporary directory the working directory for one test, because the message file is
// opened by its bare name, Texts.lst. Declare it before any rig: EditorRig copies the file into
// the current directory as it is built.
struct InFolder {
  std::filesystem::path old = std::filesystem::current_path();
  std::string path;
  InFolder() {
    // mkdtemp overwrites the six X characters in place, so the template has to be a writable
    // array.
    char tmpl[] = "/tmp/euhfc-edit-XXXXXX";
    path = ::mkdtemp(tmpl);
    std::filesystem::current_path(path);
  }
  ~InFolder() {
    // Step out of the directory before deleting it; otherwise the process would stand in a removed
    // directory and the next current_path() call would throw.
    std::filesystem::current_path(old);
    std::filesystem::remove_all(path);
  }
};

// Returns the raw bytes, so a test can pin the \r\n line ends and trailing blanks. A file that
// cannot be opened gives an empty string.
std::string FileText(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Copies the sample messages in, then loads them. copy_file throws when Texts.lst already exists,
// so each folder can hold only one EditorRig; a second logger that reads the saved file back is a
// plain KeyerRig.
struct EditorRig : KeyerRig {
  explicit EditorRig(const std::string& script = "") : KeyerRig(script) {
    std::filesystem::copy_file(EUHFC_FIXTURES "/keyer_texts.lst", "Texts.lst");
    LoadMessages(lg());
  }
};

TEST(MessageEditor, LeavingAtOnceRewritesTheFileThatReadsBackTheSame) {
  InFolder folder;
  EditorRig rig("ESC");
  const CwMessages before = rig.lg().keyer.messages;
  EditMessages(rig.lg());
  EXPECT_EQ(FileText("Texts.lst"),
            "F1:  CQ TEST $ TEST\r\nF2:  5NN #\r\nF3:  TU\r\nF4:  DE $\r\nF5:  @\r\nF6:  CL ?\r\nF7:  \r\n"
            "F8:  QSO B4 @ TU  \r\nF9:  cq test $\r\nF10: CQ $ $ TEST\r\n + : TU $ +TEST\r\n - : TU 5NN #\r\n"
            " \\ : ?\r\nIns = F5 + F2\r\n");
  KeyerRig reader;
  LoadMessages(reader.lg());
  // Slots count from 1. Slot 13 is the backslash line and slot 15 the text Ins sends, which the
  // file gives only as "F5 + F2".
  for (int k = 1; k <= 15; ++k) EXPECT_EQ(reader.lg().keyer.messages.text[k], before.text[k]) << k;
  // The right side of the operating screen comes back.
  const Screen& s = rig.lg().screen;
  EXPECT_EQ(TextAt(s, 67, 1, 12), "Alt+H = HELP");
  EXPECT_EQ(BackColorAt(s, 60, 10), 1);
}

TEST(MessageEditor, TypingRulesAndLineMoves) {
  struct Case {
    const char* name;
    const char* script;
    int message;
    const char* expected;
  };
  const Case cases[] = {
      {"a 21st character does nothing", "DOWN DOWN END \"abcdefghijklmnopqrstuvwxyz\" ESC", 3,
       "TUABCDEFGHIJKLMNOPQR"},
      {"trailing blanks are not stored", "DOWN DOWN END \"  K  \" ENTER", 3, "TU  K"},
      {"percent and the like cannot be typed; macros can", "DOWN DOWN END \"%$#@=:,.*\" ENTER", 3, "TU$#@"},
      {"backspace and del", "DOWN DOWN HOME DEL END BACKSPACE \"X\" ENTER", 3, "X"},
      {"cursor column carries over and is cut", "END DOWN DOWN \"K\" ALT_T", 3, "TUK"},
      {"ctrl end goes to line 13", "CTRL_END HOME \"QRL\" ALT_X", 13, "QRL?"},
      {"up stops at line 1", "UP UP HOME \"A\" ESC", 1, "ACQ TEST $ TEST"},
      {"ctrl pgup back to line 1", "CTRL_PGDN CTRL_PGUP HOME \"B\" ESC", 1, "BCQ TEST $ TEST"},
      {"left and right stay inside the text", "DOWN DOWN HOME LEFT \"1\" END RIGHT \"2\" ESC", 3, "1TU2"},
      {"down stops at line 13", "CTRL_END DOWN END \"!\" \"Z\" ESC", 13, "?Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case: the edited file of the case before would make the copy in
    // EditorRig throw.
    InFolder folder;
    EditorRig rig(c.script);
    EditMessages(rig.lg());
    EXPECT_EQ(rig.lg().keyer.messages.text[c.message], c.expected);
    // A second logger reads the saved file, so each rule is checked in the file as well as in
    // memory.
    KeyerRig reader;
    LoadMessages(reader.lg());
    EXPECT_EQ(reader.lg().keyer.messages.text[c.message], c.expected);
  }
}

TEST(MessageEditor, TheDoubleQuoteCannotBeTyped) {
  InFolder folder;
  EditorRig rig;
  // The quote marks delimit typed text inside a script, so the quote key itself is given by its
  // code, CHR34.
  rig.headless.script = *ParseKeyScript(R"(DOWN CHR34 "K" ENTER)");
  InstallHeadless(rig.platform, rig.headless);
  EditMessages(rig.lg());
  EXPECT_EQ(rig.lg().keyer.messages.text[2], "5NN #K");  // the column carries over, cut to the text
}

TEST(MessageEditor, EditingTheCallOrExchangeChangesWhatInsSends) {
  InFolder folder;
  EditorRig rig("DOWN END \" K\" DOWN DOWN DOWN HOME \"DE \" ENTER");
  EditMessages(rig.lg());
  EXPECT_EQ(rig.lg().keyer.messages.text[2], "5NN # K");
  EXPECT_EQ(rig.lg().keyer.messages.text[5], "DE @");
  EXPECT_EQ(rig.lg().keyer.messages.text[15], "DE @ 5NN # K");
}

// The cursor stands in the line under edit whatever window a drawing left behind.
TEST(MessageEditor, CursorInTheLineWhateverWindowADrawingLeft) {
  InFolder folder;
  EditorRig rig("DOWN END");
  Screen& s = rig.lg().screen;
  // Leaves a small window with the cursor inside it; an editor that placed its cursor relative to
  // this window would fail the column and row checks below.
  Window(s, 2, 2, 20, 5);
  GotoXY(s, 2, 2);
  // The script holds no key that leaves the editor, so the run ends with HeadlessEnd when the keys
  // are used up and the open panel stays on the screen to be examined.
  try {
    EditMessages(rig.lg());
  } catch (const HeadlessEnd&) {
  }
  EXPECT_EQ(TextAt(s, 60, 5, 12), "5NN #       ");
  EXPECT_EQ(s.cursorCol, 65);  // behind "5NN #" on line 2
  EXPECT_EQ(s.cursorRow, 5);
}

TEST(MessageEditor, PanelLayout) {
  InFolder folder;
  EditorRig rig("DOWN");
  // Ended by the exhausted script as well: leaving normally would bring back the right side of the
  // operating screen over the panel.
  try {
    EditMessages(rig.lg());
  } catch (const HeadlessEnd&) {
  }
  const Screen& s = rig.lg().screen;
  EXPECT_EQ(TextAt(s, 57, 2, 22), "SENDING TEXTs EDITION:");
  EXPECT_EQ(TextColorAt(s, 57, 2), 15);
  EXPECT_EQ(TextAt(s, 55, 4, 2), "F1");
  EXPECT_EQ(TextAt(s, 55, 13, 3), "F10");
  EXPECT_EQ(TextAt(s, 55, 15, 2), " -");
  EXPECT_EQ(TextAt(s, 55, 17, 3), "Ins");
  EXPECT_EQ(TextAt(s, 60, 4, 14), "CQ TEST $ TEST");
  // The blanks after the ten characters of text belong to the check: the rest of the field must be
  // cleared.
  EXPECT_EQ(TextAt(s, 60, 14, 14), "TU $ +TEST    ");
  EXPECT_EQ(TextAt(s, 60, 17, 9), "= F5 + F2");
  EXPECT_EQ(TextAt(s, 54, 18, 27), std::string(27, '-'));
  EXPECT_EQ(TextAt(s, 54, 19, 26), " $ OwnCall       # Sent_NR");
  EXPECT_EQ(TextAt(s, 54, 20, 26), " @ Station  +x1.5  -normal");
  EXPECT_EQ(AttrAt(s, 54, 20), 0x70);
  EXPECT_EQ(s.cursorCol, 65);  // after "5NN #" on line 2
  EXPECT_EQ(s.cursorRow, 5);
}

TEST(CwRows, FunctionKeyBarAndDovaStyleBox) {
  KeyerRig rig;
  SetMode(rig.lg(), Mode::Cw);
  const Screen& s = rig.lg().screen;
  EXPECT_EQ(TextAt(s, 3, 23, 3), "Esc");
  EXPECT_EQ(TextAt(s, 3, 24, 4), "STOP");
  EXPECT_EQ(TextAt(s, 10, 23, 2), "F1");
  EXPECT_EQ(TextAt(s, 10, 24, 4), "TEST");
  EXPECT_EQ(TextAt(s, 15, 24, 3), " NR");
  EXPECT_EQ(TextAt(s, 37, 24, 4), "CL ?");
  EXPECT_EQ(TextAt(s, 59, 23, 3), "F10");
  EXPECT_EQ(TextAt(s, 59, 24, 4), "AUTO");
  EXPECT_EQ(TextColorAt(s, 59, 24), 3);
  EXPECT_EQ(CellAt(s, 14, 23).ch, 213);  // the border F1 shares with F2, drawn by F2's box
  EXPECT_EQ(TextAt(s, 70, 25, 4), "DOVA");
  EXPECT_EQ(TextColorAt(s, 70, 25), 15);
  EXPECT_EQ(TextColorAt(s, 65, 24), 3);
  EXPECT_EQ(TextAt(s, 54, 22, 16), "FuncKeys sender:");
  // PARIS counts 50 units to a word, so 60000 / (50 * 40) = 30 words a minute.
  EXPECT_EQ(TextAt(s, 70, 22, 7), " 30 WpM");  // 40 ms: the PARIS figure
  EXPECT_EQ(TextAt(s, 67, 24, 6), "Search");  // the DOVA style shows CQ/Search too
  EXPECT_EQ(rig.lg().entry.cqSearch, CqSearch::Search);
  EXPECT_EQ(rig.lg().entry.cycleResult, CycleResult::Restart);
  EXPECT_EQ(TextAt(s, 8, 21, 2), "CW");
}

TEST(CwRows, EnterStyleBoxShowsCqOrSearch) {
  KeyerRig rig;
  rig.lg().keyer.settings.enterStyle = true;
  rig.lg().entry.cqSearch = CqSearch::Cq;
  // The settings above were written directly, which draws nothing; the box shows them only after
  // this call.
  DrawStyleBox(rig.lg());
  const Screen& s = rig.lg().screen;
  EXPECT_EQ(TextAt(s, 66, 23, 5), "ENTER");
  EXPECT_EQ(TextAt(s, 70, 25, 4), "BELM");
  EXPECT_EQ(TextAt(s, 75, 24, 3), "F11");
  EXPECT_EQ(TextColorAt(s, 75, 24), 7);
  EXPECT_EQ(TextAt(s, 67, 24, 6), "  CQ  ");
  // The label starts in column 67 with two blanks, so the colour of its letters is read from
  // column 69.
  EXPECT_EQ(TextColorAt(s, 69, 24), 15);
  // SetCqSearch repaints the label by itself; no DrawStyleBox call is needed before the next
  // check.
  SetCqSearch(rig.lg(), CqSearch::Search);
  EXPECT_EQ(TextAt(s, 67, 24, 6), "Search");
  EXPECT_EQ(TextColorAt(s, 67, 24), 7);
  // Only the flag changes here. The box keeps its ENTER drawing until DrawStyleBox runs again
  // below.
  rig.lg().keyer.settings.enterStyle = false;
  SetCqSearch(rig.lg(), CqSearch::Cq);  // DOVA: the same label
  EXPECT_EQ(TextAt(s, 67, 24, 6), "  CQ  ");
  EXPECT_EQ(TextColorAt(s, 69, 24), 15);
  EXPECT_EQ(rig.lg().entry.cqSearch, CqSearch::Cq);
  DrawStyleBox(rig.lg());
  EXPECT_EQ(TextAt(s, 70, 25, 4), "DOVA");
  EXPECT_EQ(TextAt(s, 66, 24, 8), "   CQ   ");
  // F11 was drawn here earlier in this test, so the blanks prove that the redraw erases it.
  EXPECT_EQ(TextAt(s, 75, 24, 3), "   ");  // no F11 beside it in DOVA
}

TEST(CwRows, WriteLogModeLeavesTheKeyerRowsEmpty) {
  KeyerRig rig;
  // Has to be set before SetMode, which decides by the logging style whether to draw the keyer
  // rows.
  rig.lg().station.loggingStyle = LoggingStyle::WriteLog;
  SetMode(rig.lg(), Mode::Cw);
  const Screen& s = rig.lg().screen;
  for (int row = 23; row <= 25; ++row) EXPECT_EQ(TextAt(s, 1, row, 80), std::string(80, ' ')) << row;
  EXPECT_EQ(TextAt(s, 53, 22, 28), std::string(28, ' '));
  EXPECT_EQ(BackColorAt(s, 60, 22), 0);
  EXPECT_EQ(TextAt(s, 8, 21, 2), "CW");
}

TEST(CwRows, SsbSwitchesHalfBaudOffAndBluesTheArea) {
  KeyerRig rig;
  // Switched on first, so that the check below shows SetMode clearing it and not merely a default.
  rig.lg().keyer.settings.halfBaud = true;
  SetMode(rig.lg(), Mode::Ssb);
  const Screen& s = rig.lg().screen;
  EXPECT_FALSE(rig.lg().keyer.settings.halfBaud);
  EXPECT_EQ(rig.lg().model.mode, Mode::Ssb);
  EXPECT_EQ(TextAt(s, 8, 21, 2), "SB");
  EXPECT_EQ(BackColorAt(s, 60, 22), 1);
  EXPECT_EQ(TextAt(s, 1, 24, 80), std::string(80, ' '));
  EXPECT_EQ(BackColorAt(s, 10, 24), 0);
}

TEST(CwRows, HalfBaudToggleOnlyInCw) {
  KeyerRig rig;
  // No SetMode call comes first: a new logger already accepts the toggle.
  ToggleHalfBaud(rig.lg());
  EXPECT_TRUE(rig.lg().keyer.settings.halfBaud);
  EXPECT_EQ(TextAt(rig.lg().screen, 54, 21, 17), "Half-baud sending");
  EXPECT_EQ(TextColorAt(rig.lg().screen, 54, 21), 3);
  ToggleHalfBaud(rig.lg());
  EXPECT_EQ(TextAt(rig.lg().screen, 54, 21, 17), std::string(17, ' '));
  // The mode is written directly because SetMode would clear half-baud itself. The flag is already
  // off here, so the last check shows that the toggle refuses to switch it on outside CW.
  rig.lg().model.mode = Mode::Ssb;
  ToggleHalfBaud(rig.lg());
  EXPECT_FALSE(rig.lg().keyer.settings.halfBaud);
}

}  // namespace
}  // namespace euhfc::test
