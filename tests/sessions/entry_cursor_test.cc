// Where the cursor stands when the logger waits for the next key: in the field being typed, at its
// place, whatever was drawn meanwhile (the clock, the rate bar, the help page, a message keyed).
#include "entry_harness.h"

namespace euhfc::test {
namespace {

struct CursorCase {
  const char* keys;
  int col, row;
  bool writeLog = false;
  Mode mode = Mode::Cw;
};

TEST(EntryCursor, StandsInTheFieldBeingTypedAtItsPlace) {
  const CursorCase cases[] = {
      {"", 20, 21},
      {"\"DL1ABC\"", 26, 21},
      {"\"DL1ABC\" HOME", 20, 21},
      {"\"DL1ABC\" LEFT LEFT", 24, 21},
      {"\"DL1ABC\" TAB", 38, 21},
      {"\"DL1ABC\" TAB \"12\" LEFT", 39, 21},
      {"\"DL1ABC\" TAB \"123\" TAB", 26, 21},
      {"\"DL1ABC\" TAB \"12\" ESC", 38, 21},
      {"\"DL1ABC\" ALT_H", 26, 21},
      {"\"DL1ABC\" ALT_H PGDN", 26, 21},
      {"\"DL1ABC\" F1", 26, 21},
      {"\"DL1ABC\" UP", 26, 21},
      {"\"DL1ABC\" TAB WAIT 61000 \"1\"", 39, 21},
      {"\"DL1ABC\" ALT_INS", 35, 21},  // in the sent exchange while it is edited
      {"\"DL1ABC\" ALT_INS \"7\" ENTER", 26, 21},
      {"CTRL_T", 13, 21},                             // the clock's hour, offered
      {"\"DL1ABC\"", 26, 21, false, Mode::Ssb},
      {"", 11, 21, true},                             // WriteLog, a fresh log: the hour asked first
      {"\"08\"", 14, 21, true},                         // then the minute
      {"\"0830\" \"DL1ABC\"", 26, 21, true},
  };
  for (const CursorCase& c : cases) {
    TempFolder folder;
    EntrySession s;
    s.writeLog = c.writeLog;
    s.mode = c.mode;
    s.Run(c.keys);
    EXPECT_EQ(s.screen().cursorCol, c.col) << c.keys;
    EXPECT_EQ(s.screen().cursorRow, c.row) << c.keys;
  }
}

TEST(EntryCursor, OfferedNumberPutsTheCursorBehindIt) {
  TempFolder folder;
  EntrySession s;
  s.knownStations = {"DL1ABC    27"};
  s.Run("\"DL1ABC\" TAB");
  EXPECT_EQ(s.Text(38, 21, 2), "27");
  EXPECT_EQ(s.screen().cursorCol, 40);
  EXPECT_EQ(s.screen().cursorRow, 21);
}

}  // namespace
}  // namespace euhfc::test
