// The list of known stations, "Stns.lst": one call per line in columns 1-10 and its expected number
// in 11-12; the rest of a line is ignored. Loaded once at start into the CallTable as "*" records,
// together with the calls and years of the call-history files (core/call_history.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/call_history.h"

#include "core/call_table.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace euhfc {

constexpr std::string_view kKnownStationsFile = "Stns.lst";

// What the load took from each file: Stns.lst first (when it is there), then each history file.
struct KnownStationsLoad {
  bool stationsFile = false;  // Stns.lst was read
  int stationsFileCalls = 0;  // its lines
  std::vector<HistoryFileCount> histories;
  // Side files left aside, for the start-up report: "Stns.lst is a FIFO: not read", "calls.txt line
  // 7 is over 4 KB: not taken".
  std::vector<std::string> problems;
};

// The load in two steps, so that the start-up can show its note only when there is something to
// read: OpenKnownStations opens Stns.lst and reads the call-history files of the current folder;
// ReadKnownStations then takes Stns.lst's lines and the history calls into the table, sorts it and
// removes duplicate calls. A history call that Stns.lst holds too keeps the Stns.lst line.
struct KnownStationSources {
  SideFile file;
  bool stations = false;  // Stns.lst is open
  std::vector<HistoryStation> history;
  KnownStationsLoad load;  // the history counts and the side files left aside so far
};
KnownStationSources OpenKnownStations(Platform& p);
// Stns.lst or a call-history file is there: the load has something to read.
bool HasKnownStations(const KnownStationSources& src);
KnownStationsLoad ReadKnownStations(Platform& p, KnownStationSources& src, CallTable& table);
// Both steps (missing files: nothing happens). Draws nothing.
KnownStationsLoad LoadKnownStations(Platform& p, CallTable& table);

// The steps of the load, for the tests and the benchmark.
void AddKnownStation(CallTable& table, std::string_view line);
// Adds the history stations as Stns.lst lines "CALL      YY", leaving out a call whose first 8
// characters (the duplicate rule's) a record already in table shares.
void AddHistoryStations(CallTable& table, const std::vector<HistoryStation>& stations);
void SortCallTable(CallTable& table);
// Of a run of neighbouring records sharing their first 8 characters only the last stays.
void RemoveDuplicateStations(CallTable& table);

}  // namespace euhfc
