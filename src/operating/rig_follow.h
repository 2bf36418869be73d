// The radio's news applied by the loop: its band and mode taken over through SetBand and SetMode,
// its status line and warnings drawn through the screen map.
#pragma once

namespace euhfc {

struct Logger;
struct RigNews;

// From the key wait of the entry line: polls the radio and applies what it said; true when its band
// or mode changed the logger's, which restarts the QSO cycle.
bool FollowRig(Logger& lg);
// The news applied: band, mode, status line, keyer note, off-band warning, in that order; true when
// the band or the mode changed.
bool ApplyRigNews(Logger& lg, const RigNews& news);
// Before a QSO is logged: the radio's band and mode taken over; false (with the warning on the
// entry line) when the radio is outside the contest bands.
bool RigAllowsQso(Logger& lg);

}  // namespace euhfc
