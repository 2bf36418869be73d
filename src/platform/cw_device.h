// A keyer that times the elements itself (a WinKeyer on a serial line, cwdaemon over UDP, the radio's
// own keyer): the logger hands it text and speeds and asks whether it is still sending. The key-line
// keyer times every element in the logger instead (keyer/keying.h); the message sender asks one or
// the other and nothing else.
//
// Every operation returns at once: bytes from the device are read without waiting, whenever one of
// the operations or the key wait (the descriptor in Platform::watched) finds them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace euhfc {

// What the device said since the last look.
struct CwDeviceNews {
  int potWpm = 0;        // the speed pot was turned to this WpM (0: not turned)
  bool breakIn = false;  // the operator touched the paddle: the device has dropped what was queued
};

struct CwDevice {
  std::string label;  // what the CW port screen says the choice keys through
  int fd = -1;        // the descriptor the key wait watches (-1: none)
  // Queues text (upper-case letters, digits, "/", "?", blanks and '"' for the understood sign) to be
  // keyed at wpm after what is queued.
  std::function<void(std::string_view text, int wpm)> send;
  // Drops what is queued and lets the key up now.
  std::function<void()> stop;
  // The set speed, from now on.
  std::function<void(int wpm)> setSpeed;
  // PTT held on (the keyboard sender) or left to the device's own lead and tail.
  std::function<void(bool on)> ptt;
  // PTT for a voice message, where it differs from ptt (the radio: CW keys its own break-in, speech
  // needs the transmitter keyed). Unset: ptt.
  std::function<void(bool on)> voicePtt;
  // PTT lead in ms and the sidetone, sent only when they changed.
  std::function<void(int leadMs, bool sidetone)> configure;
  // Still keying what was queued.
  std::function<bool()> sending;
  std::function<CwDeviceNews()> news;
  // Reads what the device sent (the key wait calls it when the descriptor is readable).
  std::function<void()> serve;
  // Host close; the record stays usable and sends nothing more.
  std::function<void()> close;
  // The back end's own state, which the operations above work on: it lives as long as the record.
  std::shared_ptr<void> state;
};

// The speed a device is set to for a unit of the speed table: the WpM whose PARIS dot is that unit
// (1200 / unit), so that a message takes as long through a device as on the key line; clamped to
// what the device takes.
int DeviceWpm(int unitMs, int lowest, int highest);

}  // namespace euhfc
