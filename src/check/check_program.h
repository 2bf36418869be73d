// The whole of euhfc-check: its options, each NAME's log found and checked in its own folder, the
// findings and summary on standard output, the exit status.
#pragma once

namespace euhfc {

// 0 no findings, 1 findings, 2 a log that cannot be found or read (or a wrong option).
int CheckMain(int argc, char** argv);

}  // namespace euhfc
