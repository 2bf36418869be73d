// The KeyHandlerTable: one entry-line handler per character code. HandleKey calls it for Backspace,
// Tab, Ctrl+S, space and "/" to "Z"; the sender passes every ordinary key typed while CW is keyed
// through it, so that Esc stops the sending and Enter and the message keys become pending commands.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace euhfc {

struct Logger;

enum class KeyHandler : uint8_t {
  None,
  Backspace,
  FieldSwitch,
  PendingEnter,  // PendingCommand 20
  Sidetone,
  Stop,
  PendingQuery,  // PendingCommand 14
  PendingPlus,   // PendingCommand 11
  PendingMinus,  // PendingCommand 12
  PendingQuestion,  // PendingCommand 13
  CallCharacter,
  Digit,
};

constexpr std::array<KeyHandler, 256> BuildKeyHandlerTable() {
  std::array<KeyHandler, 256> t{};
  t[8] = KeyHandler::Backspace;
  t[9] = t[32] = KeyHandler::FieldSwitch;
  t[13] = KeyHandler::PendingEnter;
  t[19] = KeyHandler::Sidetone;
  t[27] = KeyHandler::Stop;
  t[34] = t[44] = KeyHandler::PendingQuery;
  t[43] = t[61] = KeyHandler::PendingPlus;
  t[45] = t[95] = KeyHandler::PendingMinus;
  t[92] = t[124] = KeyHandler::PendingQuestion;
  t['/'] = KeyHandler::CallCharacter;
  for (int c = 'A'; c <= 'Z'; ++c) t[static_cast<std::size_t>(c)] = KeyHandler::CallCharacter;
  for (int c = '0'; c <= '9'; ++c) t[static_cast<std::size_t>(c)] = KeyHandler::Digit;
  t['?'] = KeyHandler::Digit;
  return t;
}
inline constexpr std::array<KeyHandler, 256> kKeyHandlerTable = BuildKeyHandlerTable();

// The keys that are not yet keys of the next QSO after a QSO was taken with its thanks: the logging
// keys ("+", "=", "-", "_", Enter, Ctrl+Enter), which would only log or thank again, Esc, which stops
// the thanks, and the sidetone. An extended key comes as 0 and is a key of the next QSO.
constexpr bool KeepsQsoTaken(uint8_t ch) {
  return ch == '+' || ch == '=' || ch == '-' || ch == '_' || ch == 13 || ch == 10 || ch == 27 || ch == 19;
}
// One key typed (upper case, 0 for an extended key): any key of the next QSO ends the taken state.
void NoteTypedKey(Logger& lg, uint8_t ch);

// Runs the table entry of ch (already upper case). After a QSO was taken, Enter and the message keys
// that log are dropped until a key of the next QSO comes: a second press sends no second thanks. A change of the call field sets CallChanged;
// the caller refreshes the call display.
void ApplyKeyHandler(Logger& lg, uint8_t ch);

}  // namespace euhfc
