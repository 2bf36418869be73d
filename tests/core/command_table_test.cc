// The command table pinned key by key: when each key acts, whether it acts outside a message, what it
// does while a message is keyed, whether it keeps a QSO taken with its thanks, and the help line that
// names it. Every character code and every scan code is looked up, so a row added, dropped or changed
// fails here.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string_view>

#include "operating/command_table.h"
#include "operating/logger.h"
#include "platform/headless.h"
#include "screen/help_page.h"

namespace euhfc {
namespace {

using G = Gate;
using W = WhileSending;
using P = PendingCommand;

// One row as the tests want it. The order of the fields matters: the builders below and the rows
// for Esc, ',' and Alt+W fill it by position.
struct Expected {
  Gate gate;
  bool acts;  // does something outside a message
  WhileSending whileSending;
  PendingCommand queued;
  bool keepsQsoTaken;
  std::string_view help;  // empty: not on the help page
};

// A key that acts outside a message and is ignored while one is keyed. Leaving out the help text
// means the row must have no help line.
constexpr Expected Plain(Gate g, std::string_view help = {}) { return {g, true, W::Ignored, P::None, false, help}; }
constexpr Expected Now(std::string_view help = {}) { return {G::Always, true, W::AtOnce, P::None, false, help}; }
constexpr Expected Queues(Gate g, PendingCommand c, std::string_view help = {}) {
  return {g, true, W::Queued, c, false, help};
}
constexpr Expected NewSpeed(std::string_view help) { return {G::CwOnly, true, W::AtOnceNewSpeed, P::None, false, help}; }
// Takes its argument by value and returns the changed copy, so it can wrap the result of any
// builder or a braced row.
constexpr Expected Keeps(Expected e) {
  e.keepsQsoTaken = true;
  return e;
}

// The map is also a list of the keys that must have no row, since a code left out is expected to
// be unknown. The letters go in as capitals only, so 'a' (97) must find nothing.
std::map<Key, Expected> ExpectedKeys() {
  std::map<Key, Expected> m;
  // Ordinary keys.
  m[8] = Now();                                      // Backspace
  m[9] = Now();                                      // Tab
  m[32] = Now();                                     // space
  // Ctrl+Enter and Enter differ while a message is keyed: Ctrl+Enter is ignored, Enter is queued.
  // Both keep the QSO taken.
  m[10] = Keeps(Plain(G::Always, "Ctrl+Enter Logging QSO"));
  m[13] = Keeps(Queues(G::Always, P::Enter));
  m[19] = Keeps(Now("Ctrl+S    Sound On/Off"));
  m[20] = Plain(G::Always, "Ctrl+T      Set UTC");
  m[23] = Plain(G::Always, "Ctrl+W    Clear QSO");
  m[27] = Keeps({G::Always, true, W::Stops, P::None, false, " Esc   Delete Stn/Rec"});
  m['"'] = Queues(G::Always, P::Quote);
  m['\''] = Plain(G::Always);
  m['*'] = Plain(G::Always, "  *    Half-baud x1.5");
  m['+'] = Keeps(Queues(G::Always, P::Plus, "  +    Send \"TU\"+OWN"));
  // The one row with no action outside a message. While sending it queues the same command as '"'.
  m[','] = {G::Always, false, W::Queued, P::Quote, false, {}};
  m['-'] = Keeps(Queues(G::Always, P::Minus, "  -    Send \"TU\"+ NR"));
  // '_' and '=' queue the commands of '-' and '+', but the help line is expected only on '-' and
  // '+'.
  m['_'] = Keeps(Queues(G::Always, P::Minus));
  m['='] = Keeps(Queues(G::Always, P::Plus));
  m['\\'] = Queues(G::Sends, P::Backslash, "  \\    Send \"?\"");
  m['|'] = Queues(G::Sends, P::Backslash);
  m['/'] = Now();
  m['?'] = Now();
  for (Key c = '0'; c <= '9'; ++c) m[c] = Now();
  for (Key c = 'A'; c <= 'Z'; ++c) m[c] = Now();
  // Extended keys.
  m[key::kShiftTab] = Plain(G::WriteLogOnly);
  m[AltLetter('A')] = Plain(G::CwOnly, "Alt+A   Set AUTO-CQ delay");
  m[AltLetter('B')] = Plain(G::Always, "Alt+B/V Bands \x18\x19");
  m[AltLetter('V')] = Plain(G::Always, "Alt+B/V Bands \x18\x19");
  m[AltLetter('C')] = Plain(G::CwOnly, "Alt+C   Set CQ/S&P");
  m[AltLetter('D')] = Plain(G::Always, "Alt+D   Check Call");
  m[AltLetter('E')] = Plain(G::Always, "Alt+E   Edit Log");
  m[AltLetter('R')] = Plain(G::OperatingSsb, "Alt+R   Record SSB MSG");
  m[AltLetter('H')] = Plain(G::Always, "Alt+H   Help On/Off");
  m[AltLetter('I')] = Plain(G::Always, "Alt+I   Inc Rec_Number");
  m[AltLetter('K')] = Plain(G::CwOnly, "Alt+K   Keyboard On/Off");
  m[AltLetter('M')] = Plain(G::Always, "Alt+M   Change Mode");
  m[AltLetter('L')] = Plain(G::CwOnly, "Alt+L   Set PTT Delay");
  m[AltLetter('N')] = Plain(G::Always, "Alt+N   Mults worked");
  m[AltLetter('Q')] = Plain(G::Always, "Alt+Q   Exit program");
  m[AltLetter('S')] = Plain(G::CwOnly, "Alt+S   CW speed WpM 8-60");
  m[AltLetter('T')] = Plain(G::CwOnly, "Alt+T   Edit CW MSGs");
  // Unlike Ctrl+W, which has the same help wording but is ignored while sending, Alt+W acts at
  // once during a message.
  m[AltLetter('W')] = {G::Always, true, W::AtOnce, P::None, false, "Alt+W   Clear QSO"};
  m[AltLetter('X')] = Plain(G::Always, "Alt+X   Exit program");
  m[AltLetter('Y')] = Plain(G::RecentNotEmpty, "Alt+Y   Delete last QSO");
  m[key::kAlt0] = Plain(G::CwOnly, "Alt+0   Edit \"0\"");
  m[key::kAltF1] = Plain(G::Always, "Alt+F1/F2 Bands \x18\x19");
  m[key::kAltF2] = Plain(G::Always, "Alt+F1/F2 Bands \x18\x19");
  m[key::kAltF9] = NewSpeed("Alt+F9    CW Speed \x19");
  m[key::kAltF10] = NewSpeed("Alt+F10   CW Speed \x18");
  m[key::kAltIns] = Plain(G::Always, "Alt+Ins   Set New Sent");
  m[key::kCtrlIns] = Plain(G::OperatingCw, "Ctrl+Ins  BELM/DOVA");
  m[key::kCtrlF1] = Plain(G::Always, "Ctrl+F1/F2 Change Mode");
  m[key::kCtrlF2] = Plain(G::Always, "Ctrl+F1/F2 Change Mode");
  // Paired by index with fKeys below, so both arrays need the same order and the same nine
  // entries. F10 is set apart because it has a help line of its own.
  const PendingCommand functionKeys[] = {P::F1, P::F2, P::F3, P::F4, P::F5, P::F6, P::F7, P::F8, P::F9};
  const Key fKeys[] = {key::kF1, key::kF2, key::kF3, key::kF4, key::kF5, key::kF6, key::kF7, key::kF8, key::kF9};
  for (int i = 0; i < 9; ++i) m[fKeys[i]] = Queues(G::Sends, functionKeys[i], "F1-F10 Send CW Texts");
  m[key::kF10] = Queues(G::Sends, P::F10, " F10   CQ AutoSender");
  m[key::kF11] = Plain(G::CwOnly, " F11   Set CQ/S&P");
  m[key::kF12] = Plain(G::Always, " F12   Logging QSO");
  m[key::kUp] = NewSpeed(" \x18 \x19   Speed \x18\x19 2-3 WpM");
  m[key::kDown] = NewSpeed(" \x18 \x19   Speed \x18\x19 2-3 WpM");
  m[key::kIns] = Queues(G::Always, P::Ins, " Ins   Send STN + NR");
  m[key::kPgUp] = Plain(G::HelpShown);
  m[key::kPgDn] = Plain(G::HelpShown);
  for (Key k : {key::kHome, key::kLeft, key::kRight, key::kEnd, key::kDel}) m[k] = Now();
  return m;
}

// A negative helpLine means the key is not on the help page and gives an empty text, which matches
// the default of Expected::help. For the others, at() throws on an index past the end, so a bad
// index fails the test instead of reading outside the table.
std::string_view HelpOf(const Command& c) {
  if (c.helpLine < 0) return {};
  return kHelpLines.at(static_cast<size_t>(c.helpLine)).text;
}

TEST(CommandTable, EveryKeyHasTheRowItsListSays) {
  const std::map<Key, Expected> expected = ExpectedKeys();
  // Walks the codes rather than the map, so a row for a key that is not listed is found as well as
  // a listed key without a row. Code 0 is not looked up.
  for (Key k = 1; k < kExtended + 256; ++k) {
    SCOPED_TRACE(KeyToName(k));
    const Command* c = FindCommand(k);
    const auto e = expected.find(k);
    if (e == expected.end()) {
      EXPECT_EQ(c, nullptr);
      continue;
    }
    // ASSERT rather than EXPECT, because c is dereferenced below. A missing row therefore ends the
    // whole test, and the keys after it are not compared.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->gate, e->second.gate);
    // The list records only whether a row has an action, so the pointer is compared with null and
    // not with a particular function.
    EXPECT_EQ(c->action != nullptr, e->second.acts);
    EXPECT_EQ(c->whileSending, e->second.whileSending);
    EXPECT_EQ(c->queued, e->second.queued);
    EXPECT_EQ(c->keepsQsoTaken, e->second.keepsQsoTaken);
    EXPECT_EQ(HelpOf(*c), e->second.help);
    // A row needs a sendingAction exactly when its key runs during a message. Queued, ignored and
    // stopping keys must leave it null, so Esc has none although it does something while sending.
    const bool runsAtOnce = c->whileSending == W::AtOnce || c->whileSending == W::AtOnceNewSpeed;
    EXPECT_EQ(c->sendingAction != nullptr, runsAtOnce);
  }
}

// Rows that overlap would make a key's meaning depend on the order of the table.
TEST(CommandTable, RowsDoNotOverlap) {
  const auto rows = CommandRows();
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_LE(rows[i].first, rows[i].last);
    // Starting at i + 1 takes each pair once. The ranges include both ends, so two rows 48-57 and
    // 57-60 would fail: 57 < 57 is false, and so is 60 < 48.
    for (size_t j = i + 1; j < rows.size(); ++j)
      EXPECT_TRUE(rows[i].last < rows[j].first || rows[j].last < rows[i].first)
          << KeyToName(rows[i].first) << " and " << KeyToName(rows[j].first);
  }
}

// The platform is filled by InstallHeadless before the Logger is built on it. The logger is
// declared last and so destroyed first, while platform and headless still exist.
struct LoggerFixture {
  Headless headless;
  Platform platform;
  std::unique_ptr<Logger> logger;
  LoggerFixture() {
    InstallHeadless(platform, headless);
    logger = std::make_unique<Logger>(platform);
  }
};

// After a QSO was taken with its thanks, a second logging key queues no second thanks; a function
// key or Ins still queues its message.
TEST(CommandTable, QueuedLoggingKeysAreDroppedAfterAQsoTaken) {
  struct Case {
    Key key;
    PendingCommand queued;
  };
  // The keys that expect None are those ExpectedKeys marks both as queued and as keeping the QSO
  // taken. The others are queued without that mark, so their command is stored as usual.
  const Case cases[] = {
      {key::kEnter, P::None}, {'+', P::None}, {'=', P::None}, {'-', P::None}, {'_', P::None},
      {key::kF2, P::F2},      {key::kIns, P::Ins}, {'"', P::Quote}, {'\\', P::Backslash},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(KeyToName(c.key));
    // A new logger for each key, so that a command left pending by one case cannot be taken for
    // the result of the next.
    LoggerFixture f;
    f.logger->entry.qsoTaken = true;
    // The result is Queued even when the command is dropped, so only pendingCommand shows whether
    // anything was stored.
    EXPECT_EQ(RunWhileSending(*f.logger, c.key), W::Queued);
    EXPECT_EQ(f.logger->entry.pendingCommand, c.queued);
  }
}

TEST(CommandTable, TypedKeyOfTheNextQsoEndsTheTakenState) {
  struct Case {
    Key key;
    bool stillTaken;
  };
  // The keys marked true are the ones wrapped in Keeps in ExpectedKeys. ':' has no row at all and
  // still ends the state, so a key unknown to the table counts as typing for the next QSO.
  const Case cases[] = {
      {'+', true}, {'=', true}, {'-', true}, {'_', true}, {key::kEnter, true}, {key::kCtrlEnter, true},
      {key::kEsc, true}, {key::kCtrlS, true}, {'D', false}, {'5', false}, {':', false},
      {key::kF1, false}, {AltLetter('W'), false}, {key::kBackspace, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(KeyToName(c.key));
    LoggerFixture f;
    f.logger->entry.qsoTaken = true;
    NoteTypedKey(*f.logger, c.key);
    EXPECT_EQ(f.logger->entry.qsoTaken, c.stillTaken);
  }
}

// The steps share one logger and build on each other. A lower speedStep is a higher speed: from
// step 10, Up gives 9 and Alt+F9 brings back 10.
TEST(CommandTable, WhileSendingEscStopsAndSpeedKeysStepTheSpeed) {
  LoggerFixture f;
  Logger& lg = *f.logger;
  EXPECT_EQ(RunWhileSending(lg, key::kEsc), W::Stops);
  EXPECT_TRUE(lg.entry.stopFlag);
  // Read before the first speed key, so the test does not depend on a particular default. The
  // default must be at least 1, since step - 1 is computed as int and would be -1 for 0.
  const uint8_t step = lg.keyer.settings.speedStep;
  EXPECT_EQ(RunWhileSending(lg, key::kUp), W::AtOnceNewSpeed);
  EXPECT_EQ(lg.keyer.settings.speedStep, step - 1);
  EXPECT_EQ(RunWhileSending(lg, key::kAltF9), W::AtOnceNewSpeed);
  EXPECT_EQ(lg.keyer.settings.speedStep, step);
  // Ctrl+T has a row that says Ignored, while Alt+Z has none. Both give the same result, so a
  // caller cannot tell them apart by it.
  EXPECT_EQ(RunWhileSending(lg, key::kCtrlT), W::Ignored);
  EXPECT_EQ(RunWhileSending(lg, AltLetter('Z')), W::Ignored);  // no row
}

}  // namespace
}  // namespace euhfc
