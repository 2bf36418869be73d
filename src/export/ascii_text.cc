#include "export/ascii_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string>

#include "platform/glyphs.h"

namespace euhfc {
namespace {

struct Spelling {
  char32_t codePoint;
  std::string_view ascii;
};
// Sorted by code point. The German, Scandinavian and ligature letters take their usual two-letter
// spellings, as an address needs them (Müllerstraße is Muellerstrasse to the post; Mullerstrasse may
// be another street); every other letter its base letter. The Latin-1 letters, Latin Extended-A,
// the Romanian comma letters, the code page's ƒ, and the punctuation an editor puts in for quotes and
// dashes.
constexpr Spelling kSpellings[] = {
    {0x00A0, " "},  {0x00AA, "a"},  {0x00BA, "o"},                                    // NBSP ª º
    {0x00C0, "A"},  {0x00C1, "A"},  {0x00C2, "A"},  {0x00C3, "A"},  {0x00C4, "Ae"},  // À Á Â Ã Ä
    {0x00C5, "Aa"}, {0x00C6, "Ae"}, {0x00C7, "C"},  {0x00C8, "E"},  {0x00C9, "E"},   // Å Æ Ç È É
    {0x00CA, "E"},  {0x00CB, "E"},  {0x00CC, "I"},  {0x00CD, "I"},  {0x00CE, "I"},   // Ê Ë Ì Í Î
    {0x00CF, "I"},  {0x00D0, "D"},  {0x00D1, "N"},  {0x00D2, "O"},  {0x00D3, "O"},   // Ï Ð Ñ Ò Ó
    {0x00D4, "O"},  {0x00D5, "O"},  {0x00D6, "Oe"}, {0x00D8, "Oe"}, {0x00D9, "U"},   // Ô Õ Ö Ø Ù
    {0x00DA, "U"},  {0x00DB, "U"},  {0x00DC, "Ue"}, {0x00DD, "Y"},  {0x00DE, "Th"},  // Ú Û Ü Ý Þ
    {0x00DF, "ss"}, {0x00E0, "a"},  {0x00E1, "a"},  {0x00E2, "a"},  {0x00E3, "a"},   // ß à á â ã
    {0x00E4, "ae"}, {0x00E5, "aa"}, {0x00E6, "ae"}, {0x00E7, "c"},  {0x00E8, "e"},   // ä å æ ç è
    {0x00E9, "e"},  {0x00EA, "e"},  {0x00EB, "e"},  {0x00EC, "i"},  {0x00ED, "i"},   // é ê ë ì í
    {0x00EE, "i"},  {0x00EF, "i"},  {0x00F0, "d"},  {0x00F1, "n"},  {0x00F2, "o"},   // î ï ð ñ ò
    {0x00F3, "o"},  {0x00F4, "o"},  {0x00F5, "o"},  {0x00F6, "oe"}, {0x00F8, "oe"},  // ó ô õ ö ø
    {0x00F9, "u"},  {0x00FA, "u"},  {0x00FB, "u"},  {0x00FC, "ue"}, {0x00FD, "y"},   // ù ú û ü ý
    {0x00FE, "th"}, {0x00FF, "y"},                                                   // þ ÿ
    {0x0100, "A"},  {0x0101, "a"},  {0x0102, "A"},  {0x0103, "a"},  {0x0104, "A"},   // Ā ā Ă ă Ą
    {0x0105, "a"},  {0x0106, "C"},  {0x0107, "c"},  {0x0108, "C"},  {0x0109, "c"},   // ą Ć ć Ĉ ĉ
    {0x010A, "C"},  {0x010B, "c"},  {0x010C, "C"},  {0x010D, "c"},  {0x010E, "D"},   // Ċ ċ Č č Ď
    {0x010F, "d"},  {0x0110, "D"},  {0x0111, "d"},  {0x0112, "E"},  {0x0113, "e"},   // ď Đ đ Ē ē
    {0x0114, "E"},  {0x0115, "e"},  {0x0116, "E"},  {0x0117, "e"},  {0x0118, "E"},   // Ĕ ĕ Ė ė Ę
    {0x0119, "e"},  {0x011A, "E"},  {0x011B, "e"},  {0x011C, "G"},  {0x011D, "g"},   // ę Ě ě Ĝ ĝ
    {0x011E, "G"},  {0x011F, "g"},  {0x0120, "G"},  {0x0121, "g"},  {0x0122, "G"},   // Ğ ğ Ġ ġ Ģ
    {0x0123, "g"},  {0x0124, "H"},  {0x0125, "h"},  {0x0126, "H"},  {0x0127, "h"},   // ģ Ĥ ĥ Ħ ħ
    {0x0128, "I"},  {0x0129, "i"},  {0x012A, "I"},  {0x012B, "i"},  {0x012C, "I"},   // Ĩ ĩ Ī ī Ĭ
    {0x012D, "i"},  {0x012E, "I"},  {0x012F, "i"},  {0x0130, "I"},  {0x0131, "i"},   // ĭ Į į İ ı
    {0x0132, "IJ"}, {0x0133, "ij"}, {0x0134, "J"},  {0x0135, "j"},  {0x0136, "K"},   // Ĳ ĳ Ĵ ĵ Ķ
    {0x0137, "k"},  {0x0138, "k"},  {0x0139, "L"},  {0x013A, "l"},  {0x013B, "L"},   // ķ ĸ Ĺ ĺ Ļ
    {0x013C, "l"},  {0x013D, "L"},  {0x013E, "l"},  {0x013F, "L"},  {0x0140, "l"},   // ļ Ľ ľ Ŀ ŀ
    {0x0141, "L"},  {0x0142, "l"},  {0x0143, "N"},  {0x0144, "n"},  {0x0145, "N"},   // Ł ł Ń ń Ņ
    {0x0146, "n"},  {0x0147, "N"},  {0x0148, "n"},  {0x0149, "n"},  {0x014A, "N"},   // ņ Ň ň ŉ Ŋ
    {0x014B, "n"},  {0x014C, "O"},  {0x014D, "o"},  {0x014E, "O"},  {0x014F, "o"},   // ŋ Ō ō Ŏ ŏ
    {0x0150, "O"},  {0x0151, "o"},  {0x0152, "Oe"}, {0x0153, "oe"}, {0x0154, "R"},   // Ő ő Œ œ Ŕ
    {0x0155, "r"},  {0x0156, "R"},  {0x0157, "r"},  {0x0158, "R"},  {0x0159, "r"},   // ŕ Ŗ ŗ Ř ř
    {0x015A, "S"},  {0x015B, "s"},  {0x015C, "S"},  {0x015D, "s"},  {0x015E, "S"},   // Ś ś Ŝ ŝ Ş
    {0x015F, "s"},  {0x0160, "S"},  {0x0161, "s"},  {0x0162, "T"},  {0x0163, "t"},   // ş Š š Ţ ţ
    {0x0164, "T"},  {0x0165, "t"},  {0x0166, "T"},  {0x0167, "t"},  {0x0168, "U"},   // Ť ť Ŧ ŧ Ũ
    {0x0169, "u"},  {0x016A, "U"},  {0x016B, "u"},  {0x016C, "U"},  {0x016D, "u"},   // ũ Ū ū Ŭ ŭ
    {0x016E, "U"},  {0x016F, "u"},  {0x0170, "U"},  {0x0171, "u"},  {0x0172, "U"},   // Ů ů Ű ű Ų
    {0x0173, "u"},  {0x0174, "W"},  {0x0175, "w"},  {0x0176, "Y"},  {0x0177, "y"},   // ų Ŵ ŵ Ŷ ŷ
    {0x0178, "Y"},  {0x0179, "Z"},  {0x017A, "z"},  {0x017B, "Z"},  {0x017C, "z"},   // Ÿ Ź ź Ż ż
    {0x017D, "Z"},  {0x017E, "z"},  {0x017F, "s"},  {0x0192, "f"},                   // Ž ž ſ ƒ
    {0x0218, "S"},  {0x0219, "s"},  {0x021A, "T"},  {0x021B, "t"},                   // Ș ș Ț ț
    {0x1E9E, "SS"},                                                                  // ẞ
    {0x2013, "-"},  {0x2014, "-"},  {0x2018, "'"},  {0x2019, "'"},  {0x201A, "'"},   // – — ‘ ’ ‚
    {0x201C, "\""}, {0x201D, "\""}, {0x201E, "\""}, {0x2026, "..."},                 // “ ” „ …
};
static_assert(std::is_sorted(std::begin(kSpellings), std::end(kSpellings),
                             [](const Spelling& a, const Spelling& b) { return a.codePoint < b.codePoint; }));

constexpr std::string_view kPrintable =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
static_assert(kPrintable.size() == 0x7F - 0x20);

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLetter(char c) { return IsUpper(c) || (c >= 'a' && c <= 'z'); }

// The code point of a valid UTF-8 sequence at s[i] (i moves past it), or false: overlong forms,
// surrogates and cut sequences are no UTF-8.
bool NextUtf8(std::string_view s, size_t& i, char32_t& cp) {
  const auto lead = static_cast<uint8_t>(s[i]);
  size_t more = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    cp = lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1, cp = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2, cp = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3, cp = lead & 0x07, least = 0x10000;
  } else {
    return false;
  }
  if (i + more >= s.size()) return false;
  for (size_t k = 1; k <= more; ++k) {
    const auto b = static_cast<uint8_t>(s[i + k]);
    if ((b & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  i += more + 1;
  return true;
}

bool IsUtf8(std::string_view s) {
  char32_t cp = 0;
  for (size_t i = 0; i < s.size();)
    if (!NextUtf8(s, i, cp)) return false;
  return true;
}

// Upper-half bytes that are letters in each code page: the accented letters of code page 437 lie at
// 0x80-0xA7 and ß at 0xE1 (its box lines and maths elsewhere); Latin-1's at 0xC0-0xFF.
bool IsCp437Letter(uint8_t b) { return (b >= 0x80 && b <= 0x9A) || b == 0x9F || (b >= 0xA0 && b <= 0xA7) || b == 0xE1; }
bool IsLatin1Letter(uint8_t b) { return (b >= 0xC0 && b != 0xD7 && b != 0xF7) || b == 0xAA || b == 0xBA; }

std::u32string CodePointsOf(std::string_view text, TextEncoding encoding) {
  std::u32string out;
  out.reserve(text.size());
  if (encoding == TextEncoding::Utf8) {
    char32_t cp = 0;
    for (size_t i = 0; i < text.size() && NextUtf8(text, i, cp);) out += cp;
    return out;
  }
  for (char c : text) {
    const auto b = static_cast<uint8_t>(c);
    if (b < 0x80) out += b;
    else out += encoding == TextEncoding::Cp437 ? UnicodeForCp437(b) : char32_t{b};
  }
  return out;
}

// A spelling of letters takes capitals when the letter after it is one, or, with no letter after
// it, the letter before it is.
bool InCapitals(const std::u32string& cps, size_t i) {
  if (i + 1 < cps.size()) {
    const std::string_view next = AsciiSpellingOf(cps[i + 1]);
    if (IsLetter(next.front())) return IsUpper(next.front());
  }
  return i > 0 && IsUpper(AsciiSpellingOf(cps[i - 1]).back());
}

}  // namespace

bool IsPrintableAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

TextEncoding EncodingOf(std::string_view text) {
  if (!HasUpperHalf(text)) return TextEncoding::Ascii;
  if (IsUtf8(text)) return TextEncoding::Utf8;
  int cp437 = 0, latin1 = 0;
  for (char c : text) {
    const auto b = static_cast<uint8_t>(c);
    cp437 += IsCp437Letter(b) ? 1 : 0;
    latin1 += IsLatin1Letter(b) ? 1 : 0;
  }
  return latin1 > cp437 ? TextEncoding::Latin1 : TextEncoding::Cp437;
}

std::string_view AsciiSpellingOf(char32_t codePoint) {
  if (codePoint >= 0x20 && codePoint < 0x7F) return kPrintable.substr(codePoint - 0x20, 1);
  const Spelling* end = std::end(kSpellings);
  const Spelling* at = std::lower_bound(std::begin(kSpellings), end, codePoint,
                                        [](const Spelling& s, char32_t cp) { return s.codePoint < cp; });
  return at != end && at->codePoint == codePoint ? at->ascii : "?";
}

std::string AsciiText(std::string_view text) {
  if (IsPrintableAscii(text)) return std::string(text);
  std::string out = AsciiLetters(text);
  for (char& c : out)
    if (c < 0x20 || c == 0x7F) c = '?';
  return out;
}

bool HasUpperHalf(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) >= 0x80; });
}

std::string AsciiLetters(std::string_view text) {
  if (!HasUpperHalf(text)) return std::string(text);
  const std::u32string cps = CodePointsOf(text, EncodingOf(text));
  std::string out;
  out.reserve(cps.size() + 8);
  for (size_t i = 0; i < cps.size(); ++i) {
    if (cps[i] < 0x80) {
      out += static_cast<char>(cps[i]);
      continue;
    }
    const std::string_view spelling = AsciiSpellingOf(cps[i]);
    if (spelling.size() < 2 || !IsLetter(spelling[1]) || !InCapitals(cps, i)) {
      out += spelling;
      continue;
    }
    for (char c : spelling) out += IsLetter(c) && !IsUpper(c) ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

}  // namespace euhfc
