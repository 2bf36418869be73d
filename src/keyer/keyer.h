// Keyer settings, keying port, Morse and speed tables, CW messages.
#pragma once

namespace euhfc {

struct KeyerState {};

}  // namespace euhfc
