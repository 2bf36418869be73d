#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/glyphs.h"

namespace euhfc {
namespace {

// Feeds all bytes at once (as one read from the terminal) and lets the escape timeout pass.
std::vector<Key> Decode(std::string_view bytes) {
  // The bytes share the time 1000, so no timeout can fall between them. Settling at exactly 1000
  // plus the timeout then turns a leftover prefix into keys or drops it.
  KeyDecoder d;
  std::vector<Key> keys;
  // char may be signed; without the cast a UTF-8 byte such as 0xc3 would reach the decoder as a
  // negative number where the type allows it.
  for (char c : bytes) FeedByte(d, static_cast<uint8_t>(c), 1000, keys);
  SettleDecoder(d, 1000 + d.escapeTimeoutMicros, keys);
  return keys;
}

// Tables below use names, so a mistyped one is reported here by name. The -1 lets the test carry
// on instead of reading an empty optional.
Key Named(std::string_view name) {
  auto k = KeyFromName(name);
  EXPECT_TRUE(k.has_value()) << name;
  return k.value_or(-1);
}

// The terminal label serves failure messages alone; the decoder is never told which terminal the
// bytes come from, so one set of rules has to fit them all.
struct SequenceCase {
  const char* terminal;
  std::string bytes;
  Key expected;
};

// Spells out Esc, control bytes and non-ASCII bytes, since printing them raw in a failure message
// would move the cursor or change the screen.
std::string Describe(const SequenceCase& c) {
  std::string out = std::string(c.terminal) + " ";
  for (char ch : c.bytes) {
    if (ch == '\x1b') out += "ESC";
    else if (static_cast<uint8_t>(ch) < 0x20 || static_cast<uint8_t>(ch) >= 0x7f) out += "\\x" + std::to_string(static_cast<uint8_t>(ch));
    else out += ch;
  }
  return out;
}

TEST(KeyDecoder, EverySequenceGivesThePcCode) {
  // In xterm's forms the number after the semicolon is one plus a bit mask: Shift 1, Alt 2, Ctrl
  // 4. So ESC [21;3~ is key 21 (F10) with 3 - 1 = 2, Alt, and 7 means Ctrl and Alt together. The
  // forms starting with 27 put the modifier second and the character code third, while those
  // ending in u put the code first. Literals such as "\x1b" "0" are split because a hex escape
  // would otherwise swallow the digit after it.
  const SequenceCase cases[] = {
      // Ordinary characters and the control keys the logger reads.
      {"any", "a", 'a'},
      {"any", "Z", 'Z'},
      {"any", "5", '5'},
      {"any", "\r", Named("ENTER")},
      {"any", "\t", Named("TAB")},
      {"any", "\n", Named("CTRL_ENTER")},  // Ctrl+J
      {"any", "\x7f", Named("BACKSPACE")},
      {"any", "\x08", Named("BACKSPACE")},
      {"any", "\x13", Named("CTRL_S")},
      {"any", "\x14", Named("CTRL_T")},
      {"any", "\x17", Named("CTRL_W")},
      {"any", "\x19", Named("CTRL_Y")},
      {"any", "\x1b", Named("ESC")},
      // xterm and compatible terminals.
      {"xterm", "\x1bOP", Named("F1")},
      {"xterm", "\x1bOQ", Named("F2")},
      {"xterm", "\x1bOR", Named("F3")},
      {"xterm", "\x1bOS", Named("F4")},
      {"xterm", "\x1b[15~", Named("F5")},
      {"xterm", "\x1b[17~", Named("F6")},
      {"xterm", "\x1b[18~", Named("F7")},
      {"xterm", "\x1b[19~", Named("F8")},
      {"xterm", "\x1b[20~", Named("F9")},
      {"xterm", "\x1b[21~", Named("F10")},
      {"xterm", "\x1b[23~", Named("F11")},
      {"xterm", "\x1b[24~", Named("F12")},
      {"xterm", "\x1b[A", Named("UP")},
      {"xterm", "\x1b[B", Named("DOWN")},
      {"xterm", "\x1b[C", Named("RIGHT")},
      {"xterm", "\x1b[D", Named("LEFT")},
      {"xterm", "\x1bOA", Named("UP")},
      {"xterm", "\x1bOD", Named("LEFT")},
      {"xterm", "\x1b[H", Named("HOME")},
      {"xterm", "\x1b[F", Named("END")},
      {"xterm", "\x1bOH", Named("HOME")},
      {"xterm", "\x1bOF", Named("END")},
      {"xterm", "\x1b[2~", Named("INS")},
      {"xterm", "\x1b[3~", Named("DEL")},
      {"xterm", "\x1b[5~", Named("PGUP")},
      {"xterm", "\x1b[6~", Named("PGDN")},
      {"xterm", "\x1b[Z", Named("SHIFT_TAB")},
      {"xterm", "\x1b[2;5~", Named("CTRL_INS")},
      {"xterm", "\x1b[2;3~", Named("ALT_INS")},
      {"xterm", "\x1b[1;5P", Named("CTRL_F1")},
      {"xterm", "\x1b[1;5Q", Named("CTRL_F2")},
      {"xterm", "\x1b[1;3P", Named("ALT_F1")},
      {"xterm", "\x1b[1;3Q", Named("ALT_F2")},
      {"xterm", "\x1b[20;3~", Named("ALT_F9")},
      {"xterm", "\x1b[21;3~", Named("ALT_F10")},
      {"xterm", "\x1b[1;5H", Named("CTRL_HOME")},
      {"xterm", "\x1b[1;5F", Named("CTRL_END")},
      {"xterm", "\x1b[5;5~", Named("CTRL_PGUP")},
      {"xterm", "\x1b[6;5~", Named("CTRL_PGDN")},
      {"xterm", "\x1b[27;5;13~", Named("CTRL_ENTER")},  // modifyOtherKeys
      {"xterm", "\x1b[27;2;13~", Named("ENTER")},
      {"xterm", "\x1b[27;2;9~", Named("SHIFT_TAB")},
      {"xterm", "\x1b[27;3;120~", Named("ALT_X")},  // modifyOtherKeys forms of other keys
      {"xterm", "\x1b[27;5;115~", Named("CTRL_S")},
      {"xterm", "\x1b[27;2;65~", 'A'},
      {"xterm", "\x1b[27;5;127~", Named("BACKSPACE")},
      {"xterm", "\x1b[1;2P", Ext(84)},          // Shift+F1
      {"xterm", "\x1b[24;5~", Ext(138)},        // Ctrl+F12
      {"xterm", "\x1b[1;7P", Named("ALT_F1")},  // Ctrl+Alt+F1: Alt wins, as on the PC
      {"xterm", "\x1b[1;2A", Named("UP")},      // Shift+Up is Up
      {"xterm", "\x1b[1;5D", Ext(115)},         // Ctrl+Left
      {"xterm", "\x1bO5P", Named("CTRL_F1")},   // older SS3 form
      {"xterm", "\x1b" "0", Named("ALT_0")},
      {"xterm", "\x1b" "1", Named("ALT_1")},
      {"xterm", "\x1b" "9", Named("ALT_9")},
      {"xterm", "\x1bx", Named("ALT_X")},
      {"xterm", "\x1bX", Named("ALT_X")},
      {"xterm", "\x1bq", Named("ALT_Q")},
      {"xterm", "\x1b\r", Ext(28)},  // Alt+Enter
      // tmux and screen (TERM=screen, tmux-256color).
      {"tmux", "\x1b[1~", Named("HOME")},
      {"tmux", "\x1b[4~", Named("END")},
      {"tmux", "\x1b[13;5u", Named("CTRL_ENTER")},  // extended-keys, CSI-u
      {"tmux", "\x1b[1;5H", Named("CTRL_HOME")},
      {"tmux", "\x1b[2;5~", Named("CTRL_INS")},
      {"tmux", "\x1b[120;3u", Named("ALT_X")},
      {"tmux", "\x1b[115;5u", Named("CTRL_S")},
      {"tmux", "\x1b[9;2u", Named("SHIFT_TAB")},
      // The Linux console.
      {"linux", "\x1b[[A", Named("F1")},
      {"linux", "\x1b[[B", Named("F2")},
      {"linux", "\x1b[[C", Named("F3")},
      {"linux", "\x1b[[D", Named("F4")},
      {"linux", "\x1b[[E", Named("F5")},
      {"linux", "\x1b[17~", Named("F6")},
      {"linux", "\x1b[1~", Named("HOME")},
      {"linux", "\x1b[4~", Named("END")},
      {"linux", "\x1b[2~", Named("INS")},
      {"linux", "\x1b[25~", Ext(86)},  // Shift+F3
      {"linux", "\x1bm", Named("ALT_M")},
      // rxvt.
      {"rxvt", "\x1b[7~", Named("HOME")},
      {"rxvt", "\x1b[8~", Named("END")},
      {"rxvt", "\x1b[11~", Named("F1")},
      {"rxvt", "\x1b[2^", Named("CTRL_INS")},
      {"rxvt", "\x1b[7^", Named("CTRL_HOME")},
      {"rxvt", "\x1b\x1b[11~", Named("ALT_F1")},
      {"rxvt", "\x1b\x1b[2~", Named("ALT_INS")},
      // UTF-8 letters of code page 437 become their byte.
      {"utf-8", "\xc3\xa4", 0x84},  // ä
      {"utf-8", "\xc3\x84", 0x8E},  // Ä
      {"utf-8", "\xc3\xbc", 0x81},  // ü
      {"utf-8", "\xc3\x9c", 0x9A},  // Ü
      {"utf-8", "\xc3\x96", 0x99},  // Ö
      {"utf-8", "\xc3\x9f", 0xE1},  // ß
      {"utf-8", "\xc3\xa9", 0x82},  // é
      {"utf-8", "\xc3\xb1", 0xA4},  // ñ
  };
  for (const auto& c : cases) {
    // Comparing the whole list also catches a sequence that gives the right key but leaks some of
    // its bytes as typed characters.
    EXPECT_EQ(Decode(c.bytes), std::vector<Key>{c.expected}) << Describe(c);
  }
}

// Every letter that code page 437 lacks is typed as its base letter, one entry at a time.
TEST(KeyDecoder, LettersOutsideTheCodePageBecomeTheirBaseLetter) {
  // The result is a string because some letters need two: Þ becomes TH, Ĳ becomes IJ and Œ becomes
  // OE.
  struct Typed {
    std::string utf8;
    std::string written;
  };
  const Typed cases[] = {
      {"À", "A"}, {"Á", "A"}, {"Â", "A"}, {"Ã", "A"}, {"È", "E"}, {"Ê", "E"},
      {"Ë", "E"}, {"Ì", "I"}, {"Í", "I"}, {"Î", "I"}, {"Ï", "I"}, {"Ð", "D"},
      {"Ò", "O"}, {"Ó", "O"}, {"Ô", "O"}, {"Õ", "O"}, {"Ø", "O"}, {"Ù", "U"},
      {"Ú", "U"}, {"Û", "U"}, {"Ý", "Y"}, {"Þ", "TH"}, {"ã", "a"}, {"ð", "d"},
      {"õ", "o"}, {"ø", "o"}, {"ý", "y"}, {"þ", "th"}, {"Ā", "A"}, {"ā", "a"},
      {"Ă", "A"}, {"ă", "a"}, {"Ą", "A"}, {"ą", "a"}, {"Ć", "C"}, {"ć", "c"},
      {"Ĉ", "C"}, {"ĉ", "c"}, {"Ċ", "C"}, {"ċ", "c"}, {"Č", "C"}, {"č", "c"},
      {"Ď", "D"}, {"ď", "d"}, {"Đ", "D"}, {"đ", "d"}, {"Ē", "E"}, {"ē", "e"},
      {"Ĕ", "E"}, {"ĕ", "e"}, {"Ė", "E"}, {"ė", "e"}, {"Ę", "E"}, {"ę", "e"},
      {"Ě", "E"}, {"ě", "e"}, {"Ĝ", "G"}, {"ĝ", "g"}, {"Ğ", "G"}, {"ğ", "g"},
      {"Ġ", "G"}, {"ġ", "g"}, {"Ģ", "G"}, {"ģ", "g"}, {"Ĥ", "H"}, {"ĥ", "h"},
      {"Ħ", "H"}, {"ħ", "h"}, {"Ĩ", "I"}, {"ĩ", "i"}, {"Ī", "I"}, {"ī", "i"},
      {"Ĭ", "I"}, {"ĭ", "i"}, {"Į", "I"}, {"į", "i"}, {"İ", "I"}, {"ı", "i"},
      {"Ĳ", "IJ"}, {"ĳ", "ij"}, {"Ĵ", "J"}, {"ĵ", "j"}, {"Ķ", "K"}, {"ķ", "k"},
      {"ĸ", "k"}, {"Ĺ", "L"}, {"ĺ", "l"}, {"Ļ", "L"}, {"ļ", "l"}, {"Ľ", "L"},
      {"ľ", "l"}, {"Ŀ", "L"}, {"ŀ", "l"}, {"Ł", "L"}, {"ł", "l"}, {"Ń", "N"},
      {"ń", "n"}, {"Ņ", "N"}, {"ņ", "n"}, {"Ň", "N"}, {"ň", "n"}, {"ŉ", "n"},
      {"Ŋ", "N"}, {"ŋ", "n"}, {"Ō", "O"}, {"ō", "o"}, {"Ŏ", "O"}, {"ŏ", "o"},
      {"Ő", "O"}, {"ő", "o"}, {"Œ", "OE"}, {"œ", "oe"}, {"Ŕ", "R"}, {"ŕ", "r"},
      {"Ŗ", "R"}, {"ŗ", "r"}, {"Ř", "R"}, {"ř", "r"}, {"Ś", "S"}, {"ś", "s"},
      {"Ŝ", "S"}, {"ŝ", "s"}, {"Ş", "S"}, {"ş", "s"}, {"Š", "S"}, {"š", "s"},
      {"Ţ", "T"}, {"ţ", "t"}, {"Ť", "T"}, {"ť", "t"}, {"Ŧ", "T"}, {"ŧ", "t"},
      {"Ũ", "U"}, {"ũ", "u"}, {"Ū", "U"}, {"ū", "u"}, {"Ŭ", "U"}, {"ŭ", "u"},
      {"Ů", "U"}, {"ů", "u"}, {"Ű", "U"}, {"ű", "u"}, {"Ų", "U"}, {"ų", "u"},
      {"Ŵ", "W"}, {"ŵ", "w"}, {"Ŷ", "Y"}, {"ŷ", "y"}, {"Ÿ", "Y"}, {"Ź", "Z"},
      {"ź", "z"}, {"Ż", "Z"}, {"ż", "z"}, {"Ž", "Z"}, {"ž", "z"}, {"ſ", "s"},
      {"Ș", "S"}, {"ș", "s"}, {"Ț", "T"}, {"ț", "t"},
  };
  for (const Typed& c : cases) {
    // One key is expected for each character written, so TH stands for two separate key presses.
    // The replacements are plain ASCII, so widening char to Key cannot turn them negative.
    std::vector<Key> expected(c.written.begin(), c.written.end());
    EXPECT_EQ(Decode(c.utf8), expected) << c.utf8;
  }
  // No Latin Extended-A letter is dropped.
  for (char32_t cp = 0x100; cp < 0x180; ++cp) EXPECT_FALSE(Cp437ForTyped(cp).empty()) << static_cast<int>(cp);
  // Letters the code page has keep their own byte; words keep every letter.
  EXPECT_EQ(Decode("\xc3\xbc"), std::vector<Key>{0x81});  // ü
  // æ has a byte of its own in code page 437, so it stays one key and is not spelled out as two
  // letters.
  EXPECT_EQ(Decode("\xc3\xa6"), std::vector<Key>{0x91});  // æ
  EXPECT_EQ(Decode("Šmartinska"), (std::vector<Key>{'S', 'm', 'a', 'r', 't', 'i', 'n', 's', 'k', 'a'}));
  // Both rules meet in one word: ó is in the code page and keeps 0xA2, while Ł and ź are not and
  // fall back to L and z.
  EXPECT_EQ(Decode("Łódź"), (std::vector<Key>{'L', 0xA2, 'd', 'z'}));
  EXPECT_EQ(Decode("Œuvre"), (std::vector<Key>{'O', 'E', 'u', 'v', 'r', 'e'}));
  // With Alt or Ctrl such a letter is no key of the PC.
  EXPECT_TRUE(Decode("\x1b" "Š").empty());
}

TEST(KeyDecoder, AltWithEveryLetterAndDigit) {
  for (char c = 'a'; c <= 'z'; ++c) {
    // The byte sent is the lower-case letter, but key names use capitals: 'x' - 'a' + 'A' is 'X',
    // giving ALT_X.
    std::string name = std::string("ALT_") + static_cast<char>(c - 'a' + 'A');
    EXPECT_EQ(Decode(std::string("\x1b") + c), std::vector<Key>{Named(name)}) << name;
  }
  for (char c = '0'; c <= '9'; ++c)
    EXPECT_EQ(Decode(std::string("\x1b") + c), std::vector<Key>{AltDigit(c)}) << c;
}

TEST(KeyDecoder, DropsWhatThePcCannotType) {
  // The NUL is built with a count because a literal "\0" would make an empty string and test
  // nothing. The entries cut short are held as prefixes at first and go when Decode settles them;
  // the complete ones are consumed without giving a key.
  const std::string dropped[] = {
      std::string(1, '\0'),   // NUL would read as the start of an extended key
      "\xe2\x82\xac",         // the euro sign: no code page 437 byte
      "\xe2\x98\xba",         // a smiley: code page 437 has it only as the control code 1
      "\x1b[99~",             // an unknown CSI
      "\x1b[200~",            // bracketed paste start
      "\x1b[1;5",             // a sequence cut short
      "\xc3",                 // a UTF-8 letter cut short
      "\xff",                 // never valid UTF-8
      "\x1b[57399u",          // a kitty key with no PC code
  };
  // Describe wants a SequenceCase, so the bytes are wrapped in one with an empty label and an
  // unused key.
  for (const auto& bytes : dropped) EXPECT_TRUE(Decode(bytes).empty()) << Describe({"", bytes, 0});
}

TEST(KeyDecoder, SeveralKeysInOneReadAndGarbageBetween) {
  // The unknown sequence must be consumed up to its closing '~'. If the decoder gave up earlier,
  // the rest, such as "99~", would show up as typed text between b and c.
  EXPECT_EQ(Decode("\x1b[Aab\x1b[99~c\x1b[B\r"),
            (std::vector<Key>{Named("UP"), 'a', 'b', 'c', Named("DOWN"), Named("ENTER")}));
  // Tab and Enter keep their control codes, 9 and 13, and need no escape sequence.
  EXPECT_EQ(Decode("DL1ABC\t59\r"), (std::vector<Key>{'D', 'L', '1', 'A', 'B', 'C', 9, '5', '9', 13}));
}

TEST(KeyDecoder, AnswersFoundPartialAndNone) {
  KeyDecoder d;
  std::vector<Key> keys;
  // Partial means the bytes so far may still grow into a key, so they are held and nothing is
  // appended.
  EXPECT_EQ(FeedByte(d, 0x1b, 0, keys), DecodeAnswer::Partial);
  EXPECT_EQ(FeedByte(d, '[', 10, keys), DecodeAnswer::Partial);
  EXPECT_EQ(FeedByte(d, '2', 20, keys), DecodeAnswer::Partial);
  EXPECT_EQ(FeedByte(d, '~', 30, keys), DecodeAnswer::Found);
  EXPECT_EQ(keys, std::vector<Key>{Named("INS")});
  // A finished key must leave nothing behind, or the next byte would be read as the continuation
  // of an old sequence.
  EXPECT_TRUE(d.pending.empty());
  EXPECT_EQ(FeedByte(d, 0xe2, 40, keys), DecodeAnswer::Partial);
  EXPECT_EQ(FeedByte(d, 0x82, 50, keys), DecodeAnswer::Partial);
  // The third byte completes a valid UTF-8 character, the euro sign, which has no key. None means
  // the bytes are used up without a result, unlike Partial, where more are awaited.
  EXPECT_EQ(FeedByte(d, 0xac, 60, keys), DecodeAnswer::None);
  EXPECT_EQ(FeedByte(d, 0, 70, keys), DecodeAnswer::None);
  // INS is still the one key in the list: neither the euro sign nor the NUL added anything.
  EXPECT_EQ(keys.size(), 1u);
}

TEST(KeyDecoder, LoneEscIsSettledByTheEscapeWindowOnTheInjectedClock) {
  KeyDecoder d;
  std::vector<Key> keys;
  FeedByte(d, 0x1b, 5'000'000, keys);
  ASSERT_TRUE(SettleDeadline(d).has_value());
  EXPECT_EQ(*SettleDeadline(d), 5'000'000 + kEscapeWindowMicros);
  EXPECT_FALSE(SettleDecoder(d, 5'000'000 + kEscapeWindowMicros - 1, keys));
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(SettleDecoder(d, 5'000'000 + kEscapeWindowMicros, keys));
  EXPECT_EQ(keys, std::vector<Key>{Named("ESC")});
  EXPECT_FALSE(SettleDeadline(d).has_value());
}

// Esc and a key typed after it are two keys at any typing pace; only Esc and its character in one
// write of the terminal (one read, or a write split a few milliseconds apart) are an Alt key.
TEST(KeyDecoder, EscThenALetterIsAltOnlyWhenBothComeAsOneWrite) {
  struct Case {
    char letter;
    int64_t gapMicros;  // from the Esc to the letter; -1: both in one read
    bool alt;
  };
  const Case cases[] = {
      {'m', -1, true},      {'m', 0, true},       {'m', 5'000, true},   {'m', 9'999, true},
      {'m', 10'000, false}, {'m', 20'000, false}, {'m', 40'000, false}, {'m', 60'000, false},
      {'m', 90'000, false}, {'m', 150'000, false}, {'b', 60'000, false}, {'y', 60'000, false},
      {'e', 20'000, false}, {'q', 40'000, false},  {'o', 60'000, false}, {'b', -1, true},
      {'y', -1, true},      {'o', 3'000, true},
  };
  for (const Case& c : cases) {
    KeyDecoder d;
    std::vector<Key> keys;
    const int64_t escAt = 7'000'000;
    FeedByte(d, 0x1b, escAt, keys);
    // The key wait looks again at every moment before the letter: the Esc is settled by then or not.
    if (c.gapMicros > 0) SettleDecoder(d, escAt + c.gapMicros - 1, keys);
    FeedByte(d, static_cast<uint8_t>(c.letter), escAt + std::max<int64_t>(c.gapMicros, 0), keys);
    SettleDecoder(d, escAt + 1'000'000, keys);
    const std::string upper(1, static_cast<char>(c.letter - 'a' + 'A'));
    const std::vector<Key> expected =
        c.alt ? std::vector<Key>{AltLetter(upper[0])} : std::vector<Key>{Named("ESC"), static_cast<Key>(c.letter)};
    EXPECT_EQ(keys, expected) << c.letter << " " << c.gapMicros << " us";
  }
}

// Esc twice and a sequence begun: Esc alone waits only its window, a sequence's rest may trickle in.
TEST(KeyDecoder, SequenceBegunTogetherMayArriveByteByByte) {
  KeyDecoder d;
  std::vector<Key> keys;
  FeedByte(d, 0x1b, 0, keys);
  FeedByte(d, '[', 0, keys);  // one write, split on its way
  int64_t t = 0;
  for (char c : std::string("21;3~")) FeedByte(d, static_cast<uint8_t>(c), t += 20'000, keys);
  EXPECT_EQ(keys, std::vector<Key>{Named("ALT_F10")});

  KeyDecoder twice;
  std::vector<Key> escs;
  FeedByte(twice, 0x1b, 0, escs);
  FeedByte(twice, 0x1b, 2'000, escs);
  EXPECT_EQ(*SettleDeadline(twice), 2'000 + kEscapeWindowMicros);
  FeedByte(twice, 'm', 80'000, escs);
  EXPECT_EQ(escs, (std::vector<Key>{Named("ESC"), Named("ESC"), 'm'}));
}

TEST(KeyDecoder, TimedOutPrefixesSettle) {
  // A second Esc is held too, because rxvt sends Alt with a function key as Esc followed by that
  // key's whole sequence. When nothing follows, both count as Esc keys.
  EXPECT_EQ(Decode("\x1b\x1b"), (std::vector<Key>{Named("ESC"), Named("ESC")}));
  // Esc Esc x is no such sequence, so the first Esc stands alone and the second joins the x as
  // Alt.
  EXPECT_EQ(Decode("\x1b\x1bx"), (std::vector<Key>{Named("ESC"), Named("ALT_X")}));
  // Esc O also starts sequences such as F1 (Esc O P), so Alt+O can be recognised only after the
  // timeout.
  EXPECT_EQ(Decode("\x1bO"), std::vector<Key>{Named("ALT_O")});
  // An unfinished sequence starting with Esc [ is dropped whole; its digits and semicolon must not
  // appear as typed text.
  EXPECT_EQ(Decode("\x1b[1;"), std::vector<Key>{});
}

TEST(KeyDecoder, NoTableSequenceHidesAnother) {
  const auto& table = TerminalSequences();
  for (size_t i = 0; i < table.size(); ++i)
    for (size_t j = 0; j < table.size(); ++j)
      if (i != j) {
        // If one entry were the beginning of another, the shorter would match first and the longer
        // could never be reached. Two entries with the same bytes fail as well, since equal
        // strings start with each other.
        EXPECT_FALSE(table[j].bytes.starts_with(table[i].bytes)) << Describe({"", table[i].bytes, 0});
      }
  // An entry for which PcKeyFor gives 0 would be a sequence in the table without a key to deliver.
  for (const auto& e : table) EXPECT_NE(PcKeyFor({e.key, 0, e.mods}), 0) << Describe({"", e.bytes, 0});
}

TEST(KeyDecoder, OverlongSequencesAreDroppedNotHeld) {
  // The final x ends the overlong sequence and is dropped with it. Had the decoder stopped
  // skipping at some length limit, the remaining digits or the x would come out as keys.
  std::string bytes = "\x1b[" + std::string(100, '1') + "x";
  EXPECT_EQ(Decode(bytes), std::vector<Key>{});
  // Typing resumes with the first byte after the dropped sequence.
  EXPECT_EQ(Decode(bytes + "ab"), (std::vector<Key>{'a', 'b'}));
  KeyDecoder d;
  std::vector<Key> keys;
  FeedByte(d, 0x1b, 0, keys);
  FeedByte(d, '[', 0, keys);
  // Digits and semicolons can continue such a sequence without end, and as the clock stands at 0
  // no timeout cuts it off. The bytes held must still stay within kLongestSequence.
  for (int i = 0; i < 10000; ++i) FeedByte(d, i % 2 ? '1' : ';', 0, keys);
  EXPECT_LE(d.pending.size(), kLongestSequence);
  FeedByte(d, '~', 0, keys);
  FeedByte(d, 'q', 0, keys);
  // The '~' closes the dropped sequence and is swallowed. The q comes out at once, without
  // settling, which shows the decoder is back in its starting state.
  EXPECT_EQ(keys, std::vector<Key>{'q'});
}

}  // namespace
}  // namespace euhfc
