// The radio's news applied by the loop: its band and mode taken over through SetBand and SetMode,
// its status line and warnings drawn through the screen map; and the rig room (rig/) handed the
// Logger's parts it works on.
#pragma once

#include <string>
#include <string_view>

namespace euhfc {

struct CwDevice;
struct Logger;
struct RigNews;

// The radio named on the command line (before the start-up; wins over Rig.ini). False when the
// text is no HOST:PORT.
bool SetRigAddress(Logger& lg, std::string_view address);
// After the set-up: the radio started on the logger's band and mode; what is wrong with Rig.ini
// in the rig's status area (a note).
void StartRig(Logger& lg);
// A note in the rig's status area (the radio's keyer, Rig.ini, the side file): it stands, the
// frequency hidden, until the title bar is drawn again.
void ShowRigNote(Logger& lg, std::string text);
// How long the key wait may sleep before the radio has work, at most limitMs.
int MsToRigWork(const Logger& lg, int limitMs);
// The frequency of the QSO now being logged: 0 when no radio has told it.
long long RigQsoFrequency(const Logger& lg);
// The radio's keyer for the CW port screen: where it is, and opened (the connection started
// when it has not yet).
std::string RigKeyerWhere(Logger& lg);
bool OpenRigKeyer(Logger& lg, CwDevice& d, std::string* why);

// From the key wait of the entry line: polls the radio and applies what it said; true when its band
// or mode changed the logger's, which restarts the QSO cycle.
bool FollowRig(Logger& lg);
// The news applied: band, mode, status line, keyer note, off-band warning, frequency, in that
// order; true when the band or the mode changed.
bool ApplyRigNews(Logger& lg, const RigNews& news);
// Before a QSO is logged: the radio's band and mode taken over; false (with the warning on the
// entry line) when the radio is outside the contest bands.
bool RigAllowsQso(Logger& lg);

}  // namespace euhfc
