#include "core/line_layouts.h"

#include <array>

namespace euhfc {
namespace {

bool IsDigit(Key k) { return k >= '0' && k <= '9'; }
bool IsUpperLetter(Key k) { return k >= 'A' && k <= 'Z'; }
char Taken(bool taken, Key k) { return taken ? static_cast<char>(k) : 0; }

// The log editor's characters, and the cursor positions where they may go in.
struct InsertRule {
  char first, last;
  int lowest, highest;
};
constexpr auto kInsertRules = std::to_array<InsertRule>({
    {' ', ' ', 1, 36}, {'/', '/', 1, 36}, {'0', '9', 1, 36}, {'?', '?', 1, 36},  // not beyond the number
    {'A', 'Z', 1, 28},                                    // not into the sent and received numbers
    {'.', '.', 2, 2},                                     // band texts such as "1.8"
    {':', ':', 10, 10},                                   // the time
});

}  // namespace

char TakesEditorCharacter(Key k, int) {
  return Taken(k == ' ' || k == '$' || k == '#' || k == '@' || k == '+' || k == '-' || k == '/' || k == '?' ||
                   IsDigit(k) || IsUpperLetter(k),
               k);
}

char TakesDateCharacter(Key k, int cursor) {
  if ((k == ',' || k == '.') && (cursor == 4 || cursor == 7)) return '.';
  if (IsDigit(k) && (cursor == 5 || cursor == 6 || (cursor >= 8 && cursor <= 11))) return static_cast<char>(k);
  return Taken(IsUpperLetter(k) && cursor >= 1 && cursor <= 3, k);
}

char TakesNameCharacter(Key k, int) { return Taken(IsDigit(k) || k == '.' || k == '/' || IsUpperLetter(k), k); }

char TakesLogLineCharacter(Key k, int cursor) {
  for (const InsertRule& r : kInsertRules) {
    if (k < r.first || k > r.last) continue;
    return Taken(cursor >= r.lowest && cursor <= r.highest, k);
  }
  return 0;
}

}  // namespace euhfc
