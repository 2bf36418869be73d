// The logger against the real rigctld (hamlib's dummy radio) and against peers that misbehave: band
// and mode follow the radio, the logger's band keys move the radio, each QSO's frequency goes to
// CALL.frq, and a dead radio never stops the logging.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../sessions/entry_harness.h"
#include "operating/rig_follow.h"
#include "rig/rig.h"
#include "../export/export_session.h"
#include "rig_peers.h"

namespace euhfc::test {
namespace {

// The tests put a peer on a loopback port, give an EntrySession its start clock, band and mode,
// and hand Run a key script whose WAIT steps, in milliseconds, give the logger time to talk to the
// radio. What the radio does meanwhile is hung into the session through its adjust callback, which
// receives the Logger, so UseRig and AtTime have to be called before Run. Results are then read
// from three sides: the logger's model and screen, the log and CALL.frq files in the TempFolder,
// and the radio itself over DummyRig's own connection.
constexpr const char* kFrq = "DL1TST.frq";

// This replaces adjust instead of wrapping it, so it has to come before AtTime, whose wrapper
// keeps the earlier adjust and runs it first. A refused address leaves just the lambda: StartRig
// is skipped and the session still runs, with the failure recorded.
void UseRig(EntrySession& s, const std::string& address) {
  s.adjust = [address](Logger& lg) {
    ASSERT_TRUE(SetRigAddress(lg, address));
    StartRig(lg);
  };
}

// A line counts once its CR LF is there. Text after the last CR LF is dropped, so an entry written
// without its line end shows up as a missing line in the comparisons.
std::vector<std::string> FrqLines() {
  std::vector<std::string> lines;
  const std::string text = ReadFile(kFrq);
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// Runs change once, when the logger's clock passes micros (the operator at the radio meanwhile).
void AtTime(EntrySession& s, int64_t micros, std::function<void()> change) {
  // The init capture copies the present adjust before the assignment replaces it, so the rig set
  // by UseRig is started first. It may also be empty, hence the test before the call.
  s.adjust = [micros, change, inner = s.adjust](Logger& lg) {
    if (inner) inner(lg);
    // The change runs inside the first keyPressed call after the mark, on the logger's own path,
    // and so needs no locking. The done flag lives in the lambda, which is why it is mutable, and
    // the logger's real key source is asked afterwards in either case.
    lg.platform.keyPressed = [&lg, micros, change, k = lg.platform.keyPressed, done = false]() mutable {
      if (!done && lg.platform.monotonicMicros() > micros) {
        change();
        done = true;
      }
      return k();
    };
  };
}

TEST(RigSession, BandAndModeFollowTheRadioAndTheQsoKeepsItsFrequency) {
  TempFolder folder;
  DummyRig rig;
  ASSERT_GE(rig.control, 0) << "rigctld did not start";
  rig.Set(7'025'300, "CW");
  EntrySession s;
  s.headless.start = DateTime{2026, 8, 8, 12, 0, 0, 0};
  // Band and mode both start different from the radio's 40 m CW, so the values seen later can only
  // have come from the radio.
  s.band = Band::B14;
  s.mode = Mode::Ssb;
  UseRig(s, rig.address());
  std::string shown;
  // Key time aside, 2 s lies in the WAIT 1500 after the first QSO (1.0 to 2.5 s). The first QSO is
  // thus logged on 40 m, and the logger has about half a second to see 20 m before the second call
  // is typed.
  AtTime(s, 2'000'000, [&] {
    // The text is taken before the radio is moved; the other way round, the screen could not be
    // tied to the 40 m setting.
    shown = s.Text(4, 21, 6);
    rig.Set(14'030'000, "CW");
  });
  s.Run(R"(WAIT 1000 "DL1ABC" TAB "27" ENTER WAIT 1500 "OK1AB" TAB "31" ENTER WAIT 500 HOME)");
  EXPECT_EQ(shown, "7   CW") << "the entry line after the radio's 40 m CW";
  EXPECT_EQ(s.logger->model.band, Band::B14);
  EXPECT_EQ(s.logger->model.mode, Mode::Cw);
  const std::vector<std::string> lines = s.QsoLines();
  ASSERT_EQ(lines.size(), 2u);
  // The date takes 11 characters and two blanks follow, so position 13 is where the band column
  // starts; the 8 characters cover band and mode.
  EXPECT_EQ(lines[0].substr(13, 8), "7    CW ");
  EXPECT_EQ(lines[1].substr(13, 8), "14   CW ");
  EXPECT_EQ(FrqLines(), std::vector<std::string>({"AUG.08.2026 12:00 DL1ABC 7025300",
                                                  "AUG.08.2026 12:00 OK1AB 14030000"}));
  // The band/mode change count and its line as Alt+F2 leaves them.
  EntrySession keys;
  keys.headless.start = s.headless.start;
  keys.band = Band::B7;
  keys.Run(R"(WAIT 1000 "DL1ABC" TAB "27" ENTER WAIT 1500 ALT_F2 "OK1AB" TAB "31" ENTER WAIT 500 HOME)");
  EXPECT_EQ(keys.logger->model.band, Band::B14);
  // The session with the radio changed band twice, from 20 m to 40 m before its first QSO and then
  // back to 20 m, while this one changed once. Equal counts mean that the move before the first
  // QSO is not counted.
  EXPECT_EQ(s.logger->model.bandModeChanges, keys.logger->model.bandModeChanges);
  EXPECT_EQ(s.Row(10), keys.Row(10));
}

// The title bar as the operator reads it with the radio on frequency: the title, the radio's
// frequency in kHz in columns 42-53, the help hint.
std::string TitleRowWith(const std::string& frequency) {
  return "  EUROPEAN HF CHAMPIONSHIP" + std::string(15, ' ') + frequency + std::string(14, ' ') + "Alt+H = HELP ";
}

// hamlib's dummy radio tuned by its own F command while the logger polls: the title bar follows the
// VFO, and gives the place to the status line when the radio goes away.
TEST(RigSession, TheRadiosFrequencyStandsOnTheTitleBarWhileItAnswers) {
  TempFolder folder;
  auto rig = std::make_unique<DummyRig>();
  ASSERT_GE(rig->control, 0) << "rigctld did not start";
  rig->Set(14'025'300, "CW");
  const std::string address = rig->address();
  EntrySession s;
  s.headless.start = DateTime{2026, 8, 8, 12, 0, 0, 0};
  s.band = Band::B14;
  UseRig(s, address);
  std::string first, turned;
  AtTime(s, 1'500'000, [&] {
    first = s.Text(1, 1, 80);
    Ask(rig->control, "F 3525000\n");  // the plain command, as an operator at rigctl types it
  });
  AtTime(s, 3'000'000, [&] {
    turned = s.Text(1, 1, 80);
    rig.reset();  // rigctld ends: the radio is lost
  });
  s.Run("WAIT 1000 HOME WAIT 1500 HOME WAIT 3000 HOME");
  EXPECT_EQ(first, TitleRowWith(" 14025.3 kHz"));
  EXPECT_EQ(turned, TitleRowWith("  3525.0 kHz"));
  EXPECT_EQ(s.logger->model.band, Band::B3_5);
  const std::string lost = "Rig: no answer from " + address;
  EXPECT_EQ(s.Text(29, 1, 38), lost + std::string(38 - lost.size(), ' ')) << "the status in place of the figure";
  EXPECT_EQ(s.Text(1, 1, 80).find("kHz"), std::string::npos);
}

TEST(RigSession, UsbAndLsbGiveSsbAndOtherModesChangeNothing) {
  struct Case {
    long long hz;
    const char* mode;
    Band band;
    Mode expected;
  };
  // In the AM and RTTY rows Mode::Cw is the start mode left alone, not a translation, while the
  // band still follows the frequency. No row lies on the start band, 40 m, so each band check
  // needs a real change.
  const Case cases[] = {
      {14'250'000, "USB", Band::B14, Mode::Ssb}, {3'700'000, "LSB", Band::B3_5, Mode::Ssb},
      {21'030'000, "CWR", Band::B21, Mode::Cw},  {28'500'000, "AM", Band::B28, Mode::Cw},
      {1'830'000, "RTTY", Band::B1_8, Mode::Cw},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    DummyRig rig;
    ASSERT_GE(rig.control, 0);
    rig.Set(c.hz, c.mode);
    EntrySession s;
  s.headless.start = DateTime{2026, 8, 8, 12, 0, 0, 0};
    s.band = Band::B7;
    s.mode = Mode::Cw;
    UseRig(s, rig.address());
    s.Run("WAIT 1000 HOME");
    EXPECT_EQ(s.logger->model.band, c.band) << c.hz;
    EXPECT_EQ(s.logger->model.mode, c.expected) << c.mode;
  }
}

// 10.12 MHz lies between the 40 m and 20 m limits and belongs to no contest band. The logger then
// keeps its last band, here 40 m, and both ENTER and CTRL_ENTER must leave the log empty.
TEST(RigSession, OutsideTheContestBandsTheEntryLineWarnsAndNothingIsLogged) {
  TempFolder folder;
  DummyRig rig;
  ASSERT_GE(rig.control, 0);
  rig.Set(10'120'000, "CW");
  EntrySession s;
  s.headless.start = DateTime{2026, 8, 8, 12, 0, 0, 0};
  s.band = Band::B7;
  UseRig(s, rig.address());
  s.Run(R"(WAIT 1000 "DL1ABC" TAB "27" ENTER CTRL_ENTER)");
  EXPECT_EQ(s.Text(44, 21, 11), "OUT OF BAND");
  EXPECT_TRUE(s.QsoLines().empty());
  EXPECT_EQ(s.Text(20, 21, 6), "DL1ABC") << "the QSO stays on the entry line";
  EXPECT_EQ(s.logger->model.band, Band::B7);
}

TEST(RigSession, BackInBandTheWarningGoesAndTheQsoIsLoggedOnTheRadiosBand) {
  TempFolder folder;
  DummyRig rig;
  ASSERT_GE(rig.control, 0);
  rig.Set(10'120'000, "CW");
  EntrySession s;
  s.headless.start = DateTime{2026, 8, 8, 12, 0, 0, 0};
  s.band = Band::B7;
  UseRig(s, rig.address());
  // At 1.5 s the call and zone are already typed and about a second of the WAIT 1500 is left,
  // enough for the logger to read the new frequency before ENTER.
  AtTime(s, 1'500'000, [&] { rig.Set(14'012'000, "CW"); });  // tuned to 20 m with the QSO in hand
  s.Run(R"(WAIT 1000 "DL1ABC" TAB "27" WAIT 1500 ENTER)");
  // The 11 blanks cover the length of the warning, columns 44 to 54, so a partly erased text would
  // fail here.
  EXPECT_EQ(s.Text(44, 21, 11), std::string(11, ' '));
  const std::vector<std::string> lines = s.QsoLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(13, 3), "14 ");
  EXPECT_EQ(FrqLines(), std::vector<std::string>({"AUG.08.2026 12:00 DL1ABC 14012000"}));
}

TEST(RigSession, BandAndModeKeysMoveTheRadioToItsLastFrequencyOrTheBandStart) {
  TempFolder folder;
  DummyRig rig;
  ASSERT_GE(rig.control, 0);
  rig.Set(7'031'000, "CW");
  EntrySession s;
  s.headless.start = DateTime{2026, 8, 8, 12, 0, 0, 0};
  s.band = Band::B7;
  UseRig(s, rig.address());
  // 40 m CW at 7031, up to 20 m (never used: its CW start), SSB there (its SSB start), back down.
  s.Run("WAIT 1000 ALT_F2 WAIT 1000 ALT_M WAIT 1000 ALT_F1 WAIT 1000 ALT_M WAIT 1000 HOME");
  EXPECT_EQ(s.logger->model.band, Band::B7);
  EXPECT_EQ(s.logger->model.mode, Mode::Cw);
  // The third step lands on 40 m SSB, not CW, so the last ALT_M has to recall a frequency kept by
  // band and mode together. Without that memory the radio would stand on the CW start, 7010000.
  EXPECT_EQ(rig.Get("+f\n", "Frequency"), "7031000") << "the last frequency used on 40 m CW";
  EXPECT_EQ(rig.Get("+m\n", "Mode"), "CW");
}

TEST(RigSession, AnSsbBandKeyPutsTheRadioOnTheBandsSsbStartInItsSideband) {
  TempFolder folder;
  DummyRig rig;
  ASSERT_GE(rig.control, 0);
  rig.Set(14'200'000, "USB");
  EntrySession s;
  s.headless.start = DateTime{2026, 8, 8, 12, 0, 0, 0};
  s.band = Band::B14;
  s.mode = Mode::Ssb;
  UseRig(s, rig.address());
  s.Run("WAIT 1000 ALT_F1 WAIT 1000 HOME");
  EXPECT_EQ(s.logger->model.band, Band::B7);
  // 7080000 is the SSB start of 40 m, not a frequency carried over from 20 m. Below 10 MHz the
  // sideband has to turn from USB to LSB as well, and reading LSB back must leave the logger in
  // SSB.
  EXPECT_EQ(rig.Get("+f\n", "Frequency"), "7080000");
  EXPECT_EQ(rig.Get("+m\n", "Mode"), "LSB");
  EXPECT_EQ(s.logger->model.mode, Mode::Ssb);
}

struct FaultCase {
  FakeStyle style;
  const char* name;
};

TEST(RigSession, AHangingOrClosingRadioShowsOneLineAndTheLoggerWorksOn) {
  for (const FaultCase c : {FaultCase{FakeStyle::Hang, "hang"}, FaultCase{FakeStyle::Close, "close"}}) {
    TempFolder folder;
    FakeRig rig(c.style);
    EntrySession s;
  s.headless.start = DateTime{2026, 8, 8, 12, 0, 0, 0};
    s.band = Band::B21;
    UseRig(s, rig.address());
    // The waits add up to 9 s, long enough for several attempts to reach the peer. The second call
    // is typed after them, to show that keys still arrive while the radio is away.
    s.Run(R"(WAIT 2000 "DL1ABC" TAB "27" ENTER WAIT 7000 "OK1AA")");
    EXPECT_EQ(s.Text(29, 1, 38), ("Rig: no answer from " + rig.address()).append(38 - 20 - rig.address().size(), ' '))
        << c.name;
    const std::vector<std::string> lines = s.QsoLines();
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_EQ(lines[0].substr(13, 3), "21 ");
    EXPECT_EQ(s.Text(20, 21, 5), "OK1AA");
    EXPECT_FALSE(FileExists(kFrq)) << "no frequency was known";
    // FakeRig counts when it accepts, so this number is the logger's connection attempts, whether
    // the peer hangs or closes.
    EXPECT_GE(rig.connections.load(), 3) << c.name << ": tried again every few seconds";
    // No more than the retries the pause allows in 9 s.
    EXPECT_LE(rig.connections.load(), 5) << c.name;
  }
}

TEST(RigSession, ARadioRefusingEveryPollIsNamedAndKeptConnected) {
  TempFolder folder;
  FakeRig rig(FakeStyle::Error);
  EntrySession s;
  s.headless.start = DateTime{2026, 8, 8, 12, 0, 0, 0};
  s.band = Band::B28;
  UseRig(s, rig.address());
  s.Run(R"(WAIT 2000 "DL1ABC" TAB "27" ENTER WAIT 500 HOME)");
  EXPECT_EQ(s.Text(29, 1, 38), "Rig: frequency unreadable (RPRT -11)  ");
  EXPECT_EQ(s.logger->model.band, Band::B28) << "an error reply changes nothing";
  EXPECT_EQ(s.QsoLines().size(), 1u);
  EXPECT_FALSE(FileExists(kFrq));
  EXPECT_EQ(rig.connections.load(), 1) << "an error is an answer: the radio is not lost";
}

// A radio that refuses a few polls (three, under a second) and then answers, as one busy with its
// own menu does: no note; refusing a second and more gives the note, which goes when it answers.
TEST(RigSession, TheRefusalNoteNeedsASecondOfRefusalsAndGoesWithTheNextReading) {
  struct Case {
    int refusals;
    bool noted;
  };
  for (const Case c : {Case{3, false}, Case{12, true}}) {
    TempFolder folder;
    std::atomic<int> refused{0};
    ScriptedPeer peer([&](ScriptedPeer& p, int fd, int) {
      for (std::string line; !(line = p.ReadLine(fd)).empty();) {
        if (line == "+f\n" && refused < c.refusals) {
          ++refused;
          p.Send(fd, "get_freq:\nRPRT -5\n");
        } else if (line == "+f\n") {
          p.Send(fd, "get_freq:\nFrequency: 21025000\nRPRT 0\n");
        } else {
          p.Send(fd, "get_mode:\nMode: CW\nPassband: 500\nRPRT 0\n");
        }
      }
    });
    EntrySession s;
    s.headless.start = DateTime{2026, 8, 8, 12, 0, 0, 0};
    s.band = Band::B14;
    UseRig(s, peer.address());
    std::string shown;
    AtTime(s, 2'600'000, [&] { shown = TextAt(s.logger->screen, 29, 1, 38); });
    s.Run("WAIT 3000 HOME WAIT 2000 HOME");
    EXPECT_EQ(shown.substr(0, 9) == "Rig: freq", c.noted) << c.refusals << ": " << shown;
    if (c.noted) {
      EXPECT_EQ(shown, "Rig: frequency unreadable (RPRT -5)   ");
    }
    EXPECT_EQ(s.Text(29, 1, 38), std::string(13, ' ') + " 21025.0 kHz" + std::string(13, ' ')) << c.refusals;
    EXPECT_EQ(s.logger->model.band, Band::B21) << c.refusals;
    EXPECT_EQ(peer.connections.load(), 1);
  }
}

TEST(RigSession, AFloodingPeerIsDroppedNamedAndTriedAgainWhileTheLoggerWorksOn) {
  TempFolder folder;
  ScriptedPeer rig(FloodFromConnect);
  EntrySession s;
  s.headless.start = DateTime{2026, 8, 8, 12, 0, 0, 0};
  s.band = Band::B21;
  UseRig(s, rig.address());
  s.Run(R"(WAIT 2000 "DL1ABC" TAB "27" ENTER WAIT 7000 "OK1AA")");
  EXPECT_EQ(s.Text(29, 1, 38), ("Rig: flood from " + rig.address()).append(38 - 16 - rig.address().size(), ' '));
  EXPECT_EQ(s.logger->rig.link.lastLoss, LinkLoss::Flood);
  const std::vector<std::string> lines = s.QsoLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(13, 3), "21 ");
  EXPECT_EQ(s.Text(20, 21, 5), "OK1AA");
  // Dropped and tried again every 3 s of the 9, as a lost radio is.
  EXPECT_GE(rig.connections.load(), 3);
  EXPECT_LE(rig.connections.load(), 5);
}

TEST(RigSession, TheStatusLineGoesWhenTheRadioAnswersAgain) {
  TempFolder folder;
  const int port = FreeLoopbackPort();  // nothing listens there at the start
  EntrySession s;
  s.headless.start = DateTime{2026, 8, 8, 12, 0, 0, 0};
  s.band = Band::B14;
  UseRig(s, "127.0.0.1:" + std::to_string(port));
  std::unique_ptr<DummyRig> late;
  std::string shownWhileAway;
  s.adjust = [&, inner = s.adjust](Logger& lg) {
    inner(lg);
    lg.platform.keyPressed = [&, k = lg.platform.keyPressed]() mutable {
      if (!late && lg.platform.monotonicMicros() > 2'000'000) {
        shownWhileAway = TextAt(lg.screen, 29, 1, 20);
        late = std::make_unique<DummyRig>(port);  // rigctld comes up late on that port
        late->Set(21'020'000, "CW");
      }
      return k();
    };
  };
  s.Run("WAIT 2500 HOME WAIT 6000 HOME");
  ASSERT_TRUE(late);
  ASSERT_GE(late->control, 0);
  EXPECT_EQ(shownWhileAway, "Rig: no answer from ");
  EXPECT_EQ(s.Text(1, 1, 80), TitleRowWith(" 21020.0 kHz")) << "the title bar back, the frequency on it";
  EXPECT_EQ(s.logger->model.band, Band::B21);
}

// CALL.frq as a folder (a folder unpacked from an archive): every QSO is logged all the same, the
// title bar names the side file once and keeps naming it while the radio is polled, nothing ends.
TEST(RigSession, AFolderUnderTheFrequencyFileNameIsNamedOnceAndEveryQsoIsLogged) {
  TempFolder folder;
  std::filesystem::create_directory(kFrq);
  DummyRig rig;
  ASSERT_GE(rig.control, 0);
  rig.Set(14'025'000, "CW");
  EntrySession s;
  s.headless.start = DateTime{2026, 8, 8, 12, 0, 0, 0};
  s.band = Band::B14;
  UseRig(s, rig.address());
  std::vector<std::string> shown;
  const auto look = [&] { shown.push_back(s.Text(29, 1, 38)); };
  AtTime(s, 2'500'000, look);
  s.Run(R"(WAIT 1000 "DL1ABC" TAB "27" ENTER WAIT 1000 "OK1AB" TAB "31" ENTER WAIT 1000 "G4AAA" TAB "05" ENTER )"
        R"(WAIT 1000 HOME)");
  EXPECT_TRUE(s.end.scriptExhausted) << "the logger ended: " << s.end.report;
  EXPECT_EQ(s.QsoLines().size(), 3u);
  const std::string note = std::string(kFrq) + ": is a folder";
  const std::string noteRow = note + std::string(38 - note.size(), ' ');
  EXPECT_EQ(shown, std::vector<std::string>({noteRow})) << "named after the first QSO";
  EXPECT_EQ(s.Text(29, 1, 38), noteRow) << "kept while the radio is polled";
  EXPECT_TRUE(std::filesystem::is_directory(kFrq)) << "left as it stands";
  EXPECT_TRUE(std::filesystem::is_empty(kFrq));
}

TEST(RigSession, AltYTakesTheNewestQsosFrequencyOutOfTheSideFile) {
  TempFolder folder;
  DummyRig rig;
  ASSERT_GE(rig.control, 0);
  rig.Set(3'521'000, "CW");
  EntrySession s;
  s.headless.start = DateTime{2026, 8, 8, 12, 0, 0, 0};
  UseRig(s, rig.address());
  s.Run(R"(WAIT 1000 "DL1ABC" TAB "27" ENTER "OK1AB" TAB "31" ENTER ALT_Y "Y" WAIT 500 HOME)");
  ASSERT_EQ(s.QsoLines().size(), 1u);
  // Both QSOs have the same minute and frequency, so the call is what shows that the newest line
  // was taken out and the older one stayed.
  EXPECT_EQ(FrqLines(), std::vector<std::string>({"AUG.08.2026 12:00 DL1ABC 3521000"}));
}

TEST(RigSession, TheConvertersTakeEachQsosFrequencyFromTheSideFile) {
  TempFolder folder;
  {
    // The inner block ends the session and rigctld before the converters run, so they have nothing
    // but the files to work from.
    DummyRig rig;
    ASSERT_GE(rig.control, 0);
    rig.Set(21'012'300, "CW");
    EntrySession s;
    s.headless.start = DateTime{2026, 8, 8, 12, 0, 0, 0};
    UseRig(s, rig.address());
    AtTime(s, 2'000'000, [&] { rig.Set(28'455'000, "USB"); });
    s.Run(R"(WAIT 1000 "DL1ABC" TAB "27" ENTER WAIT 1500 "OK1AB" TAB "31" ENTER WAIT 500 HOME)");
    ASSERT_EQ(s.QsoLines().size(), 2u);
  }
  ExportSession cabrillo;
  cabrillo.Run(RunExportCabrillo, R"("DL1TST" ENTER)");
  const std::string cbr = ReadFile("DL1TST.cbr");
  EXPECT_NE(cbr.find("QSO: 21012 CW 2026-08-08 1200 DL1TST"), std::string::npos) << cbr;
  EXPECT_NE(cbr.find("QSO: 28455 PH 2026-08-08 1200 DL1TST"), std::string::npos) << cbr;
  ExportSession adif;
  adif.Run(RunExportAdif, R"("DL1TST" ENTER)");
  const std::string adi = ReadFile("DL1TST.adi");
  // The number in the tag is the length of the value: 21.0123 has 7 characters and 28.455 has 6.
  EXPECT_NE(adi.find("<FREQ:7>21.0123 "), std::string::npos) << adi;
  EXPECT_NE(adi.find("<FREQ:6>28.455 "), std::string::npos) << adi;
  // Without the side file the converters write what they always wrote: the band.
  std::filesystem::remove("DL1TST.frq");
  ExportSession plain;
  plain.Run(RunExportCabrillo, R"("DL1TST" ENTER)");
  // The earlier export under the same name held 21012, so finding 21000 also shows that the file
  // was written anew.
  EXPECT_NE(ReadFile("DL1TST.cbr").find("QSO: 21000 CW"), std::string::npos);
  ExportSession plainAdif;
  plainAdif.Run(RunExportAdif, R"("DL1TST" ENTER)");
  EXPECT_NE(ReadFile("DL1TST.adi").find("<FREQ:2>21 "), std::string::npos);
}

TEST(RigSession, RigIniWithModelAndDeviceStartsRigctldAndQuitEndsIt) {
  TempFolder folder;
  // The dummy radio opens no device; it starts at 145 MHz, outside the contest bands.
  WriteFile("Rig.ini", "; hamlib's dummy radio\r\nModel = 1\r\nDevice = /dev/null\r\n");
  EntrySession s;
  s.adjust = [](Logger& lg) { StartRig(lg); };
  s.Run("WAIT 2000 HOME");
  // The id is copied because StopRigDaemon sets the field to -1, and the process is checked once
  // more after that.
  const pid_t pid = s.logger->rig.daemon;
  // This has to be fatal: kill with 0 or -1 addresses a whole group of processes instead of one.
  ASSERT_GT(pid, 0);
  EXPECT_EQ(s.logger->rig.address.substr(0, 10), "127.0.0.1:");
  EXPECT_EQ(s.Text(44, 21, 11), "OUT OF BAND") << "the started rigctld answered";
  EXPECT_EQ(::kill(pid, 0), 0);
  StopRigDaemon(s.logger->rig);
  // Signal 0 just asks whether the process exists. One that has ended but was not waited for still
  // exists, so -1 here needs the wait as well as the end.
  EXPECT_EQ(::kill(pid, 0), -1) << "ended and reaped";
  EXPECT_EQ(s.logger->rig.daemon, -1);
}

// A Device rigctld cannot open: hamlib 4.5's rigctld then listens and never answers, so the
// logger looks at the path first and names it, and starts no rigctld.
TEST(RigSession, ARigIniDeviceThatCannotBeOpenedIsNamedAndNoRigctldStarts) {
  struct Case {
    std::string device;
    std::string shown;
  };
  TempFolder folder;
  const std::vector<Case> cases = {
      {"/dev/ttyUSB97", "Rig.ini: /dev/ttyUSB97 is missing"},
      {"/dev/null/ttyS0", "Rig.ini: /dev/null/ttyS0 is missing"},
      {"/tmp", "Rig.ini: /tmp is a folder"},
      // Too long to name beside its reason (the title bar has 38 columns).
      {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0", "Rig.ini: Device is missing"},
  };
  for (const Case& c : cases) {
    WriteFile("Rig.ini", "Model = 3073\r\nDevice = " + c.device + "\r\n");
    Headless h;
    Platform p;
    InstallHeadless(p, h);
    Logger lg(p);
    StartRig(lg);
    EXPECT_EQ(TextAt(p.screen, 29, 1, 38), c.shown + std::string(38 - c.shown.size(), ' ')) << c.device;
    EXPECT_FALSE(lg.rig.configured) << c.device;
    EXPECT_EQ(lg.rig.daemon, -1) << c.device;
  }
}

TEST(RigSession, ABrokenRigIniIsNamedOnTheTitleBarAndTheLoggerRunsWithoutARadio) {
  TempFolder folder;
  WriteFile("Rig.ini", "Model = 1\r\nDevice = -v\r\n");
  {
    // A bare Logger is enough here, since the title bar is read right after StartRig, before any
    // key is handled.
    Headless h;
    Platform p;
    InstallHeadless(p, h);
    Logger lg(p);
    StartRig(lg);
    // The text is the problem that ParseRigFile reports, behind the file's name. A device starting
    // with a dash is refused because rigctld would read it as an option.
    EXPECT_EQ(TextAt(p.screen, 29, 1, 34), "Rig.ini: Device is no device name ");
  }
  EntrySession s;
  s.adjust = [](Logger& lg) { StartRig(lg); };
  s.Run(R"("DL1ABC" TAB "27" ENTER)");
  EXPECT_FALSE(s.logger->rig.configured);
  EXPECT_EQ(s.logger->rig.daemon, -1);
  EXPECT_EQ(s.QsoLines().size(), 1u);
}

}  // namespace
}  // namespace euhfc::test
