// From one screen to the next: the cells a terminal must redraw and how each is drawn (glyph and
// colours for the terminal's abilities). Pure; the terminal back end turns a frame into bytes (terminal_output.h).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/glyphs.h"
#include "platform/screen.h"

namespace euhfc {

enum class ColorMode : uint8_t {
  Mono,     // no colours: light backgrounds in reverse video, bright text in bold
  Eight,    // 8 colours: bright text in bold, text that would vanish on its background made readable
  Sixteen,  // 16 text colours on 8 backgrounds, as the PC shows them
};
// The colour mode a terminal with these many colours and colour pairs can show.
ColorMode ColorModeFor(int colors, int colorPairs);

struct TerminalCaps {
  bool utf8 = true;
  ColorMode colors = ColorMode::Sixteen;
};

// The curses colour number of a PC colour (0-15; 8-15 only in Sixteen).
short CursesColor(int pcColor, ColorMode mode);

struct CellLook {
  short pair = 0;  // curses colour pair; 0 in Mono
  bool bold = false;
  bool reverse = false;
  bool blank = false;  // the text has its background's colour: the PC shows nothing
  bool operator==(const CellLook&) const = default;
};
CellLook LookFor(uint8_t attr, ColorMode mode);

// The colour pairs a mode draws with, to be set up once.
struct ColorPair {
  short pair, fg, bg;
};
std::vector<ColorPair> ColorPairsFor(ColorMode mode);

struct DrawCell {
  int col, row;  // from 1
  Glyph glyph;
  CellLook look;
};
struct Frame {
  std::vector<DrawCell> cells;
  int cursorCol = 1, cursorRow = 1;
};
// The cells of next that differ from previous (all of them when previous is null: a full repaint).
// Only the rows next marks as written since previous was shown can differ; the others are skipped.
Frame RenderFrame(const Screen* previous, const Screen& next, const TerminalCaps& caps);

}  // namespace euhfc
