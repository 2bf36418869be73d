/*
 * Files calls under hashed keys and finds those one edit from a given call. BuildNearCallIndex
 * fills the sorted list keys, AddNearCall puts later calls into addedKeys, and both number calls
 * by their place in start. FindNearCalls makes the same keys from the typed call, looks them up in
 * both lists and lets OneEditApart decide. Both lists must stay ascending for the binary search.
 */
#include "core/near_calls.h"

#include <algorithm>
#include <array>

namespace euhfc {
namespace {

// FNV-1a, folded to 32 bits.
uint32_t KeyHash(std::string_view key) {
  uint64_t h = 14695981039346656037ull;
  for (char c : key) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return static_cast<uint32_t>(h ^ (h >> 32));
}

// The call itself and each text with one character left out; a character of a run ("AA") gives
// the same text as its neighbour and is left out once.
template <typename Take>
void EachKey(std::string_view call, Take&& take) {
  // "AAB" gives "AAB", "AB" and "AA". The buffer is reused, so take must not keep the view, and
  // callers check Takes first because a longer call would overrun it.
  take(call);
  std::array<char, kMaxNearCall> buffer{};
  for (size_t i = 0; i < call.size(); ++i) {
    if (i > 0 && call[i] == call[i - 1]) continue;
    std::copy(call.begin(), call.begin() + static_cast<std::ptrdiff_t>(i), buffer.begin());
    std::copy(call.begin() + static_cast<std::ptrdiff_t>(i) + 1, call.end(), buffer.begin() + static_cast<std::ptrdiff_t>(i));
    take(std::string_view(buffer.data(), call.size() - 1));
  }
}

uint64_t Entry(std::string_view key, uint32_t call) { return static_cast<uint64_t>(KeyHash(key)) << 32 | call; }

bool Takes(std::string_view call) { return !call.empty() && call.size() <= kMaxNearCall; }

// The call indexes filed under key's hash in keys.
template <typename Take>
void EachFiled(const std::vector<uint64_t>& keys, std::string_view key, Take&& take) {
  // The low half is zero, so the search lands on the hash's lowest call index.
  const uint64_t from = static_cast<uint64_t>(KeyHash(key)) << 32;
  for (auto it = std::lower_bound(keys.begin(), keys.end(), from); it != keys.end() && (*it >> 32) == (from >> 32); ++it)
    take(static_cast<uint32_t>(*it));
}

}  // namespace

bool OneEditApart(std::string_view a, std::string_view b) {
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > 1) return false;
  size_t i = 0;
  while (i < a.size() && a[i] == b[i]) ++i;
  // Equal texts end with i at the size and give false before substr could go out of range.
  if (a.size() == b.size()) return i < a.size() && a.substr(i + 1) == b.substr(i + 1);
  return a.substr(i) == b.substr(i + 1);
}

NearCallIndex BuildNearCallIndex(std::vector<std::string> calls) {
  std::erase_if(calls, [](const std::string& c) { return !Takes(c); });
  // unique drops only neighbours, so the sort must come first.
  std::sort(calls.begin(), calls.end());
  calls.erase(std::unique(calls.begin(), calls.end()), calls.end());
  NearCallIndex index;
  index.start.reserve(calls.size() + 1);
  index.start.push_back(0);
  index.keys.reserve(calls.size() * 7);
  for (const std::string& call : calls) {
    const uint32_t i = static_cast<uint32_t>(index.start.size() - 1);
    index.text += call;
    index.start.push_back(static_cast<uint32_t>(index.text.size()));
    EachKey(call, [&](std::string_view key) { index.keys.push_back(Entry(key, i)); });
  }
  std::sort(index.keys.begin(), index.keys.end());
  index.keys.shrink_to_fit();
  return index;
}

int NearCallCount(const NearCallIndex& index) {
  return index.start.empty() ? 0 : static_cast<int>(index.start.size() - 1);
}

// The view points into index.text and may dangle once AddNearCall has grown it; i must be below
// NearCallCount.
std::string_view NearCallAt(const NearCallIndex& index, int i) {
  const size_t from = index.start[static_cast<size_t>(i)], to = index.start[static_cast<size_t>(i) + 1];
  return std::string_view(index.text).substr(from, to - from);
}

bool HasNearCall(const NearCallIndex& index, std::string_view call) {
  bool found = false;
  // The text is compared because "DL1AB" is also a key of "DL1ABC".
  const auto same = [&](uint32_t i) { found = found || NearCallAt(index, static_cast<int>(i)) == call; };
  EachFiled(index.keys, call, same);
  EachFiled(index.addedKeys, call, same);
  return found;
}

void AddNearCall(NearCallIndex& index, std::string_view call) {
  if (!Takes(call) || HasNearCall(index, call)) return;
  // An index never built needs its leading 0 before the first call.
  if (index.start.empty()) index.start.push_back(0);
  const uint32_t i = static_cast<uint32_t>(index.start.size() - 1);
  index.text += call;
  index.start.push_back(static_cast<uint32_t>(index.text.size()));
  EachKey(call, [&](std::string_view key) {
    const uint64_t entry = Entry(key, i);
    index.addedKeys.insert(std::upper_bound(index.addedKeys.begin(), index.addedKeys.end(), entry), entry);
  });
}

std::vector<std::string> FindNearCalls(const NearCallIndex& index, std::string_view call, int limit) {
  std::vector<std::string> found;
  if (limit <= 0 || !Takes(call)) return found;
  std::vector<uint32_t> hits;
  const auto check = [&](uint32_t i) {
    const std::string_view other = NearCallAt(index, static_cast<int>(i));
    // A shared key alone is not enough: "DL1ABC" and "DL1BAC" both give "DL1BC" but differ in two
    // places. One call can also be hit through several keys, hence the unique below.
    if (other != call && OneEditApart(call, other)) hits.push_back(i);
  };
  EachKey(call, [&](std::string_view key) {
    EachFiled(index.keys, key, check);
    EachFiled(index.addedKeys, key, check);
  });
  std::sort(hits.begin(), hits.end());
  hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
  for (uint32_t i : hits) found.emplace_back(NearCallAt(index, static_cast<int>(i)));
  // Added calls have indexes after the built ones, so index order is not byte order; sorting the
  // texts before the cut keeps the first ones.
  std::sort(found.begin(), found.end());
  if (found.size() > static_cast<size_t>(limit)) found.resize(static_cast<size_t>(limit));
  return found;
}

}  // namespace euhfc
