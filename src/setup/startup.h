// The logger's entry point: from the start-up banner to the QSO cycles. Never returns; the program
// ends through the platform's end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/countries.h"
#include "core/known_stations.h"
#include "operating/logger.h"

namespace euhfc {

[[noreturn]] void RunLogger(Logger& logger);

// The steps of the start-up that are its own.
void ShowBanner(Logger& lg);
// The RecentList capacity for the largest free block: (bytes - 160000) div 56, at most 4000; -1 when
// the block is smaller than the 160000 bytes the CallTable needs.
int QsoCapacity(long long freeBytes);
// The text of the memory check for a block and its capacity.
std::vector<std::string> MemoryCheckLines(long long freeBytes, int capacity);
// Shows the free memory and the QSO capacity and waits for a key; ends the program on too little
// memory and on Alt+X or Alt+Q. Sets the RecentList capacity.
void MemoryCheck(Logger& lg);
// Loads the country file (core/countries.h), Stns.lst, the call-history files and MASTER.SCP, and
// says in rows 16-20 which country file is in force and how many calls came from which file (the
// lines stay beside the set-up dialogs).
void LoadCallFiles(Logger& lg);
// Loads Stns.lst and the call-history files (core/known_stations.h), showing "Reading stations
// data..." in row 7 meanwhile when there is one of them to read.
KnownStationsLoad LoadKnownStationsWithNote(Platform& p, CallTable& table);
// Draws that report again (a set-up list that closes clears the rows it stood on).
void ShowCallFileReport(Logger& lg);
// Clears that report's rows while a list stands over them (the class list, the CW port list).
void HideCallFileReport(Logger& lg);
// The lines of that report: the country file's one or two of 42 characters at most (its source,
// version and unreadable entries; a source passed over, else the first unreadable entry), then the
// call files' of 44 at most in the rows left (at most four; history files beyond them in one line).
// notes: the side files left aside ("MASTER.SCP is a FIFO: not read"), below the counts, in the rows
// they leave (at least one; more notes than rows end in "N side files left aside: not read whole").
std::vector<std::string> CountryFileLines(const CountryFileReport& report);
// scpSource: the MASTER.SCP read (core/scp.h's ScpLoad::source), empty when none.
std::vector<std::string> CallFileLines(const KnownStationsLoad& load, std::string_view scpSource, size_t scpCalls,
                                       size_t rows = 4, const std::vector<std::string>& notes = {});

}  // namespace euhfc
