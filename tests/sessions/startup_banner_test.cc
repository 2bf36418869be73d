#include "session.h"

namespace euhfc::test {

TEST(StartupSession, BannerTitleInYellowAndAltXEnds) {
  TempFolder folder;
  {
    Session s;  // waiting at the memory check, the banner stands
    HeadlessEnd end = s.Run("");
    EXPECT_TRUE(end.scriptExhausted);
    EXPECT_EQ(s.Text(28, 1, 24), "EUROPEAN HF CHAMPIONSHIP");
    EXPECT_EQ(TextColorAt(s.screen(), 28, 1), 14);
  }
  Session s;
  HeadlessEnd end = s.Run("ALT_X");
  EXPECT_FALSE(end.scriptExhausted);
  EXPECT_EQ(end.exitCode, 0);
}

}  // namespace euhfc::test
