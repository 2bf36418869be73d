// The calls one edit away from a call: one character changed, added or left out ("DL1ABC" for
// "DL1ABD", "DL1AB" or "DL1ABCD"). A busted call is usually one of these from the right one, so the
// index holds every call the logger knows (the log, the known stations, the call histories,
// MASTER.SCP) and answers within a typed key's time.
//
// Each call is filed under itself and under every text it gives with one character left out (its
// deletion neighbourhood). Two calls one edit apart always share such a key: the changed call both
// without the changed character, the longer one without its extra character. A key is held as a
// 32-bit hash beside the call's index, so a lookup is a binary search; every hit is checked against
// the calls themselves, so a shared hash never gives a wrong call.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace euhfc {

constexpr size_t kMaxNearCall = 12;  // the call field's length

struct NearCallIndex {
  std::string text;             // the calls one after another
  std::vector<uint32_t> start;  // call i is text[start[i], start[i + 1]); start[0] == 0
  // hash << 32 | call index, ascending: the calls of the build, and those added one at a time
  // (kept apart, so that an added call costs an insert into a short list).
  std::vector<uint64_t> keys;
  std::vector<uint64_t> addedKeys;
};

// The index of calls (each once however often given; empty texts and texts over 12 characters are
// left out). The lists of the caller are joined into one before.
NearCallIndex BuildNearCallIndex(std::vector<std::string> calls);
// A call logged during the contest joins the index; a call it holds already changes nothing.
void AddNearCall(NearCallIndex& index, std::string_view call);

int NearCallCount(const NearCallIndex& index);
std::string_view NearCallAt(const NearCallIndex& index, int i);
bool HasNearCall(const NearCallIndex& index, std::string_view call);

// The calls of the index one edit away from call, not call itself: at most limit of them, the
// first in ascending byte order.
std::vector<std::string> FindNearCalls(const NearCallIndex& index, std::string_view call, int limit);

// One character changed, added or left out turns a into b.
bool OneEditApart(std::string_view a, std::string_view b);

}  // namespace euhfc
