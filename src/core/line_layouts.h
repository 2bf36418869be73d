// The prompts' line layouts side by side: what each prompt takes, how long it may grow, what a
// full field does and where the cursor may go. The set-up dialogs' fields have theirs in
// setup/field_editor.h (LineLayoutOf).
#pragma once

#include <cstddef>

#include "core/entry.h"
#include "core/line_edit.h"

namespace euhfc {

constexpr size_t kDateEditLength = 11;  // "AUG.08.2026"
constexpr size_t kTypedNameLength = 12;  // a converter's log name as typed
constexpr size_t kLogEditLength = 50;    // the log editor's line
constexpr int kLogEditLastCursor = 39;
constexpr int kLogEditEndCursor = 38;    // End: on the received number

char TakesEditorCharacter(Key k, int cursor);  // a CW message: blank $ # @ + - / ? digits A-Z
char TakesDateCharacter(Key k, int cursor);    // month letters, day and year digits, the dots
char TakesNameCharacter(Key k, int cursor);    // digits . / A-Z
char TakesLogLineCharacter(Key k, int cursor); // each by the columns it may go in

// The call and the number of the entry line: a character is taken while the cursor is inside the
// field; the key handler table has chosen which characters go to which field.
constexpr LineLayout kCallLine{
    .maxLength = kCallFieldLength, .takes = TakesAny, .whenFull = WhenFull::RefusedPastEnd};
constexpr LineLayout kNumberLine{
    .maxLength = kNumberFieldLength, .takes = TakesAny, .whenFull = WhenFull::RefusedPastEnd};
// The sent exchange (Alt+Ins): a digit typed into a full exchange pushes its last digit out.
constexpr LineLayout kExchangeLine{.maxLength = 2, .takes = TakesDigit};
// The hour and the minute of the time entry, as the exchange; Esc empties the field.
constexpr LineLayout kTimeLine{.maxLength = 2, .takes = TakesDigit, .escClears = true};
// The speed (Alt+S): a digit typed leaves the cursor at most on the second digit.
constexpr LineLayout kSpeedLine{.maxLength = 2, .takes = TakesDigit, .typedCursorLimit = 2};
// The PTT delay (Alt+L): a third digit is refused.
constexpr LineLayout kPttLine{.maxLength = 2, .takes = TakesDigit, .whenFull = WhenFull::Refused};
// The date of WriteLog mode: the dots stay where they stand (Backspace steps over one, Del leaves it).
constexpr LineLayout kDateLine{.maxLength = kDateEditLength, .takes = TakesDateCharacter, .kept = '.'};
// A QSO line of the log editor: the cursor roams the columns past the text's end, End goes to the
// received number, Backspace leaves a text of one character alone.
constexpr LineLayout kLogLine{.maxLength = kLogEditLength,
                              .takes = TakesLogLineCharacter,
                              .cursorLimit = kLogEditLastCursor,
                              .endCursor = kLogEditEndCursor,
                              .backspaceMinLength = 1};
// A converter's log name: a character typed into a full name is refused; Esc empties it.
constexpr LineLayout kNameLine{
    .maxLength = kTypedNameLength, .takes = TakesNameCharacter, .whenFull = WhenFull::Refused, .escClears = true};

}  // namespace euhfc
