/*
 * Checks how a screen of PC characters and colour attributes becomes a frame of cells to draw.
 * RenderFrame compares a screen with the one shown before, in the rows marked as written, and
 * turns each differing cell into a glyph and a look. The glyph and colour tables behind it are
 * then checked on their own, for terminals with and without UTF-8 and with sixteen, eight or no
 * colours.
 */
#include "platform/renderer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <string>

#include "platform/key_decoder.h"

namespace euhfc {
namespace {

const TerminalCaps kUtf8{true, ColorMode::Sixteen};
const TerminalCaps kLatin{false, ColorMode::Eight};

TEST(Renderer, FullRepaintDrawsEveryCellThenOnlyWhatChanged) {
  Screen s;
  Frame full = RenderFrame(nullptr, s, kUtf8);
  EXPECT_EQ(full.cells.size(), static_cast<size_t>(kScreenCols * kScreenRows));

  Screen next = s;
  GotoXY(next, 28, 1);
  TextColor(next, 14);
  WriteText(next, "EURO");
  Frame diff = RenderFrame(&s, next, kUtf8);
  ASSERT_EQ(diff.cells.size(), 4u);
  EXPECT_EQ(diff.cells[0].col, 28);
  EXPECT_EQ(diff.cells[0].row, 1);
  EXPECT_EQ(diff.cells[0].glyph, (Glyph{GlyphKind::Unicode, U'E'}));
  EXPECT_EQ(diff.cells[3].col, 31);
  EXPECT_EQ(diff.cursorCol, 32);
  EXPECT_EQ(diff.cursorRow, 1);

  EXPECT_TRUE(RenderFrame(&next, next, kUtf8).cells.empty());

  // A colour change alone is a change.
  Screen recoloured = next;
  // Going through CellAt also marks row 25 as written; without the mark the row would not be
  // compared.
  CellAt(recoloured, 80, 25).attr = 0x1F;
  Frame one = RenderFrame(&next, recoloured, kUtf8);
  ASSERT_EQ(one.cells.size(), 1u);
  EXPECT_EQ(one.cells[0].col, 80);
  EXPECT_EQ(one.cells[0].row, 25);
}

// After a show the marks name the rows to compare: a row written draws what differs in it, a row not
// written is not even compared, and a row written back to what was shown draws nothing.
TEST(Renderer, ComparesOnlyTheRowsWrittenSinceTheLastShow) {
  Screen shown;
  GotoXY(shown, 54, 2);
  WriteText(shown, "DL1ABC");
  shown.writtenRows = 0;  // as the terminal leaves it

  Screen next = shown;
  GotoXY(next, 54, 3);
  WriteText(next, "OK1XYZ");
  GotoXY(next, 54, 2);
  WriteText(next, "DL1");  // the same letters again
  // Rows 2 and 3 are bits 1 and 2. Row 2 is marked although its letters end up the same, so the
  // comparison of cells has to drop it, which leaves the six cells of row 3.
  EXPECT_EQ(next.writtenRows, (uint32_t{1} << 1) | (uint32_t{1} << 2));
  Frame frame = RenderFrame(&shown, next, kUtf8);
  ASSERT_EQ(frame.cells.size(), 6u);
  EXPECT_EQ(frame.cells[0].row, 3);
  EXPECT_EQ(frame.cells[0].col, 54);

  // A row not marked is taken as shown, whatever it holds; without a previous screen all is drawn.
  next.writtenRows = 0;
  EXPECT_TRUE(RenderFrame(&shown, next, kUtf8).cells.empty());
  EXPECT_EQ(RenderFrame(nullptr, next, kUtf8).cells.size(), static_cast<size_t>(kScreenCols * kScreenRows));
}

struct GlyphCase {
  uint8_t ch;
  char32_t unicode;
  GlyphKind fallbackKind;
  char32_t fallback;
};

TEST(Renderer, Cp437GlyphsInUnicodeAndTheirFallbacks) {
  const GlyphCase cases[] = {
      {'A', U'A', GlyphKind::Ascii, U'A'},
      {0xC9, U'\u2554', GlyphKind::Acs, U'l'},  // double top-left corner
      {0xBB, U'\u2557', GlyphKind::Acs, U'k'},
      {0xC8, U'\u255A', GlyphKind::Acs, U'm'},
      {0xBC, U'\u255D', GlyphKind::Acs, U'j'},
      {0xCD, U'\u2550', GlyphKind::Acs, U'q'},
      {0xBA, U'\u2551', GlyphKind::Acs, U'x'},
      {0xDA, U'\u250C', GlyphKind::Acs, U'l'},
      {0xC4, U'\u2500', GlyphKind::Acs, U'q'},
      {0xB3, U'\u2502', GlyphKind::Acs, U'x'},
      {0xC5, U'\u253C', GlyphKind::Acs, U'n'},
      {0xDB, U'\u2588', GlyphKind::Acs, U'0'},
      {0xB1, U'\u2592', GlyphKind::Acs, U'a'},
      {0xDC, U'\u2584', GlyphKind::Acs, U'0'},
      {0x18, U'\u2191', GlyphKind::Acs, U'-'},  // arrows 24-27
      {0x19, U'\u2193', GlyphKind::Acs, U'.'},
      {0x1A, U'\u2192', GlyphKind::Acs, U'+'},
      {0x1B, U'\u2190', GlyphKind::Acs, U','},
      {0x84, U'\u00E4', GlyphKind::Ascii, U'a'},
      {0x9A, U'\u00DC', GlyphKind::Ascii, U'U'},
      {0xE1, U'\u00DF', GlyphKind::Ascii, U's'},
      {0xF8, U'\u00B0', GlyphKind::Acs, U'f'},
      {0x00, U' ', GlyphKind::Ascii, U' '},
      {0x7F, U'\u2302', GlyphKind::Ascii, U'^'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GlyphFor(c.ch, true), (Glyph{GlyphKind::Unicode, c.unicode})) << int(c.ch);
    EXPECT_EQ(GlyphFor(c.ch, false), (Glyph{c.fallbackKind, c.fallback})) << int(c.ch);
  }
}

TEST(Renderer, NonUtf8FallbackIsAlwaysPrintableAscii) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int ch = 0; ch < 256; ++ch) {
    Glyph g = GlyphFor(static_cast<uint8_t>(ch), false);
    EXPECT_GE(g.code, 0x20u) << ch;
    EXPECT_LT(g.code, 0x7Fu) << ch;
  }
}

TEST(Renderer, EveryUnicodeGlyphTakesOneColumn) {
  // A glyph of another width would shift the rest of its row on the terminal.
  std::string old = std::setlocale(LC_CTYPE, nullptr);
  // The old name was copied into a string first, since a later setlocale call may overwrite the
  // text its pointer refers to. wcwidth depends on the locale, so without this one the test is
  // skipped.
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale here";
  for (int ch = 0; ch < 256; ++ch) {
    char32_t cp = UnicodeForCp437(static_cast<uint8_t>(ch));
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(cp)), 1) << "byte " << ch << " U+" << std::hex << static_cast<unsigned>(cp);
  }
  std::setlocale(LC_CTYPE, old.c_str());
}

TEST(Renderer, UpperHalfOfTheTableIsOneToOne) {
  // The typed-letter lookup relies on it: every byte of 0x80-0xFE comes back from its own code point.
  for (int ch = 0x80; ch < 0xFF; ++ch)
    EXPECT_EQ(Cp437ForCodePoint(UnicodeForCp437(static_cast<uint8_t>(ch))), ch) << ch;
}

TEST(Renderer, SixteenColoursAsThePcShowsThem) {
  // Yellow (14) on black, light green (10) on black, blue (1) on light grey (7).
  CellLook yellow = LookFor(0x0E, ColorMode::Sixteen);
  // The low four bits of an attribute are the text colour and the high ones the background. The PC
  // and curses swap the bits for red and blue, which is why blue, 1 on the PC, is expected as 4
  // below.
  CellLook green = LookFor(0x0A, ColorMode::Sixteen);
  CellLook entry = LookFor(0x71, ColorMode::Sixteen);
  auto pairs = ColorPairsFor(ColorMode::Sixteen);
  auto find = [&](short pair) {
    for (const auto& p : pairs)
      if (p.pair == pair) return p;
    ADD_FAILURE() << "no pair " << pair;
    // Colours of -1 match none of the expectations, so a missing pair fails them as well.
    return ColorPair{0, -1, -1};
  };
  EXPECT_EQ(find(yellow.pair).fg, 11);  // curses bright yellow
  EXPECT_EQ(find(yellow.pair).bg, 0);
  EXPECT_EQ(find(green.pair).fg, 10);
  EXPECT_EQ(find(entry.pair).fg, 4);  // curses blue
  EXPECT_EQ(find(entry.pair).bg, 7);
  EXPECT_FALSE(yellow.bold);
  // Sixteen text colours on eight backgrounds make 128 pairs; one is left out because curses keeps
  // pair 0 for itself.
  EXPECT_EQ(pairs.size(), 127u);
  for (const auto& p : pairs) EXPECT_GT(p.pair, 0);
}

TEST(Renderer, EightColoursStayReadable) {
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      auto attr = static_cast<uint8_t>(bg << 4 | fg);
      CellLook look = LookFor(attr, ColorMode::Eight);
      ASSERT_GT(look.pair, 0);
      ASSERT_LT(look.pair, 64);
      // The pair number packs the two colours as background * 8 + text.
      int shownFg = look.pair % 8, shownBg = look.pair / 8;
      EXPECT_EQ(shownBg, bg);
      // Bright colours share their base with a dark one: text 9 on background 1 would both be 1,
      // so another text colour has to be chosen. Text equal to its background gets the blank flag
      // instead.
      EXPECT_NE(shownFg, shownBg) << "text " << fg << " on " << bg << " must not vanish";
      EXPECT_EQ(look.blank, fg == bg);
    }
  }
  CellLook yellow = LookFor(0x0E, ColorMode::Eight);
  EXPECT_TRUE(yellow.bold);
  EXPECT_EQ(yellow.pair % 8, 6) << "brown, made bright by bold";
  // Of 64 combinations, the eight with text and background alike are not needed, as the loop above
  // shows.
  EXPECT_EQ(ColorPairsFor(ColorMode::Eight).size(), 56u);
}

TEST(Renderer, MonochromeUsesReverseAndBold) {
  // A light background asks for reverse video, and bright text for bold.
  EXPECT_TRUE(LookFor(0x71, ColorMode::Mono).reverse);
  EXPECT_FALSE(LookFor(0x0A, ColorMode::Mono).reverse);
  EXPECT_TRUE(LookFor(0x0E, ColorMode::Mono).bold);
  EXPECT_TRUE(ColorPairsFor(ColorMode::Mono).empty());
}

TEST(Renderer, ColourModeFromTheTerminalsFigures) {
  EXPECT_EQ(ColorModeFor(256, 65536), ColorMode::Sixteen);
  EXPECT_EQ(ColorModeFor(16, 256), ColorMode::Sixteen);
  EXPECT_EQ(ColorModeFor(8, 64), ColorMode::Eight);  // TERM=screen, linux
  // Having 256 colours is not enough: the 127 pairs of the sixteen-colour mode do not fit into 64.
  EXPECT_EQ(ColorModeFor(256, 64), ColorMode::Eight);
  EXPECT_EQ(ColorModeFor(0, 0), ColorMode::Mono);
  EXPECT_EQ(ColorModeFor(-1, -1), ColorMode::Mono);
}

TEST(Renderer, TextInItsBackgroundColourIsDrawnBlank) {
  Screen s, next;
  TextColor(next, 4);
  TextBackground(next, 4);
  WriteText(next, "X");
  Frame f = RenderFrame(&s, next, kLatin);
  // The attribute differs from that of the empty screen, so the cell is drawn, but its letter is
  // replaced by a space.
  ASSERT_EQ(f.cells.size(), 1u);
  EXPECT_TRUE(f.cells[0].look.blank);
  EXPECT_EQ(f.cells[0].glyph.code, U' ');
}

}  // namespace
}  // namespace euhfc
