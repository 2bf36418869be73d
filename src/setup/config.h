// The configuration file "KORLA.ini": own call, band, mode, class, CW port, sent exchange, speed
// step, sending style and PTT delay, read when the set-up starts, written when the set-up ends, when
// a keyer setting changes and at the quit. Four lines; a fifth with the class's name for a class
// after the eight of the numbers line; a sixth with the sending style and the PTT delay when either
// is not its default (the fifth then empty for a digit class). More lines are tolerated.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/band.h"
#include "core/model.h"
#include "core/station.h"
#include "keyer/keyer.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace euhfc {

struct Logger;

constexpr std::string_view kConfigFile = "KORLA.ini";
constexpr size_t kConfigLineLimit = 12;  // every line is read as at most its first 12 characters

// The values the file carries, as the Logger holds them.
struct ConfigValues {
  std::string ownCall;
  Band band = Band::B1_8;
  Mode mode = Mode::Cw;
  int classIndex = 1;    // 1..11
  int cwPortChoice = 1;  // 1..7
  std::string sentExchange;
  int speedStep = 13;  // 1..22
  bool enterStyle = false;  // the ENTER sending style ("BELM" on line 6), else DOVA
  int pttDelayMs = 20;      // 0..99
};

// Applies line lineNumber (1-based) of the file: a value that is missing or out of range leaves the
// old one; line 5 names a class after the digit classes (any other text changes nothing); line 6
// is "BELM" or "DOVA" and the PTT delay ("BELM 35"); later lines change nothing.
void ApplyConfigLine(ConfigValues& v, int lineNumber, std::string_view line);
// The four lines as written, and the fifth for a class the numbers line cannot hold.
std::vector<std::string> ConfigLines(const ConfigValues& v);

ConfigValues CurrentConfig(const StationSetup& st, const ContestModel& m, const KeyerState& k);
void AdoptConfig(StationSetup& st, ContestModel& m, KeyerState& k, const ConfigValues& v);

// What the file gave: the values to take (none when it could not be opened, or its call is one the
// own-call field would not have taken), and a line over 4 KB named for the set-up's note.
struct ConfigRead {
  std::optional<ConfigValues> values;
  std::string problem;
};
// Reads the file over the values given; removes the temporary file an interrupted write may have
// left.
ConfigRead ReadConfigFile(Platform& p, ConfigValues v);
// Reads the file when it can be opened (a missing file leaves every value as it was) and takes its
// values; a problem goes beside the call files' counts.
void ReadConfiguration(Logger& lg);
// Replaces the file atomically with the current values and marks the keyer's settings as filed; a
// failure is returned (its temporary file removed), not ended on.
std::optional<IoError> WriteConfigFile(Platform& p, const StationSetup& st, const ContestModel& m, KeyerState& k);
std::optional<IoError> WriteConfiguration(Logger& lg);
// A write that failed where no quit follows to name it (the end of the set-up): the report on the
// screen's third line from the bottom for three seconds.
void NameConfigurationFailure(Platform& p, const IoError& failure);
// A speed, PTT delay or sending style changed since the file was last written is written now, so
// that a crash or a closed terminal keeps it. Nothing before the set-up has first written the file.
void SaveChangedKeyerSettings(Logger& lg);

}  // namespace euhfc
