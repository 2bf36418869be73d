// The terminal back end: the screen drawn with bytes of our own from the terminal's description (terminfo), decoded terminal input, poll() waits.
//
// InstallTerminal sets the locale from the environment, checks that standard input and output are a
// terminal whose TERM can place the cursor and show reverse video or colours, and takes the terminal
// over: raw input without flow control or CR-to-NL mapping, the screen drawn from the Screen record
// whenever the program waits or reads a key (only the cells that changed), a message instead while the
// terminal is smaller than 80 x 25, modifyOtherKeys asked of xterm-compatible terminals, and standard
// error kept off the screen (what is written there comes out after the end). The record's endProgram
// gives the terminal back, prints the report on standard error and exits; every signal that would end
// the process (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, ...) gives it back
// too.
// Tone and keying port are silent here: their own back ends fill those operations.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace euhfc {

// The ask for Esc-prefixed Alt keys (xterm's metaSendsEscape) and what puts the terminal's own
// setting back: xterm is asked itself; under tmux (TMUX set, or TERM=tmux*) or GNU screen (STY set)
// the ask is wrapped in their passthrough to reach the terminal outside (tmux passes it on only with
// allow-passthrough on and drops it otherwise). Empty for terminals that are not xterm-like (the
// Linux console).
struct MetaEscapeAsk {
  std::string on, restore;
};
MetaEscapeAsk MetaEscapeAskFor(std::string_view term, bool inTmux, bool inScreen);

// Sets up the terminal and fills the platform record; false with a one-line reason when the
// terminal cannot be used (no terminal, an unusable TERM). Call it once, before anything is drawn.
bool InstallTerminal(Platform& p, std::string* error);

}  // namespace euhfc
