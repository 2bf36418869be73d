// A frame into the bytes a terminal is sent: what the terminal shows, where its cursor stands and
// what its pen (colours, bold, reverse, line-drawing set) is are kept from one frame to the next, so
// that a typed letter costs its own byte, a colour change only the part that changed, and a move the
// cheapest of the motions the terminal has. Pure: the sequences come in as tables filled from the
// terminal's description once, the bytes go out as one string for one write.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/renderer.h"

namespace euhfc {

// The terminal's sequences, every parameterised one expanded for each value it can take here.
// An empty string is a capability the terminal lacks.
struct OutputCaps {
  ColorMode colors = ColorMode::Sixteen;
  bool bce = false;           // an erase fills with the pen's background, not the terminal's default
  bool lastCellSafe = true;   // the bottom-right cell can be written without scrolling the screen
  bool sgr0EndsAcs = false;   // sgr0 also leaves the line-drawing set
  // The terminal is 80 columns wide: an erase to the end of the row stops at column 80. On a wider
  // one it would paint the background out to the right edge, where the screen has nothing.
  bool rowEndsAtScreen = true;
  std::string cr, cub1, cuf1, cuu1, cud1;  // cud1 only when it keeps the column (no CR added on output)
  std::string el, sgr0, bold, rev, smacs, rmacs;
  std::array<std::string, 16> setaf, setab;           // terminal colour numbers 0-15
  std::vector<std::string> cup;                        // (row - 1) * 80 + col - 1
  std::array<std::string, kScreenCols + 1> hpa, cuf, cub, ech;  // by column (from 1) or count
  std::array<std::string, kScreenRows + 1> vpa, cuu, cud;       // by row (from 1) or count
  std::array<char, 128> acs{};  // line-drawing letter -> the byte the terminal's set draws it with
  // A tab goes to the next column marked here: the stops the back end has set, the terminal's own
  // cleared (past the last one a tab is not used). Empty ht: no tabs.
  std::string ht;
  std::array<bool, kScreenCols + 1> tabStop{};
};

// The sequences of an ECMA-48 terminal like xterm (bce, UTF-8 or ACS through ESC ( 0): the tests'
// and benchmarks' terminal, and the shape the terminal's own description usually has.
OutputCaps AnsiOutputCaps(ColorMode colors);

struct Paint {
  Glyph glyph;
  CellLook look;
  bool operator==(const Paint&) const = default;
};
// Two paints look alike on the screen: the same glyph in the same look, or both blank on the same
// background (the text colour of a blank shows nothing).
bool SameOnScreen(const Paint& a, const Paint& b, ColorMode colors);

// What the terminal shows and the state it is in.
struct TerminalPicture {
  std::array<Paint, kScreenCols * kScreenRows> cells{};
  int col = 0, row = 0;  // the cursor; 0: not known (after a write into the last column, at start)
  bool penKnown = false;
  CellLook pen;
  int acs = -1;  // 1 in the line-drawing set, 0 not, -1 not known
};
// The picture of a terminal just cleared with the default colours (the cursor home, the pen reset).
TerminalPicture ClearedPicture(ColorMode colors);

// The bytes that draw the frame's cells on a terminal showing picture and leave the cursor where the
// frame puts it; picture becomes what the terminal then shows.
std::string EncodeFrame(const Frame& frame, TerminalPicture& picture, const OutputCaps& caps);

// The byte length of a glyph as sent (UTF-8 for Unicode).
std::string GlyphBytes(const Glyph& glyph, const OutputCaps& caps, bool inAcs);

}  // namespace euhfc
