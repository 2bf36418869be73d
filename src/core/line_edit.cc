/*
 * Edits one line of text by the rules of a layout. ApplyLineKey clamps the cursor, offers a plain
 * key to the layout's character rule and passes what the rule declines to EditInPlace. Cursor
 * positions are 1-based and text indexes 0-based, hence the cursor - 1 below.
 */
#include "core/line_edit.h"

#include <algorithm>

#include "core/offered_value.h"

namespace euhfc {
namespace {

int TextEnd(const LineEdit& e) { return static_cast<int>(e.text.size()) + 1; }
int CursorEnd(const LineEdit& e, const LineLayout& layout) {
  return layout.cursorLimit > 0 ? layout.cursorLimit : TextEnd(e);
}

bool HasRoom(const LineEdit& e, const LineLayout& layout) {
  switch (layout.whenFull) {
    // With a maximum of 5, cursor 5 still inserts into a full text and pushes its last character
    // out, while cursor 6 is refused.
    case WhenFull::RefusedPastEnd: return static_cast<size_t>(e.cursor) <= layout.maxLength;
    case WhenFull::Refused: return e.text.size() < layout.maxLength;
    case WhenFull::CutsLast: return true;
  }
  return false;
}

// Erases the character at index at, unless it is the layout's separator or there is none.
void EraseAt(LineEdit& e, const LineLayout& layout, int at) {
  if (at < 0 || at >= static_cast<int>(e.text.size())) return;
  if (layout.kept != 0 && e.text[static_cast<size_t>(at)] == layout.kept) return;
  e.text.erase(static_cast<size_t>(at), 1);
}

// Backspace, Del, the cursor keys and Esc; false for any other key.
bool EditInPlace(LineEdit& e, const LineLayout& layout, Key k) {
  switch (k) {
    case key::kBackspace:
      // The cursor steps left even where EraseAt declines, which carries it over a kept dot or
      // back across columns beyond the text.
      if (e.cursor > 1 && e.text.size() > layout.backspaceMinLength) EraseAt(e, layout, --e.cursor - 1);
      return true;
    case key::kDel: EraseAt(e, layout, e.cursor - 1); return true;
    case key::kLeft: e.cursor = std::max(1, e.cursor - 1); return true;
    case key::kRight: e.cursor = std::min(CursorEnd(e, layout), e.cursor + 1); return true;
    case key::kHome: e.cursor = 1; return true;
    case key::kEnd: e.cursor = layout.endCursor > 0 ? layout.endCursor : TextEnd(e); return true;
    case key::kEsc:
      if (!layout.escClears) return false;
      e.text.clear();
      e.cursor = 1;
      return true;
    default: return false;
  }
}

}  // namespace

char TakesDigit(Key k, int) { return k >= '0' && k <= '9' ? static_cast<char>(k) : 0; }
char TakesAny(Key k, int) { return k > 0 && k < 256 ? static_cast<char>(k) : 0; }

Key LineKey(const LineLayout& layout, Key k) {
  if (layout.upperCase && k >= 'a' && k <= 'z') return k - 'a' + 'A';
  return k;
}

bool InsertCharacter(LineEdit& e, const LineLayout& layout, char c) {
  // Comes before the room check, so that a full offered value does not block the character
  // replacing it.
  TypeOverOffer(e.offered, e.text, e.cursor, 1);
  if (!HasRoom(e, layout)) return false;
  // A roaming cursor past the text's end adds the character at the end.
  const size_t at = std::min(static_cast<size_t>(e.cursor - 1), e.text.size());
  e.text.insert(at, 1, c);
  if (e.text.size() > layout.maxLength) e.text.resize(layout.maxLength);
  int next = std::min(e.cursor + 1, CursorEnd(e, layout));
  // Speed "2" with the cursor at 2: typing 5 gives "25" and the cursor stays at 2, so a following
  // 8 gives "28". A cursor already past the limit is not pulled back.
  if (layout.typedCursorLimit > 0) next = std::min(next, std::max(e.cursor, layout.typedCursorLimit));
  e.cursor = next;
  return true;
}

bool ApplyLineKey(LineEdit& e, const LineLayout& layout, Key k) {
  e.cursor = std::clamp(e.cursor, 1, CursorEnd(e, layout));
  k = LineKey(layout, k);
  // TakesAny accepts codes 1 to 255, control characters too, so a prompt using it must handle its
  // ending keys before calling.
  if (!IsExtended(k) && k != key::kEsc && k != key::kBackspace) {
    if (const char c = layout.takes(k, e.cursor); c != 0) {
      // A character refused for lack of room still counts as handled.
      InsertCharacter(e, layout, c);
      return true;
    }
  }
  if (!EditInPlace(e, layout, k)) return false;
  EndOffer(e.offered);
  return true;
}

}  // namespace euhfc
