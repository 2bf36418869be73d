// Keyer settings, keying port, Morse and speed tables, CW messages: the keyer's part of the Logger.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace euhfc {

struct KeyLineStep;

// Element strings by character code: "1" a dot, "3" a dash; empty for codes without Morse.
struct MorseTable {
  std::array<std::string_view, 256> elements{};
};

struct SpeedStep {
  std::string_view label;  // WpM as shown
  uint8_t unitMs;          // length of a dot
};
constexpr int kSpeedSteps = 22;
constexpr int kDefaultSpeedStep = 13;
// Step 1 is the fastest. A fixed table, not a formula: 22 WpM is 45 ms and 16 WpM is 59 ms.
constexpr std::array<SpeedStep, kSpeedSteps + 1> kSpeedTable = {{
    {"", 0},     {"48", 20}, {"46", 21}, {"44", 22}, {"42", 23}, {"40", 24}, {"38", 25}, {"36", 26},
    {"34", 28},  {"32", 30}, {"30", 32}, {"28", 34}, {"26", 37}, {"24", 40}, {"22", 45}, {"20", 48},
    {"18", 53},  {"16", 59}, {"14", 68}, {"12", 80}, {"10", 96}, {"8", 120}, {"6", 160},
}};

constexpr uint16_t kDefaultPttDelayMs = 20;

struct KeyerSettings {
  uint8_t speedStep = kDefaultSpeedStep;  // kept between runs (configuration file)
  uint8_t unit = 40;                      // always the SpeedTable unit of speedStep
  bool sidetoneOn = true;
  uint16_t sidetoneHz = 544;
  uint16_t pttDelayMs = kDefaultPttDelayMs;  // kept between runs
  uint16_t autoCqPause = 30;  // ten times the pause in seconds
  char zeroCharacter = 'T';   // sent for every "0" of the sent exchange: '0', 'O' or 'T'
  bool halfBaud = false;
  bool enterStyle = false;  // the ENTER sending style; off is DOVA; kept between runs
};

// The keyer settings the configuration file keeps, as it was last written.
struct FiledKeyerSettings {
  uint8_t speedStep;
  uint16_t pttDelayMs;
  bool enterStyle;
  bool operator==(const FiledKeyerSettings&) const = default;
};
inline FiledKeyerSettings FiledSettingsOf(const KeyerSettings& s) {
  return {s.speedStep, s.pttDelayMs, s.enterStyle};
}

constexpr int kPortNone = 7;

struct KeyingPort {
  // 1-4 COM1-COM4, 5-6 LPT1-LPT2, 7 NONE; kept between runs. A first run starts on NONE: COM1's
  // /dev/ttyS0 may be the system console.
  uint8_t choice = kPortNone;
  uint16_t address = 0;   // the register written; 0 = no port (also before the port is resolved)
  uint8_t savedValue = 0;  // read when the port was resolved, written back at quit
  uint8_t idlePattern = 0x00;
  uint8_t pttPattern = 0x02;
  uint8_t keyPattern = 0x03;
  std::string reason;  // why the last resolution gave no port ("" when it gave one or was NONE)
};

// The unit lengths in force while one message is keyed.
struct SendTiming {
  uint8_t baseUnit = 40;
  uint8_t textUnit = 40;
  uint8_t currentUnit = 40;
};

// Messages 1-15 (index 0 unused), at most 20 characters each.
constexpr int kMessageCount = 15;
constexpr size_t kMessageLength = 20;
struct CwMessages {
  std::array<std::string, kMessageCount + 1> text{};
};

struct KeyerState {
  KeyerSettings settings;
  KeyingPort port;
  MorseTable morse;
  CwMessages messages;
  // The keying clock: the deadline the last unit wait ended on (monotonic microseconds).
  int64_t deadlineMicros = 0;
  // While a message is planned ahead (keying.h), its steps are gathered here instead of keyed.
  std::vector<KeyLineStep>* plannedSteps = nullptr;
  bool autoCqRunning = false;
  // What KORLA.ini holds of the settings since its last write (none before the first).
  std::optional<FiledKeyerSettings> filedSettings;
  uint8_t keyboardUnit = 40;  // the keyboard sender's unit
};

}  // namespace euhfc
