#include "export/log_words.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace euhfc {

std::string_view CopyBlanked(std::string_view line, std::string_view blanks, ExportLineBuffer& buffer) {
  const size_t size = std::min(line.size(), buffer.size());
  for (size_t i = 0; i < size; ++i) {
    const char c = line[i];
    buffer[i] = blanks.find(c) == std::string_view::npos ? c : ' ';
  }
  return {buffer.data(), size};
}

void SkipWord(std::string_view& line) {
  size_t blank = line.find(' ');
  if (blank == std::string_view::npos) {
    line = {};
    return;
  }
  line.remove_prefix(blank);
  TrimLeadingBlanks(line);
}

void TrimLeadingBlanks(std::string_view& line) {
  size_t first = line.find_first_not_of(' ');
  line.remove_prefix(first == std::string_view::npos ? line.size() : first);
}

void BlankOut(std::string& line, std::string_view from) {
  for (char& c : line)
    if (from.find(c) != std::string_view::npos) c = ' ';
}

std::string_view UpToBlank(std::string_view text) { return text.substr(0, text.find(' ')); }

std::string PadRight(std::string_view text, size_t width) {
  std::string s(text);
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

void AppendPadded(std::string& out, std::string_view text, size_t width) {
  out += text;
  if (text.size() < width) out.append(width - text.size(), ' ');
}

void AppendRightAligned(std::string& out, std::string_view text, size_t width) {
  if (text.size() < width) out.append(width - text.size(), ' ');
  out += text;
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
  for (size_t i = 0; i < kPrefixes.size(); ++i)
    if (dateWord.starts_with(kPrefixes[i])) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace euhfc
