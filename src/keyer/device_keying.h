// Sending through a keyer that times the elements itself (platform/cw_device.h): the message rules
// of the key line ("$", "#" and "@" at the base unit, "+", "-", the word space, half-baud) become runs
// of text at one speed each, queued at once; the message then waits for the device as it would for
// the key line, with the watched keys, the clock and the stop flag served meanwhile.
#pragma once

#include <cstdint>
#include <string>

#include "keyer/keyer.h"
#include "keyer/keyer_in_use.h"
#include "keyer/keying.h"

namespace euhfc {

struct Platform;
struct CwDevice;

// The device's character for a Morse character: the letter, digit, "/" or "?" with the same
// elements (so a Cyrillic letter goes as its Latin twin), '"' for the understood sign, 0 for one the
// devices cannot key (the device never gets it).
char DeviceCharacter(const MorseTable& morse, uint8_t ch);
// The device's speed for a unit of the logger.
int UnitWpm(int unitMs);
// Queues the expanded text and waits until the device has keyed it or the stop flag is set (then
// the device drops the rest).
void DeviceSendMessage(MessageSend& s, std::string text);
// The keyboard sender: one typed character (or a blank) queued at the unit; no wait.
void DeviceKeyTyped(KeyerState& k, Platform& p, uint8_t ch, int unit);
// Waits until the device is done, without reading keys.
void WaitForDevice(Platform& p);
// What the device said: the speed pot changes the set speed (and the device's), a break-in asks
// for a stop; the top shows the speed and sets the stop flag.
KeyerNews ApplyDeviceNews(KeyerState& k, CwDevice& d);
// The speed step nearest to a WpM of the device.
int StepOfWpm(int wpm);

}  // namespace euhfc
