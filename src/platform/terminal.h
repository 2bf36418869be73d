// The terminal back end: ncursesw output of the screen, decoded terminal input, poll() waits.
#pragma once

#include <string>

#include "platform/platform.h"

namespace euhfc {

// Sets up the terminal and fills the platform record; false with a one-line reason when the
// terminal cannot be used (no terminal, an unusable TERM).
bool InstallTerminal(Platform& p, std::string* error);

}  // namespace euhfc
