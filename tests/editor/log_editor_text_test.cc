// The editor's texts: the edit text of an entry, NextWord, and a saved line parsed word by word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/log_editor.h"

namespace euhfc {
namespace {

const std::string kEntry = "AUG.0814  CW 13:47 DL1ABC       27   05    1   05";

TEST(LogEditorText, EditTextPutsTheFieldsAtTheirPositions) {
  const std::string text = EditTextOf(kEntry);
  ASSERT_EQ(text.size(), 38u);
  EXPECT_EQ(text, "14  CW 13:47    DL1ABC       27   05  ");
  EXPECT_EQ(text.substr(0, 3), "14 ");
  EXPECT_EQ(text.substr(4, 2), "CW");
  EXPECT_EQ(text.substr(7, 5), "13:47");
  EXPECT_EQ(text.substr(16, 12), "DL1ABC      ");
  EXPECT_EQ(text.substr(29, 2), "27");
  EXPECT_EQ(text.substr(34, 2), "05");
}

TEST(LogEditorText, NextWord) {
  struct Case {
    const char* text;
    const char* word;
    const char* rest;
  };
  for (const Case c : {Case{"14  CW", "14", "  CW"}, Case{"   14 CW", "14", " CW"}, Case{"CW", "", "CW"},
                       Case{"   ", "", ""}, Case{"", "", ""}, Case{"ABCDEFGHIJKLMNOP rest", "ABCDEFGHIJKL", " rest"},
                       Case{"DL1ABC/P 27", "DL1ABC/P", " 27"}}) {
    std::string text = c.text;
    EXPECT_EQ(NextWord(text), c.word) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

TEST(LogEditorText, SavedLineIsParsedWordByWord) {
  struct Case {
    const char* edit;
    const char* saved;  // empty: the QSO is removed
  };
  const std::vector<Case> cases = {
      // Unchanged: the entry's first 39 characters.
      {"14  CW 13:47    DL1ABC       27   05  ", "AUG.0814  CW 13:47 DL1ABC       27   05"},
      // Words anywhere on the line, each cut or padded to its width.
      {"21 SB 13:48 OK1XYZ 27 31", "AUG.0821  SB 13:48 OK1XYZ       27   31"},
      {"1.8 CW 13:47 DL1ABC 27 7", "AUG.081.8 CW 13:47 DL1ABC       27   07"},  // one digit gets a "0"
      {"1.8 CW 13:47 DL1ABC 27 ?", "AUG.081.8 CW 13:47 DL1ABC       27   ? "},  // "?" does not
      {"160 CWX 13:47:00 OE1234567890AB 275 055", "AUG.08160 CW 13:47 OE1234567890 27   05"},
      {"14  CW 13:47    1A1A         27   05", "AUG.0814  CW 13:47 1A1A         27   05"},
      // A call sorting before "1" removes the QSO.
      {"", ""},
      {"14  CW 13:47", ""},
      {"14  CW 13:47    /P           27   05", ""},
      {"14  CW 13:47    0ABC         27   05", ""},
      {"14  CW 13:47    .            27   05", ""},
      // A time without ":" or a call with "SCORE" would make the log line one that every reader drops.
      {"14  CW 1347     DL1ABC       27   05", "AUG.0814  CW 13:47 DL1ABC       27   05"},
      // No time at all: the words behind shift into the empty place (and the call into the time).
      {"14  CW          DL1ABC       27   05", "AUG.0814  CW 13:47 27           05     "},
      {"21  CW 13:4     DL1ABC       27   05", "AUG.0821  CW 13:4  DL1ABC       27   05"},
      {"14  CW 13:48    DL1SCORE     27   05", "AUG.0814  CW 13:48 DL1ABC       27   05"},
  };
  for (const Case& c : cases) EXPECT_EQ(SavedEntry(kEntry, c.edit), c.saved) << c.edit;
}

// A word not followed by a blank within the 50 characters comes out empty and the fields behind it
// shift.
TEST(LogEditorText, WordRunningToTheEndOfTheLineIsLost) {
  const std::string edit = "14 CW 13:47 " + std::string(38, '7');
  EXPECT_EQ(SavedEntry(kEntry, edit), "");
}

}  // namespace
}  // namespace euhfc
