/*
 * Checks how CW messages are read from text lines and how they are keyed, on a virtual clock.
 * Lines become numbered slots in CwMessages; sending expands their marks and turns the text into
 * port writes, which the tests decode back to text or measure as timed spans. Key scripts play the
 * operator, so a key can arrive in the middle of a message. The file tests change into a temporary
 * folder first, because the message file is looked up by a relative name.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "operating/entry_line.h"
#include "keyer/keyer_fixture.h"
#include "operating/sending.h"

namespace euhfc::test {
namespace {

// Runs in a fresh temporary folder.
struct InFolder {
  // Initialized before the constructor body runs, so it holds the folder from before the change.
  std::filesystem::path old = std::filesystem::current_path();
  std::string path;
  InFolder() {
    // mkdtemp writes the generated name over the X's, so this must be a writable array and not a
    // string literal.
    char tmpl[] = "/tmp/euhfc-msg-XXXXXX";
    path = ::mkdtemp(tmpl);
    std::filesystem::current_path(path);
  }
  ~InFolder() {
    // The working folder belongs to the whole process: it goes back first, so that later tests do
    // not start in a folder that has been removed.
    std::filesystem::current_path(old);
    std::filesystem::remove_all(path);
  }
};

// A logger keying on COM1, in CW, operating mode, own call DL1ABC and exchange 09.
struct SendRig : KeyerRig {
  explicit SendRig(const std::string& script = "") : KeyerRig(script) {
    lg().station.ownCall = "DL1ABC";
    lg().station.sentExchange = "09";
    SelectKeyingPort(lg(), 1);
    // Selecting the port itself writes the idle pattern. Clearing the record here lets tests treat
    // the first write as the start of a message and an empty record as nothing keyed.
    headless.portWrites.clear();
  }
  std::string Keyed(double unit = 40) const { return DecodeLine(headless, unit); }
};

TEST(MessageFile, LinesGiveMessagesByPosition) {
  CwMessages m;
  MessagesFromLines(m, {"F1:  CQ TEST $", "F2:5NN #", "without a colon", "F4:   DE $", "F5:a:b",
                        "F6: 123456789012345678901234", "F7:  nr?  ", "F8:", "", "", "", "", "", "F1:  line 14"});
  EXPECT_EQ(m.text[1], "CQ TEST $");
  EXPECT_EQ(m.text[2], "5NN #");
  // A line without a colon leaves its slot empty and does not shift the lines after it.
  EXPECT_EQ(m.text[3], "");
  EXPECT_EQ(m.text[4], "DE $");
  EXPECT_EQ(m.text[5], "a:b");  // after the first colon; nothing upper-cased
  // The 24 digits after the blank are cut to the 20 a message may hold.
  EXPECT_EQ(m.text[6], "12345678901234567890");
  EXPECT_EQ(m.text[7], "nr?  ");  // trailing blanks stay
  EXPECT_EQ(m.text[8], "");
  EXPECT_EQ(m.text[14], "?");
  // Slot 15 is built, not read: slot 5, a blank, then slot 2.
  EXPECT_EQ(m.text[15], "a:b 5NN #");
}

TEST(MessageFile, InsMessageIsCutToTwentyCharacters) {
  CwMessages m;
  m.text[5] = "@ @ @ @ @ @";
  m.text[2] = "5NN # 5NN # 5NN";
  RebuildInsMessage(m);
  // 11 characters of slot 5 and the joining blank leave room for 8 of slot 2.
  EXPECT_EQ(m.text[15], "@ @ @ @ @ @ 5NN # 5N");
}

TEST(MessageFile, LoadReadsThirteenLinesOfTheFile) {
  InFolder folder;
  std::filesystem::copy_file(EUHFC_FIXTURES "/keyer_texts.lst", "Texts.lst");
  KeyerRig rig;
  LoadMessages(rig.lg());
  const CwMessages& m = rig.lg().keyer.messages;
  EXPECT_EQ(m.text[1], "CQ TEST $ TEST");
  EXPECT_EQ(m.text[2], "5NN #");
  EXPECT_EQ(m.text[7], "");
  EXPECT_EQ(m.text[8], "QSO B4 @ TU  ");
  EXPECT_EQ(m.text[13], "?");
  EXPECT_EQ(m.text[14], "?");
  EXPECT_EQ(m.text[15], "@ 5NN #");
  EXPECT_EQ(rig.headless.screenReads, 0);  // no window, no key read
}

TEST(MessageFile, MissingFileShowsTheWindowAndAnyKeyGoesOn) {
  InFolder folder;
  KeyerRig rig("SPACE");
  // A text left from before shows that a failed load empties the slots instead of keeping them.
  rig.lg().keyer.messages.text[3] = "old";
  Window(rig.lg().screen, 1, 1, 80, 25);
  LoadMessages(rig.lg());
  const Screen& s = rig.lg().screen;
  // This includes slots 14 and 15, which do get a text when lines are read.
  for (const std::string& t : rig.lg().keyer.messages.text) EXPECT_EQ(t, "");
  EXPECT_EQ(rig.headless.screenReads, 1);
  EXPECT_EQ(TextAt(s, 11, 8, 30), std::string(30, ' '));  // the window is cleared again
}

TEST(MessageFile, MissingFileWindowTextAndAltXEnds) {
  InFolder folder;
  KeyerRig rig("ALT_X");
  try {
    LoadMessages(rig.lg());
    FAIL() << "Alt+X did not end the program";
  } catch (const HeadlessEnd& end) {
    // Alt+X and a script that runs out of keys both arrive as HeadlessEnd; this flag tells them
    // apart.
    EXPECT_FALSE(end.scriptExhausted);
    EXPECT_EQ(end.exitCode, 0);
  }
  KeyerRig shown;  // the window as the operator sees it before the key
  // With no key to read, the wait throws while the window is still up, so its text can be examined
  // afterwards.
  shown.headless.script.clear();
  try {
    LoadMessages(shown.lg());
  } catch (const HeadlessEnd&) {
  }
  const Screen& s = shown.lg().screen;
  EXPECT_EQ(TextAt(s, 11, 8, 29), "File \"Texts.lst\" is not found");
  EXPECT_EQ(TextAt(s, 11, 9, 29), "(needed only for  CW sending)");
  EXPECT_EQ(TextAt(s, 11, 10, 29), " OK ?    Any key to continue,");
  EXPECT_EQ(TextAt(s, 11, 11, 26), "        \"Alt+X\" to EXIT...");
  EXPECT_EQ(TextColorAt(s, 11, 8), 15);
  EXPECT_EQ(TextColorAt(s, 12, 10), 7);
  EXPECT_EQ(BackColorAt(s, 40, 11), 0);
}

TEST(Expansion, OwnCallAndExchangeFollowTheirMarks) {
  struct Case {
    const char* text;
    const char* exchange;
    char zero;
    const char* expanded;
  };
  const Case cases[] = {
      {"DE $ K", "09", 'T', "DE $DL1ABC K"},
      {"5NN #", "09", 'T', "5NN #T9"},
      {"5NN #", "09", '0', "5NN #09"},
      {"#$#", "00", 'O', "#OO$DL1ABC#OO"},
      {"NO MARKS", "09", 'T', "NO MARKS"},
  };
  // The mark stays in front of what it inserts, and the zero character replaces zeros in the
  // exchange only: "5NN #" with 09 and T gives "5NN #T9".
  for (const Case& c : cases) EXPECT_EQ(ExpandMessage(c.text, "DL1ABC", c.exchange, c.zero), c.expanded);
  // Uncut, 200 marks would grow to 200 * 7 = 1400 characters.
  std::string many(200, '$');
  EXPECT_EQ(ExpandMessage(many, "DL1ABC", "09", 'T').size(), kSendTextLength);
}

TEST(SendMessage, KeysOnlyInOperatingCwAndWithText) {
  struct Case {
    const char* name;
    Mode mode;
    LoggingStyle style;
    const char* text;
  };
  const Case cases[] = {
      {"SSB", Mode::Ssb, LoggingStyle::Operating, "TEST"},
      {"WriteLog", Mode::Cw, LoggingStyle::WriteLog, "TEST"},
      {"empty text", Mode::Cw, LoggingStyle::Operating, ""},
      {"blanks only", Mode::Cw, LoggingStyle::Operating, "   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SendRig rig;
    rig.lg().model.mode = c.mode;
    rig.lg().station.loggingStyle = c.style;
    rig.lg().entry.pendingCommand = PendingCommand::F5;
    SendMessage(rig.lg(), c.text, true);
    EXPECT_TRUE(rig.headless.portWrites.empty());
    EXPECT_TRUE(rig.headless.tones.empty());
    EXPECT_EQ(rig.headless.nowMicros, 0);
    // A message that is not keyed must also leave the queued command alone; one that is keyed
    // clears it.
    EXPECT_EQ(rig.lg().entry.pendingCommand, PendingCommand::F5);
    EXPECT_EQ(rig.lg().entry.cqSearch, CqSearch::Search);
  }
}

TEST(SendMessage, TestAndDeSetTheQsoStateBeforeKeying) {
  SendRig rig;
  rig.lg().entry.qsoSendCount = 3;
  rig.lg().entry.pendingCommand = PendingCommand::F4;
  SendMessage(rig.lg(), "CQ TEST $", true);
  EXPECT_EQ(rig.lg().entry.cqSearch, CqSearch::Cq);
  EXPECT_EQ(rig.lg().entry.qsoSendCount, 0);
  // The command queued before the message is dropped; only keys pressed during the message can
  // queue a new one.
  EXPECT_EQ(rig.lg().entry.pendingCommand, PendingCommand::None);
  EXPECT_EQ(rig.Keyed(), "CQ TEST DL1ABC");
  SendMessage(rig.lg(), "DE $", true);
  EXPECT_EQ(rig.lg().entry.cqSearch, CqSearch::Search);
  // TEST has reset the count from 3 to 0, and DE counts up from there.
  EXPECT_EQ(rig.lg().entry.qsoSendCount, 1);
  SendMessage(rig.lg(), "TEST DE $", true);  // TEST wins
  EXPECT_EQ(rig.lg().entry.cqSearch, CqSearch::Cq);
}

TEST(SendMessage, MacrosAndSkippedCharacters) {
  struct Case {
    const char* name;
    const char* text;
    char zero;
    const char* call;
    const char* lastCall;
    const char* keyed;
  };
  const Case cases[] = {
      {"exchange with T for zero", "5NN #", 'T', "", "", "5NN T9"},
      {"exchange with zero", "5NN #", '0', "", "", "5NN 09"},
      {"call field", "@ 5NN", 'T', "OK1XYZ", "", "OK1XYZ 5NN"},
      {"last QSO when the call is empty", "@ TU", 'T', "", "SP9AA", "SP9AA TU"},
      {"nothing without a last QSO", "@ TU", 'T', "", "", "TU"},
      {"lower case and punctuation skipped", "tu nn!%&*,.TU;", 'T', "", "", "TU"},
      {"understood sign", "\"", 'T', "", "", "\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SendRig rig;
    rig.lg().keyer.settings.zeroCharacter = c.zero;
    rig.lg().entry.callField = c.call;
    // The last QSO's call stands in for "@" only while the call field is empty.
    rig.lg().entry.lastQso.call = c.lastCall;
    SendMessage(rig.lg(), c.text, true);
    EXPECT_EQ(rig.Keyed(), c.keyed);
    ASSERT_FALSE(rig.headless.portWrites.empty());
    EXPECT_EQ(rig.headless.portWrites.front().value, 0x02);  // PTT first
    EXPECT_EQ(rig.headless.portWrites.back().value, 0x00);   // idle at the end
  }
}

TEST(SendMessage, TrailingBlanksAreWordSpacesAtTheEnd) {
  SendRig plain, spaced;
  SendMessage(plain.lg(), "E", true);
  SendMessage(spaced.lg(), "E  ", true);
  // Each trailing blank adds 3 units of 40 ms, so two add 240 ms.
  EXPECT_DOUBLE_EQ(spaced.NowMs() - plain.NowMs(), 2 * 3 * 40);
}

TEST(SendMessage, WordSpaceIsSixUnitsAndPttDelayComesFirst) {
  SendRig rig;
  SendMessage(rig.lg(), "E E", true);
  // 0x02 is PTT alone, 0x03 PTT with the key down. After the 20 ms PTT delay, E is one 40 ms dot.
  // The gap is 40 ms after the element, 80 more to end the character and 120 for the blank: 240
  // ms, or six units. The last character keeps its 120 ms before PTT drops.
  EXPECT_EQ(LineSpans(rig.headless, rig.headless.nowMicros),
            (std::vector<Span>{{0x02, 20}, {0x03, 40}, {0x02, 40 + 80 + 120}, {0x03, 40}, {0x02, 120}, {0x00, 0}}));
}

TEST(SendMessage, HalfBaudKeysTextFasterThanTheOwnCall) {
  SendRig rig;
  rig.lg().keyer.settings.halfBaud = true;
  SendMessage(rig.lg(), "T $", true);
  std::vector<double> downs = KeyDowns(rig.headless);
  ASSERT_EQ(downs.size(), 1u + 3 + 4 + 5 + 2 + 4 + 4);  // T, then D L 1 A B C
  EXPECT_DOUBLE_EQ(downs[0], 3 * 26);  // the text T at 26 ms
  EXPECT_DOUBLE_EQ(downs[1], 3 * 40);  // the D of the own call at 40 ms
  // The first dot of the D, so dots and dashes of the call share the 40 ms unit.
  EXPECT_DOUBLE_EQ(downs[2], 40);
}

TEST(SendMessage, PlusKeysFasterAndMinusRestores) {
  SendRig rig;
  SendMessage(rig.lg(), "TU $ +TEST -T", true);
  // TU has 1 + 3 elements and the call 3 + 4 + 5 + 2 + 4 + 4 = 22, so index 4 opens the call, 26
  // is the first T of TEST and 27 its E. The signs "+" and "-" key nothing themselves.
  std::vector<double> downs = KeyDowns(rig.headless);
  // T U, D L 1 A B C, T E S T, T
  ASSERT_EQ(downs.size(), 1u + 3 + 22 + 1 + 1 + 3 + 1 + 1);
  EXPECT_DOUBLE_EQ(downs[0], 120);                  // TU at the set speed
  EXPECT_DOUBLE_EQ(downs[4], 120);                  // the own call too
  EXPECT_DOUBLE_EQ(downs[26], 3 * 26);              // TEST after "+"
  EXPECT_DOUBLE_EQ(downs[27], 26);
  EXPECT_DOUBLE_EQ(downs.back(), 120);              // "-" back to 40 ms
}

TEST(SendMessage, EscStopsAfterTheCharacterInHand) {
  // At 50 ms the first dash of Q, from 20 to 140 ms, is still down. The whole Q is finished, the
  // other two are not begun.
  SendRig rig("WAIT 50 ESC");
  SendMessage(rig.lg(), "QQQ", true);
  EXPECT_EQ(rig.Keyed(), "Q");
  EXPECT_TRUE(rig.lg().entry.stopFlag);
  EXPECT_EQ(rig.headless.portWrites.back().value, 0x00);
}

TEST(SendMessage, CallTypedWhileTheCallIsKeyedIsKeyedToo) {
  SendRig rig("WAIT 100 \"Z\"");
  rig.lg().entry.callField = "OK1";
  // Just behind the three characters, so the typed Z is appended.
  rig.lg().entry.cursor = 4;
  // The Z arrives during the O, so the call must be followed in the entry field as it is keyed,
  // not fixed at the start.
  SendMessage(rig.lg(), "@", true);
  EXPECT_EQ(rig.lg().entry.callField, "OK1Z");
  EXPECT_EQ(rig.Keyed(), "OK1Z");
}

TEST(SendMessage, KeysQueueTheLastCommandForAfterTheMessage) {
  SendRig rig("WAIT 100 F2 WAIT 100 F3");
  SendMessage(rig.lg(), "CQ TEST", true);
  // Only one command is held: F3 replaces F2, and neither cuts the message short.
  EXPECT_EQ(rig.lg().entry.pendingCommand, PendingCommand::F3);
  EXPECT_EQ(rig.Keyed(), "CQ TEST");
}

TEST(SendMessage, PendingMessageStartsWithAWordSpaceAndEmptyOnesKeyNothing) {
  SendRig rig;
  rig.lg().keyer.messages.text[2] = "E";
  SendPendingMessage(rig.lg(), Message::Exchange);
  // The word space of 120 ms follows the 20 ms PTT delay with PTT already on, hence 140 ms before
  // the first dot.
  EXPECT_EQ(LineSpans(rig.headless, rig.headless.nowMicros),
            (std::vector<Span>{{0x02, 20 + 120}, {0x03, 40}, {0x02, 120}, {0x00, 0}}));
  SendRig empty;
  SendPendingMessage(empty.lg(), Message::Thanks);
  SendStoredMessage(empty.lg(), Message::Thanks);
  EXPECT_TRUE(empty.headless.portWrites.empty());
}

}  // namespace
}  // namespace euhfc::test

namespace euhfc::test {
namespace {

// Whatever bytes a message file holds, every message stays within 20 characters.
TEST(MessageFile, AnyBytesGiveBoundedMessages) {
  // A fixed seed gives the same bytes in every run, so a failure can be repeated.
  uint32_t seed = 12345;
  // The comma operator advances the seed, then returns bits 16 to 23. The low bits of such a
  // generator repeat after short periods.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0xFF; };
  for (int run = 0; run < 200; ++run) {
    // 0 to 19 lines, so both fewer and more than the thirteen that are used.
    std::vector<std::string> lines(static_cast<size_t>(next() % 20));
    for (std::string& line : lines) {
      line.resize(next() % 300);
      // At least about one character in four is a colon, as text without one would only give empty
      // messages.
      for (char& c : line) c = static_cast<char>(next() % 4 == 0 ? ':' : next());
    }
    CwMessages m;
    MessagesFromLines(m, lines);
    for (const std::string& t : m.text) EXPECT_LE(t.size(), kMessageLength);
    EXPECT_EQ(m.text[14], "?");
    // Built from slots 5 and 2 after their own cut, then cut again.
    EXPECT_EQ(m.text[15], (m.text[5] + " " + m.text[2]).substr(0, kMessageLength));
  }
}

// Inserted calls never grow the text beyond 255 characters, however many "@" it holds.
TEST(SendMessage, ManyLastQsoInsertionsStayBounded) {
  SendRig rig;
  rig.lg().entry.lastQso.call = "OK1XYZ/P";
  rig.lg().keyer.settings.speedStep = 1;
  rig.lg().keyer.settings.unit = 0;  // no time needed to see the text
  // The 250 marks leave 255 - 250 = 5 characters, which the first insertion uses up; the later
  // marks find no room and key nothing.
  SendMessage(rig.lg(), std::string(250, '@'), true);
  // Room for five characters after the first "@": O K 1 X Y, 3 + 3 + 5 + 4 + 4 elements.
  EXPECT_EQ(KeyDowns(rig.headless).size(), 19u);
  EXPECT_EQ(rig.headless.portWrites.back().value, 0x00);
}

}  // namespace
}  // namespace euhfc::test
