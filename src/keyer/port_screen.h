// The CW port and sound screen, the last step of the station set-up.
#pragma once

namespace euhfc {

struct Logger;

constexpr int kSetupStepAfterPortScreen = 9;
constexpr int kSetupStepBeforePortScreen = 7;

// Lets the operator pick the key line (choice 1..7, wrapping) and switch the sidetone with Ctrl+S;
// a choice the user may not open is explained in one line. Leaving it either way resolves the port
// (SelectKeyingPort). Returns 9 (Enter, Ctrl+Enter, Tab: go on) or 7 (Shift+Tab: back); Alt+X ends
// the program.
int RunCwPortScreen(Logger& lg, int& choice);

}  // namespace euhfc
