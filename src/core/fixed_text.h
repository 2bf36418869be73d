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

// The text cut to at most width characters (no padding).
inline std::string_view CutText(std::string_view text, size_t width) { return text.substr(0, width); }

}  // namespace euhfc
