// The calls one edit away from a call (one character changed, added or left out): the busted call's
// likely right form. The index is the sorted set of every call the station data knows; a lookup
// tries each call one edit away against it, so it costs a few hundred binary searches whatever the
// size of MASTER.SCP.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace euhfc {

struct NearCallIndex {
  std::vector<std::string> calls;  // ascending byte order, each once
};

// The index of calls (any order, repeats allowed).
NearCallIndex BuildNearCallIndex(std::vector<std::string> calls);
bool HoldsCall(const NearCallIndex& index, std::string_view call);
// Up to max calls of the index one edit away from call, in ascending order; never call itself.
std::vector<std::string> NearCalls(const NearCallIndex& index, std::string_view call, size_t max);

}  // namespace euhfc
