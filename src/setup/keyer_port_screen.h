// The CW port and sound screen, the last step of the station set-up.
#pragma once

#include "setup/setup_session.h"

namespace euhfc {

struct Logger;

// Lets the operator pick the key line (choice 1..7, wrapping) and switch the sidetone with Ctrl+S;
// the device of every choice is listed above the form, and a choice the user may not open (or the
// system console) is explained in one line. Leaving it either way resolves the port
// (SelectKeyingPort). Returns Finished (Enter, Ctrl+Enter, Tab: go on) or LoggingStyle (Shift+Tab:
// back); Alt+X ends the program.
SetupStep RunCwPortScreen(Logger& lg, int& choice);

}  // namespace euhfc
