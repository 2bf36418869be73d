// The one-line editor every prompt shares: a value (text, cursor, offer) and a layout of the
// prompt's rules. Insert at the cursor, Backspace, Del, Home, End, Left, Right and, where the layout
// says so, Esc to empty; each prompt handles its own ending keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/keys.h"

namespace euhfc {

struct LineEdit {
  std::string text;
  int cursor = 1;  // 1 = before the first character, at most text length + 1 (or the layout's limit)
  bool offered = false;  // the text is a value offered, not yet edited: a typed character replaces it
};

// The character a typed key puts in at the cursor, 0 when the prompt takes none there.
using CharacterRule = char (*)(Key k, int cursor);

// What a field at its maximum length does with one more character.
enum class WhenFull : uint8_t {
  RefusedPastEnd,  // taken while the cursor is inside the maximum; the text loses its last character
  Refused,         // taken only while the text is shorter than the maximum
  CutsLast,        // always taken; the text loses its last character (one typed at the end is lost)
};

struct LineLayout {
  size_t maxLength = 12;
  CharacterRule takes = nullptr;
  bool upperCase = true;
  WhenFull whenFull = WhenFull::CutsLast;
  bool escClears = false;
  char kept = 0;  // a separator the erasing keys leave standing (the dots of a date)
  // A cursor that roams a fixed-column line up to this place, past the text's end; 0: up to just
  // past the text.
  int cursorLimit = 0;
  int endCursor = 0;               // where End goes; 0: just past the text
  size_t backspaceMinLength = 0;   // Backspace erases nothing in a text this short or shorter
  int typedCursorLimit = 0;        // a typed character leaves the cursor at most here; 0: no limit
};

// Letters a-z to A-Z when the layout upper-cases.
Key LineKey(const LineLayout& layout, Key k);

// Puts character c in at the cursor as a typed key would: an offered value goes first, then the
// character is taken where the layout has room. True when it went in.
bool InsertCharacter(LineEdit& e, const LineLayout& layout, char c);

// Applies one key; false when it is none of the editor's (an ending key, or one to ignore). A
// character the layout takes is inserted where there is room; any other editing key ends the offer.
bool ApplyLineKey(LineEdit& e, const LineLayout& layout, Key k);

// Character rules shared by several prompts.
char TakesDigit(Key k, int cursor);
char TakesAny(Key k, int cursor);

}  // namespace euhfc
