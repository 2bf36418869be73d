// The one-line text field of the set-up dialogs: insert at the cursor, Backspace, Del, the cursor
// keys, Esc to empty; the dialogs handle their own ending keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/keys.h"

namespace euhfc {

struct Logger;

enum class Accepts : uint8_t {
  CallSign,  // "/", digits, A-Z (no blank: no converter finds a log named with one)
  Digits,
  Country,   // blank, digits, A-Z
  Email,     // codes 33..128
  Address,   // codes 32..254
};

struct FieldLayout {
  int left = 1, right = 1, row = 1;  // the field window
  int textColumn = 1;                // where the text starts (one right of left with the leading blank)
  size_t maxLength = 12;
  Accepts accepts = Accepts::CallSign;
  bool upperCase = true;
  bool greyField = false;  // black on light grey; otherwise white on black
};

struct FieldEdit {
  std::string text;
  int cursor = 1;  // 1 = before the first character, at most text length + 1
  bool offered = false;  // the text is a value offered, not yet edited: a typed character replaces it
};

// A call from a file as the own-call field would have taken it typed: letters upper-cased, trailing
// blanks dropped; nullopt when a character is one the field refuses (a blank inside, a control byte,
// Esc, any other sign).
std::optional<std::string> CallAsTyped(std::string_view text);

// Upper-cases an ASCII letter when the field does.
Key FieldKey(const FieldLayout& layout, Key k);
// Applies one editing key; false when the key is not one of the editor's (an ending key, or one to
// ignore). Accepted characters are taken only where the field has room for them; the first one
// typed over an offered value replaces it, any other editing key ends the offer.
bool ApplyEditKey(FieldEdit& edit, const FieldLayout& layout, Key k);

// Clears the field window in its colours, writes the text and places the cursor.
void DrawField(Logger& lg, const FieldLayout& layout, const FieldEdit& edit);

// One key of a set-up dialog: a character, or an extended key as Ext(scan). Alt+X ends the program
// at once, with the screen cleared and nothing more written.
Key ReadSetupKey(Logger& lg);
[[noreturn]] void EndFromSetup(Logger& lg);

}  // namespace euhfc
