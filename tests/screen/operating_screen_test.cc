// The operating screen as drawn at the end of start-up and area by area afterwards: places, texts,
// characters and colours.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include "operating/entry_line.h"
#include "operating/logger.h"
#include "operating/rig_follow.h"
#include "platform/headless.h"
#include "rig/rig.h"
#include "screen/boxes.h"
#include "operating/screen_draws.h"

namespace euhfc {
namespace {

// Sets up a headless platform and a Logger, gives it a call, exchange, style, mode and band, and
// draws the operating screen, so a test starts from a full screen. Tests then change the model,
// call a draw function and read cells back through the helpers, whose columns and rows count from
// 1. The logger is declared last and so is destroyed before the platform it was built on.
struct ScreenFixture {
  Headless headless;
  Platform platform;
  std::unique_ptr<Logger> logger;

  explicit ScreenFixture(Mode mode = Mode::Ssb, LoggingStyle style = LoggingStyle::Operating) {
    InstallHeadless(platform, headless);
    logger = std::make_unique<Logger>(platform);
    logger->station.ownCall = "OK1TST";
    logger->station.sentExchange = "05";
    logger->station.loggingStyle = style;
    logger->model.mode = mode;
    logger->model.band = Band::B7;
    // The draw comes after the settings because the screen shows them: "OK1TST: ", the sent "05"
    // and " 7   SB" come from the values above. A field changed later shows once its area is drawn
    // again.
    DrawOperatingScreen(*logger);
  }
  Screen& s() { return platform.screen; }
  std::string Text(int col, int row, int len) { return TextAt(platform.screen, col, row, len); }
  uint8_t Char(int col, int row) { return CellAt(platform.screen, col, row).ch; }
  int Fg(int col, int row) { return TextColorAt(platform.screen, col, row); }
  int Bg(int col, int row) { return BackColorAt(platform.screen, col, row); }
};

TEST(OperatingScreen, AreasStandAtTheirPlacesInTheirColours) {
  ScreenFixture f;
  // Columns and rows count from 1; fg and bg are colour numbers, such as 7 on 1 for light grey on
  // blue.
  struct Place {
    int col, row;
    const char* text;
    int fg, bg;
  };
  const Place places[] = {
      {3, 1, "EUROPEAN HF CHAMPIONSHIP", 3, 0},
      {68, 1, "Alt+H = HELP", 7, 0},
      {3, 2, "OK1TST: ", 7, 1},
      {3, 3, "Band    QSOs   Pts Mult", 7, 1},
      {10, 4, "CW  SB", 7, 1},
      {2, 5, " 1.8", 7, 1},
      {2, 10, " 28 ", 7, 1},
      {32, 2, "     QSOs/hour", 7, 1},  // the rate figure comes with the first minute
      {28, 11, " Total score:", 1, 7},
      {4, 13, "Mc  Md  UT      Station     Sent  Rec  Pts Mult", 7, 1},
      {3, 21, " 7   SB", 1, 7},
      {33, 21, "05", 1, 7},
  };
  for (const Place& p : places) {
    // The length comes from the expected text, so its blanks are compared too: " 28 " reads the
    // four columns 2-5. The colours are sampled at the second character.
    EXPECT_EQ(f.Text(p.col, p.row, static_cast<int>(std::string(p.text).size())), p.text) << p.text;
    EXPECT_EQ(f.Fg(p.col + 1, p.row), p.fg) << p.text;
    EXPECT_EQ(f.Bg(p.col + 1, p.row), p.bg) << p.text;
  }
  // Body blue, the function-key rows black and empty in SSB, the CW status rows blue.
  EXPECT_EQ(f.Bg(40, 15), 1);
  EXPECT_EQ(f.Bg(70, 5), 1);
  for (int row = 23; row <= 25; ++row) {
    EXPECT_EQ(f.Text(1, row, 80), std::string(80, ' ')) << row;
    EXPECT_EQ(f.Bg(40, row), 0) << row;
  }
  // Column 60 of these rows lies in the map's keyer corner, whose own background is black; in SSB
  // it has to keep the body's blue.
  EXPECT_EQ(f.Bg(60, 21), 1);
  EXPECT_EQ(f.Bg(60, 22), 1);
}

TEST(OperatingScreen, BoxesAreLightGreyLinesOnBlue) {
  ScreenFixture f;
  struct Corner {
    int col, row;
    uint8_t ch;
  };
  // Characters are code page 437 numbers: 201, 205 and 186 are the double top and left edges, 184,
  // 179, 196 and 217 the single right and bottom ones. The score box ends in row 12, where the log
  // box begins, so the 201 at column 1 shows that the log box's top stands there.
  const Corner corners[] = {{1, 2, 201},  {27, 2, 184}, {28, 2, 201}, {49, 2, 184}, {28, 9, 211},
                            {49, 9, 217}, {1, 12, 201}, {52, 12, 184}, {1, 22, 211}, {52, 22, 217},
                            {1, 5, 186},  {27, 5, 179}, {52, 15, 179}, {10, 22, 196}, {10, 12, 205}};
  for (const Corner& c : corners) {
    EXPECT_EQ(f.Char(c.col, c.row), c.ch) << c.col << "," << c.row;
    EXPECT_EQ(f.Fg(c.col, c.row), 7) << c.col << "," << c.row;
    EXPECT_EQ(f.Bg(c.col, c.row), 1) << c.col << "," << c.row;
  }
}

// CW is tried as well as SSB because the function-key rows are empty in SSB even in the Operating
// style. The blanks in rows 2 and 9 stand where the rate box would have its top and bottom edges.
TEST(OperatingScreen, WriteLogModeHasNoRateBoxAndNoFunctionKeyBar) {
  for (Mode mode : {Mode::Ssb, Mode::Cw}) {
    ScreenFixture f(mode, LoggingStyle::WriteLog);
    EXPECT_EQ(f.Text(33, 1, 15), "(WriteLog mode)");
    EXPECT_EQ(f.Fg(33, 1), 3);
    EXPECT_EQ(f.Text(28, 2, 22), std::string(22, ' '));
    EXPECT_EQ(f.Text(28, 9, 22), std::string(22, ' '));
    for (int row = 23; row <= 25; ++row) EXPECT_EQ(f.Text(1, row, 80), std::string(80, ' ')) << row;
  }
}

TEST(OperatingScreen, ScoreTableHighlightsTheCurrentBandAndShowsTheScore) {
  ScreenFixture f;
  Logger& lg = *f.logger;
  ScoreTable& t = lg.model.score;
  // Indexes start at 0 for 1.8 MHz in row 5, so bands[2] is 7 MHz in row 7, the fixture's band,
  // and bands[5] is 28 MHz in row 10.
  t.bands[2] = BandScore{12, 3, 14, 9};
  t.bands[5] = BandScore{1000, 20000, 30, 7};  // wider than its field: its column widens
  // The totals are set by hand to the sums of the two bands: 12 + 1000, 3 + 20000, 14 + 30 and 9 +
  // 7.
  t.total = TotalScore{1012, 20003, 44, 16};
  DrawScoreTable(lg);
  // The rows share their column widths: the 20000 in row 10 makes the SSB column six wide here
  // too, so the 3 stands under its last digit. The four widths, 5 + 6 + 5 + 4, fill columns 7-26
  // and stop short of the box edge in 27.
  EXPECT_EQ(f.Text(7, 7, 20), "   12     3   14   9");
  EXPECT_EQ(f.Fg(7, 7), 1);
  EXPECT_EQ(f.Bg(7, 7), 7);
  EXPECT_EQ(f.Bg(7, 6), 1);
  EXPECT_EQ(f.Text(7, 10, 20), " 1000 20000   30   7");
  EXPECT_EQ(f.Text(7, 11, 20), " 1012 20003   44  16");
  EXPECT_EQ(f.Char(27, 10), 179) << "inside the box";
  // Total points times total multipliers, 44 * 16 = 704, right-aligned in seven columns.
  EXPECT_EQ(f.Text(42, 11, 7), "    704");
  EXPECT_EQ(f.Bg(42, 11), 7);
}

// The radio's news on the title bar: the frequency where nothing else is said, never over a note
// (which stands until the title bar is drawn again) nor over WriteLog mode's note.
TEST(OperatingScreen, TheRadiosFrequencyGivesWayToNotesAndStatus) {
  // At 38 characters the note fills columns 29-66 exactly, so any figure drawn over it would show
  // in the comparison.
  const std::string note = "Rig: Esc cannot stop the radio's keyer";
  for (LoggingStyle style : {LoggingStyle::Operating, LoggingStyle::WriteLog}) {
    const bool writeLog = style == LoggingStyle::WriteLog;
    SCOPED_TRACE(writeLog);
    ScreenFixture f(Mode::Cw, style);
    Logger& lg = *f.logger;
    // Taken before any radio news, as the row to which WriteLog mode has to return; it holds that
    // mode's note in columns 33-47.
    const std::string writeLogRow = f.Text(29, 1, 38);
    RigNews tuned;
    // The shown state in lg.rig is set by hand along with each piece of news, so that both agree
    // when ApplyRigNews draws.
    lg.rig.frequencyShownHz = 14'025'300;
    tuned.frequencyHz = 14'025'300;
    ApplyRigNews(lg, tuned);
    // The figure's 12 columns, 42-53, have 13 blanks on either side, which makes 38. They overlap
    // WriteLog mode's note, so there the row stays as it was.
    EXPECT_EQ(f.Text(29, 1, 38), writeLog ? writeLogRow : std::string(13, ' ') + " 14025.3 kHz" + std::string(13, ' '));
    ShowRigNote(lg, note);
    // A different frequency from the first, so the update has something new to draw and the note
    // is really put to the test.
    lg.rig.frequencyShownHz = 14'025'400;
    tuned.frequencyHz = 14'025'400;
    ApplyRigNews(lg, tuned);
    EXPECT_EQ(f.Text(29, 1, 38), note) << "the note stands";
    // A status outranks what a frequency does not: it replaces both the note and WriteLog mode's
    // text. It has 34 characters, so four blanks must clear the rest of the 38 columns.
    RigNews lost;
    lost.status = "Rig: no answer from 127.0.0.1:4532";
    lg.rig.statusShown = *lost.status;
    lg.rig.frequencyShownHz = 0;
    lost.frequencyHz = 0;
    ApplyRigNews(lg, lost);
    EXPECT_EQ(f.Text(29, 1, 38), *lost.status + "    ");
    // With the status gone and a frequency back, the row shows the figure again, or WriteLog
    // mode's note; the earlier rig note does not return.
    RigNews back;
    back.status = "";
    lg.rig.statusShown.clear();
    lg.rig.frequencyShownHz = 21'030'000;
    back.frequencyHz = 21'030'000;
    ApplyRigNews(lg, back);
    EXPECT_EQ(f.Text(29, 1, 38), writeLog ? writeLogRow : std::string(13, ' ') + " 21030.0 kHz" + std::string(13, ' '));
    EXPECT_EQ(f.Text(68, 1, 12), "Alt+H = HELP");
  }
}

TEST(OperatingScreen, RecentListShowsTheLastSevenWithTheNewestAtTheBottom) {
  ScreenFixture f;
  Logger& lg = *f.logger;
  // Builds a stored entry: a six-character date, then band, mode, time, a call padded to 12 and
  // the figures. The drawn row leaves out the date and has three more blanks between time and
  // call, so "AUG.087   CW 12:01 DL1AA" shows as "7   CW 12:01    DL1AA".
  auto entry = [](int n) {
    std::string call = "DL" + std::to_string(n) + "AA";
    call.resize(12, ' ');
    return "AUG.08" + std::string("7   CW 12:") + (n < 10 ? "0" : "") + std::to_string(n) + " " + call +
           " 05   " + "11" + "    1   11";
  };
  // Three entries fill rows 18-20 from the bottom, which leaves rows 14-17 blank.
  for (int n = 1; n <= 3; ++n) lg.model.recentList.push_back(entry(n));
  DrawRecentList(lg);
  for (int row = 14; row <= 17; ++row) EXPECT_EQ(f.Text(4, row, 48), std::string(48, ' ')) << row;
  EXPECT_EQ(f.Text(4, 18, 46), "7   CW 12:01    DL1AA        05   11    1   11");
  EXPECT_EQ(f.Text(4, 20, 46), "7   CW 12:03    DL3AA        05   11    1   11");
  // Nine entries for seven rows: 1 and 2 drop out, 3 stands in row 14 and 9 in row 20.
  for (int n = 4; n <= 9; ++n) lg.model.recentList.push_back(entry(n));
  DrawRecentList(lg);
  EXPECT_EQ(f.Text(4, 14, 12), "7   CW 12:03");
  EXPECT_EQ(f.Text(4, 20, 12), "7   CW 12:09");
  EXPECT_EQ(f.Text(50, 20, 2), "  ");
}

// The changes of hour 12 with the entry line's hour at 12: band changes and band or mode changes.
void SetChanges(Logger& lg, int bandChanges, int bandOrModeChanges) {
  // The entry line's hour has to match the counted hour below, or the line stays blank.
  lg.clock.hourText = "12";
  lg.model.bandModeChanges = HourChanges{12, bandChanges, bandOrModeChanges, Band::B14, Mode::Cw};
}

TEST(OperatingScreen, BandModeChangeLine) {
  struct Case {
    int changes;
    const char* text;  // columns 28-50
    int fg, bg;
  };
  // The count takes three columns and stops at 999, so 1200 shows as 999. Ten has its own text;
  // from ten on the line is white on red.
  const Case cases[] = {{0, "                       ", 1, 1},
                        {1, "  1 Band/Mode change   ", 7, 1},
                        {9, "  9 Band/Mode changes  ", 7, 1},
                        {10, " Last change this hour ", 15, 4},
                        {11, " 11 Band/Mode changes  ", 15, 4},
                        {127, "127 Band/Mode changes  ", 15, 4},
                        {1200, "999 Band/Mode changes  ", 15, 4}};
  for (const Case& c : cases) {
    ScreenFixture f;
    // Both counts get the same number, so the result does not depend on which of them the class
    // uses.
    SetChanges(*f.logger, c.changes, c.changes);
    ShowBandModeChanges(*f.logger);
    EXPECT_EQ(f.Text(28, 10, 23), c.text) << c.changes;
    EXPECT_EQ(f.Fg(29, 10), c.fg) << c.changes;
    EXPECT_EQ(f.Bg(49, 10), c.bg) << c.changes;
    EXPECT_EQ(f.Bg(50, 10), c.changes == 10 ? 4 : 1) << "only the last change's text reaches column 50";
  }
  // A shorter line after the longer one leaves nothing of it.
  ScreenFixture f;
  // The change from 10 to 1 is the hard case: the red text fills all 23 columns, so the next draw
  // must restore blue as far as column 50.
  SetChanges(*f.logger, 10, 10);
  ShowBandModeChanges(*f.logger);
  SetChanges(*f.logger, 1, 1);
  ShowBandModeChanges(*f.logger);
  EXPECT_EQ(f.Text(28, 10, 23), "  1 Band/Mode change   ");
  EXPECT_EQ(f.Bg(50, 10), 1);
  // Clearing does not look at the counts: the model still holds one change for hour 12.
  ClearBandModeChanges(*f.logger);
  EXPECT_EQ(f.Text(28, 10, 23), std::string(23, ' '));
  EXPECT_EQ(f.Bg(30, 10), 1);
}

// The line shows the hour on the entry line: an hour whose QSOs were not counted has none.
TEST(OperatingScreen, BandModeChangeLineIsTheEntryLinesHour) {
  ScreenFixture f;
  // Four changes are counted in hour 12, so hour 13 finds none and the line is blank.
  SetChanges(*f.logger, 4, 4);
  f.logger->clock.hourText = "13";
  ShowBandModeChanges(*f.logger);
  EXPECT_EQ(f.Text(28, 10, 23), std::string(23, ' '));
  f.logger->clock.hourText = "1";  // a WriteLog hour half typed: the newest QSO's hour
  ShowBandModeChanges(*f.logger);
  EXPECT_EQ(f.Text(28, 10, 22), "  4 Band/Mode changes ");
}

// Single-mode classes count band changes, the others band or mode changes; SO-UNLIMITED and the
// check logs (SWL, CHECK-LOG) have no limit: counted, never red.
TEST(OperatingScreen, BandModeChangeLineOfEachClass) {
  struct Case {
    const char* className;
    const char* count;  // with 3 band changes and 10 band or mode changes in the hour
    bool red;
  };
  // The two counts, 3 and 10, tell the rules apart: a 3 means band changes were counted, "Last
  // change" means a limit reached at 10, and a plain 10 means no limit.
  const Case cases[] = {
      {"SO-MIX-HP", " Last change this hour ", true}, {"SO-MIX-LP", " Last change this hour ", true},
      {"SO-CW-HP", "  3 Band/Mode changes  ", false},  {"SO-CW-LP", "  3 Band/Mode changes  ", false},
      {"SO-SSB-HP", "  3 Band/Mode changes  ", false}, {"SO-SSB-LP", "  3 Band/Mode changes  ", false},
      {"SWL", " 10 Band/Mode changes  ", false},       {"CHECK-LOG", " 10 Band/Mode changes  ", false},
      {"SO-UNLIMITED", " 10 Band/Mode changes  ", false}, {"SO-QRP", " Last change this hour ", true},
      {"SO-ONE-BAND", " Last change this hour ", true},
  };
  // A class added to the program fails here until it has a row in the table.
  ASSERT_EQ(std::size(cases), static_cast<size_t>(kClassCount));
  for (const Case& c : cases) {
    ScreenFixture f;
    f.logger->station.classIndex = ClassIndexOf(c.className);
    // Index 0 ends the test, so a name that yields it is not checked as if it were a class.
    ASSERT_NE(f.logger->station.classIndex, 0) << c.className;
    SetChanges(*f.logger, 3, 10);
    ShowBandModeChanges(*f.logger);
    EXPECT_EQ(f.Text(28, 10, 23), c.count) << c.className;
    EXPECT_EQ(f.Fg(29, 10), c.red ? 15 : 7) << c.className;
    EXPECT_EQ(f.Bg(49, 10), c.red ? 4 : 1) << c.className;
  }
}

TEST(Boxes, SmallBoxAtTheCursorInTheCurrentColours) {
  Screen s;
  TextColor(s, 3);
  TextBackground(s, 0);
  // Six columns from 9 and three rows from 23 bring the box to column 14 and to row 25, the last
  // of the screen.
  GotoXY(s, 9, 23);
  DrawSmallBox(s, 6);
  EXPECT_EQ(TextAt(s, 9, 23, 6), "\xd5\xcd\xcd\xcd\xcd\xb8");
  EXPECT_EQ(TextAt(s, 9, 24, 6), "\xb3    \xb3");
  EXPECT_EQ(TextAt(s, 9, 25, 6), "\xc0\xc4\xc4\xc4\xc4\xd9");
  EXPECT_EQ(TextColorAt(s, 14, 25), 3);
  EXPECT_EQ(RowText(s, 1), std::string(80, ' '));  // nothing scrolled at the bottom of the screen
}

TEST(Boxes, LargeBoxHasDoubleTopAndLeftEdges) {
  Screen s;
  TextBackground(s, 1);
  // The arguments are left, top, right, bottom and text colour; the background is the current one,
  // hence 10 on 1 at the corner below.
  DrawBox(s, 1, 2, 79, 25, 10);
  EXPECT_EQ(TextAt(s, 1, 2, 3), "\xc9\xcd\xcd");
  EXPECT_EQ(TextAt(s, 78, 2, 2), "\xcd\xb8");
  EXPECT_EQ(TextAt(s, 1, 10, 1), "\xba");
  EXPECT_EQ(TextAt(s, 79, 10, 1), "\xb3");
  EXPECT_EQ(TextAt(s, 1, 25, 2), "\xd3\xc4");
  EXPECT_EQ(TextAt(s, 79, 25, 1), "\xd9");
  EXPECT_EQ(TextAt(s, 2, 10, 77), std::string(77, ' '));  // the inside is left alone
  EXPECT_EQ(TextColorAt(s, 79, 25), 10);
  EXPECT_EQ(BackColorAt(s, 79, 25), 1);
  EXPECT_EQ(TextAt(s, 1, 1, 80), std::string(80, ' '));
}

}  // namespace
}  // namespace euhfc
