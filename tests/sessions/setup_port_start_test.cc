// Where the CW port screen starts: NONE on a first run, so that Enter keys nothing (COM1's
// /dev/ttyS0 is the system console on many machines); the last run's port on a returning run.
#include "setup_fixture.h"

namespace euhfc::test {
namespace {

// Through every dialog of a first run up to the CW port screen.
constexpr const char* kFirstRunToPortScreen =
    "ENTER ENTER \"dl1abc\" ENTER \"Y\" BACKSPACE BACKSPACE \"05\" ENTER \"germany\" ENTER ENTER ENTER "
    "\"Main St 1\" ENTER ENTER ENTER ";

// The choice standing highlighted (black on light grey) in the list, 0 for none.
int HighlightedChoice(const Session& s) {
  int found = 0;
  for (int c = 1; c <= 7; ++c)
    if (BackColorAt(s.screen(), 33, 11 + c) == 7) found = found == 0 ? c : -1;
  return found;
}

TEST(PortScreenStart, AFirstRunStartsOnNoneAndEnterKeysNothing) {
  TempFolder folder;
  {
    Session screen;
    screen.Run(kFirstRunToPortScreen);
    ASSERT_EQ(screen.Text(19, 12, 12), "CW port \x18\x19 :");
    EXPECT_EQ(HighlightedChoice(screen), 7);
    EXPECT_EQ(screen.Text(32, 18, 5), " NONE");
  }
  TempFolder again;
  Session done;
  done.Run(std::string(kFirstRunToPortScreen) + "ENTER WAIT 1");
  EXPECT_EQ(done.Text(3, 1, 24), "EUROPEAN HF CHAMPIONSHIP");
  EXPECT_EQ(done.logger->keyer.port.choice, 7);
  EXPECT_EQ(done.logger->keyer.port.address, 0);
  EXPECT_TRUE(done.headless.portWrites.empty());  // no key line was touched
  EXPECT_EQ(ReadFile("KORLA.ini"), "DL1ABC\r\n1117\r\n05\r\n13\r\n");
}

// A returning operator who goes through the dialogs finds the port of the last run highlighted.
TEST(PortScreenStart, AReturningRunStartsOnTheLastRunsPort) {
  for (int last : {1, 4, 6, 7}) {
    SCOPED_TRACE(last);
    TempFolder folder;
    PreviousSetup prev;
    prev.portChoice = last;
    prev.Write();
    Session s;
    s.Run("ENTER ENTER WAIT 1 ENTER ENTER CTRL_ENTER");
    ASSERT_EQ(s.Text(19, 12, 12), "CW port \x18\x19 :");
    EXPECT_EQ(HighlightedChoice(s), last);
  }
}

// A KORLA.ini whose numbers line holds no port digit (cut short by hand) leaves the first run's NONE.
TEST(PortScreenStart, AConfigurationWithoutAPortDigitKeepsNone) {
  TempFolder folder;
  PreviousSetup prev;
  prev.Write();
  WriteFile("KORLA.ini", "DL1TST\r\n31\r\n05\r\n13\r\n");
  Session s;
  s.Run("ENTER ENTER WAIT 1 ENTER ENTER CTRL_ENTER");
  ASSERT_EQ(s.Text(19, 12, 12), "CW port \x18\x19 :");
  EXPECT_EQ(HighlightedChoice(s), 7);
}

}  // namespace
}  // namespace euhfc::test
