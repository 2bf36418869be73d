#include "core/known_stations.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/fixed_text.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "screen/draw.h"

namespace euhfc {
namespace {

constexpr size_t kStationLineLength = 12;  // call 1-10, number 11-12; the rest of a line is ignored
constexpr size_t kDuplicatePrefix = 8;

void ShowLoadMessage(Screen& s, std::string_view text) {
  FillRect(s, 17, 7, 60, 7, color::kLightGrey, color::kBlack);
  PutText(s, 17, 7, text.substr(0, 44), color::kLightGrey, color::kBlack);
}

}  // namespace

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
  std::vector<std::string> held;
  held.reserve(table.records.size());
  for (const CallRecord& r : table.records) held.emplace_back(RecordText(r).substr(0, kDuplicatePrefix));
  std::sort(held.begin(), held.end());
  for (const HistoryStation& h : stations) {
    const std::string line = FitText(h.call, kCallKeyLength) + h.year;
    if (std::binary_search(held.begin(), held.end(), line.substr(0, kDuplicatePrefix))) continue;
    AddKnownStation(table, line);
  }
}

KnownStationsLoad LoadKnownStations(Platform& p, CallTable& table) {
  KnownStationsLoad load;
  SideFile file;
  const bool stations = OpenSideFile(p, file, std::string(kKnownStationsFile));
  if (!file.notAFile.empty()) load.problems.push_back(SideFileProblemOf(file, std::string(kKnownStationsFile)));
  std::vector<HistoryStation> history;
  load.histories = ReadCallHistories(p, ".", history, &load.problems);
  if (!stations && load.histories.empty()) return load;
  Screen& s = p.screen;
  ShowLoadMessage(s, "Reading stations data...");
  if (stations) {
    load.stationsFile = true;
    std::string line;
    while (ReadSideLine(p, file, line, kStationLineLength)) {
      if (file.refused) continue;
      AddKnownStation(table, line);
      ++load.stationsFileCalls;
    }
    Close(p, file);
    const std::string problem = SideFileProblemOf(file, std::string(kKnownStationsFile));
    if (!problem.empty()) load.problems.insert(load.problems.begin(), problem);
  }
  AddHistoryStations(table, history);
  SortCallTable(table);
  RemoveDuplicateStations(table);
  ShowLoadMessage(s, "");
  return load;
}

}  // namespace euhfc
