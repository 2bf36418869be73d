// The CallTable: every call worked or known in advance, as 25-character CallRecords in ascending byte
// order. Columns (1-based): 1-10 call, 11-12 the number last received or known, 13-24 one worked flag
// per BandModeColumn ("1" or blank), 25 "*" for a record from Stns.lst.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <cstdint>
#include <vector>

#include "core/band.h"
#include "core/log_columns.h"

namespace euhfc {

constexpr int kCallRecordLength = static_cast<int>(EndOf(call_record::kMarker));
constexpr int kCallKeyLength = static_cast<int>(call_record::kCall.width);
constexpr int kMarkerColumn = static_cast<int>(EndOf(call_record::kMarker));
static_assert(kCallRecordLength == 25);
// The worked flags are the band/mode columns (1-based), 13 for 1.8 CW through 24 for 28 SSB.
static_assert(BandModeColumn(Band::B1_8, Mode::Cw) == static_cast<int>(call_record::kWorked.first) + 1 &&
              BandModeColumn(Band::B28, Mode::Ssb) == static_cast<int>(EndOf(call_record::kWorked)));

struct CallRecord {
  std::array<char, kCallRecordLength> text;
};

// No fixed limit: the table holds every known station and every call worked, however many.
struct CallTable {
  std::vector<CallRecord> records;  // records.size() is the record count
  // A bulk load (the replay of a long log) keeps its new records apart and merges them in once at
  // its end: inserting each into the sorted records costs a move of the table per new call.
  bool bulkLoad = false;
  std::vector<CallRecord> pending;
  // Open addressing over the pending records by their call: place in pending + 1, 0 for a free slot;
  // a power of two in size, at most half full.
  std::vector<uint32_t> pendingSlots;
};

// Between these two only UpdateCallRecord may be used: the new records join the table at the end,
// each where a single insert would have put it.
void BeginBulkLoad(CallTable& table);
void EndBulkLoad(CallTable& table);

inline std::string_view RecordText(const CallRecord& r) { return {r.text.data(), r.text.size()}; }
inline std::string_view RecordCall(const CallRecord& r) { return ColumnOf(RecordText(r), call_record::kCall); }
inline std::string_view RecordNumber(const CallRecord& r) { return ColumnOf(RecordText(r), call_record::kNumber); }
// A number is known when the record holds one (a received or Stns.lst number).
inline bool HasNumber(const CallRecord& r) { return r.text[call_record::kNumber.first] != ' '; }
// column is 1-based, as in the record layout.
inline char RecordColumn(const CallRecord& r, int column) { return r.text[column - 1]; }
inline bool IsKnownStation(const CallRecord& r) { return RecordColumn(r, kMarkerColumn) == '*'; }
inline bool IsWorkedIn(const CallRecord& r, int column) { return RecordColumn(r, column) == '1'; }

// A record made of text cut or padded with blanks to 25 characters.
CallRecord MakeCallRecord(std::string_view text);

// Byte order of whole record texts (unsigned bytes, a shorter text before its extensions).
int CompareText(std::string_view a, std::string_view b);

// Finds or inserts the record of key (the first 10 characters of the call, blank-padded), tests and
// sets its worked flag of column and stores number in columns 11-12. Returns true for a dupe (the flag
// was set already; the record is left unchanged).
bool UpdateCallRecord(CallTable& table, std::string_view key, std::string_view number, int column);
// The same, saying also what it changed: what TakeBackCallRecord needs to undo it.
struct CallUpdate {
  bool dupe = false;
  bool newRecord = false;
  std::array<char, 2> previousNumber{' ', ' '};
};
CallUpdate UpdateCallRecordFor(CallTable& table, std::string_view key, std::string_view number, int column);
// Undoes the newest update of key's record in column: a record it made goes, else its worked flag is
// cleared and previousNumber put back; a dupe changed nothing. False when the table holds no record
// of key worked in column (it does not fit the update).
bool TakeBackCallRecord(CallTable& table, std::string_view key, int column, const CallUpdate& update);

// Index (0-based) of the record whose call is key (blank-padded to 10), or -1.
int FindCallRecord(const CallTable& table, std::string_view key);

// The partial-call walk of the call display: records in table order in which the typed call (cut to
// 10) occurs starting at column 1 to 7, up to and including the exact match (first 10 columns equal
// to the typed call padded to 10), where the walk stops. At most 38 of them are listed, in walk order.
constexpr int kMaxListedCalls = 38;
struct PartialCallMatches {
  std::array<int, kMaxListedCalls> listed{};  // record indexes (0-based)
  int listedCount = 0;
  int exactMatch = -1;  // record index of the exact match, or -1
};
PartialCallMatches FindPartialCalls(const CallTable& table, std::string_view typedCall);

}  // namespace euhfc
