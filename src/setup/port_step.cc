// Until the keyer's port screen is in: Enter, Tab or CTRL+ENTER finish, Shift+Tab goes back, and the
// stored choice is set up on leaving.
#include "setup/port_step.h"

#include "core/logger.h"
#include "keyer/keying.h"
#include "setup/field_editor.h"

namespace euhfc {

void RunPortStep(Logger& lg, int& step) {
  while (step == 8) {
    Key k = ReadSetupKey(lg);
    if (k == key::kEnter || k == key::kTab || k == key::kCtrlEnter) step = 9;
    if (k == key::kShiftTab) step = 7;
  }
  SelectKeyingPort(lg, lg.keyer.port.choice);
}

}  // namespace euhfc
