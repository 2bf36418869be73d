// Text for the formats that take printable ASCII only (a Cabrillo file, an ADI file): letters beyond
// ASCII become their usual spellings (ü as ue, ß as ss, Å as Aa, Ø as Oe: the ICAO 9303 spelling a
// post office and a passport use) or their base letters (á as a, Ł as L, ț as t). The one rule of
// both writers.
#pragma once

#include <string>
#include <string_view>

namespace euhfc {

// How the bytes of a text are read: the logger writes its screen's code page 437 (a summary's
// address, an old log), an editor on a modern system UTF-8, one on an older system Latin-1.
enum class TextEncoding { Ascii, Utf8, Cp437, Latin1 };
// UTF-8 when the text is valid UTF-8; otherwise code page 437 or Latin-1, whichever reads more of
// its upper-half bytes as letters (code page 437, the logger's own, on a tie).
TextEncoding EncodingOf(std::string_view text);

// The ASCII spelling of one character: printable ASCII as itself, a letter of the table as its
// spelling (multi-letter ones in mixed case, "Ue"), anything else "?".
std::string_view AsciiSpellingOf(char32_t codePoint);

// The text in printable ASCII, read in its encoding. A spelling of two letters or more is written
// in capitals where the text around it is (MÜLLER as MUELLER, Müller as Mueller); control
// characters and characters without a spelling become "?". Printable ASCII comes back unchanged.
std::string AsciiText(std::string_view text);

// The same for a line of a log: only the characters beyond ASCII are spelled, every byte below 0x80
// (a tab, a control character) stays as it is for the line's own reader.
std::string AsciiLetters(std::string_view text);

// True when every byte is printable ASCII; true when a byte is beyond ASCII (0x80 or above).
bool IsPrintableAscii(std::string_view text);
bool HasUpperHalf(std::string_view text);

}  // namespace euhfc
