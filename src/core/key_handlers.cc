/*
 * Carries out the entry-line action that a 256-entry table assigns to a character code. Editing
 * keys change the field at once, while Enter and the message keys only leave a pending command in
 * the entry state. Both functions share the qsoTaken flag: one clears it, the other reads it to
 * drop logging keys.
 */
#include "core/key_handlers.h"

#include "core/entry_line.h"
#include "core/logger.h"

namespace euhfc {

void NoteTypedKey(Logger& lg, uint8_t ch) {
  if (!KeepsQsoTaken(ch)) lg.entry.qsoTaken = false;
}

void ApplyKeyHandler(Logger& lg, uint8_t ch) {
  EntryState& e = lg.entry;
  const KeyHandler handler = kKeyHandlerTable[ch];
  // The query and question handlers are not counted here, so they still set their pending command
  // while qsoTaken stands.
  const bool logs = handler == KeyHandler::PendingEnter || handler == KeyHandler::PendingPlus ||
                    handler == KeyHandler::PendingMinus;
  if (logs && e.qsoTaken) return;
  switch (handler) {
    case KeyHandler::None: break;
    case KeyHandler::Backspace: DeleteBackward(lg); break;
    case KeyHandler::FieldSwitch: SwitchField(lg); break;
    case KeyHandler::PendingEnter: e.pendingCommand = PendingCommand::Enter; break;
    case KeyHandler::Sidetone:
      if (IsCwMode(lg)) lg.keyer.settings.sidetoneOn = !lg.keyer.settings.sidetoneOn;
      break;
    case KeyHandler::Stop: e.stopFlag = true; break;
    case KeyHandler::PendingQuery: e.pendingCommand = PendingCommand::Quote; break;
    case KeyHandler::PendingPlus: e.pendingCommand = PendingCommand::Plus; break;
    case KeyHandler::PendingMinus: e.pendingCommand = PendingCommand::Minus; break;
    case KeyHandler::PendingQuestion: e.pendingCommand = PendingCommand::Backslash; break;
    case KeyHandler::CallCharacter: InsertCallCharacter(lg, ch); break;
    case KeyHandler::Digit: InsertDigit(lg, ch); break;
  }
}

}  // namespace euhfc
