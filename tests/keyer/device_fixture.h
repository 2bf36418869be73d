// A logger keying through a keyer device in real time: the headless platform with the real clock,
// and keys typed at real times after the rig was built (the device keys at its own pace, so virtual
// time cannot stand in for it).
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "keyer/keyer_fixture.h"
#include "platform/cw_device.h"
#include "platform/machine.h"

namespace euhfc::test {

struct TimedKey {
  int atMs;
  std::vector<uint8_t> bytes;  // PC bytes: a character, or 0 and a scan code
};

struct DeviceRig : KeyerRig {
  int64_t startMicros = MonotonicMicros();
  std::deque<TimedKey> keys;
  std::deque<uint8_t> ready;

  DeviceRig() {
    lg().station.ownCall = "DL1ABC";
    lg().station.sentExchange = "09";
    platform.monotonicMicros = [] { return MonotonicMicros(); };
    platform.delayUntil = [](int64_t deadline) {
      while (MonotonicMicros() < deadline) ::usleep(static_cast<useconds_t>(std::min<int64_t>(deadline - MonotonicMicros(), 2000)));
    };
    platform.keyPressed = [this] { return Due(); };
    platform.readKey = [this]() -> uint8_t {
      while (!Due()) ::usleep(1000);
      uint8_t b = ready.front();
      ready.pop_front();
      return b;
    };
    platform.waitForKey = [this](int ms) {
      const int64_t until = MonotonicMicros() + int64_t{ms} * 1000;
      while (!Due() && MonotonicMicros() < until) {
        std::vector<pollfd> fds;
        for (const WatchedDescriptor& w : platform.watched) fds.push_back({w.fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), 1) > 0) return false;
      }
      return Due();
    };
  }
  bool Due() {
    while (!keys.empty() && ElapsedMs() >= keys.front().atMs) {
      for (uint8_t b : keys.front().bytes) ready.push_back(b);
      keys.pop_front();
    }
    return !ready.empty();
  }
  double ElapsedMs() const { return (MonotonicMicros() - startMicros) / 1000.0; }
  void TypeAt(int ms, std::vector<uint8_t> bytes) {
    startMicros = MonotonicMicros();
    keys.push_back({ms, std::move(bytes)});
  }
  void Use(CwDevice& d) {
    platform.keyerDevice = &d;
    if (d.fd >= 0) platform.watched.push_back({d.fd, [&d] { d.serve(); }});
  }
};

// The PARIS length of a text in units: dot 1, dash 3, 1 between elements, 3 between characters, 7
// for a word space; the last character's gap not counted.
inline int ParisUnits(const MorseTable& morse, std::string_view text) {
  int units = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') {
      units += 4;  // on top of the 3 after the character before
      continue;
    }
    for (char e : MorseElements(morse, static_cast<uint8_t>(text[i]))) units += (e == '3' ? 3 : 1) + 1;
    units += 2;
  }
  return units - 3;
}

}  // namespace euhfc::test
