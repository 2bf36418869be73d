#include "platform/headless.h"

#include <gtest/gtest.h>

namespace euhfc {
namespace {

TEST(KeyScript, ParsesTextNamesAndWaits) {
  std::string error;
  auto keys = ParseKeyScript("\"DL1ABC\" TAB \"59\" WAIT 250 ENTER\n  ALT_X F12 CTRL_ENTER WAIT 5 WAIT 7 \"a b\"",
                             &error);
  ASSERT_TRUE(keys.has_value()) << error;
  std::vector<Key> codes;
  for (const auto& k : *keys) codes.push_back(k.key);
  EXPECT_EQ(codes, (std::vector<Key>{'D', 'L', '1', 'A', 'B', 'C', key::kTab, '5', '9', key::kEnter,
                                     AltLetter('X'), key::kF12, key::kCtrlEnter, 'a', ' ', 'b'}));
  // A WAIT is stored as the delay of the key after it, in microseconds. Index 9 is ENTER, after
  // six letters and digits, TAB and two more digits, so WAIT 250 gives 250,000.
  EXPECT_EQ((*keys)[9].delayMicros, 250'000);
  EXPECT_EQ((*keys)[13].delayMicros, 12'000) << "waits add up";
  // The wait belongs to the first character of the quoted text; the space after 'a' follows
  // without delay.
  EXPECT_EQ((*keys)[14].delayMicros, 0);
}

TEST(KeyScript, CodesByNumber) {
  // A backslash is an ordinary character in quoted text and does not escape the closing quote, so
  // a quote has to be written as CHR34.
  auto keys = ParseKeyScript(R"("a\" CHR34 EXT84 CHR132 CHR10)");
  ASSERT_TRUE(keys.has_value());
  std::vector<Key> codes;
  for (const auto& k : *keys) codes.push_back(k.key);
  EXPECT_EQ(codes, (std::vector<Key>{'a', '\\', '"', Ext(84), 132, key::kCtrlEnter}));
  EXPECT_EQ(KeyToName(Ext(84)), "EXT84");
  EXPECT_EQ(KeyFromName(KeyToName(200)), 200);
}

TEST(KeyScript, RefusesWhatItDoesNotKnow) {
  // Names are case-sensitive, a number must be followed by nothing else, EXT stops short of 0 and
  // 256, and a count too large for an integer is refused instead of wrapping.
  const char* bad[] = {"F13",   "\"open", "WAIT",  "WAIT x", "ALT_", "enter", "EXT0", "EXT256",
                       "CHR1x", "WAIT 99999999999999999999"};
  for (const char* script : bad) {
    std::string error;
    EXPECT_FALSE(ParseKeyScript(script, &error).has_value()) << script;
    EXPECT_FALSE(error.empty()) << script;
  }
  EXPECT_TRUE(ParseKeyScript("", nullptr).has_value());
}

TEST(KeyNames, EveryNameRoundTrips) {
  const char* names[] = {"ENTER", "TAB", "ESC", "BACKSPACE", "CTRL_ENTER", "F1", "F11", "F12", "SHIFT_TAB",
                         "CTRL_INS", "ALT_INS", "CTRL_F1", "ALT_F10", "CTRL_PGDN", "ALT_0", "ALT_9", "ALT_Q",
                         "ALT_M", "HOME", "DEL"};
  for (const char* n : names) {
    auto k = KeyFromName(n);
    ASSERT_TRUE(k.has_value()) << n;
    EXPECT_EQ(KeyToName(*k), n);
  }
  // ALT_0 does not come just below ALT_1: its scan code is 129 against 120, so counting up from
  // '0' would give the wrong key.
  EXPECT_EQ(*KeyFromName("ALT_0"), Ext(129));
  EXPECT_EQ(*KeyFromName("ALT_1"), Ext(120));
  EXPECT_EQ(*KeyFromName("ALT_X"), Ext(45));
  EXPECT_EQ(*KeyFromName("CTRL_INS"), Ext(146));
}

// Tests that change the start time, idle limit or free memory set them on h before Start, which
// stores the script and then installs it.
struct HeadlessTest : ::testing::Test {
  Headless h;
  Platform p;
  void Start(const std::string& script) {
    auto keys = ParseKeyScript(script);
    ASSERT_TRUE(keys.has_value());
    h.script = *keys;
    InstallHeadless(p, h);
  }
  // Hands back the HeadlessEnd thrown by op so that its fields can be checked. If op returns
  // normally, the test is marked as failed and gets an empty result.
  template <typename F>
  HeadlessEnd EndOf(F op) {
    try {
      op();
    } catch (const HeadlessEnd& e) {
      return e;
    }
    ADD_FAILURE() << "the run did not end";
    return {0, "", false};
  }
};

TEST_F(HeadlessTest, ExtendedKeysReadAsZeroThenScanCode) {
  Start("\"a\" F1 ALT_X");
  EXPECT_TRUE(KeyPressed(p));
  EXPECT_EQ(ReadKey(p), 'a');
  EXPECT_EQ(ReadKey(p), 0);
  EXPECT_TRUE(KeyPressed(p)) << "the scan code is still waiting";
  EXPECT_EQ(ReadKey(p), 59);
  EXPECT_EQ(ReadKey(p), 0);
  EXPECT_EQ(ReadKey(p), 45);
  HeadlessEnd end = EndOf([&] { ReadKey(p); });
  EXPECT_TRUE(end.scriptExhausted);
}

TEST_F(HeadlessTest, DelaysAdvanceTheVirtualClock) {
  // The last field counts hundredths: 50 plus the 60 of a 600 ms delay is 110, which carries one
  // second over midnight and leaves 10.
  h.start = DateTime{2026, 12, 31, 23, 59, 59, 50};
  Start("\"x\"");
  EXPECT_EQ(p.monotonicMicros(), 0);
  Delay(p, 600);
  EXPECT_EQ(p.monotonicMicros(), 600'000);
  EXPECT_EQ(p.nowUtc(), (DateTime{2027, 1, 1, 0, 0, 0, 10})) << "across the year's end";
  p.delayUntil(100);  // a deadline in the past returns at once
  EXPECT_EQ(p.monotonicMicros(), 600'000);
}

TEST_F(HeadlessTest, KeyWaitReturnsEarlyWhenTheKeyComes) {
  Start("WAIT 100 \"a\" WAIT 1000 \"b\"");
  EXPECT_FALSE(KeyPressed(p));
  // The key is due at 100 ms. Waits of 40 ms end at 40 and 80 without it, and the third is cut
  // short at 100.
  EXPECT_FALSE(p.waitForKey(40));
  EXPECT_EQ(p.monotonicMicros(), 40'000);
  EXPECT_FALSE(p.waitForKey(40));
  EXPECT_TRUE(p.waitForKey(40));
  EXPECT_EQ(p.monotonicMicros(), 100'000) << "returned when the key came, not at the end of the wait";
  EXPECT_EQ(ReadKey(p), 'a');
  EXPECT_EQ(ReadKey(p), 'b') << "a read waits as long as it takes";
  EXPECT_EQ(p.monotonicMicros(), 1'100'000);
}

TEST_F(HeadlessTest, AWaitOnAnExhaustedScriptEndsTheRun) {
  Start("\"a\"");
  ReadKey(p);
  HeadlessEnd end = EndOf([&] { p.waitForKey(40); });
  EXPECT_TRUE(end.scriptExhausted);
}

TEST_F(HeadlessTest, IdleTimeAfterTheScriptEndsTheRun) {
  h.idleLimitMicros = 5'000'000;
  Start("\"a\"");
  ReadKey(p);
  Delay(p, 4000);  // still within the idle allowance (CW being sent)
  HeadlessEnd end = EndOf([&] {
    // The clock stands at 4 s, so about ten steps reach the 5 s limit. Without a limit the loop
    // would run on to 14 s; the check below allows two steps of slack.
    for (int i = 0; i < 100; ++i) Delay(p, 100);
  });
  EXPECT_TRUE(end.scriptExhausted);
  EXPECT_LE(p.monotonicMicros(), 5'200'000);
}

TEST_F(HeadlessTest, RecordsPortWritesAndTonesWithTheirTimes) {
  Start("");
  p.portWrite(0x3F8 + 4, 0x03);
  Delay(p, 60);
  p.portWrite(0x3F8 + 4, 0x02);
  p.portWrite(0, 0xFF);  // no port: nothing happens
  EXPECT_EQ(p.portRead(0x3FC), 0x02);
  EXPECT_EQ(p.portRead(0), 0);
  // The write to port 0 leaves no record, so the second entry is the one made after the 60 ms
  // delay.
  ASSERT_EQ(h.portWrites.size(), 2u);
  EXPECT_EQ(h.portWrites[1].micros, 60'000);
  EXPECT_EQ(h.portWrites[1].value, 0x02);

  p.toneOn(700);
  p.toneOn(700);  // already on
  p.toneOn(18);   // below 19 Hz: ignored
  Delay(p, 60);
  p.toneOff();
  p.toneOff();
  // Repeated calls add no entry: one record for the start at 700 Hz, and one with 0 Hz for the
  // stop at 60 + 60 ms.
  ASSERT_EQ(h.tones.size(), 2u);
  EXPECT_EQ(h.tones[0].hz, 700);
  EXPECT_EQ(h.tones[1].micros, 120'000);
  EXPECT_EQ(h.tones[1].hz, 0);
}

TEST_F(HeadlessTest, EndProgramCarriesTheCodeAndReport) {
  h.freeMemory = 159'999;
  Start("");
  EXPECT_EQ(p.freeMemory(), 159'999);
  HeadlessEnd end = EndOf([&] { EndProgram(p, 3, "I/O error"); });
  EXPECT_EQ(end.exitCode, 3);
  EXPECT_EQ(end.report, "I/O error");
  // This flag tells a requested end from a script that ran dry, as both arrive as the same
  // exception type.
  EXPECT_FALSE(end.scriptExhausted);
}

}  // namespace
}  // namespace euhfc
