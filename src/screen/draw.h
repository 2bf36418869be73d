// Drawing helpers of the operating screen: the colours by name, areas by absolute place. They write
// the cells only: the window, the cursor and the current colours stay as they are, so a drawing
// never moves the operator's cursor; the cursor is placed where the program waits for a key.
#pragma once

#include <string>
#include <string_view>

#include "platform/screen.h"

namespace euhfc {

namespace color {
constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kBrown = 6, kLightGrey = 7, kLightCyan = 11,
              kLightRed = 12, kYellow = 14, kWhite = 15;
}  // namespace color

constexpr uint8_t ColorAttr(int text, int background) {
  return static_cast<uint8_t>(((background & 0x07) << 4) | (text & 0x0f));
}

// Blanks the rectangle in the given colours; a rectangle outside the screen is ignored.
inline void FillRect(Screen& s, int left, int top, int right, int bottom, int text, int background) {
  if (left < 1 || top < 1 || right > kScreenCols || bottom > kScreenRows || left > right || top > bottom) return;
  for (int row = top; row <= bottom; ++row)
    for (int col = left; col <= right; ++col) CellAt(s, col, row) = Cell{' ', ColorAttr(text, background)};
}

// Writes text from an absolute place in the given colours; a text longer than its row goes on at
// column 1 of the next, and stops at the end of the screen.
inline void PutText(Screen& s, int col, int row, std::string_view text, int textColor, int background) {
  if (col < 1 || col > kScreenCols || row < 1 || row > kScreenRows) return;
  const uint8_t attr = ColorAttr(textColor, background);
  for (char c : text) {
    if (row > kScreenRows) return;
    switch (c) {  // the console's control characters, as a write through the whole-screen window
      case '\r': col = 1; continue;
      case '\n': ++row; continue;
      case 7: continue;
      case 8: col = col > 1 ? col - 1 : 1; continue;
      default: break;
    }
    CellAt(s, col, row) = Cell{static_cast<uint8_t>(c), attr};
    if (++col > kScreenCols) {
      col = 1;
      ++row;
    }
  }
}

// A number right-aligned in width; a wider number in full.
inline std::string PaddedNumber(long value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), ' ');
  return digits;
}

// The running count of a log being read: " Reading log: NNNN QSOs", the count right-aligned in four
// columns and wider where it needs (a log of 10,000 QSOs and more).
constexpr std::string_view kReadingLogHead = " Reading log: ";
inline std::string ReadingLogLine(long qsoCount) {
  return std::string(kReadingLogHead) + PaddedNumber(qsoCount, 4) + " QSOs";
}
// The same before the first count.
constexpr std::string_view kReadingLogNoCount = " Reading log:      QSOs";
// The column behind the count of ReadingLogLine written from column left.
inline int BehindReadingCount(int left, long qsoCount) {
  return left + static_cast<int>(ReadingLogLine(qsoCount).size()) - static_cast<int>(std::string_view(" QSOs").size());
}

// A number right-aligned in width at an absolute place.
inline void PutNumber(Screen& s, int col, int row, long value, int width, int textColor, int background) {
  PutText(s, col, row, PaddedNumber(value, width), textColor, background);
}

// The cursor at an absolute place, where the program waits for the next key.
inline void PlaceCursor(Screen& s, int col, int row) {
  if (col < 1 || col > kScreenCols || row < 1 || row > kScreenRows) return;
  s.cursorCol = col;
  s.cursorRow = row;
}

// The cursor in a one-row field, cursor counted from the field's first column; a place outside the
// field puts it on the first column.
inline void PlaceCursorInField(Screen& s, int left, int right, int row, int cursor) {
  const int col = left + cursor - 1;
  PlaceCursor(s, cursor >= 1 && col <= right ? col : left, row);
}

}  // namespace euhfc
