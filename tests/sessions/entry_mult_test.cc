// Multipliers in sight over a scripted contest: " MULT " under the number field for a year new on
// the band, the year a known station sent before, the calls one edit away from a busted call of
// Debian's MASTER.SCP on the partial panel, and the multiplier window of Alt+N.
#include <string>
#include <vector>

#include "core/scp.h"
#include "entry_harness.h"

namespace euhfc::test {
namespace {

constexpr const char* kEdge = "\xc4\xc4\xc4\xc4\xc4\xc4";  // the log box's bottom edge

// Row 22, columns 43-51: the year and the mark.
std::string MultText(const EntrySession& s) { return s.Text(43, 22, 9); }

void LoadDebianScp(Logger& lg) { ASSERT_TRUE(LoadScp(lg.platform, "/usr/share/hamradio-files", lg.model.scp)); }

// S57AW sent 87 on 1.8 MHz CW; then the entry line holds the script's keys.
struct MultCase {
  const char* keys;
  const char* mark;  // columns 46-51
};

TEST(MultWhileTyping, NewYearOnTheBandOnly) {
  const MultCase cases[] = {
      {R"("OK1AB" TAB "88")", " MULT "},           // a new year
      {R"("OK1AB" TAB "87")", kEdge},              // worked on this band
      {R"(ALT_M "OK1AB" TAB "87")", kEdge},        // in the other mode: the same band's multiplier
      {R"(ALT_B "OK1AB" TAB "87")", " MULT "},     // new on 3.5 MHz
      {R"(ALT_B ALT_V "OK1AB" TAB "87")", kEdge},  // back on 1.8
      {R"("OK1AB" TAB "8")", kEdge},               // one digit: not yet the year
      {R"("OK1AB" TAB "8?")", kEdge},              // no year
      {R"("S57AW" TAB "88")", kEdge},              // a dupe scores nothing
      {R"("W1AW" TAB "88")", "OT EU "},            // nor a call outside Europe
      {R"(TAB "88")", " MULT "},                   // the number before the call
      {R"("OK1AB" TAB "88" BACKSPACE)", kEdge},    // the year gone again
      {R"("OK1AB" TAB "88" ESC)", kEdge},
  };
  for (const MultCase& c : cases) {
    TempFolder folder;
    EntrySession s;
    s.Run(std::string(R"("S57AW" TAB "87" ENTER )") + c.keys);
    EXPECT_EQ(s.Text(46, 22, 6), c.mark) << c.keys;
    if (std::string(c.mark) == " MULT ") {
      EXPECT_EQ(s.Fg(46, 22), 15) << c.keys;
      EXPECT_EQ(s.Bg(46, 22), 2) << c.keys;
    }
  }
}

// The year changes with the contest: new on 1.8 until a QSO brings it, then new only on the bands
// where no QSO did.
TEST(MultWhileTyping, FollowsTheLoggedQsos) {
  TempFolder folder;
  EntrySession s;
  s.Run(R"("OK1AB" TAB "55")");
  EXPECT_EQ(s.Text(46, 22, 6), " MULT ");
  TempFolder again;
  EntrySession t;
  t.Run(R"("OK1AB" TAB "55" ENTER "OK1ZZ" TAB "55")");
  EXPECT_EQ(t.Text(46, 22, 6), kEdge);
  EXPECT_EQ(t.QsoLines().size(), 1u);
  TempFolder third;
  EntrySession u;
  u.Run(R"("OK1AB" TAB "55" ENTER ALT_B ALT_B "OK1ZZ" TAB "55")");
  EXPECT_EQ(u.Text(46, 22, 6), " MULT ");
}

// A known station's year stands beside the mark as soon as its call is complete, before the
// exchange is copied; the number offered on Tab keeps the mark.
TEST(MultWhileTyping, KnownStationsYearBeforeTheExchange) {
  struct Case {
    const char* keys;
    std::string shown;
  };
  const Case cases[] = {
      {R"("S57AW")", " 87 MULT "},
      {R"("S57A")", std::string("   ") + kEdge},  // another call, no year known
      {R"("OK1AB" TAB "87" ENTER "S57AW")", std::string(" 87") + kEdge},
      {R"("S57AW" TAB)", std::string("    MULT ")},  // the year offered in the number field
      {R"("S57AW" TAB "99")", std::string("    MULT ")},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    EntrySession s;
    s.knownStations = {"S57AW     87"};
    s.Run(c.keys);
    std::string shown = MultText(s);
    if (shown[0] == '\xc4') shown.replace(0, 3, "   ");  // no country: the edge under the year
    EXPECT_EQ(shown, c.shown) << c.keys;
  }
  TempFolder folder;
  EntrySession s;
  s.knownStations = {"S57AW     87"};
  s.Run(R"("S57AW" TAB)");
  EXPECT_EQ(s.Text(38, 21, 2), "87");
}

// " MULT " and " UNKNOWN " stand together, each in its own row.
TEST(MultWhileTyping, NeverHidesUnknown) {
  TempFolder folder;
  EntrySession s;
  s.adjust = LoadDebianScp;
  s.Run(R"("S57ZZQ" TAB "88")");
  EXPECT_EQ(s.Text(44, 21, 9), " UNKNOWN ");
  EXPECT_EQ(s.Text(46, 22, 6), " MULT ");
}

struct NearCase {
  const char* typed;
  std::vector<std::string> near;  // after the partial matches, in call order
};

// Busted calls: the right one appears in yellow after the partial matches, from four characters on.
TEST(NearCallsWhileTyping, BustedCallsOfMasterScp) {
  const NearCase cases[] = {
      {"OK1RRX", {"OK1DRX", "OK1RCX", "OK1RR"}},
      {"S57AWX", {"S57AW"}},
      {"S5AW", {"K5AW", "N5AW", "R5AW", "S50W", "S51AW", "S51W", "S52AW", "S52W", "S53AW", "S53W", "S54W", "S55AW",
                "S55W", "S56AW", "S57AW", "S57W", "S58AW", "S58W", "S59AW", "S5WW"}},
  };
  for (const NearCase& c : cases) {
    TempFolder folder;
    EntrySession s;
    s.adjust = LoadDebianScp;
    s.Run(std::string("\"") + c.typed + "\"");
    for (size_t n = 0; n < c.near.size(); ++n) {
      const int col = 54 + 14 * static_cast<int>(n / 19), row = 2 + static_cast<int>(n % 19);
      EXPECT_EQ(s.Text(col, row, 12), FitText(c.near[n], 12)) << c.typed << " " << n;
      EXPECT_EQ(s.Fg(col, row), 14) << c.typed << " " << n;
      EXPECT_EQ(s.Bg(col, row), 1) << c.typed << " " << n;
    }
    const size_t after = c.near.size();
    EXPECT_EQ(s.Text(54 + 14 * static_cast<int>(after / 19), 2 + static_cast<int>(after % 19), 12),
              std::string(12, ' '))
        << c.typed;
  }
}

// The partial matches keep their places; the near calls follow, the log's first; below four
// characters there are none.
TEST(NearCallsWhileTyping, AfterThePartialMatchesAndTheLogsFirst) {
  TempFolder folder;
  EntrySession s;
  s.adjust = LoadDebianScp;
  s.Run(R"("S57ZZ" TAB "11" ENTER "S57Z")");
  EXPECT_EQ(s.Text(54, 2, 12), "S57ZZ     11");  // the log's call holding S57Z
  EXPECT_EQ(s.Fg(54, 2), 12);
  EXPECT_EQ(s.Fg(54, 3), 3);  // then MASTER.SCP's, in cyan
  TempFolder next;
  EntrySession t;
  t.adjust = LoadDebianScp;
  t.Run(R"("S57ZZ" TAB "11" ENTER "S57ZY")");  // busted: the logged S57ZZ before the SCP's
  EXPECT_EQ(t.Text(54, 2, 12), "S57ZZ       ");
  EXPECT_EQ(t.Fg(54, 2), 14);
  TempFolder short3;
  EntrySession u;
  u.adjust = LoadDebianScp;
  u.Run(R"("K1RRX")");  // no partial match; K1RR among the calls one edit away
  EXPECT_EQ(u.Text(54, 2, 12), "K1LRX       ");
  EXPECT_EQ(u.Text(54, 3, 12), "K1RR        ");
  EXPECT_EQ(u.Text(54, 5, 12), "KA1RRX      ");
  TempFolder three;
  EntrySession v;
  v.adjust = LoadDebianScp;
  v.Run(R"("QQ9")");
  EXPECT_EQ(v.Text(54, 2, 27), std::string(27, ' '));
}

// Alt+N: the years of every band, those worked in the worked colours, the count per band; any key
// gives the operating screen back as it was, cell by cell.
TEST(MultWindow, YearsPerBandUntilAnyKey) {
  const std::string contest = R"("S57AW" TAB "87" ENTER "OK1AB" TAB "05" ENTER ALT_B "DL1ABC" TAB "87" ENTER "OK1AB" )";
  TempFolder folder;
  EntrySession s;
  s.Run(contest + "ALT_N");
  EXPECT_EQ(s.Text(7, 4, 46), "MULTIPLIERS: the years worked per band, 3 in a");
  EXPECT_EQ(s.Text(11, 6, 22), " 1.8 MHz    3.5 MHz   ");
  EXPECT_EQ(s.Fg(22, 6), 15);  // 3.5 MHz, the current band
  EXPECT_EQ(s.Bg(22, 6), 1);
  EXPECT_EQ(s.Text(11, 7, 10), "0123456789");
  EXPECT_EQ(s.Text(7, 16, 3), "80s");
  EXPECT_EQ(s.Text(11, 16, 10), "\xfa\xfa\xfa\xfa\xfa\xfa\xfa" "7\xfa\xfa");  // 1.8 MHz: 87
  EXPECT_EQ(s.Fg(18, 16), 15);
  EXPECT_EQ(s.Bg(18, 16), 2);
  EXPECT_EQ(s.Bg(17, 16), 7);
  EXPECT_EQ(s.Text(11, 8, 10), "\xfa\xfa\xfa\xfa\xfa" "5\xfa\xfa\xfa\xfa");  // 1.8 MHz: 05
  EXPECT_EQ(s.Text(22, 16, 10), "\xfa\xfa\xfa\xfa\xfa\xfa\xfa" "7\xfa\xfa");  // 3.5 MHz: 87
  EXPECT_EQ(s.Text(22, 8, 10), std::string(10, '\xfa'));
  EXPECT_EQ(s.Text(11, 18, 21), "    2          1     ");
  EXPECT_EQ(s.Text(66, 18, 10), "    0     ");

  TempFolder before;
  EntrySession b;
  b.Run(contest);
  TempFolder after;
  EntrySession a;
  a.Run(contest + "ALT_N SPACE");
  for (int row = 1; row <= kScreenRows; ++row)
    for (int col = 1; col <= kScreenCols; ++col)
      EXPECT_EQ(CellAt(a.screen(), col, row), CellAt(b.screen(), col, row)) << col << "," << row;
  EXPECT_EQ(a.logger->entry.callField, "OK1AB");  // the key that closed the window typed nothing
}

}  // namespace
}  // namespace euhfc::test
