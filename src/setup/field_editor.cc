#include "setup/field_editor.h"

#include <algorithm>

#include "core/logger.h"
#include "core/offered_value.h"
#include "screen/draw.h"

namespace euhfc {
namespace {

bool IsDigit(Key k) { return k >= '0' && k <= '9'; }
bool IsUpperLetter(Key k) { return k >= 'A' && k <= 'Z'; }

bool IsAccepted(Accepts accepts, Key k) {
  switch (accepts) {
    case Accepts::CallSign: return k == '/' || IsDigit(k) || IsUpperLetter(k);
    case Accepts::Digits: return IsDigit(k);
    case Accepts::Country: return k == ' ' || IsDigit(k) || IsUpperLetter(k);
    case Accepts::Email: return k >= 33 && k <= 128;
    case Accepts::Address: return k >= 32 && k <= 254;
  }
  return false;
}

// Room for one more character: the exchange takes a digit while it has fewer than 2, an address
// line every character (one typed into a full line is lost), the others while the cursor is inside
// the maximum length.
bool HasRoom(const FieldEdit& e, const FieldLayout& layout) {
  switch (layout.accepts) {
    case Accepts::Digits: return e.text.size() < layout.maxLength;
    case Accepts::Address: return true;
    default: return static_cast<size_t>(e.cursor) <= layout.maxLength;
  }
}

void Insert(FieldEdit& e, const FieldLayout& layout, char c) {
  e.text.insert(static_cast<size_t>(e.cursor - 1), 1, c);
  if (e.text.size() > layout.maxLength) e.text.resize(layout.maxLength);
  e.cursor = std::min(e.cursor + 1, static_cast<int>(e.text.size()) + 1);
}

// Backspace, Del, the cursor keys and Esc; false for any other key.
bool EditInPlace(FieldEdit& e, Key k) {
  const int end = static_cast<int>(e.text.size()) + 1;
  switch (k) {
    case key::kBackspace:
      if (e.cursor > 1) e.text.erase(static_cast<size_t>(--e.cursor - 1), 1);
      return true;
    case key::kDel:
      if (e.cursor < end) e.text.erase(static_cast<size_t>(e.cursor - 1), 1);
      return true;
    case key::kLeft: e.cursor = std::max(1, e.cursor - 1); return true;
    case key::kRight: e.cursor = std::min(end, e.cursor + 1); return true;
    case key::kHome: e.cursor = 1; return true;
    case key::kEnd: e.cursor = end; return true;
    case key::kEsc:
      e.text.clear();
      e.cursor = 1;
      return true;
    default: return false;
  }
}

}  // namespace

std::optional<std::string> CallAsTyped(std::string_view text) {
  text = text.substr(0, text.find_last_not_of(' ') + 1);
  std::string call;
  for (char c : text) {
    Key k = static_cast<uint8_t>(c);
    if (k >= 'a' && k <= 'z') k = k - 'a' + 'A';
    if (!IsAccepted(Accepts::CallSign, k)) return std::nullopt;
    call += static_cast<char>(k);
  }
  return call;
}

Key FieldKey(const FieldLayout& layout, Key k) {
  if (layout.upperCase && k >= 'a' && k <= 'z') return k - 'a' + 'A';
  return k;
}

bool ApplyEditKey(FieldEdit& e, const FieldLayout& layout, Key k) {
  e.cursor = std::clamp(e.cursor, 1, static_cast<int>(e.text.size()) + 1);
  k = FieldKey(layout, k);
  if (!IsExtended(k) && k != key::kEsc && k != key::kBackspace && IsAccepted(layout.accepts, k)) {
    TypeOverOffer(e.offered, e.text, e.cursor, 1);
    if (HasRoom(e, layout)) Insert(e, layout, static_cast<char>(k));
    return true;
  }
  if (!EditInPlace(e, k)) return false;
  EndOffer(e.offered);
  return true;
}

void DrawField(Logger& lg, const FieldLayout& layout, const FieldEdit& edit) {
  Screen& s = lg.screen;
  int text = layout.greyField ? color::kBlack : color::kWhite;
  int back = layout.greyField ? color::kLightGrey : color::kBlack;
  FillRect(s, layout.left, layout.row, layout.right, layout.row, text, back);
  // Written cell by cell so that a full line never wraps or scrolls the window.
  for (size_t i = 0; i < edit.text.size() && layout.textColumn + static_cast<int>(i) <= kScreenCols; ++i) {
    Cell& c = CellAt(s, layout.textColumn + static_cast<int>(i), layout.row);
    c.ch = static_cast<uint8_t>(edit.text[i]);
    c.attr = static_cast<uint8_t>(back << 4 | text);
  }
  GotoXY(s, std::min(layout.textColumn + edit.cursor - 1, kScreenCols), layout.row);
}

Key ReadSetupKey(Logger& lg) {
  uint8_t c = ReadKey(lg.platform);
  Key k = c == 0 ? Ext(ReadKey(lg.platform)) : Key{c};
  if (k == AltLetter('X')) EndFromSetup(lg);
  return k;
}

void EndFromSetup(Logger& lg) {
  Screen& s = lg.screen;
  FillRect(s, 1, 1, kScreenCols, kScreenRows, color::kLightGrey, color::kBlack);
  EndProgram(lg.platform, 0);
}

}  // namespace euhfc
