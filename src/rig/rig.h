// The radio through hamlib's rigctld, spoken to over TCP in its extended response protocol ("+f",
// "+m": every reply ends in "RPRT n"). The logger polls frequency and mode together a few times a
// second from its key wait; the band and mode follow the radio as the band and mode keys would, a band or mode
// changed in the logger goes to the radio, and each QSO's frequency goes to CALL.frq.
//
// The connection carries any rigctld request in turn, so a keyer through the radio can queue
// "+bCQ TEST", "+\stop_morse" and "+L KEYSPD 28" on the same link (rig/rig_keyer.h).
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/band.h"
#include "platform/station_link.h"
#include "rig/rig_keyer.h"

namespace euhfc {

struct Platform;

constexpr int64_t kRigPollMicros = 250'000;      // four polls a second
constexpr int64_t kRigReplyMicros = 1'000'000;   // a reply that takes longer: the radio is lost
constexpr int64_t kRigRetryMicros = 3'000'000;   // then tried again this often
constexpr std::string_view kRigFileName = "Rig.ini";
constexpr int kRigErrorPolls = 4;  // frequency polls refused in a row (a second) before the note
constexpr long long kRigShownStepHz = 100;  // the title bar shows tenths of a kHz

// The logger's mode for a rigctld mode: CW and CWR give CW, USB and LSB give SSB, others nothing.
std::optional<Mode> ModeOfRigMode(std::string_view rigMode);
// The rigctld mode the logger asks for: CW, or the sideband of the frequency (LSB below 10 MHz).
std::string_view RigModeFor(Mode mode, long long hz);

// The poll: frequency and mode in one write, answered in turn.
constexpr std::string_view kRigPollRequest = "+f\n+m\n";

// A rigctld reply in the extended protocol: complete once its "RPRT n" line has ended.
bool RigReplyComplete(std::string_view received);
// A request of one command a line is answered once each has its reply.
bool RigRequestAnswered(std::string_view request, std::string_view received);
// The first reply of text through its RPRT line, taken off text; empty while none is complete.
std::string_view TakeRigReply(std::string_view& text);
struct RigReply {
  bool complete = false;
  int code = 0;  // n of "RPRT n": 0 success, negative an error
  std::string value;  // of the first "Key: value" line asked for, or empty
};
RigReply ParseRigReply(std::string_view text, std::string_view key);

// "HOST:PORT" (an address or localhost; [::1]:4532 for IPv6); false for anything else.
bool ParseRigAddress(std::string_view text, std::string& host, int& port);

// What Rig.ini says: an address, or a model and device for a rigctld the logger starts itself.
struct RigFile {
  std::string address;  // "HOST:PORT"
  std::string model;    // digits
  std::string device;
  std::string speed;    // digits, or empty for the model's default
  std::string problem;  // a line for the screen when the file cannot be used
};
RigFile ParseRigFile(const std::vector<std::string>& lines);

struct RigState {
  bool configured = false;
  std::string address;  // as shown: "127.0.0.1:4532"
  StationLink link;
  pid_t daemon = -1;    // the rigctld this logger started, ended at quit

  int64_t nextPoll = 0;
  uint64_t ignoreBefore = 0;  // replies to requests numbered below this were asked before the last set
  long long frequencyHz = 0;  // the radio's last frequency; 0 none read yet
  std::optional<Mode> radioMode;
  // The band and mode the radio and the logger last agreed on; a difference is a band or mode key.
  Band agreedBand = Band::B1_8;
  Mode agreedMode = Mode::Cw;
  // The radio's last frequency per band and mode: where a band or mode key puts it back.
  std::array<std::array<long long, 2>, kContestBands> lastHz{};
  int pollErrors = 0;      // frequency polls answered with an error in a row
  int pollErrorCode = 0;   // the last one's RPRT code
  std::string statusShown;  // the rig status on the title bar; empty: none
  long long frequencyShownHz = 0;  // the frequency on the title bar, to kRigShownStepHz; 0 none
  // A note (the radio's keyer, Rig.ini, the side file) holds the status area: the frequency waits
  // until the title bar is drawn again.
  bool noteShown = false;
  bool offBandShown = false;
  // CALL.frq could not be written (a folder or FIFO under its name, a full disk): named once, and
  // no frequency is written for the rest of the run; the next start names the QSOs without one.
  bool frequencyFileFailed = false;
  RigKeyer keyer;  // CW through the radio (rig/rig_keyer.h), when the CW port keys through it
};

// The radio named on the command line (before the start-up; wins over Rig.ini). False when the
// text is no HOST:PORT.
bool SetRigAddress(RigState& rig, std::string_view address);
// After the set-up, in the contest folder: reads Rig.ini (unless the command line named a radio),
// starts rigctld if the file asks for it, and hands the connection to the platform's key wait,
// the logger's band and mode taken as agreed. What is wrong with Rig.ini, for the title bar after
// "Rig.ini: "; empty when nothing is.
std::string StartRig(RigState& rig, Platform& platform, Band band, Mode mode);
// The connection is among the platform's links already.
bool RigStarted(const RigState& rig, const Platform& platform);
// What the radio said at a poll, for the loop to apply: the band and mode it went to, the status
// line and keyer note to show, the off-band warning turned on or off, the frequency to show.
struct RigNews {
  bool follow = false;             // the radio was read: the logger takes its band and mode
  std::optional<Band> band;        // the radio is on another contest band than the logger
  std::optional<Mode> mode;        // the radio works another mode than the logger
  std::optional<std::string> status;  // the status line changed: its text, empty for none
  std::string keyerNote;           // what the radio's keyer has to say, shown once
  std::optional<bool> offBand;     // the "OUT OF BAND" warning to show (true) or take away
  std::optional<long long> frequencyHz;  // the frequency shown changed: to kRigShownStepHz, 0 none
};
// From the key wait of the entry line, with the logger's band and mode: takes the replies, sends
// the logger's changes, polls again and says what changed. Never waits.
RigNews PollRig(RigState& rig, Band band, Mode mode, int64_t now);
// Before a QSO is logged: the radio's band and mode where they differ from the logger's (a turn of
// the VFO since the last key wait), or the off-band warning when the radio is outside the contest
// bands. Nothing while no radio has told its frequency.
RigNews RadioReading(const RigState& rig, Band band, Mode mode);
// Once the loop followed the radio: its frequency kept for the band and mode now in force (where a
// band or mode key puts it back), and the logger's band and mode taken as agreed.
void AgreeWithRadio(RigState& rig, Band band, Mode mode);
// How long the key wait may sleep before PollRig has work (the next poll, or soon while a reply is
// awaited), at most limitMs.
int MsToRigWork(const RigState& rig, const Platform& platform, int limitMs);
// The frequency of a QSO now being logged on band: 0 when no radio has told it.
long long RigQsoFrequency(const RigState& rig, Band band);
// Ends the rigctld the logger started (at quit).
void StopRigDaemon(RigState& rig);

}  // namespace euhfc
