#include "platform/renderer.h"

#include <array>

namespace euhfc {

namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, light grey) to the curses/ANSI order
// (black, red, green, yellow, blue, magenta, cyan, white).
constexpr std::array<short, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

bool IsDark(int background) { return background == 0 || background == 1 || background == 4 || background == 5; }

int TextOf(uint8_t attr) { return attr & 0x0f; }
int BackOf(uint8_t attr) { return (attr >> 4) & 0x07; }

}  // namespace

ColorMode ColorModeFor(int colors, int colorPairs) {
  if (colors >= 16 && colorPairs >= 128) return ColorMode::Sixteen;
  if (colors >= 8 && colorPairs >= 64) return ColorMode::Eight;
  return ColorMode::Mono;
}

short CursesColor(int pcColor, ColorMode mode) {
  short base = kPcToAnsi[pcColor & 7];
  return (mode == ColorMode::Sixteen && (pcColor & 8)) ? static_cast<short>(base + 8) : base;
}

CellLook LookFor(uint8_t attr, ColorMode mode) {
  int fg = TextOf(attr), bg = BackOf(attr);
  CellLook look;
  look.blank = fg == bg;
  switch (mode) {
    case ColorMode::Sixteen:
      // Pair number bg * 16 + fg; black on black (pair 0, which curses keeps) is only ever blank, and
      // a blank in light grey on black looks the same.
      if (fg == 0 && bg == 0) fg = 7;
      look.pair = static_cast<short>(bg * 16 + fg);
      break;
    case ColorMode::Eight: {
      int fg8 = fg & 7;
      look.bold = (fg & 8) != 0;
      if (fg8 == bg) {  // bright text on its own dark shade: pick a colour that stays readable
        fg8 = IsDark(bg) ? 7 : 0;
        look.bold = false;
      }
      look.pair = static_cast<short>(bg * 8 + fg8);
      break;
    }
    case ColorMode::Mono:
      look.reverse = bg != 0;
      look.bold = (fg & 8) != 0;
      break;
  }
  return look;
}

std::vector<ColorPair> ColorPairsFor(ColorMode mode) {
  std::vector<ColorPair> pairs;
  if (mode == ColorMode::Sixteen) {
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 16; ++fg)
        if (bg * 16 + fg != 0)
          pairs.push_back({static_cast<short>(bg * 16 + fg), CursesColor(fg, mode), CursesColor(bg, mode)});
  } else if (mode == ColorMode::Eight) {
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 8; ++fg)
        if (fg != bg) pairs.push_back({static_cast<short>(bg * 8 + fg), CursesColor(fg, mode), CursesColor(bg, mode)});
  }
  return pairs;
}

Frame RenderFrame(const Screen* previous, const Screen& next, const TerminalCaps& caps) {
  Frame frame;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (previous != nullptr && (next.writtenRows & (uint32_t{1} << (row - 1))) == 0) continue;
    for (int col = 1; col <= kScreenCols; ++col) {
      const Cell& cell = CellAt(next, col, row);
      if (previous != nullptr && CellAt(*previous, col, row) == cell) continue;
      CellLook look = LookFor(cell.attr, caps.colors);
      Glyph glyph = GlyphFor(look.blank ? ' ' : cell.ch, caps.utf8);
      frame.cells.push_back({col, row, glyph, look});
    }
  }
  frame.cursorCol = next.cursorCol;
  frame.cursorRow = next.cursorRow;
  return frame;
}

}  // namespace euhfc
