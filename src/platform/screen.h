// The 80 x 25 text screen as plain data, with the console operations the logger draws with.
// Columns and rows count from 1; the cursor is kept in absolute screen coordinates.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace euhfc {

constexpr int kScreenCols = 80;
constexpr int kScreenRows = 25;

// A cell holds a code page 437 byte and a PC colour attribute (background << 4 | text colour).
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

constexpr uint32_t kAllRowsWritten = (uint32_t{1} << kScreenRows) - 1;

struct Screen {
  std::array<Cell, kScreenCols * kScreenRows> cells{};
  int winLeft = 1, winTop = 1, winRight = kScreenCols, winBottom = kScreenRows;
  int cursorCol = 1, cursorRow = 1;  // absolute
  uint8_t attr = 0x07;               // current colours
  // The rows written since the terminal last showed the screen (bit row - 1): every write goes
  // through CellAt, which marks its row; the back end that shows the screen clears the marks. A
  // fresh screen has never been shown.
  uint32_t writtenRows = kAllRowsWritten;
};

inline Cell& CellAt(Screen& s, int col, int row) {
  s.writtenRows |= uint32_t{1} << (row - 1);
  return s.cells[(row - 1) * kScreenCols + (col - 1)];
}
inline const Cell& CellAt(const Screen& s, int col, int row) {
  return s.cells[(row - 1) * kScreenCols + (col - 1)];
}

// Sets the window; an inverted rectangle or one outside 1..80 x 1..25 is ignored.
// A valid window puts the cursor at its top-left corner.
void Window(Screen& s, int left, int top, int right, int bottom);
// Fills the window with blanks in the current colours; cursor to its top-left corner.
void ClrScr(Screen& s);
// Blanks from the cursor to the window's right edge in the current colours.
void ClrEol(Screen& s);
void TextColor(Screen& s, int color);       // 0-15
void TextBackground(Screen& s, int color);  // 0-7
// Cursor inside the window, relative to its top-left corner; a place outside it is ignored.
void GotoXY(Screen& s, int x, int y);
int WhereX(const Screen& s);  // relative to the window
int WhereY(const Screen& s);
// Writes at the cursor in the current colours, wrapping at the window's right edge and
// scrolling the window up one row below its last row. CR and LF move the cursor as on the PC.
void WriteChar(Screen& s, uint8_t ch);
void WriteText(Screen& s, std::string_view text);
// A number right-aligned in width; a wider number is written in full.
void WriteNumber(Screen& s, long value, int width = 0);
// Cursor to column 1 of the next row of the window (scrolling when at the bottom).
void WriteLineEnd(Screen& s);

// Reading the screen back (tests, renderer).
std::string RowText(const Screen& s, int row);                      // 80 characters
std::string TextAt(const Screen& s, int col, int row, int length);  // part of a row
uint8_t AttrAt(const Screen& s, int col, int row);
inline int TextColorAt(const Screen& s, int col, int row) { return AttrAt(s, col, row) & 0x0f; }
inline int BackColorAt(const Screen& s, int col, int row) { return (AttrAt(s, col, row) >> 4) & 0x07; }

}  // namespace euhfc
