// Type-ahead while Ins or Enter keys a message: the received number typed during the call and
// exchange goes into the number field, never onto the end of the call being keyed. The key line is
// COM1 of the test platform (recorded, no device); the text keyed is read back from it. At 24 WpM the
// first character of a call takes about half a second, so keys 300 ms after Ins or Enter arrive while
// the call is keyed.
#include "keyer_session.h"

namespace euhfc::test {
namespace {

// kTexts with message 4 (the search-and-pounce call) holding the own call.
std::string TextsWithOwnCallOnF4() {
  std::string texts = kTexts;
  const std::string noColon = "F4 without a colon";
  texts.replace(texts.find(noColon), noColon.size(), "F4:  $");
  return texts;
}

TEST(EntryTypeAheadSession, KeysTypedWhileTheCallIsKeyedLandInTheFieldTheKeyMovedTo) {
  struct Case {
    const char* name;
    const char* keys;
    const char* keyed;
    const char* call;
    const char* number;
    Field field;
  };
  const Case cases[] = {
      {"DOVA style, Ins in search and pounce", R"("S52AA" INS WAIT 300 "44" WAIT 8000)", "S52AA 5NN T9", "S52AA",
       "44", Field::Number},
      {"DOVA style, Ins in CQ", R"(ALT_C "S52AA" INS WAIT 300 "44" WAIT 8000)", "S52AA 5NN T9", "S52AA", "44",
       Field::Number},
      {"ENTER style, Ins", R"(CTRL_INS ALT_C "S52AA" INS WAIT 300 "44" WAIT 8000)", "S52AA 5NN T9", "S52AA", "44",
       Field::Number},
      {"ENTER style, Enter on the call in CQ", R"(CTRL_INS ALT_C "S52AA" ENTER WAIT 300 "44" WAIT 8000)",
       "S52AA 5NN T9", "S52AA", "44", Field::Number},
      {"ENTER style, Enter on the call in search and pounce", R"(CTRL_INS "S52AA" ENTER WAIT 100 "44" WAIT 8000)",
       "DL1TST", "S52AA", "44", Field::Number},
      {"ENTER style, Enter on a dupe in CQ",
       R"(CTRL_INS ALT_C "S52AA" TAB "44" CTRL_ENTER "S52AA" ENTER WAIT 300 "44" WAIT 8000)", "S52AA QSO B4", "S52AA",
       "44", Field::Number},
      // Enter on the number alone moves to the call field first: the call typed meanwhile is kept.
      {"ENTER style, Enter on the number alone in CQ",
       R"(CTRL_INS ALT_C TAB "44" ENTER WAIT 100 "S52AA" WAIT 8000)", "5NN T9", "S52AA", "44", Field::Call},
      // Under 3 characters the call field stays: the rest of the call typed meanwhile is keyed with it.
      {"Ins on a call of 2 characters", R"("S5" INS WAIT 100 "2AA" WAIT 8000)", "S52AA 5NN T9", "S52AA", "",
       Field::Call},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyerSession s;
    s.texts = TextsWithOwnCallOnF4();
    s.Start(std::string(kToOperatingScreen) + c.keys);
    EXPECT_EQ(s.Keyed(), c.keyed);
    EXPECT_EQ(s.logger->entry.callField, c.call);
    EXPECT_EQ(s.logger->entry.numberField, c.number);
    EXPECT_EQ(s.logger->entry.activeField, c.field);
    EXPECT_EQ(s.Text(20, 21, 5), std::string(c.call).substr(0, 5));
    EXPECT_EQ(s.Text(38, 21, 2), (std::string(c.number) + "  ").substr(0, 2));
    EXPECT_EQ(s.Qsos().size(), std::string(c.name).find("dupe") != std::string::npos ? 1u : 0u);
  }
}

TEST(EntryTypeAheadSession, TheNumberTypedDuringTheExchangeIsLoggedWithTheCallAsKeyed) {
  struct Case {
    const char* name;
    const char* keys;
    const char* keyed;
  };
  const Case cases[] = {
      {"DOVA style: Ins, the number, Enter", R"(ALT_C "S52AA" INS WAIT 300 "44" WAIT 8000 ENTER)", "S52AA 5NN T9"},
      {"ENTER style: Enter, the number, Enter", R"(CTRL_INS ALT_C "S52AA" ENTER WAIT 300 "44" WAIT 8000 ENTER)",
       "S52AA 5NN T9 TU DL1TST"},
      // The second Enter typed during the exchange too: it waits for the exchange, then confirms
      // (a pending Enter's message follows without a word space).
      {"ENTER style: Enter, the number and Enter during the exchange",
       R"(CTRL_INS ALT_C "S52AA" ENTER WAIT 300 "44" ENTER WAIT 8000)", "S52AA 5NN T9TU DL1TST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyerSession s;
    s.texts = kTexts;
    s.Start(std::string(kToOperatingScreen) + c.keys + " WAIT 8000 HOME");
    EXPECT_EQ(s.Keyed(), c.keyed);
    EXPECT_EQ(s.Qsos().size(), 1u);
    if (s.Qsos().size() != 1) continue;
    EXPECT_EQ(s.Qsos()[0].substr(29, 13), "S52AA        ") << s.Qsos()[0];
    EXPECT_NE(s.Qsos()[0].find(" 44 "), std::string::npos) << s.Qsos()[0];
    EXPECT_EQ(s.logger->entry.callField, "");
  }
}

}  // namespace
}  // namespace euhfc::test
