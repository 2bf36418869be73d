#include "setup/field_editor.h"

#include <algorithm>

#include "core/logger.h"
#include "screen/draw.h"

namespace euhfc {
namespace {

bool IsDigit(Key k) { return k >= '0' && k <= '9'; }
bool IsUpperLetter(Key k) { return k >= 'A' && k <= 'Z'; }

bool IsAccepted(Accepts accepts, Key k) {
  switch (accepts) {
    case Accepts::CallSign: return k == ' ' || k == '/' || IsDigit(k) || IsUpperLetter(k);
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
bool HasRoom(const FieldEdit& e, const FieldSpec& spec) {
  switch (spec.accepts) {
    case Accepts::Digits: return e.text.size() < spec.maxLength;
    case Accepts::Address: return true;
    default: return static_cast<size_t>(e.cursor) <= spec.maxLength;
  }
}

void Insert(FieldEdit& e, const FieldSpec& spec, char c) {
  e.text.insert(static_cast<size_t>(e.cursor - 1), 1, c);
  if (e.text.size() > spec.maxLength) e.text.resize(spec.maxLength);
  e.cursor = std::min(e.cursor + 1, static_cast<int>(e.text.size()) + 1);
}

}  // namespace

Key FieldKey(const FieldSpec& spec, Key k) {
  if (spec.upperCase && k >= 'a' && k <= 'z') return k - 'a' + 'A';
  return k;
}

bool ApplyEditKey(FieldEdit& e, const FieldSpec& spec, Key k) {
  const int end = static_cast<int>(e.text.size()) + 1;
  e.cursor = std::clamp(e.cursor, 1, end);
  k = FieldKey(spec, k);
  if (!IsExtended(k) && k != key::kEsc && k != key::kBackspace && IsAccepted(spec.accepts, k)) {
    if (HasRoom(e, spec)) Insert(e, spec, static_cast<char>(k));
    return true;
  }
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

void DrawField(Logger& lg, const FieldSpec& spec, const FieldEdit& edit) {
  Screen& s = lg.screen;
  int text = spec.greyField ? color::kBlack : color::kWhite;
  int back = spec.greyField ? color::kLightGrey : color::kBlack;
  FillRect(s, spec.left, spec.row, spec.right, spec.row, text, back);
  // Written cell by cell so that a full line never wraps or scrolls the window.
  for (size_t i = 0; i < edit.text.size() && spec.textColumn + static_cast<int>(i) <= kScreenCols; ++i) {
    Cell& c = CellAt(s, spec.textColumn + static_cast<int>(i), spec.row);
    c.ch = static_cast<uint8_t>(edit.text[i]);
    c.attr = static_cast<uint8_t>(back << 4 | text);
  }
  GotoXY(s, std::min(spec.textColumn + edit.cursor - 1, kScreenCols), spec.row);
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
