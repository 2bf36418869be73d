// The keyers that time the elements themselves, one row each: the word a Keylines.ini line names
// it by ("COM3 = winkeyer:/dev/ttyUSB0", "COM4 = cwdaemon:127.0.0.1:6789", "LPT2 = rig") and how it
// is opened. A row's open fills the device record with its operations and hands the record the back
// end's own state (CwDevice::state), so nothing of a back end is kept anywhere else: a new keyer is
// a file of its own and a row here. A name no row takes is a key-line device (keying_lines.h).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/cw_device.h"
#include "platform/cwdaemon_link.h"
#include "platform/winkeyer.h"

namespace euhfc {

struct KeyingLines;

struct KeyerBackEnd {
  std::string_view name;          // the word before ':' in Keylines.ini, taken in any case
  std::string_view shown;         // what "keys through ..." calls it
  std::string_view defaultWhere;  // where a name without ':' keys through
  // where is a device file: it must be named, it must not be the logger's own terminal, and the CW
  // port screen says when it may not be opened.
  bool isDevice;
  // Opens the back end at where into d; false with the reason in why.
  bool (*open)(const KeyingLines& lines, const std::string& where, CwDevice& d, std::string* why);
  // What the CW port screen says the choice keys through.
  std::string (*through)(const KeyerBackEnd& row, const KeyingLines& lines, const std::string& where);
};

// "keys through WinKeyer /dev/ttyUSB0": the row's shown name and where.
std::string ThroughShownWhere(const KeyerBackEnd& row, const KeyingLines& lines, const std::string& where);
// The radio's keyer is the rig connection's, above this layer: KeyingLines::openRig and rigWhere
// (keying_lines.cc, beside them).
bool OpenRigHook(const KeyingLines& lines, const std::string& where, CwDevice& d, std::string* why);
std::string RigThrough(const KeyerBackEnd& row, const KeyingLines& lines, const std::string& where);

inline constexpr std::array<KeyerBackEnd, 3> kKeyerBackEnds = {{
    {"winkeyer", "WinKeyer", "", true, OpenWinKeyerDevice, ThroughShownWhere},
    {"cwdaemon", "cwdaemon", "127.0.0.1:6789", false, OpenCwDaemonDevice, ThroughShownWhere},
    {"rig", "rig", "", false, OpenRigHook, RigThrough},
}};

}  // namespace euhfc
