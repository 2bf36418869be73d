// The entry line of row 21: its fields on screen, the entry handlers the command table runs, the
// field moves shared by Enter, Ins, F12 and Ctrl+Enter, and the partial-call and dupe display.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/keys.h"
#include "screen/screen_map.h"

namespace euhfc {

struct Logger;

// Places on the entry row, as the screen map has them.
constexpr int kEntryRow = area::kEntryLine.top;
constexpr int kHourColumn = area::kHourField.left, kMinuteColumn = area::kMinuteField.left,
              kSecondColumn = area::kSecondField.left;

bool IsWriteLogMode(const Logger& lg);
bool IsCwMode(const Logger& lg);
bool IsOperatingCw(const Logger& lg);  // operating mode and CW: the gate of the pending commands

// (call non-empty ? 1 : 0) + (number non-empty ? 2 : 0) + (CQ ? 4 : 0): 0-3 search and pounce,
// 4-7 running.
enum class EntryCode : uint8_t {
  SearchEmpty = 0, SearchCall = 1, SearchNumber = 2, SearchComplete = 3,
  CqEmpty = 4, CqCall = 5, CqNumber = 6, CqComplete = 7,
};
// Call and number given: the entry codes that log.
constexpr bool IsComplete(EntryCode c) { return c == EntryCode::SearchComplete || c == EntryCode::CqComplete; }
EntryCode EntryStateValue(const Logger& lg);

// The whole entry line: band, mode, time, call, sent exchange, number.
void DrawEntryLine(Logger& lg);
void DrawBandLabel(Logger& lg);  // columns 4-7
void DrawModeLabel(Logger& lg);  // columns 8-9
void DrawCallField(Logger& lg);
void DrawNumberField(Logger& lg);
void DrawSentExchange(Logger& lg);
// The cursor at its place in the ActiveField. Drawing leaves the cursor alone: the entry cycle and
// the keyer put it there when they look for a key, through these two.
void PlaceEntryCursor(Logger& lg);
bool EntryKeyPressed(Logger& lg);
bool WaitForEntryKey(Logger& lg, int ms);  // true as soon as a key is waiting

// Moves between the fields. ToNumberField copies the ExpectedNumber into an empty number field.
void ToNumberField(Logger& lg);
void ToCallField(Logger& lg, bool cursorAtEnd);
// ToNumberField when the call holds 3 or more characters (Enter, Ins).
void ToNumberFieldIfCall(Logger& lg);

// Backspace, Del or a cursor key in the active field, by the line editor's rules; false for any
// other key.
bool EditActiveField(Logger& lg, Key k);

// The entry handlers of the KeyHandlerTable.
void InsertCallCharacter(Logger& lg, uint8_t ch);
void InsertDigit(Logger& lg, uint8_t ch);
void DeleteBackward(Logger& lg);
void SwitchField(Logger& lg);
void ClearActiveField(Logger& lg);  // Esc on the entry line
// Deletes the character at the cursor of the ActiveField (Del).
void DeleteAtCursor(Logger& lg);

// A call with at least one digit or "?" and one letter. Otherwise false; a non-empty call also
// shows " CALL?" in the indicator area.
bool IsCallPlausible(Logger& lg);
// Every reader of the log takes a line holding "SCORE" for the trailer, so a QSO with such a call
// would vanish at the next start: it is refused with " CALL?" whatever key logs it.
bool CallCanBeStored(Logger& lg);
void ShowCallQuery(Logger& lg);
// Clears the indicator area of row 21 (" DUPE ", " CALL?").
void ClearIndicator(Logger& lg);
// The partial-call list, the ExpectedNumber, the DUPE lines and the country of the call in hand.
void RefreshCallDisplay(Logger& lg);
// A call complete enough to name its country: its home call (core/countries.h BaseCall) has 3
// characters or more, a letter and a digit, and ends in a letter ("DL1A", "RM9M/6", "DL1ABC/EA8",
// "F/DL8LR"); no "?" in it and no "/" at its end.
bool IsCompleteCall(std::string_view call);
// The country under the call field and the " NOT EU " mark gone (the log box's edge again).
void ClearCallCountry(Logger& lg);
// Row 22 under the entry line: the country of the call in hand, " NOT EU ", and beside them the year
// a known station sent before and " MULT " for a number new on the band (after every change of the
// call, the number, the band).
void DrawCountryAndMult(Logger& lg);
// The index of the calls one edit away, from the CallTable (the log, the known stations and call
// histories) and MASTER.SCP.
void BuildNearCalls(Logger& lg);

}  // namespace euhfc
