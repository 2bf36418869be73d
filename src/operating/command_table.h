// The command table: every key of the entry line, ordinary and extended, with when it applies, what
// it does, what it does while a message is keyed and where the help page lists it. The main loop and
// the sender both look a key up here; a new key is one row and one function.
#pragma once

#include <cstdint>
#include <span>

#include "core/entry.h"
#include "platform/keys.h"

namespace euhfc {

struct Logger;

// When a key acts outside a message.
// Sends: CW, or SSB with the voice keyer (the message keys); OperatingSsb: SSB in operating mode.
enum class Gate : uint8_t { Always, CwOnly, WriteLogOnly, OperatingCw, HelpShown, RecentNotEmpty, Sends, OperatingSsb };

// What a key does while a message is keyed.
enum class WhileSending : uint8_t {
  Ignored,
  Queued,          // becomes the pending command, worked off after the message
  AtOnce,          // its sending action runs between two Morse units
  AtOnceNewSpeed,  // as AtOnce, and the message goes on at the new speed
  Stops,           // the message ends at the next unit
};

using CommandAction = void (*)(Logger&, Key);

struct Command {
  Key first, last;              // one key, or a run of character codes
  Gate gate;
  CommandAction action;         // null: nothing outside a message
  WhileSending whileSending;
  CommandAction sendingAction;  // AtOnce, AtOnceNewSpeed
  PendingCommand queued;        // Queued
  bool keepsQsoTaken;           // not yet a key of the next QSO after a QSO taken with its thanks
  int8_t helpLine;              // its line in kHelpLines; -1 when the help page does not list it
};

std::span<const Command> CommandRows();
// The row of k (an ordinary key already in upper case), or null for a key without one.
const Command* FindCommand(Key k);

// The main loop's key: the row's action when its gate is open; a key without a row is ignored.
void RunCommand(Logger& lg, Key k);
// A key typed while a message is keyed; returns what it did.
WhileSending RunWhileSending(Logger& lg, Key k);
// The KeyHandlerTable: an ordinary character's effect while a message is keyed (the auto-CQ pause
// and the time entry's last letter take it too). A change of the call field sets CallChanged; the
// caller refreshes the call display.
void ApplyKeyHandler(Logger& lg, uint8_t ch);
// One key typed: any key of the next QSO ends the taken state.
void NoteTypedKey(Logger& lg, Key k);

}  // namespace euhfc
