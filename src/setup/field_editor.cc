/*
 * Turns a set-up field's layout into rules for the shared line editor, and draws the field and its
 * refusals. IsAccepted is the one test of which characters a kind of field takes: typing reaches
 * it through the rule in the LineLayout, CharacterRefusal asks it again to explain a key that did
 * nothing, and CallAsTyped applies it to text from a file. A dialog keeps the edit as it was
 * before the key, applies the key, and hands both to CharacterRefusal.
 */
#include "setup/field_editor.h"

#include <algorithm>
#include <array>

#include "operating/logger.h"
#include "screen/dialog_map.h"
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

// These adapt IsAccepted to the editor's CharacterRule: the result is the character to insert, or
// 0 to refuse it. The second argument plays no part, so a character is judged alike wherever the
// cursor stands.
char TakesCallSign(Key k, int) { return IsAccepted(Accepts::CallSign, k) ? static_cast<char>(k) : 0; }
char TakesDigits(Key k, int) { return IsAccepted(Accepts::Digits, k) ? static_cast<char>(k) : 0; }
char TakesCountry(Key k, int) { return IsAccepted(Accepts::Country, k) ? static_cast<char>(k) : 0; }
char TakesEmail(Key k, int) { return IsAccepted(Accepts::Email, k) ? static_cast<char>(k) : 0; }
char TakesAddress(Key k, int) { return IsAccepted(Accepts::Address, k) ? static_cast<char>(k) : 0; }

CharacterRule RuleOf(Accepts accepts) {
  switch (accepts) {
    case Accepts::CallSign: return TakesCallSign;
    case Accepts::Digits: return TakesDigits;
    case Accepts::Country: return TakesCountry;
    case Accepts::Email: return TakesEmail;
    case Accepts::Address: return TakesAddress;
  }
  return TakesCallSign;
}

WhenFull WhenFullOf(Accepts accepts) {
  switch (accepts) {
    case Accepts::Digits: return WhenFull::Refused;
    case Accepts::Address: return WhenFull::CutsLast;
    default: return WhenFull::RefusedPastEnd;
  }
}

// What each kind of field says of a character it does not take, and the unit of its maximum.
struct FieldRefusalText {
  Accepts accepts;
  std::string_view notTaken;
  std::string_view unit;
};
// CharacterRefusal looks its kind up here; a kind without a row would be refused with no reason
// shown.
constexpr auto kFieldRefusals = std::to_array<FieldRefusalText>({
    {Accepts::CallSign, "A call sign takes letters, digits and / only", " characters"},
    {Accepts::Digits, "Digits only", " digits"},
    {Accepts::Country, "A country takes letters, digits and blanks only", " characters"},
    {Accepts::Email, "An e-mail address takes no accented letters", " characters"},
    {Accepts::Address, "An address takes no such character", " characters a line"},
});
constexpr std::string_view kEmailBlank = "An e-mail address takes no blanks";

bool IsTypedCharacter(Key k) { return !IsExtended(k) && k >= ' ' && k <= 255; }

}  // namespace

std::string CharacterRefusal(const FieldLayout& layout, const FieldEdit& before, const FieldEdit& after, Key k) {
  // A typed character that went in changes the text or moves the cursor, so only when both are as
  // before was it left out.
  if (!IsTypedCharacter(k) || after.text != before.text || after.cursor != before.cursor) return {};
  const Key typed = LineKey(LineLayoutOf(layout), k);
  for (const FieldRefusalText& r : kFieldRefusals) {
    if (r.accepts != layout.accepts) continue;
    // The field takes this character and yet nothing changed, so the field must be full.
    if (IsAccepted(r.accepts, typed)) return "At most " + std::to_string(layout.maxLength) + std::string(r.unit);
    // Codes from 129 up and the blank both fail the e-mail test, but the accented-letters text
    // would mislead for a blank, which has its own.
    return std::string(r.accepts == Accepts::Email && typed == ' ' ? kEmailBlank : r.notTaken);
  }
  return {};
}

void ShowRefusal(Logger& lg, std::string_view why) { DrawArea(lg.screen, area::kSetupRefusal, why); }
void ClearRefusal(Logger& lg) { ClearArea(lg.screen, area::kSetupRefusal, kDialogColors); }

std::optional<std::string> CallAsTyped(std::string_view text) {
  // For a text of blanks only the search gives npos, and npos + 1 is 0, so the result is an empty
  // call, not nullopt.
  text = text.substr(0, text.find_last_not_of(' ') + 1);
  std::string call;
  for (char c : text) {
    // Through uint8_t a byte above 127 becomes a code of 128 to 255, never a negative one.
    Key k = static_cast<uint8_t>(c);
    if (k >= 'a' && k <= 'z') k = k - 'a' + 'A';
    if (!IsAccepted(Accepts::CallSign, k)) return std::nullopt;
    call += static_cast<char>(k);
  }
  return call;
}

// Editing and the refusal text both take their rules from here, so the reason shown cannot drift
// from what the editor did.
LineLayout LineLayoutOf(const FieldLayout& layout) {
  LineLayout line;
  line.maxLength = layout.maxLength;
  line.takes = RuleOf(layout.accepts);
  line.upperCase = layout.upperCase;
  line.whenFull = WhenFullOf(layout.accepts);
  line.escClears = true;
  return line;
}

bool ApplyEditKey(FieldEdit& e, const FieldLayout& layout, Key k) {
  return ApplyLineKey(e, LineLayoutOf(layout), k);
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
    // The background sits in the upper four bits of the attribute and the text colour in the lower
    // four.
    c.attr = static_cast<uint8_t>(back << 4 | text);
  }
  // The cursor counts from 1, so cursor 1 stands on textColumn itself; the limit keeps it on the
  // screen after a text that reaches the right edge.
  PlaceCursor(s, std::min(layout.textColumn + edit.cursor - 1, kScreenCols), layout.row);
}

Key ReadSetupKey(Logger& lg) {
  const Key k = ReadPcKey(lg.platform);
  // EndFromSetup does not return, so no dialog ever sees Alt+X and none needs to handle it.
  if (k == AltLetter('X')) EndFromSetup(lg);
  return k;
}

void EndFromSetup(Logger& lg) {
  Screen& s = lg.screen;
  ClearArea(s, area::kWholeScreen);
  EndProgram(lg.platform, 0);
}

}  // namespace euhfc
