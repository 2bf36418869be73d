// The terminal put back on the ways out that bypass the normal end: SIGTERM, SIGHUP, SIGINT, SIGQUIT
// and a stray exit(). The normal end (the platform's endProgram) disarms it first.
#pragma once

#include <termios.h>

#include <string_view>

namespace euhfc {

// Remembers the terminal's original modes and the bytes that undo the screen, installs the handlers.
// On a signal the modes and the screen are restored, a one-line note goes to stderrFd (the real
// standard error) and the signal then ends the process as it would have.
void ArmTerminalRestore(const termios& original, std::string_view resetSequence, int stderrFd);
void DisarmTerminalRestore();

}  // namespace euhfc
