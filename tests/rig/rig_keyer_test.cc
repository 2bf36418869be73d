// CW through the radio's keyer against the real rigctld (hamlib's dummy radio): the texts and speeds
// as rigctld received them, Esc, the estimated end of a message, the QSO cycle after it, and what
// the CW port screen says for a "rig" line.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../sessions/entry_harness.h"
#include "keyer/device_fixture.h"
#include "keyer/device_keying.h"
#include "operating/sending.h"
#include "platform/keying_lines.h"
#include "operating/rig_follow.h"
#include "rig/rig.h"
#include "rig/rig_keyer.h"
#include "rig_peers.h"
#include "screen/draw.h"

namespace euhfc::test {
namespace {

// Keys messages through rigctld and judges them by the list of requests that RigKeyer keeps, each
// with its text, the time it went out and the reply. SendMessage or a direct send adds to that
// list, and serving the device moves requests and replies over the link, so a test settles the
// link before it reads replies. Since the radio does not report when it has finished keying, the
// end of a message is reckoned from its PARIS length, and several tests measure against that
// figure. The others cover the text conversion, a radio that refuses, a whole QSO and the choice
// of port.
std::vector<std::string> RequestTexts(const RigKeyer& k) {
  std::vector<std::string> texts;
  for (const RigKeyerRequest& r : k.requests) texts.push_back(r.request);
  return texts;
}

// Returns the first match, or null when there is none. The pointer goes into the request list
// itself, so it should be used before anything more is sent.
const RigKeyerRequest* Find(const RigKeyer& k, const std::string& request) {
  for (const RigKeyerRequest& r : k.requests)
    if (r.request == request) return &r;
  return nullptr;
}

// A logger on the real clock keying through the dummy radio.
struct RadioKeyerRig : DeviceRig {
  // Members are destroyed in reverse order: the device goes before the radio it talks to, and both
  // before the base.
  DummyRig radio;
  CwDevice device;
  // Stays false when rigctld did not start or the keyer could not be opened. A constructor cannot
  // use gtest's fatal assertions, so each test checks this first.
  bool ready = false;
  explicit RadioKeyerRig(int speedStep = 5) {
    lg().station.ownCall = "OK1A";
    lg().keyer.settings.speedStep = static_cast<uint8_t>(speedStep);
    // Step and unit are set together, as one is looked up from the other. The default step 5 is 24
    // ms a unit, or 1200 / 24 = 50 WpM.
    lg().keyer.settings.unit = kSpeedTable[speedStep].unitMs;
    if (radio.control < 0) return;
    EXPECT_TRUE(SetRigAddress(lg(), radio.address()));
    std::string why;
    ready = OpenRigKeyer(lg(), device, &why);
    EXPECT_TRUE(ready) << why;
    SelectKeyingPort(lg(), kPortNone);
    Use(device);
    device.setSpeed(UnitWpm(lg().keyer.settings.unit));
  }
  RigKeyer& keyer() { return lg().rig.keyer; }
  // Until rigctld has answered every request of the keyer (or two seconds have passed).
  void Settle() {
    // Each round serves the link before it looks at the replies, so one that has just come in
    // counts at once. An empty list is settled straight away.
    for (int i = 0; i < 200; ++i) {
      device.serve();
      bool all = true;
      for (const RigKeyerRequest& r : keyer().requests) all = all && !r.reply.empty();
      if (all) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
};

TEST(RigKeyerText, WhatGoesToTheRadio) {
  struct Case {
    const char* text;
    const char* sent;
  };
  // A quotation mark becomes the letters SN, the asterisk, equals sign and plus are left out, and
  // spaces are kept even when there is nothing else.
  const Case cases[] = {
      {"CQ TEST OK1A", "CQ TEST OK1A"}, {"5NN 09", "5NN 09"}, {"R/P?", "R/P?"},
      {"\"", "SN"},                     {"A*B=+", "AB"},      {"  ", "  "},
  };
  for (const Case& c : cases) EXPECT_EQ(RigMorseText(c.text), c.sent) << c.text;
}

TEST(RigKeyerText, ParisLengthAtTheSetSpeed) {
  MorseTable morse;
  BuildMorseTable(morse);
  struct Case {
    const char* text;
    int wpm;
    int64_t micros;
  };
  // A unit lasts 1,200,000 / wpm microseconds, and every character includes the gap of 3 after it.
  // PARIS is 14 + 8 + 10 + 6 + 8 = 46 units, and the space adds 4 to make 50. S and N are 8 each.
  const Case cases[] = {
      {"PARIS ", 20, 3'000'000},   // 50 units of 60 ms: the word that defines the speed
      {"PARIS ", 12, 5'000'000},   // 100 ms a unit
      {"E", 60, 80'000},           // dot and the gap after the character: 4 units of 20 ms
      {"T", 60, 120'000},          // dash 3, gap 3
      {" ", 30, 160'000},          // a word space on top of the character gap: 4 units of 40 ms
      {"SN", 30, (8 + 8) * 40'000},
  };
  for (const Case& c : cases) EXPECT_EQ(ParisMicros(morse, c.text, c.wpm), c.micros) << c.text << " " << c.wpm;
}

TEST(RigKeyerSend, MessageWithExpansionsReachesTheRadioAsTextAndSpeeds) {
  RadioKeyerRig rig;
  ASSERT_TRUE(rig.ready) << "rigctld did not start";
  // "$" stands for the own call, set to OK1A by the rig, and "+" raises the speed for the text
  // after it, so one message becomes two texts with a speed before each.
  SendMessage(rig.lg(), "TU $ +TEST", true);
  rig.Settle();
  // 24 ms a unit is 50 WpM; "+" takes the text to 2/3 of it, above what radios key (60 WpM).
  EXPECT_EQ(RequestTexts(rig.keyer()),
            std::vector<std::string>({"+L KEYSPD 50\n", "+bTU OK1A \n", "+L KEYSPD 60\n", "+bTEST\n"}));
  const RigKeyerRequest* first = Find(rig.keyer(), "+bTU OK1A \n");
  const RigKeyerRequest* faster = Find(rig.keyer(), "+L KEYSPD 60\n");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(faster, nullptr);
  EXPECT_EQ(first->reply, "send_morse: TU OK1A  RPRT 0") << "rigctld's echo of the text it got";
  EXPECT_EQ(faster->reply, "set_level: KEYSPD 60 RPRT 0");
  // The radio changes its speed at once: the faster text waits until the first has been keyed.
  const double heldMs = (faster->micros - first->micros) / 1000.0;
  // "TU OK1A " is 78 units, at 24 ms about 1872 ms. The new speed has to follow the first text by
  // that much, or the end of that text would be keyed too fast.
  EXPECT_NEAR(heldMs, ParisMicros(rig.lg().keyer.morse, "TU OK1A ", 50) / 1000.0, 30.0);
  EXPECT_NE(Ask(rig.radio.control, "+l KEYSPD\n").find("\n60\n"), std::string::npos) << "the radio's speed now";
}

TEST(RigKeyerSend, MessageEndsAfterItsParisTime) {
  RadioKeyerRig rig;
  ASSERT_TRUE(rig.ready);
  const int64_t start = MonotonicMicros();
  SendMessage(rig.lg(), "PARIS PARIS", true);
  const double ms = (MonotonicMicros() - start) / 1000.0;
  // Two words of 46 units and a space of 4 are 96 units, or 2304 ms. The clock is read before and
  // after SendMessage, which must not return earlier than that.
  const double nominal = ParisUnits(rig.lg().keyer.morse, "PARIS PARIS") * 24.0;
  EXPECT_GE(ms, nominal) << "the cycle never goes on while the radio still keys";
  EXPECT_LT(ms, nominal + 3 * 24.0 + 60) << "the last character's gap and a few waits";
  EXPECT_FALSE(rig.device.sending());
}

TEST(RigKeyerSend, EscSendsStopMorseAndSaysOnceThatTheDummyCannotStop) {
  RadioKeyerRig rig;
  ASSERT_TRUE(rig.ready);
  // Scheduled before the send, because SendMessage does not return until the message is over or
  // stopped. Left alone, the three words would take 146 units, about 3.5 s, so an end before 400
  // ms can only come from Esc.
  rig.TypeAt(300, {static_cast<uint8_t>(key::kEsc)});
  SendMessage(rig.lg(), "PARIS PARIS PARIS", true);
  EXPECT_LT(rig.ElapsedMs(), 400);
  EXPECT_TRUE(rig.lg().entry.stopFlag);
  EXPECT_FALSE(rig.device.sending());
  rig.Settle();
  const RigKeyerRequest* stop = Find(rig.keyer(), "+\\stop_morse\n");
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(stop->reply, "stop_morse: RPRT -11");  // hamlib's dummy has no stop
  FollowRig(rig.lg());
  // The note is padded to the 38 columns that are read back, so remains of older text would show
  // as well.
  EXPECT_EQ(TextAt(rig.platform.screen, 29, 1, 38), std::string(rig_keyer::kStopRefused).append(38 - rig_keyer::kStopRefused.size(), ' '));
  // A second Esc says nothing more.
  PutText(rig.lg().screen, 29, 1, std::string(38, ' '), 7, 0);
  // The line was blanked just before, so a note written a second time would be seen.
  rig.TypeAt(100, {static_cast<uint8_t>(key::kEsc)});
  SendMessage(rig.lg(), "PARIS PARIS", true);
  rig.Settle();
  FollowRig(rig.lg());
  EXPECT_EQ(TextAt(rig.platform.screen, 29, 1, 38), std::string(38, ' '));
}

TEST(RigKeyerSend, SpeedKeyDuringAMessageGoesToTheRadio) {
  RadioKeyerRig rig;
  ASSERT_TRUE(rig.ready);
  // The cursor key arrives as two bytes, a zero and then its scan code.
  rig.TypeAt(100, {0, static_cast<uint8_t>(ScanCode(key::kUp))});
  SendMessage(rig.lg(), "TEST TEST", true);
  rig.Settle();
  EXPECT_EQ(rig.lg().keyer.settings.speedStep, 4);
  // One step down the table shortens the unit from 24 to 23 ms, and 1200 / 23 gives 52 WpM.
  EXPECT_NE(Find(rig.keyer(), "+L KEYSPD 52\n"), nullptr) << "23 ms a unit" << ::testing::PrintToString(RequestTexts(rig.keyer()));
}

TEST(RigKeyerSend, ARadioThatRefusesTextEndsTheMessageAtOnce) {
  FakeRig radio(FakeStyle::Error);
  KeyerRig rig;
  ASSERT_TRUE(SetRigAddress(rig.lg(), radio.address()));
  CwDevice device;
  std::string why;
  ASSERT_TRUE(OpenRigKeyer(rig.lg(), device, &why)) << why << ": an error is an answer";
  rig.platform.keyerDevice = &device;
  // The text is sent in the first round only; the later ones serve the link until the refusal has
  // left its note, for at most 200 rounds.
  for (int i = 0; i < 200 && rig.lg().rig.keyer.note.empty(); ++i) {
    if (i == 0) device.send("CQ TEST", 30);
    device.serve();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(rig.lg().rig.keyer.note, rig_keyer::kTextRefused);
  // At 30 WpM "CQ TEST" is 58 units of 40 ms, some 2.3 s, while the waits above add up to about
  // one. The message is thus over because it was refused, not because its time ran out.
  EXPECT_FALSE(device.sending());
}

TEST(RigKeyerSession, TheQsoCycleGoesOnAfterTheEstimatedEnd) {
  TempFolder folder;
  DummyRig radio;
  ASSERT_GE(radio.control, 0);
  radio.Set(14'025'000, "CW");
  CwDevice device;
  EntrySession s;
  s.headless.start = DateTime{2026, 8, 8, 12, 0, 0, 0};
  s.band = Band::B14;
  s.enterStyle = true;
  s.cqSearch = CqSearch::Cq;
  std::string why;
  // A fatal assertion inside the lambda leaves only the lambda, so the result is kept out here and
  // checked after the run.
  bool open = false;
  s.adjust = [&](Logger& lg) {
    BuildMorseTable(lg.keyer.morse);
    // Each message holds its own number and the call, so the text that reaches the radio tells
    // which message was sent.
    for (int k = 1; k <= kMessageCount; ++k) lg.keyer.messages.text[k] = "M" + std::to_string(k) + " @";
    ASSERT_TRUE(SetRigAddress(lg, radio.address()));
    open = OpenRigKeyer(lg, device, &why);
    lg.platform.keyerDevice = &device;
    lg.keyer.settings.speedStep = 1;  // 20 ms a unit: 60 WpM
    lg.keyer.settings.unit = kSpeedTable[1].unitMs;
    device.setSpeed(UnitWpm(lg.keyer.settings.unit));
  };
  // The call and Enter send message 4; the exchange typed at once and Enter send message 2 once
  // message 4 has been keyed, and log the QSO after it.
  s.Run(R"(WAIT 1000 "DL1ABC" ENTER "11" ENTER WAIT 6000 HOME)");
  ASSERT_TRUE(open) << why;
  EXPECT_EQ(s.QsoLines().size(), 1u);
  const RigKeyer& k = s.logger->rig.keyer;
  std::vector<const RigKeyerRequest*> texts;
  for (const RigKeyerRequest& r : k.requests)
    if (r.request.starts_with("+b")) texts.push_back(&r);
  ASSERT_EQ(texts.size(), 2u) << ::testing::PrintToString(RequestTexts(k));
  EXPECT_EQ(texts[0]->request, "+bM4 DL1ABC\n");
  EXPECT_EQ(texts[1]->request, "+bM2 DL1ABC\n");
  // Cuts the two characters of the command and the newline: "+bM4 DL1ABC" becomes "M4 DL1ABC", the
  // part whose keying time counts.
  const std::string sent = texts[0]->request.substr(2, texts[0]->request.size() - 3);
  const double gapMs = (texts[1]->micros - texts[0]->micros) / 1000.0;
  const double estimateMs = ParisMicros(s.logger->keyer.morse, sent, UnitWpm(s.logger->keyer.settings.unit)) / 1000.0;
  // Message 2 may not start while message 4 is still being keyed, and the next check allows 100 ms
  // at most after that.
  EXPECT_GE(gapMs, estimateMs) << texts[1]->request;
  EXPECT_LT(gapMs, estimateMs + 100) << texts[1]->request;
}

struct Folder {
  // The process number keeps two runs at the same time from sharing, and removing, one folder.
  std::string path = ::testing::TempDir() + "rig_keyer_" + std::to_string(::getpid());
  explicit Folder(const std::string& ini) {
    std::filesystem::create_directories(path);
    std::ofstream(path + "/Keylines.ini") << ini;
  }
  ~Folder() { std::filesystem::remove_all(path); }
};

TEST(RigKeyerChoice, ThePortScreenSaysWhereItKeysOrWhyNot) {
  Folder folder("LPT2 = rig\n");
  KeyingLines lines;
  lines.folder = folder.path;
  Platform p;
  InstallKeyingLines(p, lines);
  std::string why;
  // Nothing holds a rig connection (the converters, a test platform).
  EXPECT_EQ(p.portThrough(6), "keys through rig (needs Rig.ini)");
  // resolvePort gives 0 in every case here, even when the rig opens below, so the reason text and
  // keyerDevice are what tell success from failure.
  EXPECT_EQ(p.resolvePort(6, &why), 0);
  EXPECT_EQ(why, kRigNotReady);

  KeyerRig logger;
  lines.rigWhere = [&] { return RigKeyerWhere(logger.lg()); };
  lines.openRig = [&](CwDevice& d, std::string* reason) { return OpenRigKeyer(logger.lg(), d, reason); };
  EXPECT_EQ(p.resolvePort(6, &why), 0);
  EXPECT_EQ(why, "rig: no radio (Rig.ini or --rig)");
  EXPECT_EQ(p.keyerDevice, nullptr);

  // A port number with nothing listening on it, so the address is valid but no radio answers.
  const int silent = FreeLoopbackPort();
  ASSERT_TRUE(SetRigAddress(logger.lg(), "127.0.0.1:" + std::to_string(silent)));
  EXPECT_EQ(p.portThrough(6), "keys through rig (127.0.0.1:" + std::to_string(silent) + ")");
  EXPECT_EQ(p.resolvePort(6, &why), 0);
  EXPECT_EQ(why, "rig 127.0.0.1:" + std::to_string(silent) + " does not answer");
  EXPECT_EQ(p.keyerDevice, nullptr);

  KeyerRig second;
  DummyRig radio;
  ASSERT_GE(radio.control, 0);
  ASSERT_TRUE(SetRigAddress(second.lg(), radio.address()));
  lines.rigWhere = [&] { return RigKeyerWhere(second.lg()); };
  lines.openRig = [&](CwDevice& d, std::string* reason) { return OpenRigKeyer(second.lg(), d, reason); };
  EXPECT_EQ(p.portThrough(6), "keys through rig (" + radio.address() + ")");
  // Still holds the text of the last failure; cleared so that an empty string afterwards means
  // this call gave no reason.
  why.clear();
  EXPECT_EQ(p.resolvePort(6, &why), 0);
  EXPECT_EQ(why, "");
  ASSERT_NE(p.keyerDevice, nullptr);
  EXPECT_EQ(p.keyerDevice->label, "rig " + radio.address());
  EXPECT_TRUE(p.watched.empty()) << "the link is served by the key wait, not as a watched descriptor";
  // Closing the line has to reach through to the keyer of the logger that opened it.
  CloseKeyingLine(lines);
  EXPECT_FALSE(second.lg().rig.keyer.open);
}

}  // namespace
}  // namespace euhfc::test
