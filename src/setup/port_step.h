// Step 8 of the set-up: the CW port and sound screen of the keyer.
#pragma once

namespace euhfc {

struct Logger;

// Runs the port screen until the step is no longer 8; leaving it sets up the keying port.
void RunPortStep(Logger& lg, int& step);

}  // namespace euhfc
