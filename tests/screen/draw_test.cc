// The drawing helpers write cells at absolute places in their own colours and leave the window, the
// cursor and the current colours as they found them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "screen/boxes.h"
#include "screen/draw.h"

namespace euhfc {
namespace {

// A screen in the middle of something else: a narrow window, the cursor in it, other colours.
Screen BusyScreen() {
  Screen s;
  // The window comes first because the cursor is then given relative to it: 3, 1 is the third
  // column of a window that is five columns wide and lies in row 21.
  Window(s, 38, 21, 42, 21);
  GotoXY(s, 3, 1);
  TextColor(s, color::kYellow);
  TextBackground(s, color::kRed);
  return s;
}

TEST(Drawing, EveryHelperLeavesWindowCursorAndColoursAlone) {
  struct Case {
    const char* name;
    std::function<void(Screen&)> draw;
  };
  // The places drawn at start outside the busy window, so a helper that drew relative to it or
  // clipped to it would put its cells wrong or nowhere.
  const Case cases[] = {
      {"FillRect", [](Screen& s) { FillRect(s, 54, 2, 80, 20, color::kLightGrey, color::kBlue); }},
      {"PutText", [](Screen& s) { PutText(s, 3, 1, "EUROPEAN HF CHAMPIONSHIP", color::kCyan, color::kBlack); }},
      {"PutNumber", [](Screen& s) { PutNumber(s, 42, 11, 1234, 7, color::kBlue, color::kLightGrey); }},
      {"DrawSmallBoxAt", [](Screen& s) { DrawSmallBoxAt(s, 9, 23, 6, color::kCyan, color::kBlack); }},
  };
  for (const Case& c : cases) {
    Screen s = BusyScreen();
    // A plain copy serves as the reference, cells included.
    const Screen before = s;
    c.draw(s);
    EXPECT_EQ(s.winLeft, before.winLeft) << c.name;
    EXPECT_EQ(s.winTop, before.winTop) << c.name;
    EXPECT_EQ(s.winRight, before.winRight) << c.name;
    EXPECT_EQ(s.winBottom, before.winBottom) << c.name;
    EXPECT_EQ(s.cursorCol, before.cursorCol) << c.name;
    EXPECT_EQ(s.cursorRow, before.cursorRow) << c.name;
    EXPECT_EQ(s.attr, before.attr) << c.name;
    // Without this check a helper that did nothing at all would pass the seven comparisons above.
    EXPECT_NE(s.cells, before.cells) << c.name << " drew nothing";
  }
}

TEST(Drawing, TextStandsAtItsAbsolutePlaceInItsColoursWhateverTheWindow) {
  Screen s = BusyScreen();
  PutText(s, 4, 14, "14  CW 12:02", color::kLightGrey, color::kBlue);
  EXPECT_EQ(TextAt(s, 4, 14, 12), "14  CW 12:02");
  EXPECT_EQ(TextColorAt(s, 4, 14), color::kLightGrey);
  EXPECT_EQ(BackColorAt(s, 15, 14), color::kBlue);
  // The 12 characters fill columns 4 to 15, and column 16 must stay blank.
  EXPECT_EQ(TextAt(s, 16, 14, 1), " ");
  PutNumber(s, 28, 10, 7, 3, color::kWhite, color::kRed);
  // The width is a minimum: 7 is padded on the left to three columns, while 12345 below runs on to
  // column 32.
  EXPECT_EQ(TextAt(s, 28, 10, 3), "  7");
  PutNumber(s, 28, 10, 12345, 3, color::kWhite, color::kRed);
  EXPECT_EQ(TextAt(s, 28, 10, 5), "12345") << "a wider number in full";
}

TEST(Drawing, LongTextGoesOnInTheNextRowAndStopsAtTheEndOfTheScreen) {
  Screen s;
  PutText(s, 78, 5, "ABCDE", color::kWhite, color::kBlack);
  EXPECT_EQ(TextAt(s, 78, 5, 3), "ABC");
  EXPECT_EQ(TextAt(s, 1, 6, 2), "DE");
  // Row 1 is kept for comparison because X and Y fill the last two cells and Z has none left; a Z
  // carried round to the top would show here.
  const std::string firstRow = RowText(s, 1);
  PutText(s, 79, 25, "XYZ", color::kWhite, color::kBlack);
  EXPECT_EQ(TextAt(s, 79, 25, 2), "XY");
  EXPECT_EQ(RowText(s, 1), firstRow) << "the screen does not scroll";
}

TEST(Drawing, ControlCharactersMoveAsOnTheConsole) {
  struct Case {
    std::string text;
    int col, row;
    const char* shown;
  };
  // The strings are split after \x08 and \x07 because C and B are hex digits and would be read as
  // part of the escape.
  const Case cases[] = {
      {"AB\rC", 1, 3, "CB"},           // CR: back to column 1
      {std::string("AB\x08" "C"), 1, 3, "AC"},  // backspace: one column back
      {std::string("A\x07" "B"), 1, 3, "AB"},   // bell: nothing shown
  };
  for (const Case& c : cases) {
    Screen s;
    PutText(s, 1, 3, c.text, color::kWhite, color::kBlack);
    EXPECT_EQ(TextAt(s, c.col, c.row, 2), c.shown);
  }
  Screen s;
  PutText(s, 5, 3, "A\nB", color::kWhite, color::kBlack);
  EXPECT_EQ(TextAt(s, 5, 3, 1), "A");
  // A at column 5 moves the cursor to 6, and LF goes down from there without returning to column
  // 1.
  EXPECT_EQ(TextAt(s, 6, 4, 1), "B") << "LF: the next row, the column kept";
}

TEST(Drawing, AreasAndPlacesOffTheScreenAreIgnored) {
  Screen s;
  const Screen before = s;
  FillRect(s, 0, 1, 10, 1, color::kWhite, color::kRed);
  // An area that is partly outside is dropped as a whole, not clipped: columns 70 to 80 stay
  // untouched too. The next call has its right edge left of its left edge and draws nothing.
  FillRect(s, 70, 1, 81, 1, color::kWhite, color::kRed);
  FillRect(s, 10, 5, 9, 5, color::kWhite, color::kRed);
  PutText(s, 81, 1, "X", color::kWhite, color::kRed);
  PutText(s, 1, 26, "X", color::kWhite, color::kRed);
  EXPECT_EQ(s.cells, before.cells);
  PlaceCursor(s, 81, 1);
  PlaceCursor(s, 1, 0);
  // A refused place leaves the cursor where it was, here at the 1, 1 of a new screen. Column 80
  // and row 25 are still valid.
  EXPECT_EQ(s.cursorCol, 1);
  EXPECT_EQ(s.cursorRow, 1);
  PlaceCursor(s, 80, 25);
  EXPECT_EQ(s.cursorCol, 80);
  EXPECT_EQ(s.cursorRow, 25);
}

TEST(Drawing, CursorInAFieldCountsFromItsFirstColumn) {
  struct Case {
    int cursor, col;
  };
  // The call field, columns 20-32.
  const Case cases[] = {{1, 20}, {7, 26}, {13, 32}, {14, 20}, {0, 20}};
  for (const Case& c : cases) {
    Screen s;
    PlaceCursorInField(s, 20, 32, 21, c.cursor);
    EXPECT_EQ(s.cursorCol, c.col) << c.cursor;
    EXPECT_EQ(s.cursorRow, 21) << c.cursor;
  }
}

}  // namespace
}  // namespace euhfc
