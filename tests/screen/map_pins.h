// A screen map against a test's own table of places: every area of the map pinned by name, place
// and colours, every pin in the map, no name twice.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string_view>

#include "screen/screen_map.h"

namespace euhfc {

// Colours by number: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 6 brown, 7 light grey, 10 light green,
// 11 light cyan, 12 light red, 14 yellow, 15 white.
struct Place {
  std::string_view name;
  int left, top, right, bottom, text, background;
};

inline void ExpectEveryAreaPinned(std::span<const NamedArea> map, std::span<const Place> places) {
  std::set<std::string_view> mapped;
  for (const NamedArea& named : map) {
    EXPECT_TRUE(mapped.insert(named.name).second) << named.name << " is in the map twice";
    const Place* place = nullptr;
    for (const Place& p : places)
      if (p.name == named.name) place = &p;
    ASSERT_NE(place, nullptr) << named.name << " is in the map but not pinned";
    const Area& a = named.place;
    EXPECT_EQ(a.left, place->left) << named.name;
    EXPECT_EQ(a.top, place->top) << named.name;
    EXPECT_EQ(a.right, place->right) << named.name;
    EXPECT_EQ(a.bottom, place->bottom) << named.name;
    EXPECT_EQ(a.colors.text, place->text) << named.name;
    EXPECT_EQ(a.colors.background, place->background) << named.name;
  }
  for (const Place& p : places) EXPECT_TRUE(mapped.count(p.name)) << p.name << " is pinned but not in the map";
}

}  // namespace euhfc
