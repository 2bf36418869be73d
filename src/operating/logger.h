// The one record of the running logger. Built in main (or by a test) and passed by reference; every
// table that the contest keeps for the whole run lives here, so that each test starts afresh.
#pragma once

#include "core/entry.h"
#include "core/model.h"
#include "keyer/keyer.h"
#include "keyer/voice_keyer.h"
#include "platform/platform.h"
#include "rig/rig.h"
#include "screen/display.h"
#include "core/station.h"

namespace euhfc {

struct Logger {
  explicit Logger(Platform& p) : platform(p), screen(p.screen) {}
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  Platform& platform;
  Screen& screen;

  ContestModel model;     // core/model.h
  EntryState entry;       // core/entry.h
  ClockState clock;       // core/entry.h
  DisplayState display;   // screen/display.h
  KeyerState keyer;       // keyer/keyer.h
  StationSetup station;   // setup/station.h
  RigState rig;           // rig/rig.h
  VoiceKeyer voice;       // keyer/voice_keyer.h: the messages in SSB
};

}  // namespace euhfc
