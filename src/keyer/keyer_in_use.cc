#include "keyer/keyer_in_use.h"

#include "operating/logger.h"
#include "keyer/device_keying.h"
#include "keyer/keying.h"
#include "platform/cw_device.h"

namespace euhfc {

namespace {

void Nothing(Logger&) {}
bool NeverSending(Logger&) { return false; }

// The key line keys every typed character here, a blank as the word space.
void LineKeyTyped(Logger& lg, uint8_t ch, int unit) {
  if (ch != ' ') {
    KeyTypedCharacter(lg, ch, unit);
    return;
  }
  StartKeyingClock(lg);
  KeyingWait(lg, 3 * unit);
}

void LinePtt(Logger& lg, bool on) { WriteKeyingRegister(lg, on ? lg.keyer.port.pttPattern : lg.keyer.port.idlePattern); }

CwDevice& Device(Logger& lg) { return *lg.platform.keyerDevice; }

void DeviceStop(Logger& lg) { Device(lg).stop(); }

void DeviceConfigure(Logger& lg) {
  Device(lg).configure(lg.keyer.settings.pttDelayMs, lg.keyer.settings.sidetoneOn);
  Device(lg).setSpeed(UnitWpm(lg.keyer.settings.unit));
}

void DeviceSetSpeed(Logger& lg) { Device(lg).setSpeed(UnitWpm(lg.keyer.settings.unit)); }

// The register is written as for the key line too: a port resolved to a device has no register.
void DevicePtt(Logger& lg, bool on) {
  if (on) {
    LinePtt(lg, true);
    Device(lg).ptt(true);
    return;
  }
  WaitForDevice(lg);  // the PTT drops after what was typed has been keyed
  Device(lg).ptt(false);
  LinePtt(lg, false);
}

bool DeviceSending(Logger& lg) { return Device(lg).sending(); }

void DeviceClose(Logger& lg) { Device(lg).close(); }  // host close: the keyer goes back to its paddle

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
    .poll = Nothing,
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
    .poll = ApplyDeviceNews,
    .close = DeviceClose,
};

const KeyerOps& KeyerInUse(const Logger& lg) {
  return lg.platform.keyerDevice != nullptr ? kDeviceKeyer : kLineKeyer;
}

}  // namespace euhfc
