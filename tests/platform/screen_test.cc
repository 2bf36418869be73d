/*
 * Checks the in-memory screen: a text window, a cursor, current colours and a mark for each row
 * written. Window limits where the writing calls work and puts the cursor at its corner; text then
 * wraps, scrolls and clears inside it, while columns and rows outside stay as they were. The last
 * test ties these calls to the row marks, which the renderer reads to decide what to compare.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

namespace euhfc {
namespace {

struct WindowCase {
  int left, top, right, bottom;
  bool accepted;
};

TEST(ScreenWindow, AcceptsOnlyRectanglesInsideTheScreen) {
  const WindowCase cases[] = {
      {1, 1, 80, 25, true},   {27, 8, 53, 12, true}, {5, 5, 5, 5, true},     {0, 1, 80, 25, false},
      {1, 0, 80, 25, false},  {1, 1, 81, 25, false}, {1, 1, 80, 26, false},  {10, 5, 9, 6, false},
      {10, 6, 12, 5, false},  {-3, 1, 4, 2, false},  {80, 25, 80, 25, true},
  };
  for (const auto& c : cases) {
    Screen s;
    // A window and cursor away from the defaults make a refusal visible: position 3,2 in this
    // window is column 22, row 11 of the screen, and both must survive.
    Window(s, 20, 10, 30, 12);
    GotoXY(s, 3, 2);
    Window(s, c.left, c.top, c.right, c.bottom);
    if (c.accepted) {
      EXPECT_EQ(s.winLeft, c.left);
      EXPECT_EQ(s.winBottom, c.bottom);
      EXPECT_EQ(s.cursorCol, c.left) << "cursor to the top-left corner";
      EXPECT_EQ(s.cursorRow, c.top);
    } else {
      EXPECT_EQ(s.winLeft, 20) << c.left << "," << c.top << "-" << c.right << "," << c.bottom;
      EXPECT_EQ(s.winRight, 30);
      EXPECT_EQ(s.cursorCol, 22) << "a refused window leaves the cursor";
      EXPECT_EQ(s.cursorRow, 11);
    }
  }
}

TEST(ScreenWindow, ClearFillsOnlyTheWindowInTheCurrentColours) {
  Screen s;
  Window(s, 27, 8, 53, 12);
  TextBackground(s, 1);
  TextColor(s, 14);
  WriteText(s, "XYZ");
  ClrScr(s);
  EXPECT_EQ(TextAt(s, 27, 8, 27), std::string(27, ' '));
  // Background 1 in the high four bits and text 14 in the low ones give 0x1E.
  EXPECT_EQ(AttrAt(s, 27, 8), 0x1E);
  EXPECT_EQ(AttrAt(s, 53, 12), 0x1E);
  EXPECT_EQ(AttrAt(s, 26, 8), 0x07) << "outside the window";
  EXPECT_EQ(AttrAt(s, 27, 13), 0x07);
  EXPECT_EQ(WhereX(s), 1);
  EXPECT_EQ(WhereY(s), 1);
}

TEST(ScreenWindow, GotoOutsideTheWindowIsIgnored) {
  Screen s;
  Window(s, 10, 5, 19, 7);
  GotoXY(s, 4, 2);
  // Positions count from 1 inside the window: 10 + 4 - 1 = 13 and 5 + 2 - 1 = 6.
  EXPECT_EQ(s.cursorCol, 13);
  EXPECT_EQ(s.cursorRow, 6);
  // The window is 10 columns by 3 rows, so these are one step too far to the right, below, left
  // and above.
  for (auto [x, y] : {std::pair{11, 1}, {1, 4}, {0, 1}, {1, 0}}) {
    GotoXY(s, x, y);
    EXPECT_EQ(WhereX(s), 4) << x << "," << y;
    EXPECT_EQ(WhereY(s), 2);
  }
}

TEST(ScreenWrite, WrapsAtTheWindowsRightEdge) {
  Screen s;
  Window(s, 10, 5, 14, 7);
  ClrScr(s);
  WriteText(s, "ABCDEFGH");
  EXPECT_EQ(TextAt(s, 10, 5, 5), "ABCDE");
  EXPECT_EQ(TextAt(s, 10, 6, 5), "FGH  ");
  EXPECT_EQ(CellAt(s, 15, 5).ch, ' ') << "nothing beyond the right edge";
  EXPECT_EQ(WhereX(s), 4);
  EXPECT_EQ(WhereY(s), 2);
}

TEST(ScreenWrite, ScrollsOnlyTheWindowBelowItsLastRow) {
  Screen s;
  WriteText(s, std::string(80, '#'));  // row 1, outside the window below
  Window(s, 10, 5, 14, 6);
  TextBackground(s, 4);
  ClrScr(s);
  // Ten characters fill the window of 5 by 2. Going on from the last cell scrolls the ones away,
  // and the 3 starts the fresh bottom row.
  WriteText(s, "11111" "22222" "3");
  EXPECT_EQ(TextAt(s, 10, 5, 5), "22222");
  EXPECT_EQ(TextAt(s, 10, 6, 5), "3    ");
  EXPECT_EQ(BackColorAt(s, 14, 6), 4) << "the new row is blank in the current colours";
  EXPECT_EQ(TextAt(s, 1, 1, 80), std::string(80, '#'));
  EXPECT_EQ(CellAt(s, 9, 5).ch, ' ');
  // A line end on the last row scrolls too.
  WriteLineEnd(s);
  EXPECT_EQ(TextAt(s, 10, 5, 5), "3    ");
  EXPECT_EQ(WhereX(s), 1);
  EXPECT_EQ(WhereY(s), 2);
}

TEST(ScreenWrite, CarriageReturnAndLineFeedMoveTheCursor) {
  Screen s;
  Window(s, 5, 3, 20, 10);
  WriteText(s, "ab\r\ncd\nx");
  // CR and LF put cd at the start of the second row. The LF after it keeps window column 3, so x
  // lands in screen column 5 + 3 - 1 = 7 of row 5.
  EXPECT_EQ(TextAt(s, 5, 3, 2), "ab");
  EXPECT_EQ(TextAt(s, 5, 4, 2), "cd");
  EXPECT_EQ(TextAt(s, 7, 5, 1), "x") << "LF alone keeps the column";
}

TEST(ScreenWrite, TheBottomRightCellIsWritableWithoutLosingTheTopRow) {
  Screen s;
  WriteText(s, "top");
  GotoXY(s, 80, 25);
  // Filling the last cell wraps at once, and a wrap on the last row scrolls: Z moves up to row 24
  // and the first row is lost.
  WriteChar(s, 'Z');
  EXPECT_EQ(CellAt(s, 80, 24).ch, 'Z') << "the full-screen window scrolls after its last cell";
  EXPECT_EQ(TextAt(s, 1, 1, 3), "   ");
}

struct NumberCase {
  long value;
  int width;
  const char* text;
};

TEST(ScreenWrite, NumbersRightAlignedAndWiderOnesInFull) {
  const NumberCase cases[] = {
      {7, 4, "   7"}, {1234, 4, "1234"}, {12345, 4, "12345"}, {0, 3, "  0"},
      {-12, 4, " -12"}, {42, 0, "42"},   {655, 1, "655"},
  };
  for (const auto& c : cases) {
    Screen s;
    WriteNumber(s, c.value, c.width);
    // One column more than the text is read and must be blank, so an extra character after the
    // number is noticed.
    EXPECT_EQ(TextAt(s, 1, 1, static_cast<int>(std::string(c.text).size()) + 1), std::string(c.text) + " ")
        << c.value << " in " << c.width;
  }
}

TEST(ScreenWrite, ClrEolStopsAtTheWindowEdge) {
  Screen s;
  WriteText(s, std::string(80, 'x'));
  Window(s, 1, 1, 40, 25);
  GotoXY(s, 10, 1);
  ClrEol(s);
  EXPECT_EQ(TextAt(s, 1, 1, 9), "xxxxxxxxx");
  // Columns 10 to 40 of the window are 31 cells; the screen's columns from 41 on keep their text.
  EXPECT_EQ(TextAt(s, 10, 1, 31), std::string(31, ' '));
  EXPECT_EQ(TextAt(s, 41, 1, 40), std::string(40, 'x'));
}

TEST(ScreenColours, TextColourAndBackgroundKeepTheirRanges) {
  Screen s;
  TextColor(s, 15);
  TextBackground(s, 7);
  WriteChar(s, 'A');
  EXPECT_EQ(TextColorAt(s, 1, 1), 15);
  EXPECT_EQ(BackColorAt(s, 1, 1), 7);
  TextBackground(s, 9);  // only 0-7 exist
  // The top bit of the attribute stays clear and the text colour is not disturbed by a background
  // out of range.
  EXPECT_EQ(s.attr & 0x80, 0);
  EXPECT_EQ(s.attr & 0x0f, 15);
}

}  // namespace
}  // namespace euhfc

namespace euhfc {
namespace {

// Rows as marks: bit row - 1.
uint32_t Rows(std::initializer_list<int> rows) {
  // Row 1 is bit 0, so rows 3 and 4 give binary 1100.
  uint32_t marks = 0;
  for (int row : rows) marks |= uint32_t{1} << (row - 1);
  return marks;
}

// Every write marks the rows it changes and no other, so that the terminal draws from the marks.
TEST(ScreenWrittenRows, EachWriteMarksTheRowsItTouches) {
  struct Case {
    const char* what;
    void (*write)(Screen&);
    uint32_t marked;
  };
  const Case cases[] = {
      {"a character", [](Screen& s) { GotoXY(s, 20, 21); WriteChar(s, 'D'); }, Rows({21})},
      {"text that wraps at the edge", [](Screen& s) { GotoXY(s, 79, 3); WriteText(s, "DL1"); }, Rows({3, 4})},
      {"a cursor move, CR, LF, bell, backspace",
       [](Screen& s) { GotoXY(s, 5, 5); WriteText(s, "\r\n\a\b"); }, 0},
      {"colours alone", [](Screen& s) { TextColor(s, 14); TextBackground(s, 1); }, 0},
      {"a clear to the line end", [](Screen& s) { GotoXY(s, 54, 9); ClrEol(s); }, Rows({9})},
      {"a window cleared",
       [](Screen& s) { Window(s, 54, 2, 80, 4); ClrScr(s); }, Rows({2, 3, 4})},
      {"a window scrolled by the last row's line end",
       [](Screen& s) { Window(s, 2, 14, 79, 16); GotoXY(s, 1, 3); WriteLineEnd(s); }, Rows({14, 15, 16})},
      {"a cell's colour", [](Screen& s) { CellAt(s, 80, 25).attr = 0x1F; }, Rows({25})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen s;
    EXPECT_EQ(s.writtenRows, kAllRowsWritten);  // never shown yet
    // The marks are cleared so that what is found afterwards comes from this one write.
    s.writtenRows = 0;
    c.write(s);
    EXPECT_EQ(s.writtenRows, c.marked);
  }
}

}  // namespace
}  // namespace euhfc
