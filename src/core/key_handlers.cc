#include "core/key_handlers.h"

#include "core/entry_hooks.h"
#include "core/entry_line.h"
#include "core/logger.h"

namespace euhfc {

void ApplyKeyHandler(Logger& lg, uint8_t ch) {
  EntryState& e = lg.entry;
  switch (kKeyHandlerTable[ch]) {
    case KeyHandler::None: break;
    case KeyHandler::Backspace: DeleteBackward(lg); break;
    case KeyHandler::FieldSwitch: SwitchField(lg); break;
    case KeyHandler::PendingEnter: e.pendingCommand = 20; break;
    case KeyHandler::Sidetone:
      if (IsCwMode(lg)) KeyerToggleSidetone(lg);
      break;
    case KeyHandler::Stop: e.stopFlag = true; break;
    case KeyHandler::PendingQuery: e.pendingCommand = 14; break;
    case KeyHandler::PendingPlus: e.pendingCommand = 11; break;
    case KeyHandler::PendingMinus: e.pendingCommand = 12; break;
    case KeyHandler::PendingQuestion: e.pendingCommand = 13; break;
    case KeyHandler::CallCharacter: InsertCallCharacter(lg, ch); break;
    case KeyHandler::Digit: InsertDigit(lg, ch); break;
  }
}

}  // namespace euhfc
