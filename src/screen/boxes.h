// The two box styles of the operating screen, in code page 437 line characters.
#pragma once

#include "platform/screen.h"

namespace euhfc {

// The large box: double top and left edges, single right and bottom edges, in text colour
// `colour` on the current background (the text colour stays selected). Window and cursor
// are left alone.
void DrawBox(Screen& s, int x1, int y1, int x2, int y2, int colour);

// A three-row box of `width` columns starting at the current cursor position (the function-key
// and sending-style boxes), in the current colours. Leaves the cursor on its bottom row after it.
void DrawSmallBox(Screen& s, int width);
// The same box at an absolute place in the given colours; cursor and current colours stay.
void DrawSmallBoxAt(Screen& s, int left, int top, int width, int text, int background);

}  // namespace euhfc
