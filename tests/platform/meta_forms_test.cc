// Alt keys that xterm sends as 8-bit meta (the key's character with its top bit set: Alt+q as ñ).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/terminal.h"

namespace euhfc {
namespace {

// Every 8-bit meta form and the key it stands for, written out here apart from the decoder's table.
struct MetaCase {
  char32_t codePoint;
  const char* key;
};
constexpr MetaCase kMetaCases[] = {
    {0xB0, "ALT_0"}, {0xB1, "ALT_1"}, {0xB2, "ALT_2"}, {0xB3, "ALT_3"}, {0xB4, "ALT_4"},
    {0xB5, "ALT_5"}, {0xB6, "ALT_6"}, {0xB7, "ALT_7"}, {0xB8, "ALT_8"}, {0xB9, "ALT_9"},
    {0xC1, "ALT_A"}, {0xC2, "ALT_B"}, {0xC3, "ALT_C"}, {0xC4, "ALT_D"}, {0xC5, "ALT_E"},
    {0xC6, "ALT_F"}, {0xC7, "ALT_G"}, {0xC8, "ALT_H"}, {0xC9, "ALT_I"}, {0xCA, "ALT_J"},
    {0xCB, "ALT_K"}, {0xCC, "ALT_L"}, {0xCD, "ALT_M"}, {0xCE, "ALT_N"}, {0xCF, "ALT_O"},
    {0xD0, "ALT_P"}, {0xD1, "ALT_Q"}, {0xD2, "ALT_R"}, {0xD3, "ALT_S"}, {0xD4, "ALT_T"},
    {0xD5, "ALT_U"}, {0xD6, "ALT_V"}, {0xD7, "ALT_W"}, {0xD8, "ALT_X"}, {0xD9, "ALT_Y"},
    {0xDA, "ALT_Z"},
    {0xE1, "ALT_A"}, {0xE2, "ALT_B"}, {0xE3, "ALT_C"}, {0xE4, "ALT_D"}, {0xE5, "ALT_E"},
    {0xE6, "ALT_F"}, {0xE7, "ALT_G"}, {0xE8, "ALT_H"}, {0xE9, "ALT_I"}, {0xEA, "ALT_J"},
    {0xEB, "ALT_K"}, {0xEC, "ALT_L"}, {0xED, "ALT_M"}, {0xEE, "ALT_N"}, {0xEF, "ALT_O"},
    {0xF0, "ALT_P"}, {0xF1, "ALT_Q"}, {0xF2, "ALT_R"}, {0xF3, "ALT_S"}, {0xF4, "ALT_T"},
    {0xF5, "ALT_U"}, {0xF6, "ALT_V"}, {0xF7, "ALT_W"}, {0xF8, "ALT_X"}, {0xF9, "ALT_Y"},
    {0xFA, "ALT_Z"},
};

const char* KeyNameOf(char32_t cp) {
  for (const MetaCase& c : kMetaCases)
    if (c.codePoint == cp) return c.key;
  return nullptr;
}

std::string Utf8Of(char32_t cp) {
  return {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
}

// The keys a reader gets for bytes fed as one read, each resolved as the reader wants it.
std::vector<Key> Read(std::string_view bytes, bool asAlt, bool latin1 = false) {
  KeyDecoder d;
  d.keepMetaForms = true;
  d.latin1Input = latin1;
  std::vector<Key> decoded, keys;
  for (char c : bytes) FeedByte(d, static_cast<uint8_t>(c), 1000, decoded);
  SettleDecoder(d, 1000 + d.escapeTimeoutMicros, decoded);
  for (Key k : decoded) ResolveMetaForm(k, asAlt, keys);
  return keys;
}

// Each Latin-1 code point from 0x80: the Alt key of the table above, or none.
TEST(MetaForms, EachLatin1CodePointIsItsAltKeyOrNone) {
  for (char32_t cp = 0x80; cp <= 0xFF; ++cp) {
    const char* name = KeyNameOf(cp);
    const Key want = name == nullptr ? 0 : KeyFromName(name).value_or(-1);
    EXPECT_EQ(MetaFormAltKey(cp), want) << std::hex << static_cast<int>(cp);
  }
  EXPECT_EQ(MetaFormAltKey('q'), 0);
  EXPECT_EQ(MetaFormAltKey(0x1F1), 0);
}

// In UTF-8 (C3 B1 for Alt+q) where the reader wants Alt keys, in a Latin-1 locale as the byte itself.
TEST(MetaForms, ReadAsAltKeysWhereTheReaderWantsThem) {
  for (const MetaCase& c : kMetaCases) {
    const Key want = KeyFromName(c.key).value_or(-1);
    EXPECT_EQ(Read(Utf8Of(c.codePoint), true), std::vector<Key>{want}) << c.key;
    EXPECT_EQ(Read(std::string(1, static_cast<char>(c.codePoint)), true, true), std::vector<Key>{want}) << c.key;
  }
  // Alt+H, then a call typed: ordinary letters stay letters.
  EXPECT_EQ(Read("\xc3\xa8" "dl1abc", true),
            (std::vector<Key>{AltLetter('H'), 'd', 'l', '1', 'a', 'b', 'c'}));
}

// Where text is typed the same bytes are the letters, as a decoder that keeps no meta forms gives.
TEST(MetaForms, LettersWhereTextIsTyped) {
  EXPECT_EQ(Read("Jos\xc3\xa9", false), (std::vector<Key>{'J', 'o', 's', 0x82}));            // é
  EXPECT_EQ(Read("Pe\xc3\xb1" "a", false), (std::vector<Key>{'P', 'e', 0xA4, 'a'}));         // ñ
  EXPECT_EQ(Read("\xc3\xa3", false), std::vector<Key>{'a'});                                 // ã, base letter
  EXPECT_EQ(Read("Jos\xe9", false, true), (std::vector<Key>{'J', 'o', 's', 0x82}));          // Latin-1 é
  for (const MetaCase& c : kMetaCases) {
    KeyDecoder plain;
    std::vector<Key> want;
    for (char b : Utf8Of(c.codePoint)) FeedByte(plain, static_cast<uint8_t>(b), 0, want);
    EXPECT_EQ(Read(Utf8Of(c.codePoint), false), want) << c.key;
    // No letter vanishes (× and some of the digits' forms are no letters and have no PC byte).
    if (c.codePoint >= 0xC1 && c.codePoint != 0xD7) {
      EXPECT_FALSE(want.empty()) << c.key;
    }
  }
  // Letters beyond the meta forms are never Alt keys.
  EXPECT_EQ(Read("\xc3\xbc", true), std::vector<Key>{0x81});  // ü
  EXPECT_EQ(Read("\xc3\x9f", true), std::vector<Key>{0xE1});  // ß
}

// Esc-prefixed Alt keys are Alt keys wherever they come; a Latin-1 byte outside a Latin-1 locale is
// no UTF-8 and stays dropped.
TEST(MetaForms, EscapePrefixedAltAndStrayBytes) {
  EXPECT_EQ(Read("\x1bq", false), std::vector<Key>{AltLetter('Q')});
  EXPECT_TRUE(Read("\xf1", true).empty());
  EXPECT_TRUE(Read("\x85", true, true).empty());  // a C1 control in Latin-1
}

TEST(MetaForms, TheAskForEscPrefixedAltReachesTheTerminalOutside) {
  struct AskCase {
    const char* term;
    bool inTmux, inScreen;
    std::string on, restore;
  };
  const AskCase cases[] = {
      {"xterm-256color", false, false, "\x1b[?1036s\x1b[?1036h", "\x1b[?1036r"},
      {"tmux-256color", true, false, "\x1bPtmux;\x1b\x1b[?1036s\x1b\x1b[?1036h\x1b\\", "\x1bPtmux;\x1b\x1b[?1036r\x1b\\"},
      {"screen-256color", true, false, "\x1bPtmux;\x1b\x1b[?1036s\x1b\x1b[?1036h\x1b\\", "\x1bPtmux;\x1b\x1b[?1036r\x1b\\"},
      {"xterm-256color", true, false, "\x1bPtmux;\x1b\x1b[?1036s\x1b\x1b[?1036h\x1b\\", "\x1bPtmux;\x1b\x1b[?1036r\x1b\\"},
      {"tmux-256color", false, false, "\x1bPtmux;\x1b\x1b[?1036s\x1b\x1b[?1036h\x1b\\", "\x1bPtmux;\x1b\x1b[?1036r\x1b\\"},
      {"screen.xterm-256color", false, true, "\x1bP\x1b[?1036s\x1b[?1036h\x1b\\", "\x1bP\x1b[?1036r\x1b\\"},
      // Neither tmux nor screen is known to be there: no wrapper whose text another would show.
      {"screen", false, false, "", ""},
      {"linux", false, false, "", ""},
      {"linux", true, false, "", ""},
      {"rxvt-unicode", false, false, "", ""},
  };
  for (const AskCase& c : cases) {
    const MetaEscapeAsk ask = MetaEscapeAskFor(c.term, c.inTmux, c.inScreen);
    EXPECT_EQ(ask.on, c.on) << c.term << c.inTmux << c.inScreen;
    EXPECT_EQ(ask.restore, c.restore) << c.term << c.inTmux << c.inScreen;
  }
}

}  // namespace
}  // namespace euhfc
