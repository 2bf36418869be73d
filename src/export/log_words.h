// Reading a log line word by word, as both converters take it apart from the front: a line whose
// columns have shifted still converts as long as its words stand in the logger's order.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/log_columns.h"
#include "core/log_line.h"

namespace euhfc {

// A log line as a writer takes it apart: cut to the limit, on the stack (no QSO line costs an
// allocation), with where its blanks are, so that a word's end is found by bit, not by a loop that
// stops at each character.
struct BlankedLine {
  std::array<char, kExportLineLimit> text;
  size_t size;
  std::array<uint64_t, 2> blanks;  // bit i: text[i] is a blank; every bit from size on set
};
// The line cut to kExportLineLimit into out, every character of blanks (at most three) in it a
// blank; the text in out.
std::string_view CopyBlanked(std::string_view line, std::string_view blanks, BlankedLine& out);

// The first position from i on that is a blank (want true) or no blank (want false); the line's
// size when there is none.
inline size_t NextWhere(const BlankedLine& b, size_t i, bool want) {
  const uint64_t low = want ? b.blanks[0] : ~b.blanks[0];
  const uint64_t high = want ? b.blanks[1] : ~b.blanks[1];
  if (i < 64) {
    if (const uint64_t rest = low >> i; rest != 0)
      return std::min(i + static_cast<size_t>(std::countr_zero(rest)), b.size);
    i = 64;
  }
  if (i < 128) {
    if (const uint64_t rest = high >> (i - 64); rest != 0)
      return std::min(i + static_cast<size_t>(std::countr_zero(rest)), b.size);
  }
  return b.size;
}
// The same on a piece of the line that runs to its end (as the word helpers leave it).
inline size_t At(const BlankedLine& b, std::string_view rest) { return static_cast<size_t>(rest.data() - b.text.data()); }
inline void TrimLeadingBlanks(std::string_view& rest, const BlankedLine& b) {
  const size_t at = At(b, rest);
  rest.remove_prefix(NextWhere(b, at, false) - at);
}
inline void SkipWord(std::string_view& rest, const BlankedLine& b) {
  const size_t at = At(b, rest);
  rest.remove_prefix(NextWhere(b, NextWhere(b, at, true), false) - at);
}
inline std::string_view UpToBlank(std::string_view rest, const BlankedLine& b) {
  const size_t at = At(b, rest);
  return rest.substr(0, NextWhere(b, at, true) - at);
}
// The word rule of core/log_line.h on a blanked line, its words found by bit.
struct BlankedScan {
  const BlankedLine* b;
  size_t NextWord(size_t i) const { return NextWhere(*b, i, false); }
  size_t NextBlank(size_t i) const { return NextWhere(*b, i, true); }
};
// text is what CopyBlanked made of the line in b.
inline LoggedQso SplitBlankedWords(std::string_view text, const BlankedLine& b) {
  return SplitWordsWith(text, BlankedScan{&b});
}

// Where a line's blanks are, without a copy: bit i set when character i is a blank, every bit from the
// line's end on set; others tells whether the line holds a character of the writer's blanks
// other than the blank itself (then it is read from a blanked copy).
struct LineBits {
  LineMask blanks;
  bool others;
};
// The line at most kExportLineLimit characters; blanks as for CopyBlanked.
LineBits BitsOfLine(std::string_view line, std::string_view blanks);
// A log line as a writer reads it, its characters of blanks (at most three) taken for blanks: the
// logger's own lines by their columns, straight from the line; another through a blanked copy in
// copy by the word rule. The fields are pieces of line or of copy.
inline LoggedQso ReadWriterLine(std::string_view line, std::string_view blanks, BlankedLine& copy) {
  line = line.substr(0, kExportLineLimit);
  const LineBits bits = BitsOfLine(line, blanks);
  if (!bits.others && WordsStandInColumns(line, bits.blanks)) return WordsAtColumns(line, bits.blanks);
  return SplitBlankedWords(CopyBlanked(line, blanks, copy), copy);
}

// Every character of from in the line becomes a blank.
void BlankOut(std::string& line, std::string_view from);
// The first n characters (fewer when the line is shorter).
inline std::string_view First(std::string_view line, size_t n) { return line.substr(0, n); }
std::string PadRight(std::string_view text, size_t width);
// One record made on the stack and appended to out at once (EndRecord): one copy into the output
// per QSO line. A piece that would not fit sends what is made so far to out first.
struct PlacedRecord {
  std::string* out;
  size_t size;
  std::array<char, 384> text;  // only the first size characters are set
};
inline PlacedRecord BeginRecord(std::string& out) {
  PlacedRecord r;
  r.out = &out;
  r.size = 0;
  return r;
}
// Out of line, as it is rare: what is made so far and the piece go to out.
void SpillRecord(PlacedRecord& r, std::string_view piece);
// Copies n bytes; up to 16 without a call (two copies of a fixed size that may overlap, never a byte
// outside the n), as most pieces of a record are a few characters.
inline void CopyShort(char* to, const char* from, size_t n) {
  if (n >= 8 && n <= 16) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4 && n < 8) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n > 0 && n < 4) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  } else if (n > 16) {
    std::memcpy(to, from, n);
  }
}
inline void Put(PlacedRecord& r, std::string_view piece) {
  if (piece.size() > r.text.size() - r.size) return SpillRecord(r, piece);
  CopyShort(r.text.data() + r.size, piece.data(), piece.size());
  r.size += piece.size();
}
inline void Put(PlacedRecord& r, char c) {
  if (r.size == r.text.size()) return SpillRecord(r, std::string_view(&c, 1));
  r.text[r.size++] = c;
}
inline void PutBlanks(PlacedRecord& r, size_t n) {
  constexpr std::string_view kBlanks = "                ";
  for (; n > kBlanks.size(); n -= kBlanks.size()) Put(r, kBlanks);
  Put(r, kBlanks.substr(0, n));
}
// The piece and blanks after it up to width; right: the blanks before it.
inline void PutPadded(PlacedRecord& r, std::string_view piece, size_t width) {
  Put(r, piece);
  if (piece.size() < width) PutBlanks(r, width - piece.size());
}
inline void PutRightAligned(PlacedRecord& r, std::string_view piece, size_t width) {
  if (piece.size() < width) PutBlanks(r, width - piece.size());
  Put(r, piece);
}
inline void EndRecord(PlacedRecord& r) {
  r.out->append(r.text.data(), r.size);
  r.size = 0;
}

// The decimal digits of n, in place: no allocation.
struct Digits {
  std::array<char, 12> text;
  size_t size;
  std::string_view View() const { return {text.data(), size}; }
};
Digits DecimalDigits(int n);

// The time word at the head of a line as five characters, the zeros a shifted "9:05" or ":05" left
// out put back in front ("09:05", "00:05"); a word without a colon as it stands.
struct FullTimeWord {
  std::array<char, log_line::kTime.width> text;
  std::string_view View() const { return {text.data(), text.size()}; }
};
// A line shorter than the word ends in blanks.
inline FullTimeWord TimeWordAt(std::string_view line) {
  constexpr size_t kColon = EndOf(time_word::kHour);
  const std::string_view t = line.substr(0, log_line::kTime.width);
  const size_t colon = t.find(':');
  const size_t zeros = colon < kColon ? kColon - colon : 0;
  FullTimeWord w;
  w.text.fill(' ');
  std::fill_n(w.text.begin(), zeros, '0');
  std::copy_n(t.begin(), std::min(t.size(), w.text.size() - zeros), w.text.begin() + static_cast<std::ptrdiff_t>(zeros));
  return w;
}

// The month 1-12 of a date word ("AUG.08.2000"), by the first of the prefixes JA F MAR AP MAY JUN
// JUL AU S O N D it begins with; 0 when none.
int MonthFromDate(std::string_view dateWord);

inline bool IsCapitalLetter(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace euhfc
