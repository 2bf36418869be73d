#include "check/near_calls.h"

#include <algorithm>
#include <string_view>

namespace euhfc {
namespace {

// The characters a call is made of: an edit puts one of them in.
constexpr std::string_view kCallCharacters = "/0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

void TakeIfHeld(const NearCallIndex& index, const std::string& candidate, std::vector<std::string>& found) {
  if (HoldsCall(index, candidate)) found.push_back(candidate);
}

}  // namespace

NearCallIndex BuildNearCallIndex(std::vector<std::string> calls) {
  std::sort(calls.begin(), calls.end());
  calls.erase(std::unique(calls.begin(), calls.end()), calls.end());
  return NearCallIndex{std::move(calls)};
}

bool HoldsCall(const NearCallIndex& index, std::string_view call) {
  return std::binary_search(index.calls.begin(), index.calls.end(), call,
                            [](std::string_view a, std::string_view b) { return a < b; });
}

std::vector<std::string> NearCalls(const NearCallIndex& index, std::string_view call, size_t max) {
  std::vector<std::string> found;
  if (call.empty() || index.calls.empty()) return found;
  std::string candidate(call);
  for (size_t at = 0; at < call.size(); ++at) {
    candidate.erase(at, 1);  // left out
    TakeIfHeld(index, candidate, found);
    candidate.insert(at, 1, call[at]);
    for (char c : kCallCharacters) {  // changed
      if (c == call[at]) continue;
      candidate[at] = c;
      TakeIfHeld(index, candidate, found);
    }
    candidate[at] = call[at];
  }
  for (size_t at = 0; at <= call.size(); ++at) {  // added
    for (char c : kCallCharacters) {
      candidate.insert(at, 1, c);
      TakeIfHeld(index, candidate, found);
      candidate.erase(at, 1);
    }
  }
  // An added character next to its twin gives one call twice ("DL11ABC" from either "1").
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  if (found.size() > max) found.resize(max);
  return found;
}

}  // namespace euhfc
