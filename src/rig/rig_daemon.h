// Rig.ini and the rigctld the logger starts itself: "Address = HOST:PORT" names a running rigctld;
// "Model = 3073", "Device = /dev/ttyUSB0" (and optionally "Speed = 19200") make the logger start one
// on a free loopback port, straight from its arguments (no shell), and end it at quit.
#pragma once

#include <string>
#include <vector>

#include "rig/rig.h"

namespace euhfc {

struct Platform;

// The arguments of the rigctld to start for the file's radio on port (the program's name first).
std::vector<std::string> RigDaemonArguments(const RigFile& file, int port);
// Why rigctld could not open the Device of Rig.ini (missing, a folder, no permission for this user),
// for the title bar after "Rig.ini: "; empty when it looks usable or is no path.
std::string RigDeviceProblem(const std::string& device);
// A loopback port that nothing listens on now; 0 when none was found.
int FreeLoopbackPort();
// Reads Rig.ini in the current folder, when there is one, and sets the radio up from it; a rigctld
// started here ends with the platform's endProgram. What is wrong with the file, after "Rig.ini: ";
// empty when nothing is (or there is no file).
std::string StartRigFromFile(RigState& rig, Platform& platform);

}  // namespace euhfc
