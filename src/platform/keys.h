// The PC key codes the logger reads. An ordinary key is its character code (1-255); an extended key
// reaches the reader as 0 followed by its scan code. A Key value here is either a character code or
// kExtended + scan code, the form the key scripts and the decoder hand over.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace euhfc {

using Key = int;
constexpr Key kExtended = 256;
constexpr Key Ext(int scan) { return kExtended + scan; }
constexpr bool IsExtended(Key k) { return k >= kExtended; }
constexpr int ScanCode(Key k) { return k - kExtended; }

namespace key {
constexpr Key kBackspace = 8, kTab = 9, kCtrlEnter = 10, kEnter = 13, kEsc = 27, kSpace = 32;
constexpr Key kCtrlS = 19, kCtrlT = 20, kCtrlW = 23, kCtrlY = 25;
constexpr Key kF1 = Ext(59), kF2 = Ext(60), kF3 = Ext(61), kF4 = Ext(62), kF5 = Ext(63), kF6 = Ext(64),
              kF7 = Ext(65), kF8 = Ext(66), kF9 = Ext(67), kF10 = Ext(68), kF11 = Ext(133), kF12 = Ext(134);
constexpr Key kHome = Ext(71), kUp = Ext(72), kPgUp = Ext(73), kLeft = Ext(75), kRight = Ext(77),
              kEnd = Ext(79), kDown = Ext(80), kPgDn = Ext(81), kIns = Ext(82), kDel = Ext(83);
constexpr Key kShiftTab = Ext(15), kCtrlIns = Ext(146), kAltIns = Ext(162);
constexpr Key kCtrlF1 = Ext(94), kCtrlF2 = Ext(95), kAltF1 = Ext(104), kAltF2 = Ext(105), kAltF9 = Ext(112),
              kAltF10 = Ext(113);
constexpr Key kCtrlHome = Ext(119), kCtrlEnd = Ext(117), kCtrlPgUp = Ext(132), kCtrlPgDn = Ext(118);
constexpr Key kAlt0 = Ext(129);  // Alt+1..Alt+9 are 120..128
}  // namespace key

// The PC keyboard's letter rows, whose scan codes Alt+letter gives.
constexpr std::string_view kAltLetterOrder = "QWERTYUIOPASDFGHJKLZXCVBNM";
constexpr std::array<int, 26> kAltLetterScan = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                                                33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};

// Alt+letter, 'A'..'Z' (either case); 0 for anything else.
constexpr Key AltLetter(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  const auto pos = kAltLetterOrder.find(letter);
  return pos == std::string_view::npos ? 0 : Ext(kAltLetterScan[pos]);
}
// Alt+digit, '0'..'9'; 0 for anything else.
constexpr Key AltDigit(char digit) {
  if (digit == '0') return key::kAlt0;
  if (digit >= '1' && digit <= '9') return Ext(120 + (digit - '1'));
  return 0;
}

struct KeyName {
  std::string_view name;
  Key key;
};
// The one table of key names, shared by the key scripts and the decoder's tests:
// ENTER, TAB, ESC, BACKSPACE, SPACE, CTRL_ENTER, CTRL_S/T/W/Y, F1-F12, UP, DOWN, LEFT, RIGHT, HOME, END,
// PGUP, PGDN, INS, DEL, SHIFT_TAB, CTRL_INS, ALT_INS, CTRL_F1, CTRL_F2, ALT_F1, ALT_F2, ALT_F9, ALT_F10,
// CTRL_HOME, CTRL_END, CTRL_PGUP, CTRL_PGDN, ALT_A..ALT_Z, ALT_0..ALT_9; any other code as CHR<n>
// (a character, 1-255) or EXT<n> (an extended key's scan code).
std::optional<Key> KeyFromName(std::string_view name);
std::string KeyToName(Key k);  // the table's name, or the character itself, or "EXT<n>"

}  // namespace euhfc
