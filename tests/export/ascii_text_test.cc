// The ASCII spelling the Cabrillo and ADIF writers share: every letter by a table of this test's own
// (written as the letters themselves, in UTF-8), the sweep of the blocks around it, capitals, the
// encodings a summary or a log can hold, and the Cabrillo and ADIF texts made of them.
#include "export/ascii_text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "export/adif_writer.h"
#include "export/cabrillo_writer.h"

namespace euhfc {
namespace {

// One UTF-8 character, encoded here rather than by the code under test.
std::string Utf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// Letter and its spelling, as an operator would write it on an envelope.
struct Expected {
  const char* letter;
  const char* ascii;
};
constexpr Expected kExpected[] = {
    {"\xC2\xA0", " "}, {"ª", "a"}, {"º", "o"},
    {"À", "A"}, {"Á", "A"}, {"Â", "A"}, {"Ã", "A"}, {"Ä", "Ae"}, {"Å", "Aa"}, {"Æ", "Ae"}, {"Ç", "C"},
    {"È", "E"}, {"É", "E"}, {"Ê", "E"}, {"Ë", "E"}, {"Ì", "I"}, {"Í", "I"}, {"Î", "I"}, {"Ï", "I"},
    {"Ð", "D"}, {"Ñ", "N"}, {"Ò", "O"}, {"Ó", "O"}, {"Ô", "O"}, {"Õ", "O"}, {"Ö", "Oe"}, {"Ø", "Oe"},
    {"Ù", "U"}, {"Ú", "U"}, {"Û", "U"}, {"Ü", "Ue"}, {"Ý", "Y"}, {"Þ", "Th"}, {"ß", "ss"},
    {"à", "a"}, {"á", "a"}, {"â", "a"}, {"ã", "a"}, {"ä", "ae"}, {"å", "aa"}, {"æ", "ae"}, {"ç", "c"},
    {"è", "e"}, {"é", "e"}, {"ê", "e"}, {"ë", "e"}, {"ì", "i"}, {"í", "i"}, {"î", "i"}, {"ï", "i"},
    {"ð", "d"}, {"ñ", "n"}, {"ò", "o"}, {"ó", "o"}, {"ô", "o"}, {"õ", "o"}, {"ö", "oe"}, {"ø", "oe"},
    {"ù", "u"}, {"ú", "u"}, {"û", "u"}, {"ü", "ue"}, {"ý", "y"}, {"þ", "th"}, {"ÿ", "y"},
    {"Ā", "A"}, {"ā", "a"}, {"Ă", "A"}, {"ă", "a"}, {"Ą", "A"}, {"ą", "a"}, {"Ć", "C"}, {"ć", "c"},
    {"Ĉ", "C"}, {"ĉ", "c"}, {"Ċ", "C"}, {"ċ", "c"}, {"Č", "C"}, {"č", "c"}, {"Ď", "D"}, {"ď", "d"},
    {"Đ", "D"}, {"đ", "d"}, {"Ē", "E"}, {"ē", "e"}, {"Ĕ", "E"}, {"ĕ", "e"}, {"Ė", "E"}, {"ė", "e"},
    {"Ę", "E"}, {"ę", "e"}, {"Ě", "E"}, {"ě", "e"}, {"Ĝ", "G"}, {"ĝ", "g"}, {"Ğ", "G"}, {"ğ", "g"},
    {"Ġ", "G"}, {"ġ", "g"}, {"Ģ", "G"}, {"ģ", "g"}, {"Ĥ", "H"}, {"ĥ", "h"}, {"Ħ", "H"}, {"ħ", "h"},
    {"Ĩ", "I"}, {"ĩ", "i"}, {"Ī", "I"}, {"ī", "i"}, {"Ĭ", "I"}, {"ĭ", "i"}, {"Į", "I"}, {"į", "i"},
    {"İ", "I"}, {"ı", "i"}, {"Ĳ", "IJ"}, {"ĳ", "ij"}, {"Ĵ", "J"}, {"ĵ", "j"}, {"Ķ", "K"}, {"ķ", "k"},
    {"ĸ", "k"}, {"Ĺ", "L"}, {"ĺ", "l"}, {"Ļ", "L"}, {"ļ", "l"}, {"Ľ", "L"}, {"ľ", "l"}, {"Ŀ", "L"},
    {"ŀ", "l"}, {"Ł", "L"}, {"ł", "l"}, {"Ń", "N"}, {"ń", "n"}, {"Ņ", "N"}, {"ņ", "n"}, {"Ň", "N"},
    {"ň", "n"}, {"ŉ", "n"}, {"Ŋ", "N"}, {"ŋ", "n"}, {"Ō", "O"}, {"ō", "o"}, {"Ŏ", "O"}, {"ŏ", "o"},
    {"Ő", "O"}, {"ő", "o"}, {"Œ", "Oe"}, {"œ", "oe"}, {"Ŕ", "R"}, {"ŕ", "r"}, {"Ŗ", "R"}, {"ŗ", "r"},
    {"Ř", "R"}, {"ř", "r"}, {"Ś", "S"}, {"ś", "s"}, {"Ŝ", "S"}, {"ŝ", "s"}, {"Ş", "S"}, {"ş", "s"},
    {"Š", "S"}, {"š", "s"}, {"Ţ", "T"}, {"ţ", "t"}, {"Ť", "T"}, {"ť", "t"}, {"Ŧ", "T"}, {"ŧ", "t"},
    {"Ũ", "U"}, {"ũ", "u"}, {"Ū", "U"}, {"ū", "u"}, {"Ŭ", "U"}, {"ŭ", "u"}, {"Ů", "U"}, {"ů", "u"},
    {"Ű", "U"}, {"ű", "u"}, {"Ų", "U"}, {"ų", "u"}, {"Ŵ", "W"}, {"ŵ", "w"}, {"Ŷ", "Y"}, {"ŷ", "y"},
    {"Ÿ", "Y"}, {"Ź", "Z"}, {"ź", "z"}, {"Ż", "Z"}, {"ż", "z"}, {"Ž", "Z"}, {"ž", "z"}, {"ſ", "s"},
    {"ƒ", "f"}, {"Ș", "S"}, {"ș", "s"}, {"Ț", "T"}, {"ț", "t"}, {"ẞ", "SS"},
    {"–", "-"}, {"—", "-"}, {"‘", "'"}, {"’", "'"}, {"‚", "'"}, {"“", "\""}, {"”", "\""}, {"„", "\""},
    {"…", "..."},
};

TEST(AsciiSpelling, EveryLetterOfTheTable) {
  for (const Expected& e : kExpected) EXPECT_EQ(AsciiText(e.letter), e.ascii) << e.letter;
}

// Around the table, in the blocks it draws from, nothing else has a spelling: "?" (no letter is
// dropped in silence, none made up).
TEST(AsciiSpelling, EveryOtherCharacterOfTheBlocksIsAQuestionMark) {
  std::map<std::string, std::string> expected;
  for (const Expected& e : kExpected) expected[e.letter] = e.ascii;
  for (char32_t cp = 0x80; cp < 0x2070; ++cp) {
    if (cp >= 0x250 && cp < 0x1E00) cp = 0x1E00;
    const std::string letter = Utf8(cp);
    if (expected.count(letter) != 0) continue;
    EXPECT_EQ(AsciiText(letter), "?") << std::hex << static_cast<uint32_t>(cp);
  }
}

TEST(AsciiSpelling, PrintableAsciiUnchangedControlsQuestionMarks) {
  std::string printable;
  for (char c = ' '; c < 0x7F; ++c) printable += c;
  EXPECT_EQ(AsciiText(printable), printable);
  EXPECT_EQ(AsciiText(std::string("a\tb\x01" "c\x7F", 6)), "a?b?c?");
  EXPECT_EQ(AsciiText(""), "");
  // A log line keeps its tabs and controls for its own reader; only its letters are spelled.
  EXPECT_EQ(AsciiLetters("K\xC3\xB6ln\t599\r"), "Koeln\t599\r");
}

// Two-letter spellings follow the case of the word: the letter after, else the letter before.
TEST(AsciiSpelling, CapitalsWhereTheWordIsInCapitals) {
  const Expected cases[] = {
      {"Müllerstraße 5", "Muellerstrasse 5"}, {"MÜLLERSTRASSE", "MUELLERSTRASSE"},
      {"STRAßE", "STRASSE"},                  {"Über", "Ueber"},
      {"ÜBER", "UEBER"},                      {"Ö", "Oe"},
      {"GRÖNINGEN", "GROENINGEN"},            {"Ålesund", "Aalesund"},
      {"ÅLESUND", "AALESUND"},                {"Øster Allé", "Oester Alle"},
      {"KØBENHAVN", "KOEBENHAVN"},            {"Ĳsselmeer", "IJsselmeer"},
      {"Straße.", "Strasse."},                {"São Paulo", "Sao Paulo"},
      {"Łódź", "Lodz"},                       {"Țară", "Tara"},
  };
  for (const Expected& c : cases) EXPECT_EQ(AsciiText(c.letter), c.ascii) << c.letter;
}

// The same address as the logger writes it (code page 437, its screen's), as an editor on a modern
// system saves it (UTF-8) and as an older one does (Latin-1).
TEST(AsciiSpelling, TheEncodingsASummaryHolds) {
  struct EncodedCase {
    std::string bytes;
    TextEncoding encoding;
    std::string ascii;
  };
  const EncodedCase cases[] = {
      {"M\x81llerstra\xE1" "e 7", TextEncoding::Cp437, "Muellerstrasse 7"},
      {"M\xC3\xBCllerstra\xC3\x9F" "e 7", TextEncoding::Utf8, "Muellerstrasse 7"},
      {"M\xFCllerstra\xDF" "e 7", TextEncoding::Latin1, "Muellerstrasse 7"},
      {"Le\xA2n, Espa\xA4" "a", TextEncoding::Cp437, "Leon, Espana"},         // ó ñ
      {"Le\xF3n, Espa\xF1" "a", TextEncoding::Latin1, "Leon, Espana"},
      {"\x99STERREICH", TextEncoding::Cp437, "OESTERREICH"},                 // Ö
      {"\xD6STERREICH", TextEncoding::Latin1, "OESTERREICH"},
      {"Gen\x82ve", TextEncoding::Cp437, "Geneve"},
      {"Sz\xC3\xA9kesfeh\xC3\xA9rv\xC3\xA1r", TextEncoding::Utf8, "Szekesfehervar"},
      // A UTF-8 sequence cut short, an overlong form and a lone continuation byte are no UTF-8.
      {"ab\xC3", TextEncoding::Latin1, "abA"},
      {"\xC0\xAF", TextEncoding::Latin1, "A?"},
      {"x\x81y", TextEncoding::Cp437, "xuey"},
      {"Main 1", TextEncoding::Ascii, "Main 1"},
  };
  for (const EncodedCase& c : cases) {
    EXPECT_EQ(EncodingOf(c.bytes), c.encoding) << c.bytes;
    EXPECT_EQ(AsciiText(c.bytes), c.ascii) << c.bytes;
  }
}

TEST(AsciiSpelling, CabrilloAddressAndOperator) {
  CabrilloHeaderFacts f;
  f.ownCall = "DL1ABC/P";
  f.category = CategoryFor(SummaryFacts{});
  f.summary.email = "dl1abc@example.org";
  f.summary.address = {"Hans M\x81ller", "M\x81llerstra\xE1" "e 1", "M\xC3\xBCnchen"};
  const std::string h = CabrilloHeader(f);
  EXPECT_NE(h.find("CALLSIGN: DL1ABC/P\r\n"), std::string::npos) << h;
  EXPECT_NE(h.find("OPERATORS: DL1ABC\r\nEMAIL: dl1abc@example.org\r\nADDRESS: Hans Mueller\r\n"
                   "ADDRESS: Muellerstrasse 1\r\nADDRESS: Muenchen\r\n"),
            std::string::npos)
      << h;
  for (char c : h) EXPECT_TRUE((c >= 0x20 && c < 0x7F) || c == '\r' || c == '\n') << h;
}

TEST(AsciiSpelling, QsoLinesOfAHandEditedLog) {
  // A call typed in an editor with a letter beyond ASCII: spelled before the columns are placed,
  // so the line keeps its template (and the ADIF length counts what is written).
  const std::string line = "AUG.08.2026  14   CW  12:31  \xC3\x96" "E1ABC       599 85    599 71     71    1";
  const std::string cabrillo = ConvertCabrilloQso(line, "DL1ABC");
  EXPECT_EQ(cabrillo, "QSO: 14000 CW 2026-08-08 1231 DL1ABC        599 85     OEE1ABC       599 71\r\n");
  EXPECT_NE(ConvertAdifRecord(line).find("<CALL:7>OEE1ABC "), std::string::npos) << ConvertAdifRecord(line);
  EXPECT_NE(AdifHeader("K\xC3\xB6ln.log", "20260808 120000").find("Sourse: Koeln.log\r\n"), std::string::npos);
}

}  // namespace
}  // namespace euhfc
