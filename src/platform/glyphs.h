// The screen's character set: code page 437 bytes as Unicode, and the stand-ins for terminals whose
// locale is not UTF-8 (the terminal's line-drawing set, then plain ASCII), never garbage.
#pragma once

#include <cstdint>
#include <string>

namespace euhfc {

enum class GlyphKind : uint8_t {
  Unicode,  // code is a Unicode code point
  Acs,      // code is a curses line-drawing letter ('q' horizontal line, 'l' top-left corner ...)
  Ascii,    // code is a printable ASCII character
};

struct Glyph {
  GlyphKind kind = GlyphKind::Ascii;
  char32_t code = ' ';
  bool operator==(const Glyph&) const = default;
};

char32_t UnicodeForCp437(uint8_t ch);
// The code page 437 byte for a typed character: ASCII as itself, the upper half from the table;
// 0 when the PC character set has none.
uint8_t Cp437ForCodePoint(char32_t codePoint);
// What a typed character is written as: its code page 437 byte when the code page has it, else its
// base letter (Š as S, Ł as L, Œ as OE), so that a name or an address keeps every letter; empty when it
// is no letter of the Latin scripts the table knows (the euro sign, a smiley).
std::string Cp437ForTyped(char32_t codePoint);
char AsciiForCp437(uint8_t ch);
// How a cell's byte is drawn: Unicode in a UTF-8 locale, else line drawing or ASCII.
Glyph GlyphFor(uint8_t ch, bool utf8);

}  // namespace euhfc
