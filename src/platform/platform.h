// The machine the logger runs on, as one record of operations. Two back ends fill it: the terminal
// (ncursesw output, decoded terminal input, poll() waits, real ports) and the headless test platform
// (scripted keys, virtual clock, recording port). The choice is made once by whoever builds the record.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/station_link.h"

namespace euhfc {

struct DateTime {
  int year = 2000, month = 1, day = 1;  // UTC
  int hour = 0, minute = 0, second = 0, hundredths = 0;
  bool operator==(const DateTime&) const = default;
};

struct FileFaults;  // fault injection of the test platform's file layer (files.h)
struct CwDevice;    // a keyer that times the elements itself (cw_device.h)

// A connection served from the key wait: ready runs when fd has something to read, and the wait then
// returns as if its time were up, so a caller waiting on the peer looks again at once.
struct WatchedDescriptor {
  int fd = -1;
  std::function<void()> ready;
};

// One change of the key line at a monotonic deadline: the register value and what the sidetone does.
constexpr int kToneKept = -1;
constexpr int kToneOff = -2;  // any other value: on at that frequency
struct KeyLineStep {
  int64_t deadlineMicros = 0;
  uint16_t address = 0;  // 0: no register is written
  uint8_t value = 0;
  int tone = kToneKept;
};

struct Platform {
  // The screen everything draws on; back ends show it whenever they wait or read a key.
  Screen screen;

  // Keyboard: PC codes, an extended key as 0 and then its scan code.
  std::function<bool()> keyPressed;       // a key (or the second byte of one) is waiting
  std::function<uint8_t()> readKey;       // waits for and takes one byte
  std::function<bool(int ms)> waitForKey;  // waits up to ms; true as soon as a key is waiting
  // Set where no field takes accented letters (the operating screen): a letter that is an 8-bit meta
  // form (Alt+Q sent as ñ) is read as its Alt key there. The terminal back end sets metaFormNoteDue
  // the first time it did so, for the reader to say how the terminal sends Esc-prefixed Alt instead.
  bool metaFormsAreAlt = false;
  bool metaFormNoteDue = false;

  // Time.
  std::function<DateTime()> nowUtc;
  std::function<int64_t()> monotonicMicros;
  std::function<void(int64_t deadlineMicros)> delayUntil;  // returns at the monotonic deadline

  // Sidetone: a tone of hz (below 19 Hz ignored) and silence.
  std::function<void(int hz)> toneOn;
  std::function<void()> toneOff;

  // Keying port registers; address 0 is no port (reads 0, writes nothing).
  std::function<uint8_t(uint16_t address)> portRead;
  std::function<void(uint16_t address, uint8_t value)> portWrite;
  // A key line timed by a thread of its own (the terminal back end): the step is written at its
  // deadline however busy the screen is meanwhile, steps in the order given, one given late at once;
  // the keyer hands each over keyLeadMicros before it is due and portDrain waits until all are
  // written. Unset (the test platform): the keyer writes portWrite itself once its wait has ended.
  std::function<void(const KeyLineStep& step)> portWriteAt;
  // A whole message's steps given at once: every queued step due at from or later is dropped and
  // the plan's steps take their place.
  std::function<void(int64_t from, const std::vector<KeyLineStep>& plan)> portPlan;
  std::function<void()> portDrain;
  int64_t keyLeadMicros = 0;
  // Resolves a port choice (1-4 COM1-COM4, 5-6 LPT1-LPT2, 7 NONE) to its key-line register address,
  // 0 when the machine has no usable port there (why, if given, gets a one-line reason). portNote
  // says, without opening anything, why a choice cannot be used (empty: nothing to say). Unset
  // (the test platform): every COM and LPT port exists at its PC address and there is nothing to say.
  std::function<uint16_t(int choice, std::string* why)> resolvePort;
  std::function<std::string(int choice)> portNote;
  // What a choice keys through when Keylines.ini names a keyer for it ("" for a key line).
  std::function<std::string(int choice)> portThrough;
  // The device behind a choice in at most width characters ("/dev/ttyS0", "cwdaemon
  // 127.0.0.1:6789"), listed on the CW port screen; unset (the test platform): no list.
  std::function<std::string(int choice, size_t width)> portDevice;
  // The keyer of the resolved choice when it times the elements itself; null for a key line.
  CwDevice* keyerDevice = nullptr;

  // Connections the key wait serves besides the keyboard (the terminal back end polls them).
  std::vector<WatchedDescriptor> watched;

  // The memory the system can give the program, in bytes.
  std::function<long long()> freeMemory;

  // Ends the program: restores the terminal, prints report (if any) on standard error, exits.
  // Never returns.
  std::function<void(int exitCode, const std::string& report)> endProgram;

  // Station connections (the radio, network keyers): served by every key wait and key check, so a
  // reply is read as soon as it comes and no peer ever holds a key up. Whoever adds a link keeps it
  // alive for the run.
  std::vector<StationLink*> links;

  // Test platform only: file operations consult it before they run (null on the real machine).
  FileFaults* fileFaults = nullptr;

  // The temporary files of atomic replaces now being written (files.h); the I/O check removes them.
  std::vector<std::string> replaceTemporaries;
};

// Convenience operations on top of the record.
inline void Delay(Platform& p, int ms) { p.delayUntil(p.monotonicMicros() + int64_t{ms} * 1000); }
inline bool KeyPressed(Platform& p) { return p.keyPressed(); }
inline uint8_t ReadKey(Platform& p) { return p.readKey(); }
// One whole key: its character, or an extended key (0 and then its scan code) as Ext(scan).
inline Key ReadPcKey(Platform& p) {
  const uint8_t c = p.readKey();
  return c == 0 ? Ext(p.readKey()) : Key{c};
}
[[noreturn]] void EndProgram(Platform& p, int exitCode, const std::string& report = "");

}  // namespace euhfc
