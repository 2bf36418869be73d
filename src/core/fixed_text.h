// Fixed-width texts of the model and the log: cut to a width, padded with blanks.
#pragma once

#include <string>
#include <string_view>

namespace euhfc {

// The text cut to width and padded with blanks to exactly width characters.
inline std::string FitText(std::string_view text, size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

// The two plain digits at pos of text as 0..99 ("13" of "13:47"), or -1 when they are not there.
inline int TwoDigitValue(std::string_view text, size_t pos = 0) {
  if (text.size() < pos + 2) return -1;
  const char tens = text[pos], ones = text[pos + 1];
  if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return -1;
  return (tens - '0') * 10 + (ones - '0');
}

// The text cut to at most width characters (no padding).
inline std::string_view CutText(std::string_view text, size_t width) { return text.substr(0, width); }

}  // namespace euhfc
