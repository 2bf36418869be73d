// Keying one character at a time on the key line, the transmission envelope and the speed steps.
//
// Every wait of the keyer runs to an absolute deadline on the keying clock: a unit ends a unit after
// the previous one ended, so the work done at a unit (a key poll, a watched key, the clock redraw)
// is absorbed instead of added. When that work overran a whole unit, the unit ends when the work
// does and the next one starts from there: an overrun lengthens one unit by what it took and is not
// taken out of the units after it.
//
// Where the platform times the line in a thread of its own (portWriteAt), a change of the line and
// the sidetone is handed to it as a step at the deadline its unit ends on, and the waits end the
// platform's lead before the deadline: the redraws and key polls of the waits then never move an edge.
// Where that thread also takes a plan (portPlan), a message's text is keyed ahead in no time as soon
// as it is known and handed over whole; the entry cycle then follows the plan character by
// character, serving the watched keys, and plans the rest again after any of them (a stop, a speed
// change, a corrected call), so that the line keeps time even while the screen holds the entry
// cycle up for seconds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "keyer/keyer.h"

namespace euhfc {

struct Logger;

// Resolves the port of the choice (1..7): register address, saved value, the three patterns; writes
// the idle pattern.
void SelectKeyingPort(Logger& lg, int choice);
// Puts the saved value back (nothing when there is no port).
void RestoreKeyingPort(Logger& lg);
// PTT on and the PTT delay; starts the keying clock.
void StartTransmission(Logger& lg);
// PTT off at once and the speaker off.
void EndTransmission(Logger& lg);
void KeyDown(Logger& lg);
void KeyUp(Logger& lg);
void WriteKeyingRegister(Logger& lg, uint8_t value);

// The keying clock.
void StartKeyingClock(Logger& lg);
void KeyingWait(Logger& lg, int ms);

// The units of a message at its start: text unit 2/3 of the base with half-baud.
SendTiming StartTiming(const KeyerSettings& settings);
uint8_t HalfBaudUnit(uint8_t base);  // (2 x base) div 3
// Applies a speed change made during a message to its units.
void AdoptSpeedChange(const KeyerSettings& settings, SendTiming& timing);
// "+" in a message: base = (base div 3) x 2 for the rest of it (40, 26, 16, 10, 6, 4, 2, 0).
void PlusRule(SendTiming& timing);
// "-" in a message: back to the set speed's unit.
void MinusRule(const KeyerSettings& settings, SendTiming& timing);

// Keys one message character at the current unit; with watch, keys typed meanwhile are handled
// after every unit (WatchedKey). Codes outside 0x22..0x5A return at once.
void KeyCharacter(Logger& lg, uint8_t ch, SendTiming& timing, bool watch);
// One unit wait of a message: the current unit, then one watched key if any is waiting.
void UnitWait(Logger& lg, SendTiming& timing, bool watch);
// With watch, handles one watched key when one is waiting.
void WatchKeyboard(Logger& lg, SendTiming& timing, bool watch);
// Keys one character of the keyboard sender with the fixed corrections (5, 3 and 10 ms).
void KeyTypedCharacter(Logger& lg, uint8_t ch, int unit);

// One step of the speed table either way, or none; the unit follows and the speed is redrawn.
enum class SpeedChange : uint8_t { None = 0, Faster = 1, Slower = 2 };
void StepSpeed(Logger& lg, SpeedChange direction);
void DrawSpeed(Logger& lg);

// The watched keys: one key typed while a message is keyed with watch on.
void WatchedKey(Logger& lg, SendTiming& timing);

// Inserts what after position at (cut so that the text stays within 255 characters).
void InsertAfter(std::string& text, size_t at, std::string_view what);

// Where the keying of a message's expanded text stands between two keyed characters: the next
// character of the text and, within "@", the next character of the call field (read as it is then,
// so that what is typed meanwhile is keyed too).
struct MessageCursor {
  // "@" with an empty call field, or in the thanks of a QSO just taken, puts the last QSO's call
  // after itself
  std::string text;
  size_t i = 0;
  bool inCall = false;
  size_t j = 0;
  SendTiming timing;
};
// Keys the expanded text with the message rules (the word space at the set speed, "@", "$" and
// "#" at the base unit, "+", "-") until it ends or the stop flag is set, then ends the
// transmission.
void KeyMessageText(Logger& lg, std::string text, bool watch);

}  // namespace euhfc
