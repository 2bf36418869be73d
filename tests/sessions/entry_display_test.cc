// The partial-call list, the dupe display, the check-call list and the help page on the right-hand
// panel, as the operator sees them while typing.
#include <string_view>

#include "core/fixed_text.h"
#include "entry_harness.h"

namespace euhfc::test {

namespace {

// 45 known calls beginning with AB (AB1A .. AB1Z, AB2A .. AB2S), numbered 10 upwards.
std::vector<std::string> ManyAbCalls() {
  std::vector<std::string> lines;
  for (int i = 0; i < 45; ++i) {
    std::string call = std::string("AB") + static_cast<char>('1' + i / 26) + static_cast<char>('A' + i % 26);
    call.resize(10, ' ');
    lines.push_back(call + std::to_string(10 + i));
  }
  return lines;
}

}  // namespace

TEST(EntryDisplaySession, DupeIsShownAgainAfterBandChangeBack) {
  TempFolder folder;
  EntrySession s;
  s.Run(R"("DL1ABC" TAB "11" ENTER ALT_B "DL1ABC")");
  EXPECT_EQ(s.Text(4, 21, 3), "3.5");
  EXPECT_EQ(s.Text(44, 21, 6), "      ");  // not worked on 3.5 MHz
  EXPECT_FALSE(s.logger->model.dupeFlag);

  TempFolder back;
  EntrySession d;
  d.Run(R"("DL1ABC" TAB "11" ENTER ALT_B "DL1ABC" ALT_V)");
  EXPECT_EQ(d.Text(4, 21, 3), "1.8");
  EXPECT_EQ(d.Text(20, 21, 6), "DL1ABC");  // the typed call stays over the band change
  EXPECT_TRUE(d.logger->model.dupeFlag);
  EXPECT_EQ(d.Text(44, 21, 6), " DUPE ");
  EXPECT_EQ(d.Fg(44, 21), 14);
  EXPECT_EQ(d.Bg(44, 21), 4);
  EXPECT_EQ(d.Text(55, 19, 24), "Mc  MD  UT     Sent Rcvd");
  EXPECT_EQ(d.Text(55, 20, 25), "1.8 CW 12:00    05   11  ");
  EXPECT_EQ(d.Fg(55, 20), 15);
  // The worked call is listed in light red at the top of the panel.
  EXPECT_EQ(d.Text(54, 2, 12), "DL1ABC    11");
  EXPECT_EQ(d.Fg(54, 2), 12);

  // Logged anyway, the dupe scores nothing.
  TempFolder logged;
  EntrySession l;
  l.Run(R"("DL1ABC" TAB "11" ENTER "DL1ABC" TAB "11" ENTER)");
  ASSERT_EQ(l.QsoLines().size(), 2u);
  EXPECT_EQ(l.QsoLines()[1].substr(63, 7), "      -");
}

TEST(EntryDisplaySession, PartialCallListShowsThirtyEightMatchesInTwoColumns) {
  TempFolder folder;
  EntrySession s;
  s.knownStations = ManyAbCalls();
  s.Run(R"("AB1C" TAB "10" ENTER "AB")");
  EXPECT_EQ(s.Text(54, 2, 12), "AB1A      10");
  EXPECT_EQ(s.Fg(54, 2), 7);
  // Worked on this band and mode: light red, with the 10 typed over the 12 that was offered.
  EXPECT_EQ(s.Text(54, 4, 12), "AB1C      10");
  EXPECT_EQ(s.Fg(54, 4), 12);
  EXPECT_EQ(s.Text(54, 20, 12), "AB1S      28");  // entry 19 ends the first column
  EXPECT_EQ(s.Text(68, 2, 12), "AB1T      29");
  EXPECT_EQ(s.Text(68, 20, 12), "AB2L      47");  // entry 38, the last one listed
  for (int row = 2; row <= 20; ++row) EXPECT_EQ(s.Text(80, row, 1), " ") << row;
}

TEST(EntryDisplaySession, WithHelpShownNoListButExpectedNumberAndDupeLinesWork) {
  TempFolder folder;
  EntrySession s;
  s.knownStations = ManyAbCalls();
  s.knownStations.push_back("DL1AB     12");
  s.Run(R"("DL1AB" TAB ENTER ALT_H "AB" ESC "DL1AB" TAB)");
  EXPECT_TRUE(s.logger->display.helpShown);
  EXPECT_EQ(s.logger->entry.numberField, "12");  // offered by Tab from the known number
  EXPECT_EQ(s.Text(54, 2, 26), " Alt+A   Set AUTO-CQ delay");
  EXPECT_EQ(s.Text(55, 19, 24), "Mc  MD  UT     Sent Rcvd");
  EXPECT_EQ(s.Text(55, 20, 25), "1.8 CW 12:00    05   12  ");
  EXPECT_EQ(s.Text(44, 21, 6), " DUPE ");
  ASSERT_EQ(s.QsoLines().size(), 1u);
  EXPECT_EQ(s.QsoLines()[0].substr(56, 2), "12");  // Tab copied it into the empty number field

  // Typing with the page open lists nothing; closing it redraws the list of the typed call.
  TempFolder again;
  EntrySession h;
  h.knownStations = ManyAbCalls();
  h.Run(R"(ALT_H "AB")");
  EXPECT_EQ(h.Text(54, 19, 27), std::string(27, ' '));
  EXPECT_EQ(h.Text(54, 2, 26), " Alt+A   Set AUTO-CQ delay");
  TempFolder closed;
  EntrySession c;
  c.knownStations = ManyAbCalls();
  c.Run(R"(ALT_H "AB" ALT_H)");
  EXPECT_FALSE(c.logger->display.helpShown);
  EXPECT_EQ(c.Text(54, 2, 12), "AB1A      10");
  EXPECT_EQ(c.Text(68, 1, 12), "Alt+H = HELP");
}

TEST(EntryDisplaySession, CheckCallListsEveryBandAndMode) {
  TempFolder folder;
  EntrySession s;
  std::string script;
  for (int band = 0; band < 6; ++band) {
    script += R"("OK1XY" TAB "22" ENTER ALT_M "OK1XY" TAB "22" ENTER )";
    if (band == 5) script += R"("Y" )";  // the eleventh change of the hour, logged all the same
    script += "ALT_M ALT_B ";
  }
  script += R"("OK1" ALT_D)";
  s.Run(script);
  ASSERT_EQ(s.QsoLines().size(), 12u);
  // "OK1" padded to 8 matches no entry: the panel stays as it was (the partial list of OK1).
  EXPECT_EQ(s.Text(54, 2, 12), "OK1XY     22");

  TempFolder again;
  EntrySession d;
  d.Run(script + R"( "XY" ALT_D)");
  EXPECT_EQ(d.Text(54, 3, 22), "Mc  MD  UT   Sent Rcvd");
  const char* expected[] = {"1.8 CW", "1.8 SB", "3.5 CW", "3.5 SB", "7   CW", "7   SB",
                            "14  CW", "14  SB", "21  CW", "21  SB", "28  CW", "28  SB"};
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(d.Text(54, 4 + i, 23), std::string(expected[i]) + " 12:00  05   22  ") << i;
  EXPECT_EQ(d.Text(54, 16, 23), std::string(23, ' '));
}

TEST(EntryDisplaySession, CheckCallWithEmptyLogLeavesThePanel) {
  TempFolder folder;
  EntrySession s;
  s.knownStations = ManyAbCalls();
  s.Run(R"("AB" ALT_D)");
  EXPECT_EQ(s.Text(54, 2, 12), "AB1A      10");
  EXPECT_EQ(s.Text(54, 3, 12), "AB1B      11");
}

// The 47 lines of the help page as the operator reads them; 24-25 and 27-28 in red.
constexpr std::string_view kPageLines[] = {
      "Alt+A   Set AUTO-CQ delay",
      "Alt+B/V Bands \x18\x19",
      "Alt+C   Set CQ/S&P",
      "Alt+D   Check Call",
      "Alt+E   Edit Log",
      "Alt+H   Help On/Off",
      "Alt+I   Inc Rec_Number",
      "Alt+K   Keyboard On/Off",
      "Alt+M   Change Mode",
      "Alt+L   Set PTT Delay",
      "Alt+Q   Exit program",
      "Alt+S   CW speed WpM 8-60",
      "Alt+T   Edit CW MSGs",
      "Alt+W   Clear QSO",
      "Alt+X   Exit program",
      "Alt+Y   Delete last QSO",
      "Alt+N   Mults worked",
      "Alt+0   Edit \"0\"",
      "Alt+F1/F2 Bands \x18\x19",
      "Alt+F9    CW Speed \x19",
      "Alt+F10   CW Speed \x18",
      "Alt+Ins   Set New Sent",
      "Ctrl+S    Sound On/Off",
      "Ctrl+T      Set UTC",
      " (Operating and WriteLog)",
      "Ctrl+W    Clear QSO",
      "Ctrl+Ins  BELM/DOVA",
      "        sending styles",
      "Ctrl+Enter Logging QSO",
      "          (no sending)",
      "Ctrl+F1/F2 Change Mode",
      "F1-F10 Send CW Texts",
      " F10   CQ AutoSender",
      " F11   Set CQ/S&P",
      " F12   Logging QSO",
      "       (no sending)",
      " \x18 \x19   Speed \x18\x19 2-3 WpM",
      " Ins   Send STN + NR",
      "  +    Send \"TU\"+OWN",
      "        and logging",
      "  -    Send \"TU\"+ NR",
      "        and logging",
      "  \\    Send \"?\"",
      "  *    Half-baud x1.5",
      " Esc   Delete Stn/Rec",
      "    or STOP Sending",
      "Alt+R   Record SSB MSG",
};
bool IsRedLine(int line) { return line == 24 || line == 25 || line == 27 || line == 28; }

TEST(EntryDisplaySession, HelpPagesStepWithPgUpAndPgDn) {
  struct Case {
    const char* script;
    int firstLine;  // 1-based help line on row 2; 0: page closed
  };
  const Case cases[] = {
      {"ALT_H", 1},
      {"ALT_H PGDN", 16},
      {"ALT_H PGDN PGDN", 31},
      {"ALT_H PGDN PGDN PGDN", 31},
      {"ALT_H PGDN PGDN PGUP PGUP", 1},
      {"ALT_H PGUP", 1},
      {"PGDN PGUP", 0},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    EntrySession s;
    s.Run(c.script);
    if (c.firstLine == 0) {
      EXPECT_FALSE(s.logger->display.helpShown);
      EXPECT_EQ(s.Text(54, 2, 27), std::string(27, ' ')) << c.script;
      EXPECT_EQ(s.Text(68, 1, 12), "Alt+H = HELP");
      continue;
    }
    EXPECT_EQ(s.Text(55, 1, 25), "PgUp \x18            PgDwn \x19") << c.script;
    EXPECT_EQ(s.Fg(55, 1), 14);
    for (int row = 0; row < 17; ++row) {
      const int line = c.firstLine + row;
      EXPECT_EQ(s.Text(54, 2 + row, 27), FitText(" " + std::string(kPageLines[line - 1]), 27)) << c.script << row;
      EXPECT_EQ(s.Fg(55, 2 + row), IsRedLine(line) ? 4 : 0) << c.script << row;
      EXPECT_EQ(s.Bg(55, 2 + row), 7);
    }
  }
}

TEST(EntryDisplaySession, SecondHelpPageHasItsRedLines) {
  TempFolder folder;
  EntrySession s;
  s.Run("ALT_H PGDN");
  EXPECT_EQ(s.Text(55, 10, 19), "Ctrl+T      Set UTC");
  EXPECT_EQ(s.Text(55, 11, 25), " (Operating and WriteLog)");
  EXPECT_EQ(s.Text(55, 13, 19), "Ctrl+Ins  BELM/DOVA");
  EXPECT_EQ(s.Text(55, 14, 22), "        sending styles");
  for (int row : {10, 11, 13, 14}) EXPECT_EQ(s.Fg(56, row), 4) << row;
  for (int row : {9, 12, 15}) EXPECT_EQ(s.Fg(56, row), 0) << row;
}

}  // namespace euhfc::test
