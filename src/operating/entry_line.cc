/*
 * Keeps the call and number fields of the entry line, which share one cursor and one active-field
 * marker in lg.entry. A keystroke copies the active field into a LineEdit, lets the line editor
 * change it under that field's layout, writes it back and redraws the field. Moves between the
 * fields change only this state and, towards the number, its text; the screen cursor follows when
 * the next key is looked for. The QSO cycle reads the result through EntryStateValue and the two
 * call tests before it logs.
 */
#include "operating/entry_line.h"

#include "operating/clock.h"
#include "operating/entry_time.h"
#include "core/line_layouts.h"
#include "operating/logger.h"
#include "core/offered_value.h"
#include "screen/draw.h"
#include "screen/screen_map.h"

namespace euhfc {

namespace {

// Returns a reference into lg.entry, so an assignment to the result changes the field itself.
std::string& ActiveText(Logger& lg) {
  return lg.entry.activeField == Field::Call ? lg.entry.callField : lg.entry.numberField;
}

void DrawField(Logger& lg, const Area& field, const std::string& text) { DrawArea(lg.screen, field, text); }

void DrawActiveField(Logger& lg) {
  if (lg.entry.activeField == Field::Call)
    DrawCallField(lg);
  else
    DrawNumberField(lg);
}

// The active field as a line edit; only the number field has an offered value.
LineEdit ActiveEdit(const Logger& lg) {
  const EntryState& e = lg.entry;
  if (e.activeField == Field::Call) return LineEdit{e.callField, e.cursor, false};
  return LineEdit{e.numberField, e.cursor, e.numberOffered};
}

void StoreActiveEdit(Logger& lg, const LineEdit& edit) {
  EntryState& e = lg.entry;
  ActiveText(lg) = edit.text;
  e.cursor = edit.cursor;
  // The call field's edit carries a constant false here; storing it would end an offer still
  // standing in the number field.
  if (e.activeField == Field::Number) e.numberOffered = edit.offered;
}

const LineLayout& ActiveLayout(const Logger& lg) {
  return lg.entry.activeField == Field::Call ? kCallLine : kNumberLine;
}

// The character typed into the active field; true when it went in.
bool InsertIntoActiveField(Logger& lg, uint8_t ch) {
  LineEdit edit = ActiveEdit(lg);
  const bool taken = InsertCharacter(edit, ActiveLayout(lg), static_cast<char>(ch));
  StoreActiveEdit(lg, edit);
  return taken;
}

}  // namespace

bool IsWriteLogMode(const Logger& lg) { return lg.station.loggingStyle == LoggingStyle::WriteLog; }
bool IsCwMode(const Logger& lg) { return lg.model.mode == Mode::Cw; }
bool IsOperatingCw(const Logger& lg) { return IsCwMode(lg) && !IsWriteLogMode(lg); }

// The sum must match the values of EntryCode, since it is cast straight to it: a call without a
// number while running is 1 + 0 + 4 = 5, CqCall.
EntryCode EntryStateValue(const Logger& lg) {
  return static_cast<EntryCode>((lg.entry.callField.empty() ? 0 : 1) + (lg.entry.numberField.empty() ? 0 : 2) +
                                (lg.entry.cqSearch == CqSearch::Cq ? 4 : 0));
}

void DrawBandLabel(Logger& lg) {
  std::string label(BandLabel(lg.model.band));
  PutArea(lg.screen, area::kBandField, label + " ");
}

void DrawModeLabel(Logger& lg) {
  PutArea(lg.screen, area::kModeField, ModeLabel(lg.model.mode));
}

void DrawCallField(Logger& lg) { DrawField(lg, area::kCallField, lg.entry.callField); }
void DrawNumberField(Logger& lg) {
  DrawField(lg, area::kNumberField, lg.entry.numberField);
  // Row 22 depends on the number as well as the call, so each redraw of the number brings it up to
  // date.
  DrawCountryAndMult(lg);
}

void DrawSentExchange(Logger& lg) {
  PutArea(lg.screen, area::kSentField, lg.station.sentExchange);
}

void DrawEntryLine(Logger& lg) {
  ClearArea(lg.screen, area::kEntryLine);
  DrawBandLabel(lg);
  DrawModeLabel(lg);
  DrawClockTime(lg);
  DrawCallField(lg);
  DrawSentExchange(lg);
  DrawNumberField(lg);
}

void PlaceEntryCursor(Logger& lg) {
  if (lg.entry.activeField == Field::Call)
    PlaceCursorInArea(lg.screen, area::kCallField, lg.entry.cursor);
  else
    PlaceCursorInArea(lg.screen, area::kNumberField, lg.entry.cursor);
}

bool EntryKeyPressed(Logger& lg) {
  PlaceEntryCursor(lg);
  return KeyPressed(lg.platform);
}

bool WaitForEntryKey(Logger& lg, int ms) {
  PlaceEntryCursor(lg);
  return lg.platform.waitForKey(ms);
}

void ToNumberField(Logger& lg) {
  EntryState& e = lg.entry;
  // A number already typed is kept, so moving back and forth never overwrites it with the expected
  // one.
  if (e.numberField.empty()) {
    e.numberField = lg.model.expectedNumber;
    e.numberOffered = OffersValue(e.numberField);
  }
  e.activeField = Field::Number;
  // Cursor positions count from 1 and the end is one past the text: "123" gives 4, an empty field
  // 1.
  e.cursor = static_cast<int>(e.numberField.size()) + 1;
  DrawNumberField(lg);
}

void ToCallField(Logger& lg, bool cursorAtEnd) {
  EntryState& e = lg.entry;
  e.activeField = Field::Call;
  e.cursor = cursorAtEnd ? static_cast<int>(e.callField.size()) + 1 : 1;
}

void ToNumberFieldIfCall(Logger& lg) {
  if (lg.entry.callField.size() >= 3) ToNumberField(lg);
}

// Changes the state only; the caller redraws the field.
bool EditActiveField(Logger& lg, Key k) {
  LineEdit edit = ActiveEdit(lg);
  const bool edited = ApplyLineKey(edit, ActiveLayout(lg), k);
  StoreActiveEdit(lg, edit);
  return edited;
}

void InsertCallCharacter(Logger& lg, uint8_t ch) {
  EntryState& e = lg.entry;
  // A letter typed in the number field is dropped here, and a refused character leaves callChanged
  // as it was, so the partial-call display is not refreshed for nothing.
  if (e.activeField != Field::Call || !InsertIntoActiveField(lg, ch)) return;
  DrawCallField(lg);
  e.callChanged = true;
}

void InsertDigit(Logger& lg, uint8_t ch) {
  EntryState& e = lg.entry;
  if (e.activeField == Field::Call) {
    InsertCallCharacter(lg, ch);
    return;
  }
  // The number a known station sent last time is offered: the number heard is typed over it.
  if (!InsertIntoActiveField(lg, ch)) return;
  DrawNumberField(lg);
}

void DeleteBackward(Logger& lg) {
  EntryState& e = lg.entry;
  // At column 1 there is nothing to delete, so Backspace steps back a field instead: from number
  // to the end of the call, and from call to the time in WriteLog mode. In operating mode it does
  // nothing in the call field.
  if (e.cursor > 1) {
    EditActiveField(lg, key::kBackspace);
    DrawActiveField(lg);
    if (e.activeField == Field::Call) e.callChanged = true;
    return;
  }
  if (e.activeField == Field::Number) {
    ToCallField(lg, true);
  } else if (IsWriteLogMode(lg)) {
    TimeEntry(lg);  // back in the call field at column 1, or where a key of the time entry left it
  }
}

void SwitchField(Logger& lg) {
  EntryState& e = lg.entry;
  if (e.activeField == Field::Call) {
    ToNumberField(lg);
  } else if (!IsWriteLogMode(lg)) {
    ToCallField(lg, true);
  } else {
    // Tab cycles time, call, number in WriteLog mode.
    e.activeField = Field::Call;
    // Set before the time entry opens, because a letter that ends it is typed into the call at
    // this cursor.
    e.cursor = static_cast<int>(e.callField.size()) + 1;
    TimeEntry(lg);
  }
}

namespace {

// The QSO a time was typed for is gone once Esc has emptied the entry: the clock's time stands again.
void DropTypedTimeOfEmptyEntry(Logger& lg) {
  const EntryState& e = lg.entry;
  // Both fields must be empty: erasing the number while a call stands keeps the time typed for it.
  if (lg.clock.typedTime && e.callField.empty() && e.numberField.empty()) TakeClockTime(lg);
}

}  // namespace

void ClearActiveField(Logger& lg) {
  EntryState& e = lg.entry;
  e.cursor = 1;
  if (e.activeField == Field::Number) {
    e.numberField.clear();
    EndOffer(e.numberOffered);
    DrawNumberField(lg);
    DropTypedTimeOfEmptyEntry(lg);
    return;
  }
  e.callField.clear();
  // The emptied call has no known number and is no dupe: a following Tab must not offer the number
  // of the call just erased.
  lg.model.expectedNumber.clear();
  lg.model.dupeFlag = false;
  // callChanged is not raised here, so what belonged to the old call is reset directly. The
  // partial-call panel is left alone while the help page is shown.
  if (!lg.display.helpShown) ClearArea(lg.screen, area::kPartialPanel);
  ClearIndicator(lg);
  DrawCountryAndMult(lg);
  DrawCallField(lg);
  DropTypedTimeOfEmptyEntry(lg);
}

void DeleteAtCursor(Logger& lg) {
  EntryState& e = lg.entry;
  EditActiveField(lg, key::kDel);
  DrawActiveField(lg);
  // Del refreshes the call display itself instead of raising callChanged as Backspace does.
  if (e.activeField == Field::Call) RefreshCallDisplay(lg);
}

// Tests the kinds of character, not their order: "DL1" and "DL?" pass, "DL" and "599" show the
// query. An empty call fails silently.
bool IsCallPlausible(Logger& lg) {
  const std::string& call = lg.entry.callField;
  if (call.empty()) return false;
  bool digit = false, letter = false;
  for (char c : call) {
    if ((c >= '0' && c <= '9') || c == '?') digit = true;
    if (c >= 'A' && c <= 'Z') letter = true;
  }
  if (digit && letter) return true;
  ShowCallQuery(lg);
  return false;
}

void ShowCallQuery(Logger& lg) {
  DrawArea(lg.screen, area::kCallQuery, " CALL?");
}

bool CallCanBeStored(Logger& lg) {
  // Matches anywhere in the call, so "SCORE1" and "1SCORE" are both refused.
  if (lg.entry.callField.find("SCORE") == std::string::npos) return true;
  ShowCallQuery(lg);
  return false;
}

void ClearIndicator(Logger& lg) {
  ClearArea(lg.screen, area::kIndicator);
}

}  // namespace euhfc
