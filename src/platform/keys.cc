/*
 * Translates key codes to the names key scripts use and back. Both directions share one table of
 * fixed names and the Alt+letter and Alt+digit helpers, with numbered CHR and EXT forms for what
 * those leave over. The two are not exact mirrors: KeyToName gives a printable character as
 * itself, such as A for 65, while KeyFromName takes that key as CHR65.
 */
#include "platform/keys.h"

#include <array>
#include <vector>

namespace euhfc {

namespace {

constexpr KeyName kFixedNames[] = {
    {"ENTER", key::kEnter},        {"TAB", key::kTab},           {"ESC", key::kEsc},
    {"BACKSPACE", key::kBackspace}, {"SPACE", key::kSpace},       {"CTRL_ENTER", key::kCtrlEnter},
    {"CTRL_S", key::kCtrlS},       {"CTRL_T", key::kCtrlT},      {"CTRL_W", key::kCtrlW},
    {"CTRL_Y", key::kCtrlY},       {"F1", key::kF1},             {"F2", key::kF2},
    {"F3", key::kF3},              {"F4", key::kF4},             {"F5", key::kF5},
    {"F6", key::kF6},              {"F7", key::kF7},             {"F8", key::kF8},
    {"F9", key::kF9},              {"F10", key::kF10},           {"F11", key::kF11},
    {"F12", key::kF12},            {"UP", key::kUp},             {"DOWN", key::kDown},
    {"LEFT", key::kLeft},          {"RIGHT", key::kRight},       {"HOME", key::kHome},
    {"END", key::kEnd},            {"PGUP", key::kPgUp},         {"PGDN", key::kPgDn},
    {"INS", key::kIns},            {"DEL", key::kDel},           {"SHIFT_TAB", key::kShiftTab},
    {"CTRL_INS", key::kCtrlIns},   {"ALT_INS", key::kAltIns},    {"CTRL_F1", key::kCtrlF1},
    {"CTRL_F2", key::kCtrlF2},     {"ALT_F1", key::kAltF1},      {"ALT_F2", key::kAltF2},
    {"ALT_F9", key::kAltF9},       {"ALT_F10", key::kAltF10},    {"CTRL_HOME", key::kCtrlHome},
    {"CTRL_END", key::kCtrlEnd},   {"CTRL_PGUP", key::kCtrlPgUp}, {"CTRL_PGDN", key::kCtrlPgDn},
};

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
  for (const auto& n : kFixedNames)
    if (n.name == name) return n.key;
  // Five characters mean one letter or digit after ALT_, so ALT_F is Alt+F here, while ALT_F1 has
  // already matched in the table.
  if (name.size() == 5 && name.substr(0, 4) == "ALT_") {
    Key k = (name[4] >= '0' && name[4] <= '9') ? AltDigit(name[4]) : AltLetter(name[4]);
    if (k != 0) return k;
  }
  // Any code by number: CHR<1-255> a character, EXT<1-255> an extended key's scan code.
  if (name.size() >= 4 && name.size() <= 6 && (name.starts_with("CHR") || name.starts_with("EXT"))) {
    // The length check above leaves one to three digits, so value stays at 999 or below and cannot
    // overflow. EXT59 gives 256 + 59 = 315, the same key as F1.
    int value = 0;
    for (char c : name.substr(3)) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 255) return std::nullopt;
    return name.starts_with("EXT") ? Ext(value) : value;
  }
  return std::nullopt;
}

std::string KeyToName(Key k) {
  for (const auto& n : kFixedNames)
    if (n.key == k) return std::string(n.name);
  for (char c : kAltLetterOrder)
    if (AltLetter(c) == k) return std::string("ALT_") + c;
  for (char c = '0'; c <= '9'; ++c)
    if (AltDigit(c) == k) return std::string("ALT_") + c;
  // Space (32) has already left through the table as SPACE; 127 and above fall through to the CHR
  // form.
  if (!IsExtended(k) && k > 32 && k < 127) return std::string(1, static_cast<char>(k));
  return (IsExtended(k) ? "EXT" : "CHR") + std::to_string(IsExtended(k) ? ScanCode(k) : k);
}

}  // namespace euhfc
