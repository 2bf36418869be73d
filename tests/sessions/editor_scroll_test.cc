// Scrolling the log editor through the whole RecentList: PgUp, PgDn, Ctrl+Home, Ctrl+End and the
// arrows on lists of 1-8 and 30 QSOs. The window's last row never lies beyond the newest QSO, and
// every movement key moves as far as the log allows.
#include <string>
#include <vector>

#include "entry_harness.h"

namespace euhfc::test {
namespace {

std::string CallOf(int i) {  // 1-based, distinct, each with a digit and letters
  return std::string("OK1") + static_cast<char>('A' + (i - 1) / 26) + static_cast<char>('A' + (i - 1) % 26);
}

std::string LogQsos(int n) {
  std::string keys;
  for (int i = 1; i <= n; ++i) keys += "\"" + CallOf(i) + "\" TAB \"11\" ENTER ";
  return keys;
}

struct ScrollCase {
  const char* keys;
  int top;        // list index shown on row 14
  int cursorRow;  // screen row of the cursor
};

void RunScrollCases(int count, const std::vector<ScrollCase>& cases) {
  for (const ScrollCase& c : cases) {
    TempFolder folder;
    EntrySession s;
    s.Run(LogQsos(count) + "ALT_E " + c.keys);
    ASSERT_TRUE(s.end.scriptExhausted) << c.keys;
    for (int row = 14; row <= 20; ++row) {
      const int index = c.top + (row - 14);
      const std::string expected = index >= 1 && index <= count ? CallOf(index) : "     ";
      EXPECT_EQ(s.Text(20, row, 5), expected) << count << " QSOs, " << c.keys << ", row " << row;
    }
    EXPECT_EQ(s.platform.screen.cursorRow, c.cursorRow) << count << " QSOs, " << c.keys;
    if (count >= 7) {
      EXPECT_NE(s.Text(20, 20, 5), "     ") << "the last row holds a QSO";
    }
  }
}

TEST(EditorScrollSession, ThirtyQsos) {
  RunScrollCases(30, {
                         {"", 24, 20},
                         {"PGUP", 18, 20},
                         {"PGUP PGUP PGUP PGUP", 1, 20},
                         {"PGUP PGUP PGUP PGUP PGUP", 1, 14},
                         {"PGUP PGUP PGUP PGUP PGUP PGUP", 1, 14},
                         {"PGDN", 24, 20},
                         {"CTRL_HOME", 1, 14},
                         {"CTRL_PGUP", 1, 14},
                         {"CTRL_HOME PGDN", 7, 14},
                         {"CTRL_HOME PGDN PGDN PGDN", 19, 14},
                         {"CTRL_HOME PGDN PGDN PGDN PGDN", 24, 14},
                         {"CTRL_HOME PGDN PGDN PGDN PGDN PGDN", 24, 20},
                         {"CTRL_HOME PGDN PGDN PGDN PGDN PGDN PGDN", 24, 20},
                         {"CTRL_HOME DOWN DOWN PGDN PGDN PGDN PGDN PGDN", 24, 20},
                         {"UP UP PGUP PGUP PGUP PGUP PGUP", 1, 14},
                         {"CTRL_HOME CTRL_END", 24, 20},
                         {"CTRL_HOME UP", 1, 14},
                         {"CTRL_HOME DOWN DOWN DOWN DOWN DOWN DOWN DOWN", 2, 20},
                         {"UP UP UP UP UP UP UP", 23, 14},
                         {"UP UP UP CTRL_PGDN", 24, 20},
                         {"DOWN", 24, 20},
                     });
}

TEST(EditorScrollSession, SevenQsos) {
  RunScrollCases(7, {
                        {"", 1, 20},
                        {"PGUP", 1, 14},
                        {"PGUP PGDN", 1, 20},
                        {"PGDN", 1, 20},
                        {"CTRL_HOME", 1, 14},
                        {"CTRL_HOME CTRL_END", 1, 20},
                        {"UP UP UP UP UP UP UP", 1, 14},
                        {"CTRL_HOME DOWN DOWN DOWN DOWN DOWN DOWN DOWN", 1, 20},
                    });
}

// Six QSOs leave row 14 empty; Ctrl+Home and PgUp go to the oldest QSO on row 15 and the window
// stays.
TEST(EditorScrollSession, SixQsos) {
  RunScrollCases(6, {
                        {"", 0, 20},
                        {"PGUP", 0, 15},
                        {"PGUP PGDN", 0, 20},
                        {"PGDN", 0, 20},
                        {"CTRL_HOME", 0, 15},
                        {"CTRL_PGUP CTRL_PGDN", 0, 20},
                        {"UP UP UP UP UP UP UP", 0, 15},
                    });
}

// Fewer than six: the window stays, and the cursor goes to the oldest QSO on row 17.
TEST(EditorScrollSession, FourQsos) {
  RunScrollCases(4, {{"CTRL_HOME", -2, 17}, {"UP CTRL_HOME", -2, 17}, {"UP UP UP UP", -2, 17}});
}

// Each movement key on logs of 1 to 8 QSOs, from the newest QSO (where the editor opens) and from
// the oldest (reached with Up). Where the window cannot move (it always ends at the newest QSO, and
// with 7 QSOs or fewer it also starts at the oldest), the paging and jump keys move the cursor.
TEST(EditorScrollSession, EveryMovementKeyOnShortLogs) {
  struct Place {
    int top, cursorRow;
  };
  struct KeyCase {
    const char* key;
    bool fromOldest;
    Place after[8];  // for logs of 1 to 8 QSOs
  };
  const KeyCase cases[] = {
      {"UP", false, {{-5, 20}, {-4, 19}, {-3, 19}, {-2, 19}, {-1, 19}, {0, 19}, {1, 19}, {2, 19}}},
      {"DOWN", false, {{-5, 20}, {-4, 20}, {-3, 20}, {-2, 20}, {-1, 20}, {0, 20}, {1, 20}, {2, 20}}},
      {"PGUP", false, {{-5, 20}, {-4, 19}, {-3, 18}, {-2, 17}, {-1, 16}, {0, 15}, {1, 14}, {1, 20}}},
      {"PGDN", false, {{-5, 20}, {-4, 20}, {-3, 20}, {-2, 20}, {-1, 20}, {0, 20}, {1, 20}, {2, 20}}},
      {"CTRL_HOME", false, {{-5, 20}, {-4, 19}, {-3, 18}, {-2, 17}, {-1, 16}, {0, 15}, {1, 14}, {1, 14}}},
      {"CTRL_PGUP", false, {{-5, 20}, {-4, 19}, {-3, 18}, {-2, 17}, {-1, 16}, {0, 15}, {1, 14}, {1, 14}}},
      {"CTRL_END", false, {{-5, 20}, {-4, 20}, {-3, 20}, {-2, 20}, {-1, 20}, {0, 20}, {1, 20}, {2, 20}}},
      {"CTRL_PGDN", false, {{-5, 20}, {-4, 20}, {-3, 20}, {-2, 20}, {-1, 20}, {0, 20}, {1, 20}, {2, 20}}},
      {"UP", true, {{-5, 20}, {-4, 19}, {-3, 18}, {-2, 17}, {-1, 16}, {0, 15}, {1, 14}, {1, 14}}},
      {"DOWN", true, {{-5, 20}, {-4, 20}, {-3, 19}, {-2, 18}, {-1, 17}, {0, 16}, {1, 15}, {1, 15}}},
      {"PGUP", true, {{-5, 20}, {-4, 19}, {-3, 18}, {-2, 17}, {-1, 16}, {0, 15}, {1, 14}, {1, 14}}},
      {"PGDN", true, {{-5, 20}, {-4, 20}, {-3, 20}, {-2, 20}, {-1, 20}, {0, 20}, {1, 20}, {2, 14}}},
      {"CTRL_HOME", true, {{-5, 20}, {-4, 19}, {-3, 18}, {-2, 17}, {-1, 16}, {0, 15}, {1, 14}, {1, 14}}},
      {"CTRL_PGUP", true, {{-5, 20}, {-4, 19}, {-3, 18}, {-2, 17}, {-1, 16}, {0, 15}, {1, 14}, {1, 14}}},
      {"CTRL_END", true, {{-5, 20}, {-4, 20}, {-3, 20}, {-2, 20}, {-1, 20}, {0, 20}, {1, 20}, {2, 20}}},
      {"CTRL_PGDN", true, {{-5, 20}, {-4, 20}, {-3, 20}, {-2, 20}, {-1, 20}, {0, 20}, {1, 20}, {2, 20}}},
  };
  for (const KeyCase& c : cases) {
    for (int count = 1; count <= 8; ++count) {
      std::string keys;
      for (int i = 1; c.fromOldest && i < count; ++i) keys += "UP ";
      const Place& p = c.after[count - 1];
      RunScrollCases(count, {{(keys + c.key).c_str(), p.top, p.cursorRow}});
    }
  }
}

// Removals followed by a jump: the cursor lands on a QSO, never on a place before the oldest or
// beyond the newest, also when it comes back to the place of the QSO just removed.
TEST(EditorScrollSession, RemovalThenJumpLandsOnAQso) {
  TempFolder folder;
  EntrySession s;
  // Remove QSO 13 and jump to the oldest; remove the oldest and jump to it again.
  s.Run(LogQsos(13) + "ALT_E CTRL_Y CTRL_HOME CTRL_Y CTRL_HOME");
  ASSERT_EQ(s.logger->model.recentList.size(), 11u);
  EXPECT_EQ(s.Text(20, 14, 5), "     ");
  for (int row = 15; row <= 20; ++row) EXPECT_EQ(s.Text(20, row, 5), CallOf(row - 13)) << row;
  EXPECT_EQ(s.platform.screen.cursorRow, 15) << "on QSO 2, now the oldest";
}

// Editing a line scrolled far from the end, then removing one there.
TEST(EditorScrollSession, EditAndRemovalFarUpTheList) {
  TempFolder folder;
  EntrySession s;
  s.Run(LogQsos(30) + R"(ALT_E CTRL_HOME DOWN BACKSPACE BACKSPACE "42" DOWN CTRL_Y DOWN ENTER)");
  const std::vector<std::string> lines = s.QsoLines();
  ASSERT_EQ(lines.size(), 29u);
  EXPECT_EQ(lines[1].substr(29, 5), CallOf(2));
  EXPECT_EQ(lines[1].substr(56, 9), "42     42");
  EXPECT_EQ(lines[2].substr(29, 5), CallOf(4)) << "QSO 3 removed";
  EXPECT_EQ(lines[28].substr(29, 5), CallOf(30));
  EXPECT_EQ(s.logger->model.recentList.size(), 29u);
}

}  // namespace
}  // namespace euhfc::test
