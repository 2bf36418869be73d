#include "export/log_words.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace euhfc {

namespace {

// Sixteen bytes at once (a vector extension GCC and Clang share).
using Bytes16 = char __attribute__((vector_size(16)));

// One bit per byte that is 0xff: the low bit of each byte gathered into the top byte by the multiply.
uint64_t ByteBits(uint64_t eight) { return ((eight & 0x0101010101010101) * 0x0102040810204080) >> 56; }

// Blanks sixteen bytes; the bits of the blanks among them.
uint64_t BlankSixteen(const char* from, char* to, char b0, char b1, char b2) {
  Bytes16 v;
  std::memcpy(&v, from, sizeof v);
  const Bytes16 blanked = (v == b0) | (v == b1) | (v == b2);
  v = (v & ~blanked) | (blanked & ' ');
  std::memcpy(to, &v, sizeof v);
  const Bytes16 blank = v == ' ';
  uint64_t halves[2];
  std::memcpy(halves, &blank, sizeof halves);
  return ByteBits(halves[0]) | ByteBits(halves[1]) << 8;
}

// Bit i set for each of the sixteen bytes that is a blank or one of b0 b1 b2; other: the bits of those.
uint32_t BlankBits(const char* from, char b0, char b1, char b2, uint32_t& other) {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  const __m128i o = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(b0)), _mm_cmpeq_epi8(v, _mm_set1_epi8(b1))),
                                 _mm_cmpeq_epi8(v, _mm_set1_epi8(b2)));
  other = static_cast<uint32_t>(_mm_movemask_epi8(o));
  return other | static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(' '))));
#else
  Bytes16 v;
  std::memcpy(&v, from, sizeof v);
  const Bytes16 o = (v == b0) | (v == b1) | (v == b2);
  const Bytes16 blank = (v == ' ') | o;
  uint64_t halves[2], others[2];
  std::memcpy(halves, &blank, sizeof halves);
  std::memcpy(others, &o, sizeof others);
  other = static_cast<uint32_t>(ByteBits(others[0]) | ByteBits(others[1]) << 8);
  return static_cast<uint32_t>(ByteBits(halves[0]) | ByteBits(halves[1]) << 8);
#endif
}

void SetBit(std::array<uint64_t, 2>& bits, size_t i) { bits[i / 64] |= uint64_t{1} << (i % 64); }
void SetBits(std::array<uint64_t, 2>& bits, size_t from, uint64_t sixteen) {
  bits[from / 64] |= sixteen << (from % 64);
  if (from % 64 > 48 && from / 64 == 0) bits[1] |= sixteen >> (64 - from % 64);
}

}  // namespace

std::string_view CopyBlanked(std::string_view line, std::string_view blanks, BlankedLine& out) {
  const char b0 = blanks.empty() ? ' ' : blanks[0];
  const char b1 = blanks.size() > 1 ? blanks[1] : b0;
  const char b2 = blanks.size() > 2 ? blanks[2] : b1;
  const size_t size = std::min(line.size(), out.text.size());
  out.size = size;
  out.blanks = {~uint64_t{0} << size % 64, ~uint64_t{0}};  // for a size under 64: bits from size on
  if (size >= 64) out.blanks = {0, ~uint64_t{0} << (size - 64)};
  if (size < 16) {
    for (size_t i = 0; i < size; ++i) {
      const char c = line[i];
      const bool blank = c == b0 || c == b1 || c == b2 || c == ' ';
      out.text[i] = blank ? ' ' : c;
      if (blank) SetBit(out.blanks, i);
    }
    return {out.text.data(), size};
  }
  // Whole vectors, the last one over the end of the one before (blanking twice changes nothing).
  for (size_t i = 0; i + 16 <= size; i += 16)
    SetBits(out.blanks, i, BlankSixteen(line.data() + i, out.text.data() + i, b0, b1, b2));
  SetBits(out.blanks, size - 16, BlankSixteen(line.data() + size - 16, out.text.data() + size - 16, b0, b1, b2));
  return {out.text.data(), size};
}

LineBits BitsOfLine(std::string_view line, std::string_view blanks) {
  const char b0 = blanks.empty() ? ' ' : blanks[0];
  const char b1 = blanks.size() > 1 ? blanks[1] : b0;
  const char b2 = blanks.size() > 2 ? blanks[2] : b1;
  const size_t size = std::min(line.size(), kExportLineLimit);
  LineBits bits{~LineMask{0} << size, false};
  if (size < 16) {
    for (size_t i = 0; i < size; ++i) {
      const char c = line[i];
      const bool other = c != ' ' && (c == b0 || c == b1 || c == b2);
      if (other || c == ' ') bits.blanks |= kOneBit << i;
      bits.others = bits.others || other;
    }
    return bits;
  }
  // Whole vectors, the last one over the end of the one before (a bit set twice is set once).
  uint32_t others = 0;
  auto sixteen = [&](size_t at) {
    uint32_t other = 0;
    bits.blanks |= LineMask{BlankBits(line.data() + at, b0, b1, b2, other)} << at;
    others |= other;
  };
  for (size_t i = 0; i + 16 <= size; i += 16) sixteen(i);
  sixteen(size - 16);
  // A writer whose blanks are the blank alone has no others.
  bits.others = others != 0 && b0 != ' ';
  return bits;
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
