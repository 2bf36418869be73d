// The quit dialog of Alt+Q and Alt+X.
#pragma once

namespace euhfc {

struct Logger;

// Asks whether to end the logger; on yes it ends the program (never returns then).
void QuitDialog(Logger& lg);

}  // namespace euhfc
