// The call-sign check: whether a QSO's call belongs to a counted European country and so can score.
#pragma once

#include <string_view>

namespace euhfc {

// The prefix text the rules look at: the call itself, or the designator after a "/" beyond the
// fourth character when it looks like a country prefix (2-3 characters other than QRP, or beginning
// with F, G, K or W).
std::string_view ScoringPrefixText(std::string_view call);

// True for a call of a counted European country. call as AccountQso passes it (blank-padded to 12);
// only its first 12 characters count.
bool IsScoringCall(std::string_view call);

}  // namespace euhfc
