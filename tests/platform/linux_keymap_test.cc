// The Linux console keymap in contrib/ makes the console send xterm's sequences for the modified keys;
// every key it maps must decode to the PC code the logger expects.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/key_decoder.h"

namespace euhfc {
namespace {

// EUHFC_FIXTURES is a macro the build must define as a string; the keymap is found by climbing two
// directories from it, so moving either directory breaks the path.
const std::string kKeymap = std::string(EUHFC_FIXTURES) + "/../../contrib/linux-console.keymap";

// A key reaches its bytes in two steps, as in the keymap itself: modifier and key code name a
// function keysym, and the keysym names a string.
struct Keymap {
  std::map<std::string, std::string> keysymOf;  // "control 110" -> "F76"
  std::map<std::string, std::string> stringOf;  // "F76" -> bytes
};

// loadkeys' string escapes: octal \NNN, \\ and \".
std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash that ends the text has nothing to escape and is kept as it is.
    if (text[i] != '\\' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    if (text[i + 1] >= '0' && text[i + 1] <= '7') {
      int value = 0, digits = 0;
      // At most three octal digits belong to one escape: \033 gives 0, 3, then 3 * 8 + 3 = 27, the
      // ESC byte. A fourth digit would be ordinary text.
      while (digits < 3 && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7') {
        value = value * 8 + (text[++i] - '0');
        ++digits;
      }
      out += static_cast<char>(value);
    } else {
      out += text[++i];
    }
  }
  return out;
}

// Reads "modifier keycode N = Fnn" and "string Fnn = \"...\"" lines; comments and blanks are skipped.
Keymap ReadKeymap() {
  std::ifstream in(kKeymap);
  EXPECT_TRUE(in.good()) << kKeymap;
  Keymap map;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string first, second, third, fourth;
    words >> first >> second >> third;
    if (first == "string" && third == "=") {
      // The outermost quotes are taken, so an escaped quote inside the string stays part of it. A
      // line with one quote or none fails the check and stores nothing.
      size_t open = line.find('"'), close = line.rfind('"');
      EXPECT_LT(open, close) << line;
      if (open < close) map.stringOf[second] = Unescape(line.substr(open + 1, close - open - 1));
    } else if (second == "keycode") {
      words >> fourth;
      EXPECT_EQ(fourth, "=") << line;
      std::string keysym;
      words >> keysym;
      map.keysymOf[first + " " + third] = keysym;
    } else {
      ADD_FAILURE() << "unexpected line: " << line;
    }
  }
  return map;
}

// The bytes arrive together at time 0. Settling at the escape timeout makes the decoder give up
// waiting for more, so an unfinished sequence shows up as wrong keys.
std::vector<Key> Decode(const std::string& bytes) {
  KeyDecoder d;
  std::vector<Key> keys;
  for (char c : bytes) FeedByte(d, static_cast<uint8_t>(c), 0, keys);
  SettleDecoder(d, d.escapeTimeoutMicros, keys);
  return keys;
}

struct MappedKey {
  const char* modifier;
  int keycode;  // the kernel's key code
  const char* name;
};

TEST(LinuxConsoleKeymap, EveryMappedKeyDecodesToItsPcCode) {
  const MappedKey cases[] = {
      {"control", 59, "CTRL_F1"},   {"control", 60, "CTRL_F2"},  {"alt", 59, "ALT_F1"},
      {"alt", 60, "ALT_F2"},        {"alt", 67, "ALT_F9"},       {"alt", 68, "ALT_F10"},
      {"control", 110, "CTRL_INS"}, {"alt", 110, "ALT_INS"},     {"control", 102, "CTRL_HOME"},
      {"control", 107, "CTRL_END"}, {"control", 104, "CTRL_PGUP"}, {"control", 109, "CTRL_PGDN"},
      {"control", 28, "CTRL_ENTER"}, {"control", 96, "CTRL_ENTER"}, {"shift", 15, "SHIFT_TAB"},
  };
  Keymap map = ReadKeymap();
  // Equal counts, together with the lookup of each case below, prove that the file maps these keys
  // and no others.
  EXPECT_EQ(map.keysymOf.size(), std::size(cases)) << "a mapped key without a case here";
  for (const auto& c : cases) {
    std::string where = std::string(c.modifier) + " " + std::to_string(c.keycode);
    ASSERT_TRUE(map.keysymOf.count(where)) << where << " is not mapped";
    const std::string& keysym = map.keysymOf[where];
    ASSERT_TRUE(map.stringOf.count(keysym)) << keysym << " has no string";
    // Whole vectors are compared, so stray keys after the right one fail too.
    EXPECT_EQ(Decode(map.stringOf[keysym]), std::vector<Key>{*KeyFromName(c.name)}) << where << " (" << c.name << ")";
  }
}

}  // namespace
}  // namespace euhfc
