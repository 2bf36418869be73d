// CW through the radio's own keyer, over the rigctld connection of the rig control ("LPT2 = rig" in
// Keylines.ini): text goes as "+bTEXT" (send_morse), Esc as "+\stop_morse", the speed as
// "+L KEYSPD n", each queued on the radio's link behind its polls.
//
// rigctld says nothing when the radio has keyed a text: the logger estimates the end from the PARIS
// length of the text at the speed it set, so that "still sending?" ends a message when the radio
// would have ended it. Because the radio changes its speed at once, even for text it still holds, a
// text at another speed goes only when the text before it has been keyed by that estimate.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "keyer/keyer.h"
#include "platform/cw_device.h"
#include "platform/station_link.h"

namespace euhfc {

struct Platform;
struct RigState;

namespace rig_keyer {
constexpr int kLowestWpm = 4, kHighestWpm = 60;      // what radios' keyers take (hamlib's KEYSPD)
constexpr int64_t kAnswerMicros = 1'500'000;         // the radio's answer when the choice is made
constexpr std::string_view kStopRefused = "Rig: Esc cannot stop the radio's keyer";
constexpr std::string_view kTextRefused = "Rig: the radio refuses CW text";
}  // namespace rig_keyer

// A request the keyer sent, at the time it was queued on the link, and the rig's reply line.
struct RigKeyerRequest {
  int64_t micros = 0;
  uint64_t number = 0;
  std::string request;
  std::string reply;  // the reply's first line ("send_morse: CQ TEST"), "RPRT n" appended; empty until it came
};

struct RigKeyer {
  StationLink* link = nullptr;
  const MorseTable* morse = nullptr;
  std::function<int64_t()> now;  // the logger's monotonic clock
  std::string address;
  bool open = false;
  int wpm = 0;            // the speed the radio was last set to (0: not set by the logger)
  int64_t endMicros = 0;  // when the radio has keyed what it was given, by the estimate
  struct Run {
    std::string text;
    int wpm;
  };
  std::deque<Run> held;  // text at another speed than the radio's, until the text before is keyed
  std::vector<RigKeyerRequest> requests;  // the last requests (a few hundred), for the tests
  std::string note;  // a line for the operator on the status line, said once per run
  bool stopRefusalSaid = false, textRefusalSaid = false;
  bool pttHeld = false;  // "T 1" given for a recording that still plays
};

// The length of a text of device characters at wpm by PARIS timing (dot 1 unit, dash 3, 1 between
// elements, 3 after each character, 7 for a word space; 1200 / wpm ms a unit).
int64_t ParisMicros(const MorseTable& morse, std::string_view text, int wpm);
// The text as it goes to the radio: letters, digits, "/", "?" and blanks; the understood sign as
// the letters SN (few radios key prosigns).
std::string RigMorseText(std::string_view text);

// Where the radio's keyer is, for the CW port screen: "HOST:PORT", "Rig.ini" (a rigctld the logger
// starts) or "" when no radio is configured.
std::string RigKeyerWhere(const RigState& rig, Platform& platform);
// A radio is named (on the command line or by a Rig.ini); why says so when none is.
bool RigNamed(const RigState& rig, std::string* why);
// With the rig connection started: waits a moment for the radio's answer and fills d with the
// radio's keyer, sending with morse; why says in one line what is wrong when it cannot key.
bool OpenRigKeyer(RigState& rig, Platform& platform, const MorseTable& morse, CwDevice& d, std::string* why);
void InstallRigKeyer(CwDevice& d, RigKeyer& k);
// Takes the keyer's replies off the link (PollRig calls it before it reads the polls).
void TakeRigKeyerReplies(RigKeyer& k);

}  // namespace euhfc
