#include "core/band.h"

namespace euhfc {
namespace {

struct BandPrefix {
  std::string_view prefix;
  Band band;
};

// Compared in this order; the first prefix a band text begins with wins.
constexpr std::array<BandPrefix, 14> kBandPrefixes = {{
    {"1.", Band::B1_8}, {"1,", Band::B1_8}, {"16", Band::B1_8},
    {"3.", Band::B3_5}, {"3,", Band::B3_5}, {"80", Band::B3_5},
    {"7", Band::B7},    {"40", Band::B7},
    {"14", Band::B14},  {"20", Band::B14},
    {"21", Band::B21},  {"15", Band::B21},
    {"28", Band::B28},  {"10", Band::B28},
}};

constexpr bool AllPrefixesShort() {
  for (const BandPrefix& entry : kBandPrefixes)
    if (entry.prefix.empty() || entry.prefix.size() > 2) return false;
  return true;
}
static_assert(AllPrefixesShort(), "BandFromText compares one or two characters");

}  // namespace

Band BandFromText(std::string_view text) {
  std::string_view head = text.substr(0, 3);
  for (const BandPrefix& entry : kBandPrefixes) {
    const std::string_view prefix = entry.prefix;  // one or two characters: compared here, not by a call
    if (head.size() >= prefix.size() && head[0] == prefix[0] && (prefix.size() < 2 || head[1] == prefix[1]))
      return entry.band;
  }
  return Band::None;
}

Band BandOfFrequency(long long hz) {
  for (const BandEdges& b : kContestBandEdges)
    if (hz >= b.lowHz && hz <= b.highHz) return b.band;
  return Band::None;
}

}  // namespace euhfc
