// The areas of the keyer's dialogs, each against the place and colours read off the dialogs'
// layout: a moved column, row or colour in the map fails here.
#include "screen/keyer_dialogs_map.h"

#include <gtest/gtest.h>

#include "map_pins.h"

#include <set>

#include "platform/keying_lines.h"

namespace euhfc {
namespace {

constexpr Place kPlaces[] = {
    {"whole screen", 1, 1, 80, 25, 7, 0},
    {"port title", 19, 12, 32, 12, 15, 0},
    {"port list", 32, 12, 37, 18, 7, 0},
    {"port cursor", 31, 12, 31, 12, 7, 0},
    {"port chosen", 32, 12, 37, 12, 15, 0},
    {"sound hint", 29, 20, 41, 21, 15, 0},
    {"port note", 3, 23, 46, 23, 12, 0},
    {"port devices", 3, 3, 78, 6, 7, 0},
    {"port devices left", 3, 3, 39, 6, 7, 0},
    {"port devices right", 42, 3, 78, 5, 7, 0},
    {"missing texts window", 11, 8, 40, 11, 15, 0},
    {"missing texts question", 11, 10, 40, 11, 7, 0},
};

TEST(KeyerDialogsMap, EveryAreaStandsWhereTheLayoutPutsIt) {
  ExpectEveryAreaPinned(kKeyerDialogsMap, kPlaces);
}

// The colours a port note or a highlighted choice is drawn in, beside the areas.
TEST(KeyerDialogsMap, ColoursOfTheHighlightAndTheNotes) {
  EXPECT_EQ(kPortHighlightColors.text, 0);
  EXPECT_EQ(kPortHighlightColors.background, 7);
  EXPECT_EQ(kPortRefusalColors.text, 12);
  EXPECT_EQ(kPortRefusalColors.background, 0);
  EXPECT_EQ(kPortThroughColors.text, 7);
  EXPECT_EQ(kPortThroughColors.background, 0);
  EXPECT_EQ(kDialogTextColors.text, 15);
  EXPECT_EQ(kDialogTextColors.background, 0);
}

TEST(KeyerDialogsMap, AreasLieOnTheScreenAndHoldWhatTheyShow) {
  for (const NamedArea& named : kKeyerDialogsMap) {
    const Area& a = named.place;
    EXPECT_TRUE(a.left >= 1 && a.left <= a.right && a.right <= kScreenCols) << named.name;
    EXPECT_TRUE(a.top >= 1 && a.top <= a.bottom && a.bottom <= kScreenRows) << named.name;
  }
  // One row for each port choice; the widest label (" COM1", " NONE") fits a row.
  EXPECT_EQ(area::kPortList.bottom - area::kPortList.top + 1, kPortChoices);
  for (int c = 1; c <= kPortChoices; ++c)
    EXPECT_LE(static_cast<int>(kPortChoiceNames[c].size()) + 1, AreaWidth(area::kPortList)) << c;
  // The title "CW port ↑↓ :" ends before the list; the chosen port stands in the list's first row.
  EXPECT_LT(area::kPortTitle.left + 11, area::kPortList.left);
  EXPECT_EQ(area::kPortChosen.top, area::kPortList.top);
  // The device list: COM1-COM4 on the left, LPT1, LPT2 and NONE on the right, both within the list's
  // area and above the set-up form, whose own call stands in row 8.
  EXPECT_EQ(area::kPortDevicesLeft.bottom - area::kPortDevicesLeft.top + 1, 4);
  EXPECT_EQ(area::kPortDevicesRight.bottom - area::kPortDevicesRight.top + 1, kPortChoices - 4);
  EXPECT_LT(area::kPortDevicesLeft.right + 1, area::kPortDevicesRight.left);
  for (const Area& a : {area::kPortDevicesLeft, area::kPortDevicesRight}) {
    EXPECT_TRUE(a.left >= area::kPortDevices.left && a.right <= area::kPortDevices.right);
    EXPECT_TRUE(a.top >= area::kPortDevices.top && a.bottom <= area::kPortDevices.bottom);
  }
  EXPECT_LT(area::kPortDevices.bottom, 7);
  // The question is the window's lower half.
  EXPECT_EQ(area::kMissingTextsQuestion.bottom, area::kMissingTextsWindow.bottom);
  EXPECT_EQ(AreaWidth(area::kMissingTextsQuestion), AreaWidth(area::kMissingTextsWindow));
}

}  // namespace
}  // namespace euhfc
