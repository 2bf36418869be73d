#include "core/call_table.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/fixed_text.h"

namespace euhfc {

CallRecord MakeCallRecord(std::string_view text) {
  CallRecord r;
  r.text.fill(' ');
  std::string_view cut = text.substr(0, kCallRecordLength);
  std::copy(cut.begin(), cut.end(), r.text.begin());
  return r;
}

int CompareText(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
  if (c != 0) return c < 0 ? -1 : 1;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

namespace {

struct SearchResult {
  bool found = false;
  int position = 0;  // 0-based: the record found, or where a new key goes
};

// Binary search over the sorted records; a key beyond the last record goes last without a search.
// The insertion place follows from the last probe: on it, or after it when the key is greater.
SearchResult SearchCallTable(const CallTable& table, std::string_view key) {
  const auto& recs = table.records;
  int count = static_cast<int>(recs.size());
  if (count == 0 || CompareText(key, RecordText(recs.back())) > 0) return {false, count};
  int low = 0, high = count - 1, middle = 0;
  while (low <= high) {
    middle = (low + high) / 2;
    if (RecordCall(recs[middle]) == key) return {true, middle};
    if (CompareText(key, RecordText(recs[middle])) < 0) {
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  }
  bool after = CompareText(key, RecordText(recs[middle])) > 0;
  return {false, middle + (after ? 1 : 0)};
}

}  // namespace

namespace {

// Tests and sets the worked flag of column; false when it was set already (a dupe), else the
// number is stored.
bool MarkWorked(CallRecord& r, std::string_view number, int column) {
  if (IsWorkedIn(r, column)) return false;
  r.text[column - 1] = '1';
  for (size_t i = 0; i < call_record::kNumber.width; ++i)
    r.text[call_record::kNumber.first + i] = i < number.size() ? number[i] : ' ';
  return true;
}

}  // namespace

namespace {

constexpr size_t kFirstSlots = 1024;

// FNV-1a over the 10 characters of the key.
size_t KeyHash(std::string_view key) {
  uint64_t h = 14695981039346656037ull;
  for (const char c : key) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return static_cast<size_t>(h ^ (h >> 29));
}

// The slot of key: the one holding its record, or the free one where it goes.
uint32_t& PendingSlot(CallTable& table, std::string_view key) {
  const size_t mask = table.pendingSlots.size() - 1;
  for (size_t i = KeyHash(key) & mask;; i = (i + 1) & mask) {
    uint32_t& slot = table.pendingSlots[i];
    if (slot == 0 || RecordCall(table.pending[slot - 1]) == key) return slot;
  }
}

void GrowPendingSlots(CallTable& table) {
  table.pendingSlots.assign(std::max(kFirstSlots, table.pendingSlots.size() * 2), 0);
  for (size_t i = 0; i < table.pending.size(); ++i)
    PendingSlot(table, RecordCall(table.pending[i])) = static_cast<uint32_t>(i + 1);
}

// The pending record of key, made when there is none.
CallRecord& PendingRecord(CallTable& table, std::string_view key, bool& fresh) {
  if ((table.pending.size() + 1) * 2 > table.pendingSlots.size()) GrowPendingSlots(table);
  uint32_t& slot = PendingSlot(table, key);
  fresh = slot == 0;
  if (fresh) {
    table.pending.push_back(MakeCallRecord(key));
    slot = static_cast<uint32_t>(table.pending.size());
  }
  return table.pending[slot - 1];
}

}  // namespace

CallUpdate UpdateCallRecordFor(CallTable& table, std::string_view key, std::string_view number, int column) {
  // The accounting hands the key cut to its 10 characters: a copy only for a shorter or longer one.
  std::string fitted;
  std::string_view paddedKey = key;
  if (paddedKey.size() != static_cast<size_t>(kCallKeyLength)) paddedKey = fitted = FitText(key, kCallKeyLength);
  SearchResult where = SearchCallTable(table, paddedKey);
  CallRecord* r = nullptr;
  CallUpdate update;
  if (where.found) {
    r = &table.records[where.position];
  } else if (table.bulkLoad) {
    r = &PendingRecord(table, paddedKey, update.newRecord);
  } else {
    r = &*table.records.insert(table.records.begin() + where.position, MakeCallRecord(paddedKey));
    update.newRecord = true;
  }
  std::copy_n(r->text.begin() + call_record::kNumber.first, 2, update.previousNumber.begin());
  update.dupe = !MarkWorked(*r, number, column);
  return update;
}

bool UpdateCallRecord(CallTable& table, std::string_view key, std::string_view number, int column) {
  return UpdateCallRecordFor(table, key, number, column).dupe;
}

bool TakeBackCallRecord(CallTable& table, std::string_view key, int column, const CallUpdate& update) {
  const SearchResult where = SearchCallTable(table, FitText(key, kCallKeyLength));
  if (!where.found || !IsWorkedIn(table.records[where.position], column)) return false;
  if (update.dupe) return true;
  if (update.newRecord) {
    table.records.erase(table.records.begin() + where.position);
    return true;
  }
  CallRecord& r = table.records[where.position];
  r.text[column - 1] = ' ';
  std::copy(update.previousNumber.begin(), update.previousNumber.end(), r.text.begin() + call_record::kNumber.first);
  return true;
}

void BeginBulkLoad(CallTable& table) {
  table.bulkLoad = true;
  table.pending.clear();
  table.pendingSlots.clear();
}

void EndBulkLoad(CallTable& table) {
  table.bulkLoad = false;
  if (table.pending.empty()) return;
  // No pending call is among the records, so whole-text order puts each where its search would.
  auto byText = [](const CallRecord& a, const CallRecord& b) { return CompareText(RecordText(a), RecordText(b)) < 0; };
  std::sort(table.pending.begin(), table.pending.end(), byText);
  std::vector<CallRecord> merged;
  merged.reserve(table.records.size() + table.pending.size());
  std::merge(table.records.begin(), table.records.end(), table.pending.begin(), table.pending.end(),
             std::back_inserter(merged), byText);
  table.records.swap(merged);
  table.pending.clear();
  table.pendingSlots.clear();
}

int FindCallRecord(const CallTable& table, std::string_view key) {
  SearchResult where = SearchCallTable(table, FitText(key, kCallKeyLength));
  return where.found ? where.position : -1;
}

namespace {

// The typed call (at most 10 characters) starts in column 1 to 7 of the record; it then ends by
// column 16, inside the 25-character text.
bool OccursInColumnsOneToSeven(const CallRecord& r, std::string_view typed) {
  const char first = typed[0];
  for (size_t start = 0; start < 7; ++start) {
    if (r.text[start] == first && std::memcmp(r.text.data() + start, typed.data(), typed.size()) == 0) return true;
  }
  return false;
}

}  // namespace

PartialCallMatches FindPartialCalls(const CallTable& table, std::string_view typedCall) {
  PartialCallMatches m;
  std::string_view typed = CutText(typedCall, kCallKeyLength);
  std::string key = FitText(typed, kCallKeyLength);
  if (typed.empty()) return m;
  const auto& recs = table.records;
  for (int i = 0; i < static_cast<int>(recs.size()); ++i) {
    if (!OccursInColumnsOneToSeven(recs[i], typed)) continue;
    if (m.listedCount < kMaxListedCalls) m.listed[m.listedCount++] = i;
    if (RecordCall(recs[i]) == key) {
      m.exactMatch = i;
      break;
    }
  }
  return m;
}

}  // namespace euhfc
