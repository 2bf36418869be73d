/*
 * Puts the line characters of two box styles into the screen's cells. The large box changes the
 * current text colour and then takes its attribute from the screen; the small one gets its
 * attribute passed in, so that its two entry points share one routine and differ in where place
 * and colour come from. Of the three, DrawSmallBox alone moves the cursor.
 */
#include "screen/boxes.h"

namespace euhfc {

namespace {

constexpr uint8_t kDoubleTopLeft = 201;     // ╔
constexpr uint8_t kDoubleHorizontal = 205;  // ═
constexpr uint8_t kDoubleSingleTopRight = 184;  // ╕
constexpr uint8_t kDoubleVertical = 186;    // ║
constexpr uint8_t kSingleVertical = 179;    // │
constexpr uint8_t kDoubleSingleBottomLeft = 211;  // ╙
constexpr uint8_t kSingleHorizontal = 196;  // ─
constexpr uint8_t kSingleBottomRight = 217;  // ┘
constexpr uint8_t kSingleDoubleTopLeft = 213;  // ╒
constexpr uint8_t kSingleBottomLeft = 192;  // └

// Writes one character straight into a cell; boxes may end in column 80 of row 25, where a write
// through the window would scroll the screen.
void Put(Screen& s, int col, int row, uint8_t ch, uint8_t attr) {
  // Cells outside the screen are skipped one by one, so a box over the edge is cut off there.
  if (col < 1 || col > kScreenCols || row < 1 || row > kScreenRows) return;
  CellAt(s, col, row) = Cell{ch, attr};
}
void Put(Screen& s, int col, int row, uint8_t ch) { Put(s, col, row, ch, s.attr); }

void DrawSmallBoxCells(Screen& s, int left, int top, int width, uint8_t attr) {
  // width counts both side borders: left 10 and width 8 give right 17, with the horizontal lines
  // in columns 11 to 16.
  const int right = left + width - 1;
  Put(s, left, top, kSingleDoubleTopLeft, attr);
  for (int x = left + 1; x < right; ++x) {
    Put(s, x, top, kDoubleHorizontal, attr);
    Put(s, x, top + 2, kSingleHorizontal, attr);
  }
  Put(s, right, top, kDoubleSingleTopRight, attr);
  Put(s, left, top + 1, kSingleVertical, attr);
  Put(s, right, top + 1, kSingleVertical, attr);
  Put(s, left, top + 2, kSingleBottomLeft, attr);
  Put(s, right, top + 2, kSingleBottomRight, attr);
}

}  // namespace

void DrawBox(Screen& s, int x1, int y1, int x2, int y2, int colour) {
  TextColor(s, colour);
  Put(s, x1, y1, kDoubleTopLeft);
  for (int x = x1 + 1; x < x2; ++x) {
    Put(s, x, y1, kDoubleHorizontal);
    Put(s, x, y2, kSingleHorizontal);
  }
  Put(s, x2, y1, kDoubleSingleTopRight);
  for (int y = y1 + 1; y < y2; ++y) {
    Put(s, x1, y, kDoubleVertical);
    Put(s, x2, y, kSingleVertical);
  }
  Put(s, x1, y2, kDoubleSingleBottomLeft);
  Put(s, x2, y2, kSingleBottomRight);
}

void DrawSmallBoxAt(Screen& s, int left, int top, int width, int text, int background) {
  // Background 7 with text 0 gives 0x70; the masks keep bit 7 clear.
  DrawSmallBoxCells(s, left, top, width, static_cast<uint8_t>(((background & 0x07) << 4) | (text & 0x0f)));
}

void DrawSmallBox(Screen& s, int width) {
  const int left = s.cursorCol;
  const int top = s.cursorRow;
  const int right = left + width - 1;
  DrawSmallBoxCells(s, left, top, width, s.attr);
  // Cursor after the box on its bottom row, as a text write would leave it.
  if (right + 1 <= kScreenCols && top + 2 <= kScreenRows) {
    // A box that ends in the last column, such as left 73 with width 8, leaves the cursor where it
    // was.
    s.cursorCol = right + 1;
    s.cursorRow = top + 2;
  }
}

}  // namespace euhfc
