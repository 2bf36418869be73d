// The areas of the converters' screen, each against the place and colours the converters show: a
// moved column, row or colour fails here.
#include "screen/converter_map.h"

#include <gtest/gtest.h>

#include "map_pins.h"

#include <set>
#include <string>

namespace euhfc {
namespace {

constexpr Place kPlaces[] = {
    {"converter screen", 1, 1, 80, 25, 7, 0}, {"converter frame", 25, 10, 56, 16, 7, 0},
    {"converter title", 33, 10, 55, 10, 7, 0}, {"converter panel", 27, 11, 54, 15, 15, 1},
    {"file name prompt", 28, 12, 37, 12, 15, 1}, {"file name field", 38, 12, 54, 12, 15, 1},
    {"own input lines", 28, 12, 54, 15, 15, 1}, {"progress line", 27, 14, 54, 14, 15, 1},
    {"not found line", 28, 14, 54, 14, 15, 1},  {"outcome lines", 28, 14, 54, 15, 15, 1},
    {"output line", 28, 15, 54, 15, 15, 1},     {"converter notes", 13, 18, 80, 25, 7, 0},
    {"converter goodbye", 2, 25, 80, 25, 7, 0},
};

TEST(ConverterMap, EveryAreaStandsWhereTheConverterPutsIt) {
  ExpectEveryAreaPinned(kConverterMap, kPlaces);
}

// The panel's lines lie inside the frame, the name field follows its prompt on the same row.
TEST(ConverterMap, ThePanelStandsInsideTheFrame) {
  const Area& f = area::kConverterFrame;
  for (const NamedArea& named : kConverterMap) {
    const Area& a = named.place;
    if (a.colors.background != color::kBlue) continue;
    EXPECT_GT(a.left, f.left) << named.name;
    EXPECT_LT(a.right, f.right) << named.name;
    EXPECT_GT(a.top, f.top) << named.name;
    EXPECT_LT(a.bottom, f.bottom) << named.name;
  }
  EXPECT_EQ(area::kFileNameField.left, area::kFileNamePrompt.right + 1);
  EXPECT_EQ(area::kFileNameField.top, area::kFileNamePrompt.top);
  EXPECT_EQ(area::kFileNamePrompt.right - area::kFileNamePrompt.left + 1, 10);  // "FileName: "
}

}  // namespace
}  // namespace euhfc
