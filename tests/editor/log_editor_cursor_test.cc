// Where the log editor's cursor stands while it waits for a key.
#include <gtest/gtest.h>

#include "editor/log_editor.h"
#include "editor_test_util.h"

namespace euhfc {
namespace {

using test::EditorBench;

// A drawing that leaves a window behind does not move the cursor of the line under edit.
TEST(LogEditor, CursorInTheLineWhateverWindowADrawingLeft) {
  EditorBench b;
  b.LogMany({{Band::B14, Mode::Cw, "DL1ABC", "27"}, {Band::B7, Mode::Ssb, "OK1XYZ", "28"}});
  b.headless.script = *ParseKeyScript("HOME RIGHT RIGHT");
  Window(b.lg().screen, 2, 2, 20, 5);
  GotoXY(b.lg().screen, 2, 2);
  try {
    RunLogEditor(b.lg());
  } catch (const HeadlessEnd&) {
  }
  EXPECT_EQ(TextAt(b.lg().screen, 4, 20, 22), "7   SB 12:00    OK1XYZ");
  EXPECT_EQ(b.lg().screen.cursorCol, 6);  // on the third character of the newest QSO's line
  EXPECT_EQ(b.lg().screen.cursorRow, 20);
}

}  // namespace
}  // namespace euhfc
