// The keyer's sidetone, the PC speaker's tone, through libcw: the console buzzer when the logger runs
// on a Linux virtual console that lets it sound, the sound card (PulseAudio, ALSA, OSS) otherwise.
// No sound system means silence: the tone calls then do nothing and cost nothing. The generator is
// started once, at start-up (it takes about 100 ms); whatever the sound libraries print while they
// look for a device is kept off the terminal.
#pragma once

#include <string>

#include "platform/platform.h"

namespace euhfc {

struct Sidetone {
  bool ready = false;     // a generator runs
  std::string system;     // "console", "sound card" or "" (silent)
  int hz = 0;             // the generator's frequency
  bool sounding = false;  // the tone is on
};

// Looks for a sound system and starts the generator; false (silence) when there is none.
bool StartSidetone(Sidetone& tone);
void StopSidetone(Sidetone& tone);
void SidetoneOn(Sidetone& tone, int hz);  // below 19 Hz ignored, as the PC speaker did
void SidetoneOff(Sidetone& tone);

// Starts the generator and fills toneOn and toneOff of the record; tone must outlive it.
void InstallSidetone(Platform& p, Sidetone& tone);

}  // namespace euhfc
