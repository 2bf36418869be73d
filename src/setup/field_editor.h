// The one-line text fields of the set-up dialogs: the line editor's rules per kind of field, and the
// field's window; the dialogs handle their own ending keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/line_edit.h"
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

// Right of the set-up's fields: the hint area (the previous set-up's offer, the restore's questions)
// from this column to the last one inside the frame.
constexpr int kSetupHintLeft = 47, kSetupRowRight = 78;

struct FieldLayout {
  int left = 1, right = 1, row = 1;  // the field window
  int textColumn = 1;                // where the text starts (one right of left with the leading blank)
  size_t maxLength = 12;
  Accepts accepts = Accepts::CallSign;
  bool upperCase = true;
  bool greyField = false;  // black on light grey; otherwise white on black
};

using FieldEdit = LineEdit;

// A call from a file as the own-call field would have taken it typed: letters upper-cased, trailing
// blanks dropped; nullopt when a character is one the field refuses (a blank inside, a control byte,
// Esc, any other sign).
std::optional<std::string> CallAsTyped(std::string_view text);

// The line editor's rules of a field: Esc empties it; the exchange takes a digit while it has fewer
// than its maximum, an address line every character (one typed into a full line is lost), the
// others a character while the cursor is inside the maximum length.
LineLayout LineLayoutOf(const FieldLayout& layout);
// Applies one editing key with the field's rules (ApplyLineKey).
bool ApplyEditKey(FieldEdit& edit, const FieldLayout& layout, Key k);

// Why the field left out the character k typed into `before` (the edit as the key found it): not a
// character of the field, or the field full. Empty when k is no character or it went in.
std::string CharacterRefusal(const FieldLayout& layout, const FieldEdit& before, const FieldEdit& after, Key k);

// Why a dialog refused a key, in one short line above the dialogs; ClearRefusal takes it away.
void ShowRefusal(Logger& lg, std::string_view why);
void ClearRefusal(Logger& lg);

// Clears the field window in its colours, writes the text and places the cursor.
void DrawField(Logger& lg, const FieldLayout& layout, const FieldEdit& edit);

// One key of a set-up dialog: a character, or an extended key as Ext(scan). Alt+X ends the program
// at once, with the screen cleared and nothing more written.
Key ReadSetupKey(Logger& lg);
[[noreturn]] void EndFromSetup(Logger& lg);

}  // namespace euhfc
