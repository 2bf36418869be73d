/*
 * Fills the CallTable with known stations from a station file and the call histories. Opening
 * reads the histories at once but leaves the station file open; reading then consumes those
 * sources, so they serve one read. Station lines must go in before the histories, which are
 * checked against them, and sorting must come before duplicate removal, which compares only
 * neighbours.
 */
#include "core/known_stations.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/fixed_text.h"
#include "platform/files.h"

namespace euhfc {
namespace {

constexpr size_t kStationLineLength = 12;  // call 1-10, number 11-12; the rest of a line is ignored
constexpr size_t kDuplicatePrefix = 8;

}  // namespace

// A short line is padded with blanks, so a call without a number gets a blank number.
void AddKnownStation(CallTable& table, std::string_view line) {
  CallRecord r = MakeCallRecord(FitText(line, kStationLineLength));
  r.text[call_record::kMarker.first] = '*';
  table.records.push_back(r);
}

// Ascending byte order of the whole record text. Records that compare equal are identical texts, so
// any sort gives the same table as the neighbour-exchange sort it stands for.
void SortCallTable(CallTable& table) {
  std::stable_sort(table.records.begin(), table.records.end(), [](const CallRecord& a, const CallRecord& b) {
    return std::memcmp(a.text.data(), b.text.data(), kCallRecordLength) < 0;
  });
}

// In a sorted table the highest text of a run survives: of one call with number blank, 05 and 13,
// the 13 stays, as a blank sorts below digits.
void RemoveDuplicateStations(CallTable& table) {
  auto& recs = table.records;
  std::vector<CallRecord> kept;
  kept.reserve(recs.size());
  for (size_t i = 0; i < recs.size(); ++i) {
    bool sameAsNext = i + 1 < recs.size() &&
                      std::memcmp(recs[i].text.data(), recs[i + 1].text.data(), kDuplicatePrefix) == 0;
    if (!sameAsNext) kept.push_back(recs[i]);
  }
  recs.swap(kept);
}

void AddHistoryStations(CallTable& table, const std::vector<HistoryStation>& stations) {
  // The table is not sorted yet at this point, so the prefixes get a sorted copy of their own for
  // the binary search.
  std::vector<std::string> held;
  held.reserve(table.records.size());
  for (const CallRecord& r : table.records) held.emplace_back(RecordText(r).substr(0, kDuplicatePrefix));
  std::sort(held.begin(), held.end());
  for (const HistoryStation& h : stations) {
    const std::string line = FitText(h.call, kCallKeyLength) + h.year;
    // Calls added in this loop do not enter held; a call found in two histories goes in twice and
    // is reduced to one by RemoveDuplicateStations.
    if (std::binary_search(held.begin(), held.end(), line.substr(0, kDuplicatePrefix))) continue;
    AddKnownStation(table, line);
  }
}

KnownStationSources OpenKnownStations(Platform& p) {
  KnownStationSources src;
  src.stations = OpenSideFile(p, src.file, std::string(kKnownStationsFile));
  // Noted here because ReadKnownStations looks at the file's problems only when it was opened.
  if (!src.file.notAFile.empty())
    src.load.problems.push_back(SideFileProblemOf(src.file, std::string(kKnownStationsFile)));
  src.load.histories = ReadCallHistories(p, ".", src.history, &src.load.problems);
  return src;
}

bool HasKnownStations(const KnownStationSources& src) { return src.stations || !src.load.histories.empty(); }

KnownStationsLoad ReadKnownStations(Platform& p, KnownStationSources& src, CallTable& table) {
  // Must be asked before the move below, which takes away the histories it looks at.
  const bool any = HasKnownStations(src);
  KnownStationsLoad load = std::move(src.load);
  if (!any) return load;
  if (src.stations) {
    load.stationsFile = true;
    std::string line;
    while (ReadSideLine(p, src.file, line, kStationLineLength)) {
      if (src.file.refused) continue;
      AddKnownStation(table, line);
      ++load.stationsFileCalls;
    }
    Close(p, src.file);
    const std::string problem = SideFileProblemOf(src.file, std::string(kKnownStationsFile));
    // Goes in front, so that the station file's problem precedes those of the histories.
    if (!problem.empty()) load.problems.insert(load.problems.begin(), problem);
  }
  AddHistoryStations(table, src.history);
  SortCallTable(table);
  RemoveDuplicateStations(table);
  return load;
}

KnownStationsLoad LoadKnownStations(Platform& p, CallTable& table) {
  KnownStationSources src = OpenKnownStations(p);
  return ReadKnownStations(p, src, table);
}

}  // namespace euhfc
