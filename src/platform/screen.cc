/*
 * Implements a text window on a character screen held in memory: writing, clearing, scrolling and
 * colours. The cursor and window edges are stored as screen coordinates from 1, while GotoXY,
 * WhereX and WhereY speak in positions relative to the window. Text goes through WriteChar, which
 * moves the cursor and scrolls the window when a row is needed below its last one.
 */
#include "platform/screen.h"

namespace euhfc {

namespace {

void ScrollWindowUp(Screen& s) {
  // Rows are copied from the top down, so each is read before it is overwritten. A one-row window
  // skips the copy and is just blanked.
  for (int row = s.winTop; row < s.winBottom; ++row)
    for (int col = s.winLeft; col <= s.winRight; ++col) CellAt(s, col, row) = CellAt(s, col, row + 1);
  for (int col = s.winLeft; col <= s.winRight; ++col) CellAt(s, col, s.winBottom) = Cell{' ', s.attr};
}

void NextRow(Screen& s) {
  if (s.cursorRow < s.winBottom)
    ++s.cursorRow;
  else
    ScrollWindowUp(s);
}

}  // namespace

void Window(Screen& s, int left, int top, int right, int bottom) {
  // An impossible window is ignored whole, leaving the old edges and cursor in place.
  if (left < 1 || top < 1 || right > kScreenCols || bottom > kScreenRows || left > right || top > bottom) return;
  s.winLeft = left;
  s.winTop = top;
  s.winRight = right;
  s.winBottom = bottom;
  s.cursorCol = left;
  s.cursorRow = top;
}

void ClrScr(Screen& s) {
  for (int row = s.winTop; row <= s.winBottom; ++row)
    for (int col = s.winLeft; col <= s.winRight; ++col) CellAt(s, col, row) = Cell{' ', s.attr};
  s.cursorCol = s.winLeft;
  s.cursorRow = s.winTop;
}

void ClrEol(Screen& s) {
  for (int col = s.cursorCol; col <= s.winRight; ++col) CellAt(s, col, s.cursorRow) = Cell{' ', s.attr};
}

void TextColor(Screen& s, int color) { s.attr = static_cast<uint8_t>((s.attr & 0x70) | (color & 0x0f)); }

// Colours wrap to three bits, so 9 sets background 1; the text colour in the low four bits is
// kept.
void TextBackground(Screen& s, int color) {
  s.attr = static_cast<uint8_t>((s.attr & 0x0f) | ((color & 0x07) << 4));
}

void GotoXY(Screen& s, int x, int y) {
  // In a window whose left edge is 10, x = 3 is screen column 12.
  int col = s.winLeft + x - 1, row = s.winTop + y - 1;
  if (x < 1 || y < 1 || col > s.winRight || row > s.winBottom) return;
  s.cursorCol = col;
  s.cursorRow = row;
}

int WhereX(const Screen& s) { return s.cursorCol - s.winLeft + 1; }
int WhereY(const Screen& s) { return s.cursorRow - s.winTop + 1; }

void WriteChar(Screen& s, uint8_t ch) {
  switch (ch) {
    case '\r': s.cursorCol = s.winLeft; return;
    // Moves down but keeps the column; a return to the left edge takes '\r' or WriteLineEnd.
    case '\n': NextRow(s); return;
    case 7: return;  // bell: the logger never beeps on screen
    case 8:
      if (s.cursorCol > s.winLeft) --s.cursorCol;
      return;
    default: break;
  }
  CellAt(s, s.cursorCol, s.cursorRow) = Cell{ch, s.attr};
  if (s.cursorCol < s.winRight) {
    ++s.cursorCol;
    return;
  }
  // Wrapping happens as soon as the last column is filled, so a character written in the window's
  // bottom right corner scrolls it at once.
  s.cursorCol = s.winLeft;
  NextRow(s);
}

void WriteText(Screen& s, std::string_view text) {
  for (char c : text) WriteChar(s, static_cast<uint8_t>(c));
}

void WriteNumber(Screen& s, long value, int width) {
  std::string digits = std::to_string(value);
  // Width is a minimum: 42 in width 5 gets three leading spaces, and a longer number is written
  // whole.
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), ' ');
  WriteText(s, digits);
}

void WriteLineEnd(Screen& s) {
  s.cursorCol = s.winLeft;
  NextRow(s);
}

std::string RowText(const Screen& s, int row) { return TextAt(s, 1, row, kScreenCols); }

std::string TextAt(const Screen& s, int col, int row, int length) {
  std::string text;
  if (row < 1 || row > kScreenRows) return text;
  // Columns off the screen are skipped, not padded: col -1 with length 5 returns the three
  // characters of columns 1 to 3.
  for (int c = col; c < col + length && c <= kScreenCols; ++c)
    if (c >= 1) text.push_back(static_cast<char>(CellAt(s, c, row).ch));
  return text;
}

uint8_t AttrAt(const Screen& s, int col, int row) { return CellAt(s, col, row).attr; }

}  // namespace euhfc
