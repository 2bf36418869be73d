// The Cabrillo 3.0 export: the header tags the organiser's upload robot reads, one QSO line per QSO line of the log
// in the template's fixed columns, and END-OF-LOG. Pure functions from the log's and the summary's text
// to the text they write (lines end in CR LF, printable ASCII only: export/ascii_text.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/countries.h"

namespace euhfc {

// The QSO line for a QSO line of the log, or nothing (an empty text) when its band, date, time or
// mode cannot be read or a field is missing.
// With the QSO's frequency (hz > 0, from CALL.frq) the frequency field is it in kHz, else the band's
// lower edge.
std::string ConvertCabrilloQso(std::string_view line, std::string_view ownCall, long long hz = 0);
// The same appended to out; false (nothing appended) when the line gives no QSO line.
bool AppendCabrilloQso(std::string& out, std::string_view line, std::string_view ownCall, long long hz = 0);

struct ClaimedScore {
  uint32_t points = 0, multipliers = 0;
};

// A QSO line as the claimed score counts it.
struct ClaimedQso {
  std::string key;        // the call's first 10 characters, as the logger's dupe test takes them
  int column = 0;         // BandModeColumn of its band and mode (RTTY with CW, as the restore reads it)
  int band = 0;           // BandIndex
  int number = -1;        // the received number 0-99, -1 when it is not two digits
  bool european = false;  // by the country table
};
// The claimed score recomputed as the logger scores, whatever the log's point column says: a point
// for the first QSO of a call per band and mode when the call is European, a multiplier for each
// received number new on its band among the scoring QSOs. Fed the QSOs in the log's order.
// The calls worked in each column, as the tally asks "worked before?" once a QSO: each key and column
// packed into sixteen bytes in one flat table (no allocation per QSO), grown to stay half empty.
struct WorkedSet {
  struct Slot {
    uint64_t head = 0, tail = kEmpty;  // the key's first 8 characters; the rest, column and length
  };
  static constexpr uint64_t kEmpty = ~uint64_t{0};  // no key has this tail: its length byte is 0-10
  std::vector<Slot> slots;
  size_t size = 0;
};
// Marks the key (up to kCallKeyLength characters) worked in column; false when it was already.
bool InsertWorked(WorkedSet& set, std::string_view key, int column);

struct ClaimedTally {
  WorkedSet worked;  // key and column
  std::array<std::array<bool, 100>, 6> counted{};
  ClaimedScore score;
};
void TallyClaimedQso(ClaimedTally& tally, const ClaimedQso& q);
// The claimed QSO of a QSO line that converts; false for one that gives no QSO line.
bool ReadClaimedQso(std::string_view line, const CountryTable& countries, ClaimedQso& q);

// The QSOs of the file by band (1.8 to 28 MHz) and by Cabrillo mode, for the category checks.
struct LogQsoCounts {
  std::array<uint32_t, 6> bands{};
  uint32_t cw = 0, phone = 0, rtty = 0;
};
// Counts a QSO line that converts (others change nothing).
void AddLineCounts(LogQsoCounts& counts, std::string_view line);
// What the header takes from a QSO line of the log, read once: its claimed QSO (appended to claimed)
// and counts when it converts (ReadClaimedQso and AddLineCounts for the QSOs that go into the file).
void SurveyCabrilloQso(std::string_view line, const CountryTable& countries, std::vector<ClaimedQso>& claimed,
                       LogQsoCounts& counts);

// What the summary header beside the log says about the entry.
struct SummaryFacts {
  bool found = false;
  std::string className;  // as written after "Class" (or "Category") and its colon
  std::string email;
  std::vector<std::string> address;
};
SummaryFacts ReadSummaryFacts(const std::vector<std::string>& lines);

// The category tags of an entry, as the words of the contest's designation of its class in the
// order operator, band, power, mode. A tag whose word the designation does not have stays empty
// and is not written.
struct CabrilloCategory {
  std::string_view op, band, power, mode;
  std::string_view note;  // a line for the screen, or empty
};
// The band word of a one-band class: the band comes from the log.
constexpr std::string_view kOneBand = "ONE-BAND";

// From the class of the summary; no summary (or a class the table does not know) gives a single-op
// mixed high-power entry with a note.
CabrilloCategory CategoryFor(const SummaryFacts& summary);
// The category as the log's QSOs make it: a one-band class takes the band of most QSOs (the lower
// band of a tie); lines for the screen when the log holds QSOs on more than that one band, or QSOs
// of another mode than a single-mode class's.
CabrilloCategory FitCategoryToLog(CabrilloCategory category, const LogQsoCounts& counts,
                                  std::vector<std::string>& notes);

struct CabrilloHeaderFacts {
  std::string ownCall;
  CabrilloCategory category;
  ClaimedScore score;
  SummaryFacts summary;
  std::string createdBy;
};
std::string CabrilloHeader(const CabrilloHeaderFacts& facts);
std::string CabrilloFooter();

// The station of the log's header line "Station : CALL", or nothing for another line.
std::optional<std::string> StationOfLogLine(std::string_view line);
// The operator's own call in a call as signed: the part that is a call, without a portable or
// maritime designator or the prefix of a country visited (DL1ABC/P, EA8/DL1ABC, DL1ABC/MM and
// OH0/DL1ABC/P are DL1ABC); of two calls the longer, the later on a tie; the whole call when no part
// holds a digit and a letter.
std::string_view OperatorOfCall(std::string_view call);

}  // namespace euhfc
