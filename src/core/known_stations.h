// The list of known stations, "Stns.lst": one call per line in columns 1-10 and its expected number
// in 11-12; the rest of a line is ignored. Loaded once at start into the CallTable as "*" records.
#pragma once

#include <string_view>

#include "core/call_table.h"
#include "platform/platform.h"

namespace euhfc {

constexpr std::string_view kKnownStationsFile = "Stns.lst";

// Reads Stns.lst from the current folder (missing: nothing happens), showing "Reading stations
// data..." in row 7 meanwhile, then sorts the table and removes duplicate calls.
void LoadKnownStations(Platform& p, CallTable& table);

// The steps of the load, for the tests and the benchmark.
void AddKnownStation(CallTable& table, std::string_view line);  // skipped when the table is full
void SortCallTable(CallTable& table);
// Of a run of neighbouring records sharing their first 8 characters only the last stays.
void RemoveDuplicateStations(CallTable& table);

}  // namespace euhfc
