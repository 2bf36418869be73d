#include "export/log_words.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace euhfc {

namespace {

// Sixteen bytes at once (a vector extension GCC and Clang share).
using Bytes16 = char __attribute__((vector_size(16)));

void BlankSixteen(const char* from, char* to, char b0, char b1, char b2) {
  Bytes16 v;
  std::memcpy(&v, from, sizeof v);
  const Bytes16 blanked = (v == b0) | (v == b1) | (v == b2);
  v = (v & ~blanked) | (blanked & ' ');
  std::memcpy(to, &v, sizeof v);
}

}  // namespace

std::string_view CopyBlanked(std::string_view line, std::string_view blanks, ExportLineBuffer& buffer) {
  const char b0 = blanks.empty() ? ' ' : blanks[0];
  const char b1 = blanks.size() > 1 ? blanks[1] : b0;
  const char b2 = blanks.size() > 2 ? blanks[2] : b1;
  const size_t size = std::min(line.size(), buffer.size());
  if (size < 16) {
    for (size_t i = 0; i < size; ++i) {
      const char c = line[i];
      buffer[i] = c == b0 || c == b1 || c == b2 ? ' ' : c;
    }
    return {buffer.data(), size};
  }
  // Whole vectors, the last one over the end of the one before (blanking twice changes nothing).
  for (size_t i = 0; i + 16 <= size; i += 16) BlankSixteen(line.data() + i, buffer.data() + i, b0, b1, b2);
  BlankSixteen(line.data() + size - 16, buffer.data() + size - 16, b0, b1, b2);
  return {buffer.data(), size};
}

void BlankOut(std::string& line, std::string_view from) {
  for (char& c : line)
    if (from.find(c) != std::string_view::npos) c = ' ';
}

std::string PadRight(std::string_view text, size_t width) {
  std::string s(text);
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

void SpillRecord(PlacedRecord& r, std::string_view piece) {
  r.out->append(r.text.data(), r.size);
  r.size = 0;
  r.out->append(piece);
}

Digits DecimalDigits(int n) {
  Digits d{};
  d.size = static_cast<size_t>(std::to_chars(d.text.data(), d.text.data() + d.text.size(), n).ptr - d.text.data());
  return d;
}

int MonthFromDate(std::string_view dateWord) {
  // Tried in order; the first prefix the date word begins with gives the month.
  constexpr std::array<std::string_view, 12> kPrefixes = {"JA", "F",  "MAR", "AP", "MAY", "JUN",
                                                           "JUL", "AU", "S",   "O",  "N",   "D"};
  for (size_t i = 0; i < kPrefixes.size(); ++i) {
    std::string_view prefix = kPrefixes[i];
    if (prefix.size() > dateWord.size()) continue;
    size_t same = 0;
    while (same < prefix.size() && dateWord[same] == prefix[same]) ++same;
    if (same == prefix.size()) return static_cast<int>(i) + 1;
  }
  return 0;
}

}  // namespace euhfc
