// The shared two-digit reader of hours, minutes and received numbers.
#include "core/fixed_text.h"

#include <gtest/gtest.h>

namespace euhfc {
namespace {

TEST(TwoDigitValue, ReadsTwoPlainDigitsAtTheirPlace) {
  struct Case {
    const char* text;
    size_t pos;
    int value;
  };
  const Case cases[] = {
      {"13:47", 0, 13}, {"13:47", 3, 47}, {"00:00", 0, 0},  {"23:59", 3, 59}, {"99", 0, 99},
      {"X3:47", 0, -1}, {"1X:47", 0, -1}, {" 9:30", 0, -1}, {"13:4", 3, -1},  {"13:4?", 3, -1},
      {"", 0, -1},      {"7", 0, -1},     {"?5", 0, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(TwoDigitValue(c.text, c.pos), c.value) << c.text << " at " << c.pos;
}

}  // namespace
}  // namespace euhfc
