// What the entry cycle asks of the keyer in use, whichever times the elements: the key line keyed
// here element by element (keyer/keying.h) or a device that times them itself (keyer/device_keying.h,
// platform/cw_device.h). KeyerInUse is the one place that tells the two apart; everything else asks
// the record: send a text, stop, set the speed, PTT, still sending?
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace euhfc {

struct KeyerState;
struct MessageSend;
struct Platform;

// What the keyer said while the logger waits for a key: a break-in (stop what is sent) and a new
// set speed from a device's pot (shown by the top).
struct KeyerNews {
  bool breakIn = false;
  bool newSpeed = false;
};

struct KeyerOps {
  std::string_view name;
  // Before a message is expanded: the key line keys PTT and waits the PTT delay; a device keys its
  // own lead.
  void (*lead)(KeyerState& k, Platform& p);
  // Keys a message's expanded text; with the watch on, keys typed meanwhile are served.
  void (*send)(MessageSend& s, std::string text);
  // The keyboard sender: one typed character or a blank at the unit.
  void (*keyTyped)(KeyerState& k, Platform& p, uint8_t ch, int unit);
  // Drops what is queued.
  void (*stop)(KeyerState& k, Platform& p);
  // The set speed and the PTT lead and sidetone, after the port was chosen.
  void (*configure)(KeyerState& k, Platform& p);
  // The set speed, after a speed step.
  void (*setSpeed)(KeyerState& k, Platform& p);
  // The keyboard sender's PTT: held on, or dropped once what was typed has been keyed.
  void (*ptt)(KeyerState& k, Platform& p, bool on);
  // Still keying what was handed over.
  bool (*sending)(KeyerState& k, Platform& p);
  // What the keyer said while the logger waits for a key (a device's speed pot, a break-in).
  KeyerNews (*poll)(KeyerState& k, Platform& p);
  // The port is left: a device goes back to its paddle.
  void (*close)(KeyerState& k, Platform& p);
};

extern const KeyerOps kLineKeyer;
extern const KeyerOps kDeviceKeyer;

// The transmitter keyed for a voice message through the keyer in use: the key line's PTT pattern,
// or the device's voice PTT (the radio's "T 1" over rigctld, cwdaemon's and a WinKeyer's PTT).
void VoicePtt(KeyerState& k, Platform& p, bool on);

// The keyer of the port chosen: a device when the platform has one open for it, else the key line.
const KeyerOps& KeyerInUse(const Platform& p);

}  // namespace euhfc
