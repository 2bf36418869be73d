#include "export/log_words.h"

#include <array>

namespace euhfc {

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
  std::array<bool, 256> blanked{};  // one look-up per character: this runs on every QSO line
  for (char f : from) blanked[static_cast<unsigned char>(f)] = true;
  for (char& c : line)
    if (blanked[static_cast<unsigned char>(c)]) c = ' ';
}

std::string_view UpToBlank(std::string_view text) { return text.substr(0, text.find(' ')); }

std::string PadRight(std::string_view text, size_t width) {
  std::string s(text);
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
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
