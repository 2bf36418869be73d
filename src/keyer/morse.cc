#include "keyer/morse.h"

namespace euhfc {

namespace {

struct MorseEntry {
  uint8_t code;
  std::string_view elements;
};

// "1" a dot, "3" a dash. The double quote and the apostrophe carry the understood sign.
constexpr MorseEntry kLatinMorse[] = {
    {'"', "11131"}, {'\'', "11131"}, {'/', "31131"}, {'0', "33333"}, {'1', "13333"}, {'2', "11333"},
    {'3', "11133"}, {'4', "11113"},  {'5', "11111"}, {'6', "31111"}, {'7', "33111"}, {'8', "33311"},
    {'9', "33331"}, {'?', "113311"}, {'A', "13"},    {'B', "3111"},  {'C', "3131"},  {'D', "311"},
    {'E', "1"},     {'F', "1131"},   {'G', "331"},   {'H', "1111"},  {'I', "11"},    {'J', "1333"},
    {'K', "313"},   {'L', "1311"},   {'M', "33"},    {'N', "31"},    {'O', "333"},   {'P', "1331"},
    {'Q', "3313"},  {'R', "131"},    {'S', "111"},   {'T', "3"},     {'U', "113"},   {'V', "1113"},
    {'W', "133"},   {'X', "3113"},   {'Y', "3133"},  {'Z', "3311"},
};

// The Russian alphabet on the Cyrillic capitals of code page 866, 0x80 (А) to 0x9F (Я).
constexpr std::string_view kCyrillicMorse[32] = {
    "13",   "3111", "133",  "331",  "311",  "1",     "1113", "3311",  // А Б В Г Д Е Ж З
    "11",   "1333", "313",  "1311", "33",   "31",    "333",  "1331",  // И Й К Л М Н О П
    "131",  "111",  "3",    "113",  "1131", "1111",  "3131", "3331",  // Р С Т У Ф Х Ц Ч
    "3333", "3313", "3113", "3133", "3113", "11311", "1133", "1313",  // Ш Щ Ъ Ы Ь Э Ю Я
};

}  // namespace

void BuildMorseTable(MorseTable& table) {
  table.elements.fill({});
  for (const MorseEntry& e : kLatinMorse) table.elements[e.code] = e.elements;
  for (int i = 0; i < 32; ++i) table.elements[0x80 + i] = kCyrillicMorse[i];
}

std::string_view MorseElements(const MorseTable& table, uint8_t code) {
  if (code < kMorseFirstCode || code > kMorseLastCode) return {};
  return table.elements[code];
}

}  // namespace euhfc
