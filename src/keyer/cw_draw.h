// Small drawing helpers of the keyer's screen areas: absolute places, explicit colours.
#pragma once

#include <string_view>

#include "platform/screen.h"
#include "screen/draw.h"

namespace euhfc {

// Clears the rectangle to the background colour; the window is the whole screen afterwards.
inline void ClearArea(Screen& s, int left, int top, int right, int bottom, int background) {
  Window(s, left, top, right, bottom);
  TextBackground(s, background);
  ClrScr(s);
  Window(s, 1, 1, kScreenCols, kScreenRows);
}

// Writes text at an absolute place in the given colours; the window is the whole screen afterwards.
inline void WriteAt(Screen& s, int col, int row, std::string_view text, int color, int background) {
  PutText(s, col, row, text, color, background);
}

// The normal drawing state: blue text on light grey.
inline void NormalColors(Screen& s) {
  TextBackground(s, color::kLightGrey);
  TextColor(s, color::kBlue);
}

}  // namespace euhfc
