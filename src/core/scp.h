// MASTER.SCP, the list of calls active in contests: one call per line, "#" comments. Read once at
// start from the contest folder, else from the system's copy; the partial-call display lists its
// calls after those of the CallTable, and a call in neither is marked unknown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/call_table.h"
#include "platform/platform.h"

namespace euhfc {

constexpr std::string_view kScpFile = "MASTER.SCP";
constexpr std::string_view kSystemScpFile = "/usr/share/hamradio-files/MASTER.SCP";

// The calls in ascending byte order, each once; beside them, for every pair of neighbouring
// characters (a bigram), the calls that hold it, in call order. A typed part of two or more
// characters is looked for only among the calls of its rarest bigram.
struct ScpList {
  std::vector<std::string> calls;
  std::vector<uint32_t> bigramStart;  // 65536 + 1 offsets into bigramCalls, empty for an empty list
  std::vector<uint32_t> bigramCalls;  // call indexes
};

// Reads MASTER.SCP from folder: blanks stripped, upper case, "#" lines, the "VERyyyymmdd" line and
// lines without a plausible call (a letter and a digit, at most 12 characters) left out. False when
// the file is absent. A MASTER.SCP that is no regular file, or a line in it over 4 KB, is named in
// problem ("MASTER.SCP is a FIFO: not read"); the rest of the file is taken.
bool LoadScp(Platform& p, const std::string& folder, ScpList& list, std::string* problem = nullptr);

// What the search for a MASTER.SCP gave, for the start-up report.
struct ScpLoad {
  std::string source;                 // the path read ("MASTER.SCP" of the folder); empty when none
  std::vector<std::string> problems;  // sources passed over and lines not taken, as LoadScp names them
};

// First found wins: folder/MASTER.SCP, else systemPath. One that is no regular file or cannot be
// opened is passed over and named; one that is there, even empty, is the list (an empty one in the
// folder turns the list off).
ScpLoad LoadScpList(Platform& p, const std::string& folder, ScpList& list,
                    std::string_view systemPath = kSystemScpFile);
// Sorts, removes repeats and indexes the calls.
void BuildScpList(ScpList& list, std::vector<std::string> calls);

bool HasScpCall(const ScpList& list, std::string_view call);

// The SCP calls in which typed (at least two characters, cut to 10) occurs starting at position 1 to
// 7, as in the CallTable's walk, that have no record in table: at most max of them, in call order.
std::vector<int> FindScpCalls(const ScpList& list, const CallTable& table, std::string_view typed, int max);

}  // namespace euhfc
