// The QSO entry behind the real start-up: a restored log goes on where it stopped.
#include "setup_fixture.h"

namespace euhfc::test {

TEST(EntryAfterStartup, RestoredLogShowsItsQsosAndFlagsTheirDupes) {
  TempFolder folder;
  PreviousSetup previous;
  previous.band = Band::B14;
  previous.qsoLines = {
      "MAY.09.2026  14   CW  11:58  OK1XY        599 05    599 22     22    1",
      "MAY.09.2026  14   CW  11:59  DL1ABC       599 05    599 27     27    1",
  };
  previous.Write();
  Session s;
  // Esc empties the call field first, otherwise SP9AA would be typed on behind DL1ABC.
  s.Run(std::string(kToOperatingScreen) + R"("DL1ABC" WAIT 100 ESC "SP9AA" TAB "33" ENTER)");
  EXPECT_EQ(s.Text(4, 19, 46), "14  CW 11:59    DL1ABC       05   27    1   27");
  EXPECT_EQ(s.Text(4, 20, 46), "14  CW 12:00    SP9AA        05   33    1   33");
  // Two restored CW QSOs plus SP9AA give 3 CW, 0 SSB, 3 points and 3 multipliers, so the totals go
  // on from the restored log.
  EXPECT_EQ(s.Text(7, 8, 20), "    3   0    3   3  ");
  const std::string log = ReadFile("DL1TST.log");
  EXPECT_NE(log.find("MAY.09.2026  14   CW  12:00  SP9AA        599 05    599 33     33    1\r\n"),
            std::string::npos);

  TempFolder again;
  // Written again because the second session starts in its own folder, with just the two earlier
  // QSOs.
  previous.Write();
  Session d;
  d.Run(std::string(kToOperatingScreen) + R"("DL1ABC")");
  EXPECT_EQ(d.Text(44, 21, 6), " DUPE ");
  // 11:59 and 27 can come only from the restored line, as this session logs nothing.
  EXPECT_EQ(d.Text(55, 20, 25), "14  CW 11:59    05   27  ");
}

}  // namespace euhfc::test
