// Entry-line keys typed while CW is keyed: what they do to the QSO in hand.
#include "keyer_session.h"

namespace euhfc::test {

TEST(EntryKeysWhileSending, AltWWhileTheMessageIsKeyedClearsTheEntryAtOnce) {
  struct Case {
    const char* keys;
    size_t logged;     // QSOs in the log afterwards
    const char* call;  // the call field afterwards
  };
  const Case cases[] = {
      // A "+" queued during the exchange, then Alt+W: the "+" finds nothing to log.
      {R"("OK1XY" TAB "22" INS WAIT 300 "+" ALT_W WAIT 8000 HOME)", 0, ""},
      {R"("OK1XY" TAB "22" INS WAIT 300 ALT_W "SP9AA" WAIT 8000 HOME)", 0, "SP9AA"},
      // During the thanks of "+" the QSO is logged already: Alt+W empties the next QSO's call.
      {R"("OK1XY" TAB "22" "+" WAIT 300 ALT_W WAIT 5000 HOME)", 1, ""},
      {R"("OK1XY" TAB "22" "+" WAIT 300 "SP9AA" ALT_W "SP9BB" WAIT 5000 HOME)", 1, "SP9BB"},
      // The Enter style's confirmation on a complete CQ entry: the same.
      {R"(CTRL_INS ALT_C "OK1XY" TAB "22" INS WAIT 8000 ENTER WAIT 300 ALT_W WAIT 5000 HOME)", 1, ""},
  };
  for (const Case& c : cases) {
    KeyerSession s;
    s.texts = kTexts;
    s.Start(std::string(kToOperatingScreen) + c.keys);
    EXPECT_EQ(s.Qsos().size(), c.logged) << c.keys;
    EXPECT_EQ(s.logger->entry.callField, c.call) << c.keys;
    EXPECT_EQ(s.logger->entry.numberField, "") << c.keys;
    EXPECT_EQ(s.Text(20, 21, 13), std::string(c.call) + std::string(13 - std::string(c.call).size(), ' ')) << c.keys;
    EXPECT_EQ(s.Text(38, 21, 5), "     ") << c.keys;
    EXPECT_EQ(s.logger->entry.activeField, Field::Call) << c.keys;
  }
}

}  // namespace euhfc::test
