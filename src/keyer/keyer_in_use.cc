#include "keyer/keyer_in_use.h"

#include "keyer/device_keying.h"
#include "keyer/keying.h"
#include "platform/cw_device.h"
#include "platform/platform.h"

namespace euhfc {

namespace {

void Nothing(KeyerState&, Platform&) {}
bool NeverSending(KeyerState&, Platform&) { return false; }
KeyerNews NoNews(KeyerState&, Platform&) { return {}; }

// The key line keys every typed character here, a blank as the word space.
void LineKeyTyped(KeyerState& k, Platform& p, uint8_t ch, int unit) {
  if (ch != ' ') {
    KeyTypedCharacter(k, p, ch, unit);
    return;
  }
  StartKeyingClock(k, p);
  KeyingWait(k, p, 3 * unit);
}

void LinePtt(KeyerState& k, Platform& p, bool on) {
  WriteKeyingRegister(k, p, on ? k.port.pttPattern : k.port.idlePattern);
}

CwDevice& Device(Platform& p) { return *p.keyerDevice; }

void DeviceStop(KeyerState&, Platform& p) { Device(p).stop(); }

void DeviceConfigure(KeyerState& k, Platform& p) {
  Device(p).configure(k.settings.pttDelayMs, k.settings.sidetoneOn);
  Device(p).setSpeed(UnitWpm(k.settings.unit));
}

void DeviceSetSpeed(KeyerState& k, Platform& p) { Device(p).setSpeed(UnitWpm(k.settings.unit)); }

// The register is written as for the key line too: a port resolved to a device has no register.
void DevicePtt(KeyerState& k, Platform& p, bool on) {
  if (on) {
    LinePtt(k, p, true);
    Device(p).ptt(true);
    return;
  }
  WaitForDevice(p);  // the PTT drops after what was typed has been keyed
  Device(p).ptt(false);
  LinePtt(k, p, false);
}

bool DeviceSending(KeyerState&, Platform& p) { return Device(p).sending(); }

KeyerNews DevicePoll(KeyerState& k, Platform& p) { return ApplyDeviceNews(k, Device(p)); }

void DeviceClose(KeyerState&, Platform& p) { Device(p).close(); }  // host close: the keyer goes back to its paddle

}  // namespace

constexpr KeyerOps kLineKeyer = {
    .name = "key line",
    .lead = StartTransmission,
    .send = KeyMessageText,
    .keyTyped = LineKeyTyped,
    .stop = Nothing,
    .configure = Nothing,
    .setSpeed = Nothing,
    .ptt = LinePtt,
    .sending = NeverSending,
    .poll = NoNews,
    .close = Nothing,
};

constexpr KeyerOps kDeviceKeyer = {
    .name = "device",
    .lead = Nothing,
    .send = DeviceSendMessage,
    .keyTyped = DeviceKeyTyped,
    .stop = DeviceStop,
    .configure = DeviceConfigure,
    .setSpeed = DeviceSetSpeed,
    .ptt = DevicePtt,
    .sending = DeviceSending,
    .poll = DevicePoll,
    .close = DeviceClose,
};

void VoicePtt(KeyerState& k, Platform& p, bool on) {
  if (p.keyerDevice == nullptr) return LinePtt(k, p, on);
  CwDevice& d = Device(p);
  if (on) LinePtt(k, p, true);
  if (d.voicePtt)
    d.voicePtt(on);
  else if (d.ptt)
    d.ptt(on);
  if (!on) LinePtt(k, p, false);
}

const KeyerOps& KeyerInUse(const Platform& p) { return p.keyerDevice != nullptr ? kDeviceKeyer : kLineKeyer; }

}  // namespace euhfc
