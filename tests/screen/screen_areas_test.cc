// The operating screen's areas drawn on a bare Screen from the parts they show, no Logger: what
// each takes decides what it draws.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "core/band_changes.h"
#include "core/model.h"
#include "platform/screen.h"
#include "screen/display.h"
#include "screen/draw.h"
#include "screen/help_page.h"
#include "screen/operating_screen.h"

namespace euhfc {
namespace {

// The rows of the rate bars (3-9) in a bar's two columns that hold a block, and their colour.
struct BarCells {
  int rows = 0;
  int color = -1;
};
BarCells BarAt(const Screen& s, int block) {
  BarCells b;
  const int col = 30 + 3 * (block - 1);
  for (int row = 3; row <= 9; ++row) {
    const uint8_t ch = CellAt(s, col, row).ch;
    if (ch != 219 && ch != 220) continue;
    EXPECT_EQ(CellAt(s, col + 1, row).ch, ch) << "both columns of the bar, row " << row;
    ++b.rows;
    b.color = TextColorAt(s, col, row);
  }
  return b;
}

TEST(ScreenAreas, FrameShowsTheCallAndTheRateBoxOnlyWhenOperating) {
  for (bool writeLog : {false, true}) {
    SCOPED_TRACE(writeLog);
    Screen s;
    DrawScreenFrame(s, "S50A", writeLog);
    EXPECT_EQ(TextAt(s, 3, 1, 24), "EUROPEAN HF CHAMPIONSHIP");
    EXPECT_EQ(TextAt(s, 33, 1, 15), writeLog ? "(WriteLog mode)" : std::string(15, ' '));
    EXPECT_EQ(TextAt(s, 68, 1, 12), "Alt+H = HELP");
    EXPECT_EQ(TextAt(s, 3, 2, 6), "S50A: ");
    EXPECT_EQ(TextAt(s, 32, 2, 14) == "     QSOs/hour", !writeLog);
  }
}

TEST(ScreenAreas, ScoreTableHighlightsTheBandItIsGiven) {
  ScoreTable score;
  score.bands[4] = BandScore{7, 2, 9, 3};
  score.total = TotalScore{7, 2, 9, 3};
  for (Band band : {Band::B1_8, Band::B21, Band::B28}) {
    SCOPED_TRACE(BandLabel(band));
    Screen s;
    DrawScoreTable(s, score, band);
    EXPECT_EQ(TextAt(s, 7, 9, 20), "    7   2    9   3  ");
    for (int b = 1; b <= kContestBands; ++b)
      EXPECT_EQ(BackColorAt(s, 7, 4 + b), b == BandNumber(band) ? color::kLightGrey : color::kBlue) << b;
    EXPECT_EQ(BackColorAt(s, 7, 11), color::kLightGrey);  // the totals always
  }
}

// Each score row read as an operator reads it: four numbers apart from one another, all inside the
// box (its right edge in column 27 untouched). Up to 999 the seed's columns; a four-digit count in
// any mode keeps a blank before it, as on a top station's 20 m.
TEST(ScreenAreas, ScoreRowsKeepABlankBetweenTheirNumbers) {
  struct Case {
    const char* what;
    BandScore band;  // on 20 m, the band in use; the totals the same
    const char* row;
  };
  const Case cases[] = {
      {"three digits everywhere", {999, 999, 999, 99}, "  999 999  999  99  "},
      {"four-digit CW and points, SSB in three", {1000, 999, 1998, 99}, " 1000 999 1998  99  "},
      {"1,293 SSB and 1,000 CW", {1000, 1293, 2250, 58}, " 1000 1293 2250  58 "},
      {"four-digit SSB alone", {7, 1000, 1007, 100}, "    7 1000 1007 100 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScoreTable score;
    score.bands[3] = c.band;
    score.total = TotalScore{c.band.cwQsos, c.band.ssbQsos, c.band.points, c.band.multipliers};
    Screen s;
    for (int row = 5; row <= 11; ++row) PutText(s, 27, row, "|", color::kLightGrey, color::kBlue);
    DrawScoreTable(s, score, Band::B14);
    for (int row : {8, 11}) {
      SCOPED_TRACE(row);
      const std::string text = TextAt(s, 7, row, 20);
      EXPECT_EQ(text, c.row);
      std::istringstream words(text);
      long cw = -1, ssb = -1, points = -1, mults = -1;
      words >> cw >> ssb >> points >> mults;
      EXPECT_EQ(cw, c.band.cwQsos);
      EXPECT_EQ(ssb, c.band.ssbQsos);
      EXPECT_EQ(points, c.band.points);
      EXPECT_EQ(mults, c.band.multipliers);
    }
    for (int row = 5; row <= 11; ++row) EXPECT_EQ(TextAt(s, 27, row, 1), "|") << "the box edge, row " << row;
    // The other bands in the same columns: each zero under a digit of the 20 m figures.
    const std::string empty = TextAt(s, 7, 5, 20), full = c.row;
    for (size_t i = 0; i < empty.size(); ++i) {
      if (empty[i] == ' ') continue;
      EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(full[i]))) << "column " << 7 + i;
    }
  }
}

// The radio's frequency as a dial shows it, the decimal point and the unit in fixed columns
// whatever the band, so nothing on the title bar moves as the VFO turns.
TEST(ScreenAreas, RigFrequencyInKilohertzOnTheTitleBar) {
  struct Case {
    long long hz;
    const char* shown;  // columns 42-53
  };
  const Case cases[] = {
      {14'025'300, " 14025.3 kHz"},   {14'025'399, " 14025.3 kHz"},  // tenths as the dial, not rounded
      {1'830'000, "  1830.0 kHz"},    {3'799'950, "  3799.9 kHz"},   {28'999'999, " 28999.9 kHz"},
      {145'000'000, "145000.0 kHz"},  {1'296'200'000, " 1296200 kHz"},  // whole kHz from 1 GHz
      {999, "     0.9 kHz"},          {0, "            "},           {-5, "            "},
      {123'456'789'012, "            "},  // wider than the area: nothing rather than a cut figure
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hz);
    Screen s;
    DrawTitleBar(s, false);
    PutText(s, 42, 1, "XXXXXXXXXXXX", color::kCyan, color::kBlack);  // a figure shown before
    DrawRigFrequency(s, c.hz);
    EXPECT_EQ(TextAt(s, 42, 1, 12), c.shown);
    EXPECT_EQ(TextColorAt(s, 52, 1), color::kWhite);
    EXPECT_EQ(BackColorAt(s, 52, 1), color::kBlack);
    EXPECT_EQ(TextAt(s, 3, 1, 24), "EUROPEAN HF CHAMPIONSHIP");
    EXPECT_EQ(TextAt(s, 54, 1, 26), std::string(14, ' ') + "Alt+H = HELP") << "the help hint and its blank";
  }
}

TEST(ScreenAreas, RecentListOfAGivenList) {
  const std::vector<RecentEntry> list = {
      "AUG.0814  CW 12:01 OK1AB        05   11    1   11",
      "AUG.0821  SB 12:02 G4ABC        05   99    1    0",
  };
  Screen s;
  DrawRecentList(s, list);
  EXPECT_EQ(TextAt(s, 4, 19, 46), "14  CW 12:01    OK1AB        05   11    1   11");
  EXPECT_EQ(TextAt(s, 4, 20, 46), "21  SB 12:02    G4ABC        05   99    1    0");
  EXPECT_EQ(TextAt(s, 4, 18, 46), std::string(46, ' '));
}

// The bar of the minute in brown; when the ten minutes move on, the bar drawn last is finished in
// grey and the display state follows.
TEST(ScreenAreas, RateBarsFollowTheBlock) {
  Screen s;
  DisplayState display;
  DrawRate(s, display, 30, 1);  // one full row and a half one
  EXPECT_EQ(display.lastRateBlock, 1);
  EXPECT_EQ(BarAt(s, 1).rows, 2);
  EXPECT_EQ(BarAt(s, 1).color, color::kBrown);
  EXPECT_EQ(TextAt(s, 33, 2, 3), " 30");
  DrawRate(s, display, 60, 2);
  EXPECT_EQ(display.lastRateBlock, 2);
  EXPECT_EQ(BarAt(s, 2).rows, 3);
  EXPECT_EQ(BarAt(s, 2).color, color::kBrown);
  EXPECT_EQ(BarAt(s, 1).rows, 3);  // finished at the rate of the ten minutes just past
  EXPECT_EQ(BarAt(s, 1).color, color::kLightGrey);
  EXPECT_EQ(TextAt(s, 33, 2, 3), " 60");
}

TEST(ScreenAreas, ChangeLineOfTheHourAndRuleItIsGiven) {
  HourChanges changes;
  Band band = Band::B1_8;
  for (int i = 0; i <= 10; ++i) {  // the first QSO, then ten band changes in hour 12
    CountBandModeChange(changes, 12, band, Mode::Cw);
    band = band == Band::B1_8 ? Band::B3_5 : Band::B1_8;
  }
  const ChangeRule limited{"SO-LIMITED", true, true};
  const ChangeRule free{"SO-UNLIMITED", true, false};
  Screen s;
  ShowBandModeChanges(s, changes, 12, limited);
  EXPECT_EQ(TextAt(s, 28, 10, 23), " Last change this hour ");
  EXPECT_EQ(BackColorAt(s, 28, 10), color::kRed);
  ShowBandModeChanges(s, changes, 12, free);
  EXPECT_EQ(TextAt(s, 28, 10, 23), " 10 Band/Mode changes  ");
  EXPECT_EQ(BackColorAt(s, 28, 10), color::kBlue);
  ShowBandModeChanges(s, changes, 13, limited);  // no QSO in that hour
  EXPECT_EQ(TextAt(s, 28, 10, 23), std::string(23, ' '));
}

TEST(ScreenAreas, HelpPagesOnADisplayState) {
  Screen s;
  DisplayState display;
  HelpPageDown(s, display);  // not shown: nothing happens
  EXPECT_EQ(display.helpOffset, 0);
  EXPECT_EQ(TextAt(s, 55, 2, 21), std::string(21, ' '));
  OpenHelp(s, display);
  EXPECT_TRUE(display.helpShown);
  EXPECT_EQ(TextAt(s, 54, 2, 22), " " + std::string(kHelpLines[0].text).substr(0, 21));
  HelpPageDown(s, display);
  HelpPageDown(s, display);
  HelpPageDown(s, display);  // the last page stays
  EXPECT_EQ(display.helpOffset, 30);
  EXPECT_EQ(TextAt(s, 55, 2, static_cast<int>(kHelpLines[30].text.size())), std::string(kHelpLines[30].text));
  HelpPageUp(s, display);
  EXPECT_EQ(display.helpOffset, 15);
  CloseHelp(s, display);
  EXPECT_FALSE(display.helpShown);
  EXPECT_EQ(TextAt(s, 68, 1, 12), "Alt+H = HELP");
}

}  // namespace
}  // namespace euhfc
