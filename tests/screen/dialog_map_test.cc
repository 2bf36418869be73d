// The areas of the screens around the operating screen, each against the place and colours the
// start-up, set-up, restore, quit, rewrite and log editor screens show: a moved column, row or colour fails here.
#include "screen/dialog_map.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace euhfc {
namespace {

// 0 black, 1 blue, 7 light grey, 10 light green, 11 light cyan, 12 light red, 14 yellow, 15 white.
struct Place {
  // The name is the key that ties a pin to its entry in the map, so renaming an area there means
  // renaming it here.
  std::string_view name;
  // Columns and rows count from 1 and both ends are included: a title from column 28 to 51 is 24
  // cells wide.
  int left, top, right, bottom, text, background;
};

// The numbers are written out here instead of taken from the area constants, so a change to the
// map alone makes the test fail. Areas may overlap, since different screens use the same rows.
constexpr Place kPlaces[] = {
    {"whole screen", 1, 1, 80, 25, 7, 0},
    {"banner title", 28, 1, 51, 1, 14, 0},      {"banner frame", 1, 2, 79, 25, 10, 0},
    {"banner cursor", 38, 25, 38, 25, 10, 0},   {"load note", 17, 7, 60, 7, 7, 0},
    {"memory check", 27, 8, 53, 12, 7, 0},      {"call file report", 3, 16, 46, 20, 10, 0},
    {"set-up refusal", 3, 7, 78, 7, 12, 0},
    {"own call prompt", 17, 8, 30, 8, 15, 0},   {"sent prompt", 16, 9, 31, 9, 15, 0},
    {"country prompt", 3, 10, 31, 10, 15, 0},   {"country answer", 3, 10, 78, 10, 15, 0},
    {"class prompt", 24, 11, 30, 11, 15, 0},    {"e-mail prompt", 5, 12, 78, 12, 15, 0},
    {"e-mail line", 5, 12, 77, 12, 15, 0},      {"address prompt", 5, 13, 78, 13, 15, 0},
    {"address block", 5, 12, 77, 15, 15, 0},    {"set-up answers", 32, 8, 78, 11, 15, 0},
    {"set-up hints", 47, 8, 78, 11, 7, 0},      {"class list", 32, 11, 44, 21, 7, 0},
    {"style prompt", 11, 12, 31, 12, 15, 0},    {"style list", 32, 12, 42, 13, 7, 0},
    {"style block", 11, 12, 42, 14, 7, 0},      {"Logs to box", 48, 16, 78, 24, 14, 0},
    {"Logs to title", 59, 16, 68, 16, 14, 0},   {"organiser", 50, 17, 77, 22, 7, 0},
    {"organiser e-mail", 50, 23, 77, 23, 15, 0}, {"good luck", 16, 22, 42, 22, 14, 0},
    {"config failure", 1, 23, 80, 23, 12, 0},   {"restore message", 16, 9, 60, 9, 7, 0},
    {"restore question", 16, 10, 60, 10, 7, 0}, {"reading count", 30, 9, 34, 9, 7, 0},
    {"call hint", 47, 8, 78, 8, 7, 0},          {"farewell", 1, 1, 80, 25, 11, 0},
    {"writing summary line", 1, 21, 80, 21, 7, 0}, {"writing summary", 31, 21, 53, 21, 7, 0},
    {"quit failures", 1, 22, 80, 25, 12, 0},    {"rewrite box", 3, 14, 50, 20, 15, 1},
    {"rewrite label", 17, 16, 40, 16, 15, 1},   {"rewrite count", 32, 16, 36, 17, 15, 1},
    {"log editor rows", 4, 14, 50, 20, 0, 7},   {"log editor text", 4, 14, 43, 20, 0, 7},
    {"log editor tail", 44, 14, 50, 20, 0, 7},  {"log editor marker", 3, 14, 3, 20, 0, 7},
    {"log editor line", 4, 14, 43, 20, 0, 3},  {"log editor title", 3, 12, 50, 12, 0, 7},
    {"log editor keys", 3, 22, 50, 22, 0, 7},
};

// The names are checked in both directions, so an area added to or removed from only one of the
// two tables is reported. Order does not matter, as pins are looked up by name.
TEST(DialogMap, EveryAreaStandsWhereItsScreenPutsIt) {
  std::set<std::string_view> mapped;
  for (const NamedArea& named : kDialogMap) {
    // insert reports false in second when the name is already in the set, which is how a duplicate
    // in the map shows.
    EXPECT_TRUE(mapped.insert(named.name).second) << named.name << " is in the map twice";
    const Place* place = nullptr;
    for (const Place& p : kPlaces)
      if (p.name == named.name) place = &p;
    // This has to be an ASSERT: it leaves the test before the lines below dereference a null
    // place.
    ASSERT_NE(place, nullptr) << named.name << " is in the map but not pinned";
    const Area& a = named.place;
    EXPECT_EQ(a.left, place->left) << named.name;
    EXPECT_EQ(a.top, place->top) << named.name;
    EXPECT_EQ(a.right, place->right) << named.name;
    EXPECT_EQ(a.bottom, place->bottom) << named.name;
    EXPECT_EQ(a.colors.text, place->text) << named.name;
    EXPECT_EQ(a.colors.background, place->background) << named.name;
  }
  // The reverse check, for pins whose area has gone from the map; it needs mapped to be filled by
  // the loop above.
  for (const Place& p : kPlaces) EXPECT_TRUE(mapped.count(p.name)) << p.name << " is pinned but not in the map";
}

TEST(DialogMap, AreasLieOnTheScreen) {
  for (const NamedArea& named : kDialogMap) {
    const Area& a = named.place;
    // Left may equal right, as for the banner cursor, which is the single cell at column 38 of row
    // 25.
    EXPECT_TRUE(a.left >= 1 && a.left <= a.right && a.right <= kScreenCols) << named.name;
    EXPECT_TRUE(a.top >= 1 && a.top <= a.bottom && a.bottom <= kScreenRows) << named.name;
  }
}

// The texts the dialogs write fit the areas they are written in.
TEST(DialogMap, FixedTextsFitTheirAreas) {
  // The area is held by reference, so an entry has to name a constant that outlives the table, not
  // a temporary.
  struct Fit {
    const Area& place;
    std::string_view text;
  };
  // The texts are copies, so a dialog's text changed elsewhere must be changed here too. Some fit
  // exactly: "EUROPEAN HF CHAMPIONSHIP" has 24 characters for columns 28 to 51, and one more would
  // fail. In the style prompt \x18 and \x19 are one character each.
  const Fit fits[] = {
      {area::kBannerTitle, "EUROPEAN HF CHAMPIONSHIP"}, {area::kOwnCallPrompt, "Own CallSign :"},
      {area::kSentPrompt, "Sent exchange :"},           {area::kCountryPrompt, "Country for NATIONAL entry :"},
      {area::kClassPrompt, "Class :"},                  {area::kStylePrompt, "Logging style : \x18\x19 :"},
      {area::kLogsToTitle, " Logs to: "},               {area::kGoodLuck, " GOOD LUCK IN THE CONTEST!"},
      {area::kWritingSummary, "Writing Summary file..."}, {area::kRewriteLabel, "Rewriting Log:      QSOs"},
  };
  // The cast keeps the comparison between signed numbers, since size() is unsigned and AreaWidth
  // is compared as an int.
  for (const Fit& f : fits) EXPECT_LE(static_cast<int>(f.text.size()), AreaWidth(f.place)) << f.text;
}

// The window takes the area's four edges unchanged, counted from 1 and inclusive, with no shift by
// one on the way.
TEST(DialogMap, WindowOverTakesTheAreasEdges) {
  Screen s;
  WindowOver(s, area::kMemoryCheck);
  EXPECT_EQ(s.winLeft, 27);
  EXPECT_EQ(s.winTop, 8);
  EXPECT_EQ(s.winRight, 53);
  EXPECT_EQ(s.winBottom, 12);
}

}  // namespace
}  // namespace euhfc
