// Call-history files of the contest folder: comma-separated lines whose columns are named by an
// "!!Order!!," header ("!!Order!!,Call,Name,Exch1,"), "#" comment lines, and a later header that may
// name the columns anew. In this contest Exch1 is the licence year the station sends: every call with
// a two-digit Exch1 becomes a known station, as a Stns.lst line "CALL      YY" would.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace euhfc {

// Where the data columns stand; -1 when the header does not name them.
struct HistoryColumns {
  int call = -1;
  int exch1 = -1;
};

enum class HistoryLineKind {
  Ignored,    // blank or "#" comment
  Header,     // "!!Order!!," line: the columns from here on
  Station,    // a call and its two-digit year
  Malformed,  // no usable call, or an Exch1 that is no two-digit year, or no columns known
};

struct HistoryStation {
  std::string call;  // upper case, at most 12 characters
  std::string year;  // two digits
};

// A header line, case-insensitive, leading blanks and a byte-order mark allowed.
bool IsHistoryHeader(std::string_view line);
// The data columns of a header: a data line's field i stands under the header's field i + 1.
HistoryColumns ReadHistoryHeader(std::string_view line);
// One line under the columns cols; a header line replaces cols.
HistoryLineKind ReadHistoryLine(std::string_view line, HistoryColumns& cols, HistoryStation& station);

struct HistoryFileCount {
  std::string name;
  int calls = 0;    // stations taken
  int skipped = 0;  // malformed lines
};

// Reads every "*.txt" file of folder (in name order) whose first line other than a blank or a comment
// is a header naming Call and Exch1; other text files are left alone. The stations are appended to
// stations in file order; one count per history file read.
// A "*.txt" name that is no regular file (a FIFO, a folder), and a history line over 4 KB, are
// named in problems ("calls.txt is a FIFO: not read") and left aside.
std::vector<HistoryFileCount> ReadCallHistories(Platform& p, const std::string& folder,
                                                std::vector<HistoryStation>& stations,
                                                std::vector<std::string>* problems = nullptr);

}  // namespace euhfc
