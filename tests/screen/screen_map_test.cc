// The areas of the operating screen, each against the place and colours read off the screen's
// layout: a moved column, row or colour in the map fails here.
#include "screen/screen_map.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "operating/logger.h"
#include "platform/headless.h"
#include "operating/sending.h"
#include "operating/screen_draws.h"

namespace euhfc {
namespace {

// 0 black, 1 blue, 2 green, 3 cyan, 4 red, 6 brown, 7 light grey, 14 yellow, 15 white.
struct Place {
  // The key that ties a row to its area: it must equal the name in kScreenMap letter for letter.
  std::string_view name;
  // Edges are inclusive and count from 1, so an area with left equal to right is one column wide.
  int left, top, right, bottom, text, background;
};

// Plain numbers rather than the map's own constants, so that a change in the map shows as a
// difference. Order does not matter, since rows are found by name. Areas may share cells: the F1
// box ends in column 14, where the F2 box begins, and several notes use row 21 from column 54. A
// new area in the map needs a row here.
constexpr Place kPlaces[] = {
    {"title bar", 1, 1, 80, 1, 3, 0},       {"title", 3, 1, 26, 1, 3, 0},
    {"WriteLog note", 33, 1, 47, 1, 3, 0},  {"rig status", 29, 1, 66, 1, 14, 0},
    {"rig frequency", 42, 1, 53, 1, 15, 0},
    {"help hint", 68, 1, 79, 1, 7, 0},      {"check-call hint", 66, 1, 77, 1, 7, 0},
    {"help header", 55, 1, 80, 1, 14, 0},   {"message editor hint", 57, 1, 80, 1, 7, 0},
    {"body", 1, 2, 80, 22, 7, 1},           {"bottom", 1, 23, 80, 25, 7, 0},
    {"score box", 1, 2, 27, 12, 7, 1},      {"score call", 3, 2, 26, 2, 7, 1},
    {"score heading", 3, 3, 25, 3, 7, 1},   {"score modes", 10, 4, 15, 4, 7, 1},
    {"band names", 2, 5, 6, 10, 7, 1},      {"score rows", 7, 5, 26, 11, 7, 1},
    {"total label", 2, 11, 7, 11, 7, 1},    {"rate box", 28, 2, 49, 9, 7, 1},
    {"rate title", 32, 2, 45, 2, 7, 1},     {"rate figure", 33, 2, 35, 2, 7, 1},
    {"rate bars", 30, 3, 47, 9, 7, 1},      {"rate axis", 30, 9, 46, 9, 7, 1},
    {"change line", 28, 10, 50, 10, 7, 1},  {"total score", 28, 11, 49, 11, 1, 7},
    {"total score value", 42, 11, 48, 11, 1, 7},
    {"log box", 1, 12, 52, 22, 7, 1},       {"log heading", 4, 13, 51, 13, 7, 1},
    {"recent list", 4, 14, 51, 20, 7, 1},   {"quit edge", 7, 22, 52, 22, 7, 1},
    {"entry line", 3, 21, 43, 21, 1, 7},    {"band field", 4, 21, 7, 21, 1, 7},
    {"mode field", 8, 21, 9, 21, 1, 7},     {"hour field", 11, 21, 12, 21, 1, 7},
    {"minute field", 14, 21, 15, 21, 1, 7}, {"second field", 17, 21, 18, 21, 1, 7},
    {"call field", 20, 21, 32, 21, 1, 7},   {"sent field", 33, 21, 37, 21, 1, 7},
    {"number field", 38, 21, 42, 21, 1, 7}, {"indicator", 44, 21, 54, 21, 7, 1},
    {"call query", 48, 21, 54, 21, 14, 6},  {"country line", 19, 22, 51, 22, 7, 1},
    {"not EU", 44, 22, 51, 22, 14, 4},      {"partial panel", 54, 2, 80, 20, 7, 1},
    {"mult year", 43, 22, 45, 22, 15, 1},   {"mult mark", 46, 22, 51, 22, 15, 2},
    {"mult window", 4, 3, 77, 19, 0, 7},    {"mult title", 7, 4, 75, 4, 0, 7},
    {"mult bands", 11, 6, 75, 6, 0, 7},     {"mult units", 11, 7, 75, 7, 0, 7},
    {"mult decades", 7, 8, 9, 17, 0, 7},    {"mult years", 11, 8, 75, 17, 0, 7},
    {"mult counts", 7, 18, 75, 18, 0, 7},
    {"help page", 54, 2, 80, 18, 0, 7},     {"dupe heading", 55, 19, 80, 19, 7, 1},
    {"dupe line", 55, 20, 80, 20, 15, 1},   {"restore note", 54, 19, 80, 20, 14, 1},
    {"check call", 54, 2, 80, 18, 7, 1},    {"check-call list", 54, 3, 80, 18, 7, 1},
    {"keyer corner", 53, 21, 80, 22, 7, 0}, {"time note", 54, 21, 78, 21, 7, 1},
    {"keyer note", 54, 21, 78, 21, 3, 0},   {"sender label", 54, 22, 69, 22, 3, 0},
    {"voice note", 54, 22, 80, 22, 3, 0},   {"voice line", 54, 21, 78, 21, 3, 0},
    {"speed label", 70, 22, 78, 22, 3, 0},  {"date prompt", 57, 21, 77, 21, 15, 4},
    {"sending line", 54, 21, 78, 21, 3, 0}, {"entry note", 54, 21, 78, 21, 14, 0},
    {"date field", 65, 21, 77, 21, 15, 4},  {"quit question", 7, 22, 46, 22, 15, 4},
    {"zero prompt", 54, 21, 77, 21, 0, 7},  {"zero choice", 68, 21, 68, 21, 0, 7},
    {"PTT prompt", 54, 21, 77, 21, 15, 0},  {"PTT field", 69, 21, 71, 21, 15, 0},
    {"AUTO-CQ prompt", 54, 21, 78, 21, 15, 0}, {"AUTO-CQ field", 70, 21, 71, 21, 15, 0},
    {"speed field", 70, 22, 73, 22, 0, 7},  {"editor head", 54, 1, 80, 3, 7, 0},
    {"editor title", 57, 2, 80, 2, 15, 0},  {"editor panel", 54, 4, 80, 20, 0, 7},
    {"editor keys", 55, 4, 57, 17, 0, 7},   {"editor texts", 60, 4, 80, 17, 0, 7},
    {"editor rule", 54, 18, 80, 18, 0, 7},  {"editor legend", 54, 19, 80, 20, 0, 7},
    {"editor help hint", 67, 1, 78, 1, 7, 0},
    {"key bar", 1, 23, 80, 25, 7, 0},       {"style box", 65, 23, 74, 25, 3, 0},
    {"style name", 66, 23, 70, 23, 3, 0},   {"CQ/Search", 67, 24, 72, 24, 3, 0},
    {"style key", 75, 24, 77, 24, 3, 0},    {"style maker", 70, 25, 73, 25, 3, 0},
    {"Esc box", 2, 23, 7, 25, 3, 0},        {"F1 box", 9, 23, 14, 25, 3, 0},
    {"F2 box", 14, 23, 19, 25, 3, 0},       {"F3 box", 19, 23, 24, 25, 3, 0},
    {"F4 box", 24, 23, 29, 25, 3, 0},       {"F5 box", 31, 23, 36, 25, 3, 0},
    {"F6 box", 36, 23, 41, 25, 3, 0},       {"F7 box", 41, 23, 46, 25, 3, 0},
    {"F8 box", 46, 23, 51, 25, 3, 0},       {"F9 box", 53, 23, 58, 25, 3, 0},
    {"F10 box", 58, 23, 63, 25, 3, 0},
};

// Checks both ways: each area of the map is looked up among the pins and compared, then each pin
// is looked up among the names collected on the way. An area added, dropped or renamed on one side
// alone therefore fails, as does one that moved.
TEST(ScreenMap, EveryAreaStandsWhereTheLayoutPutsIt) {
  std::set<std::string_view> mapped;
  for (const NamedArea& named : kScreenMap) {
    mapped.insert(named.name);
    const Place* place = nullptr;
    for (const Place& p : kPlaces)
      if (p.name == named.name) place = &p;
    // An ASSERT rather than an EXPECT, because the lines below read through the pointer: an
    // unpinned area ends the test here, before the remaining areas are compared.
    ASSERT_NE(place, nullptr) << named.name << " is in the map but not pinned";
    const Area& a = named.place;
    EXPECT_EQ(a.left, place->left) << named.name;
    EXPECT_EQ(a.top, place->top) << named.name;
    EXPECT_EQ(a.right, place->right) << named.name;
    EXPECT_EQ(a.bottom, place->bottom) << named.name;
    EXPECT_EQ(a.colors.text, place->text) << named.name;
    EXPECT_EQ(a.colors.background, place->background) << named.name;
  }
  // Relies on the loop above having run to its end, since it fills the set of names.
  for (const Place& p : kPlaces) EXPECT_TRUE(mapped.count(p.name)) << p.name << " is pinned but not in the map";
}

// The colours of what the call display and the multiplier window write into their areas.
TEST(ScreenMap, NamedColours) {
  struct Named {
    const char* name;
    Colors colors;
    int text, background;
  };
  // These pairs are constants of their own and not the colours of a NamedArea, so the test above
  // does not cover them. "mult" and "mult worked" are two constants with the same value, white on
  // green, and are pinned separately.
  const Named named[] = {
      {"near call", kNearCallColors, 14, 1},   {"mult", kMultColors, 15, 2},
      {"mult window", kMultWindowColors, 0, 7}, {"mult worked", kMultWorkedColors, 15, 2},
      {"mult band", kMultBandColors, 15, 1},
  };
  for (const Named& n : named) {
    EXPECT_EQ(n.colors.text, n.text) << n.name;
    EXPECT_EQ(n.colors.background, n.background) << n.name;
  }
  // The step between the bands' columns in the multiplier window: from column 11, a sixth band
  // starts at 11 + 5 * 11 = 66, within the right edge at 75.
  EXPECT_EQ(area::kMultBandStep, 11);
}

// " MULT " stands in its own columns: never over " DUPE " or " UNKNOWN " in the row above, only
// over " NOT EU ", which it never stands beside.
TEST(ScreenMap, MultMarkBesideTheIndicatorsOwnRow) {
  // The indicator is in row 21 and the mark in row 22, the row it shares with " NOT EU " (columns
  // 44-51 against the mark's 46-51).
  EXPECT_EQ(area::kMultMark.top, area::kIndicator.top + 1);
  EXPECT_EQ(area::kMultMark.top, area::kNotEu.top);
  // Six columns are exactly the length of " MULT ", blanks included.
  EXPECT_EQ(AreaWidth(area::kMultMark), 6);
  EXPECT_EQ(area::kMultYear.right + 1, area::kMultMark.left);
  // The country line starts in column 19 and the year in 43, so the name may be at most 23 wide.
  // It then ends in column 41 and leaves 42 blank before the year.
  EXPECT_GT(area::kMultYear.left, area::kCountryLine.left + area::kCountryNameWidth);
}

// The bounds are inclusive and a single cell is allowed, as in the zero choice at column 68. An
// area turned inside out, with left beyond right or top below bottom, fails as well.
TEST(ScreenMap, AreasLieOnTheScreen) {
  for (const NamedArea& named : kScreenMap) {
    const Area& a = named.place;
    EXPECT_TRUE(a.left >= 1 && a.left <= a.right && a.right <= kScreenCols) << named.name;
    EXPECT_TRUE(a.top >= 1 && a.top <= a.bottom && a.bottom <= kScreenRows) << named.name;
  }
}

TEST(ScreenMap, PartsOfAnArea) {
  // Rows of an area count from 1, so row 7 of a list that starts in row 14 is 14 + 7 - 1 = 20.
  const Area row = AreaRow(area::kRecentList, 7);
  EXPECT_EQ(row.top, 20);
  EXPECT_EQ(row.bottom, 20);
  // Columns count from 1 too: the panel starts in 54, and its 15th column is 54 + 15 - 1 = 68.
  const Area from = AreaFrom(area::kPartialPanel, 15);
  EXPECT_EQ(from.left, 68);
  // Both edges belong to the width: 66 - 29 + 1 = 38.
  EXPECT_EQ(AreaWidth(area::kRigStatus), 38);
}

TEST(ScreenMap, DrawAreaBlanksThenWrites) {
  Screen s;
  DrawArea(s, area::kCallField, "DL1ABC");
  // Reads one column more on each side of the field's 13 (20-32), so a text or blank written
  // outside it could be noticed. The six letters are followed by seven blanks of the field and the
  // one in column 33.
  EXPECT_EQ(TextAt(s, 19, 21, 15), " DL1ABC        ");
  // An attribute holds the background in its high hex digit and the text colour in its low one.
  EXPECT_EQ(AttrAt(s, 20, 21), 0x71);  // blue on light grey
  EXPECT_EQ(AttrAt(s, 32, 21), 0x71);
  EXPECT_EQ(AttrAt(s, 33, 21), 0x07);  // the sent field untouched
  // The colours passed here take the place of the area's own, which are light grey on blue.
  PutArea(s, area::kIndicator, " DUPE ", kWarningColors);
  EXPECT_EQ(TextAt(s, 44, 21, 6), " DUPE ");
  EXPECT_EQ(AttrAt(s, 44, 21), 0x4e);  // yellow on red
  EXPECT_EQ(s.cursorCol, 1);           // drawing leaves the cursor
}

// Drawing reads the model and writes none of it: the CW start state (Search, the cycle restarted)
// is ApplyMode's, left to the caller.
TEST(ScreenMap, DrawingTheOperatingScreenLeavesTheModel) {
  Headless headless;
  Platform platform;
  InstallHeadless(platform, headless);
  auto lg = std::make_unique<Logger>(platform);
  lg->station.ownCall = "OK1TST";
  lg->model.mode = Mode::Cw;
  // Set to the opposite of what ApplyMode leaves, so that a draw which reset it would be caught.
  // cycleResult is not set, and the test expects it to stay at Log.
  lg->entry.cqSearch = CqSearch::Cq;
  lg->keyer.settings.enterStyle = true;
  DrawOperatingScreen(*lg);
  EXPECT_EQ(lg->entry.cqSearch, CqSearch::Cq);
  EXPECT_EQ(lg->entry.cycleResult, CycleResult::Log);
  // The drawn text follows the model's value, centred in the six columns 67-72.
  EXPECT_EQ(TextAt(platform.screen, 67, 24, 6), "  CQ  ");
  // The mode passed is the one already set, and the start state is applied all the same: Search,
  // with the cycle at Restart. A caller that wants this state must call ApplyMode itself, as
  // drawing the screen does not bring it about.
  ApplyMode(*lg, lg->model.mode);
  EXPECT_EQ(lg->entry.cqSearch, CqSearch::Search);
  EXPECT_EQ(lg->entry.cycleResult, CycleResult::Restart);
}

}  // namespace
}  // namespace euhfc
