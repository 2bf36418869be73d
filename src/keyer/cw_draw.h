// Small drawing helpers of the keyer's screen areas: absolute places, explicit colours; like every
// drawing they write cells only and leave the cursor where it is.
#pragma once

#include <string_view>

#include "platform/screen.h"
#include "screen/draw.h"
#include "screen/screen_map.h"

namespace euhfc {

// Blanks the rectangle in the background colour.
inline void ClearArea(Screen& s, int left, int top, int right, int bottom, int background) {
  FillRect(s, left, top, right, bottom, color::kLightGrey, background);
}

// Writes text at an absolute place in the given colours.
inline void WriteAt(Screen& s, int col, int row, std::string_view text, int color, int background) {
  PutText(s, col, row, text, color, background);
}

// Blanks an area in its background colour, as the keyer's prompts and panels are blanked.
inline void BlankArea(Screen& s, const Area& a) { ClearArea(s, a, {color::kLightGrey, a.colors.background}); }

}  // namespace euhfc
