// The start-up's note in row 7 while Stns.lst and the call histories are read: shown only when one
// of them is there, cleared again after.
#include <gtest/gtest.h>

#include <string>

#include "core/core_test_util.h"
#include "platform/screen.h"
#include "setup/startup.h"

namespace euhfc {
namespace {

TEST(LoadKnownStationsWithNote, MessageShownWhileReading) {
  test::CoreFolder dir;
  test::WriteBytes("Stns.lst", "DL1ABC    27\r\n");
  std::string rowWhileReading;
  dir.headless.faults.before = [&](FileOp op, const std::string& path) {
    if (op == FileOp::Read && path == "Stns.lst") rowWhileReading = RowText(dir.platform.screen, 7);
    return 0;
  };
  dir.platform.fileFaults = &dir.headless.faults;
  CallTable t;
  LoadKnownStationsWithNote(dir.platform, t);
  EXPECT_EQ(rowWhileReading.substr(16, 24), "Reading stations data...");
  EXPECT_EQ(rowWhileReading.substr(0, 16), std::string(16, ' '));
}

TEST(LoadKnownStationsWithNote, MessageRowIsClearedAgain) {
  test::CoreFolder dir;
  test::WriteBytes("Stns.lst", "DL1ABC    27\r\n");
  Screen& s = dir.platform.screen;
  Window(s, 1, 1, 80, 25);
  TextBackground(s, 1);
  ClrScr(s);
  CallTable t;
  LoadKnownStationsWithNote(dir.platform, t);
  EXPECT_EQ(TextAt(s, 17, 7, 44), std::string(44, ' '));
  EXPECT_EQ(s.winLeft, 1);
  EXPECT_EQ(s.winRight, 80);
  EXPECT_EQ(s.winTop, 1);
  EXPECT_EQ(s.winBottom, 25);
}

// Blue under the note's row shows whether the note (grey on black) was drawn and cleared.
void PaintBlue(Screen& s) {
  Window(s, 1, 1, 80, 25);
  TextBackground(s, 1);
  ClrScr(s);
}

TEST(LoadKnownStationsWithNote, NoteOnlyWhenThereIsSomethingToRead) {
  struct Case {
    const char* what;
    const char* name;  // the file written, or nullptr
    const char* bytes;
    bool drawn;
  };
  const Case cases[] = {
      {"no file", nullptr, "", false},
      {"a text file that is no call history", "notes.txt", "73 de OK1AB\r\n", false},
      {"Stns.lst", "Stns.lst", "DL1ABC    27\r\n", true},
      {"a call history alone", "EUHFC.txt", "!!Order!!,Call,Exch1\r\nOK1AB,05\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::CoreFolder dir;
    if (c.name) test::WriteBytes(c.name, c.bytes);
    PaintBlue(dir.platform.screen);
    const Screen before = dir.platform.screen;
    CallTable t;
    LoadKnownStationsWithNote(dir.platform, t);
    EXPECT_EQ(dir.platform.screen.cells != before.cells, c.drawn);
    EXPECT_EQ(RowText(dir.platform.screen, 7), std::string(80, ' '));
  }
}

}  // namespace
}  // namespace euhfc
