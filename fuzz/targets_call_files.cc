// Fuzz targets for the call-data files an operator downloads into the contest folder: a call-history
// file and MASTER.SCP.
#include <algorithm>
#include <set>

#include "core/call_history.h"
#include "core/call_table.h"
#include "core/scp.h"
#include "fuzz_support.h"
#include "targets.h"

namespace euhfc::fuzz {
namespace {

bool IsCallText(std::string_view call) {
  if (call.empty() || call.size() > 12) return false;
  return std::all_of(call.begin(), call.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/'; });
}

}  // namespace

// A history file through the real reader: every station taken is an upper-case call of at most 12
// characters with a two-digit year, the counts add up to what was taken, and nothing is counted
// twice (a line is a station, skipped, or neither).
void FuzzCallHistory(std::span<const uint8_t> data) {
  PutScratchFile("history.txt", data);
  InScratchFolder here;
  FuzzPlatform fp;
  std::vector<HistoryStation> stations;
  const std::vector<HistoryFileCount> counts = ReadCallHistories(fp.platform, ".", stations);
  Expect(counts.size() <= 1, "more than one history file counted");
  int calls = 0, skipped = 0;
  for (const HistoryFileCount& c : counts) calls += c.calls, skipped += c.skipped;
  Expect(calls == static_cast<int>(stations.size()), "the count is not the stations taken");
  Expect(static_cast<size_t>(calls + skipped) <= InputLines(data, 1 << 16).size(), "more counted than lines");
  for (const HistoryStation& s : stations) {
    Expect(IsCallText(s.call), "a station whose call is no call");
    Expect(s.year.size() == 2 && s.year[0] >= '0' && s.year[0] <= '9' && s.year[1] >= '0' && s.year[1] <= '9',
           "a station without a two-digit year");
  }
}

// MASTER.SCP through the real reader, and the partial-call search of its index against a plain walk
// over every call: the index finds exactly the calls that hold the typed part at positions 1 to 7.
void FuzzScp(std::span<const uint8_t> data) {
  PutScratchFile(std::string(kScpFile), data);
  InScratchFolder here;
  FuzzPlatform fp;
  ScpList list;
  LoadScp(fp.platform, ".", list);
  Expect(std::is_sorted(list.calls.begin(), list.calls.end()), "the calls are not sorted");
  Expect(std::adjacent_find(list.calls.begin(), list.calls.end()) == list.calls.end(), "a call twice");
  for (const std::string& call : list.calls) {
    Expect(IsCallText(call), "a call that is no call");
    Expect(HasScpCall(list, call), "a call of the list not found");
  }
  // The typed part: the bytes at the start of the input, as the entry line would hold them.
  std::string typed;
  for (uint8_t b : data) {
    if (typed.size() == 10 || b == '\r' || b == '\n') break;
    typed += static_cast<char>(b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b);
  }
  CallTable empty;
  const std::vector<int> found = FindScpCalls(list, empty, typed, 1 << 30);
  std::vector<int> walked;
  if (typed.size() >= 2)
    for (size_t i = 0; i < list.calls.size(); ++i) {
      const size_t at = list.calls[i].find(typed);
      if (at != std::string::npos && at <= 6) walked.push_back(static_cast<int>(i));
    }
  Expect(found == walked, "the index and a walk over every call disagree");
}

}  // namespace euhfc::fuzz
