// Drawing helpers of the operating screen: the colours by name, areas by absolute place.
#pragma once

#include <string_view>

#include "platform/screen.h"

namespace euhfc {

namespace color {
constexpr int kBlack = 0, kBlue = 1, kCyan = 3, kRed = 4, kBrown = 6, kLightGrey = 7, kLightCyan = 11,
              kLightRed = 12, kYellow = 14, kWhite = 15;
}  // namespace color

// Clears the rectangle in the given colours; the window is the whole screen afterwards.
inline void FillRect(Screen& s, int left, int top, int right, int bottom, int text, int background) {
  Window(s, left, top, right, bottom);
  TextColor(s, text);
  TextBackground(s, background);
  ClrScr(s);
  Window(s, 1, 1, kScreenCols, kScreenRows);
}

// Writes text at an absolute place in the given colours, inside the whole-screen window.
inline void PutText(Screen& s, int col, int row, std::string_view text, int textColor, int background) {
  Window(s, 1, 1, kScreenCols, kScreenRows);
  TextColor(s, textColor);
  TextBackground(s, background);
  GotoXY(s, col, row);
  WriteText(s, text);
}

// A number right-aligned in width at an absolute place.
inline void PutNumber(Screen& s, int col, int row, long value, int width, int textColor, int background) {
  Window(s, 1, 1, kScreenCols, kScreenRows);
  TextColor(s, textColor);
  TextBackground(s, background);
  GotoXY(s, col, row);
  WriteNumber(s, value, width);
}

}  // namespace euhfc
