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
#include <functional>
#include <string>
#include <string_view>

#include "core/entry.h"
#include "keyer/keyer.h"

namespace euhfc {

struct Platform;

// Resolves the port of the choice (1..7): register address, saved value, the three patterns; writes
// the idle pattern.
void SelectKeyingPort(KeyerState& k, Platform& p, int choice);
// Puts the saved value back (nothing when there is no port).
void RestoreKeyingPort(KeyerState& k, Platform& p);
// PTT on and the PTT delay; starts the keying clock.
void StartTransmission(KeyerState& k, Platform& p);
// PTT off at once and the speaker off.
void EndTransmission(KeyerState& k, Platform& p);
void KeyDown(KeyerState& k, Platform& p);
void KeyUp(KeyerState& k, Platform& p);
void WriteKeyingRegister(KeyerState& k, Platform& p, uint8_t value);

// The keying clock.
void StartKeyingClock(KeyerState& k, Platform& p);
void KeyingWait(KeyerState& k, Platform& p, int ms);

// The units of a message at its start: text unit 2/3 of the base with half-baud.
SendTiming StartTiming(const KeyerSettings& settings);
uint8_t HalfBaudUnit(uint8_t base);  // (2 x base) div 3
// Applies a speed change made during a message to its units.
void AdoptSpeedChange(const KeyerSettings& settings, SendTiming& timing);
// "+" in a message: base = (base div 3) x 2 for the rest of it (40, 26, 16, 10, 6, 4, 2, 0).
void PlusRule(SendTiming& timing);
// "-" in a message: back to the set speed's unit.
void MinusRule(const KeyerSettings& settings, SendTiming& timing);

// What the top did with a key typed while a message is keyed.
enum class WatchNews : uint8_t { Served = 0, NewSpeed = 1 };

// The top's part while a message is keyed. With on, keyWaiting is asked after every unit and
// serveKey takes the waiting key through the command table; waitForKey is the device wait's step
// (up to ms). pollClock runs between characters, showCall after a character during which a served
// key changed the call field. An empty hook does nothing.
struct SendWatch {
  bool on = false;
  std::function<bool()> keyWaiting;
  std::function<WatchNews()> serveKey;
  std::function<bool(int ms)> waitForKey;
  std::function<void()> pollClock;
  std::function<void()> showCall;
};

// A message being keyed: the keyer, the machine, the entry (the call field read as it stands, the
// stop flag, the thanks and the last QSO's call for "@") and the top's watch.
struct MessageSend {
  KeyerState& keyer;
  Platform& platform;
  EntryState& entry;
  SendWatch watch;
};

// Keys one message character at the current unit; with the watch on, a key typed meanwhile is
// served after every unit. Codes outside 0x22..0x5A return at once.
void KeyCharacter(MessageSend& s, uint8_t ch, SendTiming& timing);
// Keys one character of the keyboard sender with the fixed corrections (5, 3 and 10 ms).
void KeyTypedCharacter(KeyerState& k, Platform& p, uint8_t ch, int unit);

// One step of the speed table either way, or none; the unit follows and the keyer in use is told.
enum class SpeedChange : uint8_t { None = 0, Faster = 1, Slower = 2 };
void StepSpeed(KeyerState& k, Platform& p, SpeedChange direction);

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
  std::string keyed;  // what has gone out, as the sending line shows it
};
// The sending line's text: what has gone out and what is still to go from the cursor, "@" as the
// call it will key and the macro and speed characters left out; sent counts the part gone out.
// Leading blanks (the word space of a queued message) are not shown.
struct SendingText {
  std::string text;
  size_t sent = 0;
};
SendingText SendingTextOf(const MessageCursor& c, const EntryState& e);
// Keys the expanded text with the message rules (the word space at the set speed, "@", "$" and
// "#" at the base unit, "+", "-") until it ends or the stop flag is set, then ends the
// transmission.
void KeyMessageText(MessageSend& s, std::string text);

}  // namespace euhfc
