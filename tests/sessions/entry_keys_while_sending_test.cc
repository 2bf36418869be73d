// Entry-line keys typed while CW is keyed: what they do to the QSO in hand.
#include "keyer_session.h"

namespace euhfc::test {

TEST(EntryKeysWhileSending, AltWWhileTheMessageIsKeyedClearsTheQsoAtOnce) {
  struct Case {
    const char* keys;
    const char* call;  // the call field afterwards
  };
  const Case cases[] = {
      // "+" on a complete entry: Alt+W during "TU DL1TST" empties the fields, nothing is logged.
      {R"("OK1XY" TAB "22" "+" WAIT 300 ALT_W WAIT 5000 HOME)", ""},
      // The next caller's call typed after Alt+W while the message goes on is kept.
      {R"("OK1XY" TAB "22" "+" WAIT 300 ALT_W "SP9AA" WAIT 5000 HOME)", "SP9AA"},
      // The Enter style's confirmation on a complete CQ entry: not logged either.
      {R"(CTRL_INS ALT_C "OK1XY" TAB "22" INS WAIT 5000 ENTER WAIT 300 ALT_W WAIT 5000 HOME)", ""},
  };
  for (const Case& c : cases) {
    KeyerSession s;
    s.texts = kTexts;
    s.Start(std::string(kToOperatingScreen) + c.keys);
    EXPECT_TRUE(s.Qsos().empty()) << c.keys;
    EXPECT_EQ(s.logger->entry.callField, c.call) << c.keys;
    EXPECT_EQ(s.logger->entry.numberField, "") << c.keys;
    EXPECT_EQ(s.Text(20, 21, 13), std::string(c.call) + std::string(13 - std::string(c.call).size(), ' ')) << c.keys;
    EXPECT_EQ(s.Text(38, 21, 5), "     ") << c.keys;
    EXPECT_EQ(s.logger->entry.activeField, Field::Call) << c.keys;
  }
}

}  // namespace euhfc::test
