// The contest bands and modes, their labels in the log and on screen, and the band recognition of
// band texts read back from files.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace euhfc {

// 1..6 are the contest bands; None is a band text that names none of them (a reader's value only:
// such a QSO is written with "?  " and counted nowhere).
enum class Band : uint8_t { B1_8 = 1, B3_5, B7, B14, B21, B28, None };
enum class Mode : uint8_t { Cw = 1, Ssb = 2 };

constexpr int kContestBands = 6;

constexpr std::array<std::string_view, 7> kBandLabels = {"1.8", "3.5", "7  ", "14 ", "21 ", "28 ", "?  "};
constexpr std::array<std::string_view, 2> kModeLabels = {"CW", "SB"};

constexpr int BandNumber(Band b) { return static_cast<int>(b); }
constexpr int ModeNumber(Mode m) { return static_cast<int>(m); }
constexpr bool IsContestBand(Band b) { return BandNumber(b) >= 1 && BandNumber(b) <= kContestBands; }
// 0-based index into the per-band tables; only for contest bands.
constexpr int BandIndex(Band b) { return BandNumber(b) - 1; }

constexpr std::string_view BandLabel(Band b) {
  return IsContestBand(b) ? kBandLabels[BandIndex(b)] : kBandLabels[6];
}
constexpr std::string_view ModeLabel(Mode m) { return kModeLabels[m == Mode::Ssb ? 1 : 0]; }

// Band changes wrap from 28 to 1.8 and back; from None the next band is 1.8, the previous 28.
constexpr Band NextBand(Band b) {
  return (!IsContestBand(b) || b == Band::B28) ? Band::B1_8 : static_cast<Band>(BandNumber(b) + 1);
}
constexpr Band PreviousBand(Band b) {
  return (!IsContestBand(b) || b == Band::B1_8) ? Band::B28 : static_cast<Band>(BandNumber(b) - 1);
}

// The worked-flag column of a CallRecord for a band and mode: 13 (1.8 CW) .. 24 (28 SSB).
// kNoColumn is the previous-QSO column before any QSO (and never a real column).
constexpr int kNoColumn = 25;
constexpr int BandModeColumn(Band b, Mode m) { return 10 + 2 * BandNumber(b) + ModeNumber(m); }

// The Band a band text names, by the first prefix of the table it begins with ("1.", "1,", "16",
// "3.", "3,", "80", "7", "40", "14", "20", "21", "15", "28", "10"); only its first 3 characters count.
// Band::None when it names none of them.
Band BandFromText(std::string_view text);

// A contest band's edges (IARU Region 1) and where the logger puts the radio on a band it has not
// used yet, in Hz.
struct BandEdges {
  Band band;
  long long lowHz, highHz;
  long long cwStartHz, ssbStartHz;
};
constexpr std::array<BandEdges, kContestBands> kContestBandEdges = {{
    {Band::B1_8, 1'810'000, 2'000'000, 1'820'000, 1'845'000},
    {Band::B3_5, 3'500'000, 3'800'000, 3'510'000, 3'650'000},
    {Band::B7, 7'000'000, 7'200'000, 7'010'000, 7'080'000},
    {Band::B14, 14'000'000, 14'350'000, 14'010'000, 14'200'000},
    {Band::B21, 21'000'000, 21'450'000, 21'010'000, 21'250'000},
    {Band::B28, 28'000'000, 29'700'000, 28'010'000, 28'450'000},
}};

// The contest band of a frequency, Band::None outside them.
Band BandOfFrequency(long long hz);

}  // namespace euhfc
