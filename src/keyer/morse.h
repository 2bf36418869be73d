// The Morse table: element strings for the codes 0x22 to 0x9F, built once at start-up.
#pragma once

#include <cstdint>
#include <string_view>

#include "keyer/keyer.h"

namespace euhfc {

constexpr uint8_t kMorseFirstCode = 0x22;
constexpr uint8_t kMorseLastCode = 0x9F;

void BuildMorseTable(MorseTable& table);
// The elements of a code; empty for codes outside 0x22..0x9F and codes without Morse.
std::string_view MorseElements(const MorseTable& table, uint8_t code);

}  // namespace euhfc
