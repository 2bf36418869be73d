// The rig's rule tables and readers: band edges and band starts, modes, rigctld replies, addresses,
// Rig.ini and the rigctld started from it, CALL.frq lines and the converters' frequency fields.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "export/adif_writer.h"
#include "export/cabrillo_writer.h"
#include "core/qso_frequencies.h"
#include "rig/rig.h"
#include "rig/rig_daemon.h"

namespace euhfc {
namespace {

// Rows are compared with kContestBandEdges index by index, so the order of the bands is pinned
// along with their numbers. Both edges belong to the band: 14'000'000 and 14'350'000 are B14,
// while 13'999'999 and 14'350'001 are Band::None.
TEST(RigBands, EachEdgeAndStartIsPinned) {
  struct Row {
    Band band;
    long long low, high, cw, ssb;
  };
  const Row rows[] = {
      {Band::B1_8, 1'810'000, 2'000'000, 1'820'000, 1'845'000},
      {Band::B3_5, 3'500'000, 3'800'000, 3'510'000, 3'650'000},
      {Band::B7, 7'000'000, 7'200'000, 7'010'000, 7'080'000},
      {Band::B14, 14'000'000, 14'350'000, 14'010'000, 14'200'000},
      {Band::B21, 21'000'000, 21'450'000, 21'010'000, 21'250'000},
      {Band::B28, 28'000'000, 29'700'000, 28'010'000, 28'450'000},
  };
  // Ends the test on a size mismatch, since a longer kContestBandEdges would make the loop index
  // past the end of rows.
  ASSERT_EQ(std::size(rows), kContestBandEdges.size());
  for (size_t i = 0; i < kContestBandEdges.size(); ++i) {
    const Row& r = rows[i];
    EXPECT_EQ(kContestBandEdges[i].band, r.band) << i;
    EXPECT_EQ(kContestBandEdges[i].cwStartHz, r.cw) << i;
    EXPECT_EQ(kContestBandEdges[i].ssbStartHz, r.ssb) << i;
    EXPECT_EQ(BandOfFrequency(r.low), r.band) << r.low;
    EXPECT_EQ(BandOfFrequency(r.high), r.band) << r.high;
    EXPECT_EQ(BandOfFrequency(r.low - 1), Band::None) << r.low - 1;
    EXPECT_EQ(BandOfFrequency(r.high + 1), Band::None) << r.high + 1;
    // A start frequency must map back to its own band, or tuning the radio to it would read as a
    // different band or none.
    EXPECT_EQ(BandOfFrequency(r.cw), r.band);
    EXPECT_EQ(BandOfFrequency(r.ssb), r.band);
  }
  // WARC bands, 60 m and VHF are no contest bands.
  for (long long hz : {5'354'000LL, 10'120'000LL, 18'080'000LL, 24'900'000LL, 50'100'000LL, 145'000'000LL, 0LL})
    EXPECT_EQ(BandOfFrequency(hz), Band::None) << hz;
}

// Names are matched whole and in upper case: PKTUSB does not pass as USB, and "cw" is refused. The
// way back depends on the frequency too, with SSB turning from LSB to USB at exactly 10'000'000
// Hz.
TEST(RigModes, CwAndSidebandsMapOthersDoNot) {
  EXPECT_EQ(ModeOfRigMode("CW"), Mode::Cw);
  EXPECT_EQ(ModeOfRigMode("CWR"), Mode::Cw);
  EXPECT_EQ(ModeOfRigMode("USB"), Mode::Ssb);
  EXPECT_EQ(ModeOfRigMode("LSB"), Mode::Ssb);
  for (const char* m : {"AM", "FM", "RTTY", "PKTUSB", "PKTLSB", "cw", ""}) EXPECT_FALSE(ModeOfRigMode(m)) << m;
  EXPECT_EQ(RigModeFor(Mode::Cw, 3'510'000), "CW");
  EXPECT_EQ(RigModeFor(Mode::Ssb, 7'080'000), "LSB");
  EXPECT_EQ(RigModeFor(Mode::Ssb, 9'999'999), "LSB");
  EXPECT_EQ(RigModeFor(Mode::Ssb, 10'000'000), "USB");
  EXPECT_EQ(RigModeFor(Mode::Ssb, 14'200'000), "USB");
}

// A reply is complete only once its RPRT line has ended in a newline; the value is picked out by
// key whether or not that line has come.
TEST(RigReplies, ExtendedRepliesAreReadToTheirReportLine) {
  struct Case {
    const char* text;
    const char* key;
    bool complete;
    int code;
    const char* value;
  };
  // A trailing CR is stripped from values, and an error such as RPRT -11 comes back as the code
  // with an empty value. "RPRT 0" without its newline is still incomplete, as more digits could
  // follow. A report whose number can't be read is complete with code -1, so it can't pass for
  // success.
  const Case cases[] = {
      {"get_freq:\nFrequency: 14025000\nRPRT 0\n", "Frequency", true, 0, "14025000"},
      {"get_freq:\r\nFrequency: 7010000\r\nRPRT 0\r\n", "Frequency", true, 0, "7010000"},
      {"get_mode:\nMode: CWR\nPassband: 500\nRPRT 0\n", "Mode", true, 0, "CWR"},
      {"get_freq:\nRPRT -11\n", "Frequency", true, -11, ""},
      {"get_freq:\nFrequency: 14025000\n", "Frequency", false, 0, "14025000"},
      {"get_freq:\nFrequency: 14025000\nRPRT 0", "Frequency", false, 0, "14025000"},
      {"set_freq: 7010000\nRPRT 0\n", "", true, 0, ""},
      {"RPRT x\n", "", true, -1, ""},
      {"", "Mode", false, 0, ""},
  };
  for (const Case& c : cases) {
    RigReply r = ParseRigReply(c.text, c.key);
    EXPECT_EQ(r.complete, c.complete) << c.text;
    // The link's completeness test and the parser must agree, or a reply could be handed over that
    // the parser calls unfinished.
    EXPECT_EQ(RigReplyComplete(c.text), c.complete) << c.text;
    // The code means something only in a complete reply; the 0 in the incomplete rows is a filler
    // and is not compared.
    if (r.complete) {
      EXPECT_EQ(r.code, c.code) << c.text;
    }
    EXPECT_EQ(r.value, c.value) << c.text;
  }
}

TEST(RigAddress, HostAndPort) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    int port;
  };
  // Brackets around an IPv6 host are taken off, so "[::1]:4532" gives host "::1". Port 0, 65536
  // and trailing letters are refused, as are an empty host and one holding blanks or a semicolon.
  const Case cases[] = {
      {"127.0.0.1:4532", true, "127.0.0.1", 4532}, {"localhost:4533", true, "localhost", 4533},
      {"[::1]:4532", true, "::1", 4532},           {"127.0.0.1", false, "", 0},
      {":4532", false, "", 0},                      {"127.0.0.1:0", false, "", 0},
      {"127.0.0.1:65536", false, "", 0},           {"127.0.0.1:45x", false, "", 0},
      {"host;rm -rf:4532", false, "", 0},          {"", false, "", 0},
  };
  for (const Case& c : cases) {
    std::string host;
    int port = 0;
    EXPECT_EQ(ParseRigAddress(c.text, host, port), c.ok) << c.text;
    // host and port are compared only on success; what a refused text leaves in them is not
    // pinned.
    if (c.ok) {
      EXPECT_EQ(host, c.host);
      EXPECT_EQ(port, c.port);
    }
  }
}

TEST(RigFileTest, AddressOrModelAndDevice) {
  // Comment lines starting with a semicolon and empty lines are skipped. Keys match in any case,
  // and blanks around keys and values are dropped, as the next file's "  DEVICE = /dev/ttyUSB0  "
  // shows.
  RigFile a = ParseRigFile({"; the radio", "Address = 127.0.0.1:4532", ""});
  EXPECT_EQ(a.problem, "");
  EXPECT_EQ(a.address, "127.0.0.1:4532");
  RigFile m = ParseRigFile({"model=3073", "  DEVICE = /dev/ttyUSB0  ", "Speed = 19200"});
  EXPECT_EQ(m.problem, "");
  EXPECT_EQ(RigDaemonArguments(m, 40001),
            std::vector<std::string>({"rigctld", "-m", "3073", "-r", "/dev/ttyUSB0", "-s", "19200", "-T",
                                      "127.0.0.1", "-t", "40001"}));
  // A device name with blanks or shell characters is one argument as it stands.
  RigFile odd = ParseRigFile({"Model = 1", "Device = /dev/serial/by-id/usb-My Radio; $(x)"});
  EXPECT_EQ(odd.problem, "");
  // Index 4 is the value after -r: rigctld, -m, 1, -r, then the device.
  EXPECT_EQ(RigDaemonArguments(odd, 4532)[4], "/dev/serial/by-id/usb-My Radio; $(x)");
  // Without a Speed line the pair -s and its value is left out, which makes nine arguments instead
  // of eleven.
  EXPECT_EQ(RigDaemonArguments(odd, 4532).size(), 9u);
  struct Bad {
    std::vector<std::string> lines;
    const char* problem;
  };
  // A device starting with a dash is refused because rigctld would read it as an option. A Model
  // without any Device gets the same text, and an unknown key is named in lower case.
  const Bad bad[] = {
      {{"Address = radio"}, "Address is no HOST:PORT"},
      {{"Model = 1; reboot", "Device = /dev/ttyUSB0"}, "Model is no number"},
      {{"Model = 1", "Device = --help"}, "Device is no device name"},
      {{"Model = 1"}, "Device is no device name"},
      {{"Model = 1", "Device = /dev/ttyUSB0", "Speed = fast"}, "Speed is no number"},
      {{"Port = 4532"}, "unknown key port"},
      {{}, "names no Address and no Model"},
  };
  for (const Bad& b : bad) EXPECT_EQ(ParseRigFile(b.lines).problem, b.problem) << b.problem;
}

// The device is looked at, never opened: what would keep rigctld from opening it.
TEST(RigDeviceCheck, MissingFolderAndNoPermissionAreNamedOtherDevicesGoAsTheyStand) {
  struct Case {
    std::string device;
    std::string problem;
  };
  // Names that are not paths pass unchecked. A path below something that is no folder, like
  // /dev/null/x, counts as missing, and a path too long for the line is replaced by the word
  // Device.
  const std::vector<Case> cases = {
      {"/dev/null", ""},
      {"localhost:4532", ""},  // a network radio's address, for rigctld to make sense of
      {"usb:0x1234", ""},
      {"/dev/ttyUSB97", "/dev/ttyUSB97 is missing"},
      {"/dev/null/x", "/dev/null/x is missing"},
      {"/", "/ is a folder"},
      {"/dev/euhfc-a-missing-device-with-a-long-name", "Device is missing"},
  };
  for (const Case& c : cases) EXPECT_EQ(RigDeviceProblem(c.device), c.problem) << c.device;
}

// For a user without the right to it (here nobody, in a child of its own, on a file only root may
// use) the device is named with the reason the README's permission paragraph answers.
TEST(RigDeviceCheck, ADeviceTheUserMayNotUseIsNamed) {
  // Only root can switch to another user id, so the test is skipped for everyone else.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  // The process id in the name keeps test runs going on at the same time off each other's files.
  const std::string own = ::testing::TempDir() + "euhfc_rig_own_" + std::to_string(::getpid());
  const std::string open = own + "_open";
  // One file only its owner may use and one open to everybody. The mode is set by chmod after
  // creation because the umask would cut down the mode given at creation.
  for (const auto& [path, mode] : {std::pair{own, 0600}, std::pair{open, 0666}}) {
    std::ofstream(path).put('x');
    ::chmod(path.c_str(), static_cast<mode_t>(mode));
  }
  // The child has its own copy of memory, so its answer has to come back through a pipe.
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  // Giving up root can't be undone, so a child does it and the test process keeps its rights for
  // the clean-up.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The group has to change first: once the user id is no longer root, setgid would be refused.
    // Exit status 2 marks a failed switch.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    const std::string said = RigDeviceProblem(own) + "|" + RigDeviceProblem(open);
    (void)!::write(pipeFds[1], said.data(), said.size());
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  char buffer[256];
  // The parent has closed its own write end, so if the child exits without writing, this read
  // returns 0 instead of blocking forever.
  const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Both files go before the assertion below, which would otherwise leave them behind when it
  // fails.
  std::remove(own.c_str());
  std::remove(open.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The path is too long to show beside the reason: the line names the key.
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(std::max<ssize_t>(n, 0))), "Device: no permission|");
}

// A CALL.frq line is date, time, call and whole hertz; it carries no band. A trailing CR is
// accepted, while a missing, fractional, negative or overflowing frequency gives no entry.
TEST(FrequencyFile, LinesAndTheQsoTheyBelongTo) {
  const std::string line = "AUG.08.2026  14   CW  13:47  DL1ABC       599 05   599 27     27    1";
  const QsoKey key = QsoKeyOfLogLine(line);
  EXPECT_EQ(key.date, "AUG.08.2026");
  EXPECT_EQ(key.time, "13:47");
  EXPECT_EQ(key.call, "DL1ABC");
  EXPECT_EQ(key.band, Band::B14);
  EXPECT_EQ(FormatFrequencyLine(key, 14'025'000), "AUG.08.2026 13:47 DL1ABC 14025000");
  auto f = ParseFrequencyLine("AUG.08.2026 13:47 DL1ABC 14025000\r");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->hz, 14'025'000);
  EXPECT_EQ(f->key.call, "DL1ABC");
  for (const char* bad : {"", "AUG.08.2026 13:47 DL1ABC", "AUG.08.2026 13:47 DL1ABC 14.025", "a b c d e",
                          "AUG.08.2026 13:47 DL1ABC -5", "AUG.08.2026 13:47 DL1ABC 99999999999999999999"})
    EXPECT_FALSE(ParseFrequencyLine(bad)) << bad;
}

// TakeFrequency uses an entry up, so two QSOs with the same call in the same minute get 14'025'000
// and then 14'026'000, in file order, and a third gets 0.
TEST(FrequencyFile, EachEntryGoesToOneQsoOnItsOwnBand) {
  FrequencyTable t = FrequencyTableOf({
      "AUG.08.2026 13:47 DL1ABC 14025000",
      "AUG.08.2026 13:47 DL1ABC 14026000",
      "AUG.08.2026 13:48 OK1AB 7010000",
      "AUG.08.2026 13:49 SP1XY 21010000",
      "garbage",
  });
  // The unreadable line is dropped without stopping the lines around it.
  ASSERT_EQ(t.entries.size(), 4u);
  EXPECT_EQ(TakeFrequency(t, {"AUG.08.2026", "13:47", "DL1ABC", Band::B14}), 14'025'000);
  EXPECT_EQ(TakeFrequency(t, {"AUG.08.2026", "13:47", "DL1ABC", Band::B14}), 14'026'000) << "a second QSO";
  EXPECT_EQ(TakeFrequency(t, {"AUG.08.2026", "13:47", "DL1ABC", Band::B14}), 0) << "none left";
  EXPECT_EQ(TakeFrequency(t, {"AUG.08.2026", "13:48", "OK1AB", Band::B3_5}), 0) << "the band was corrected";
  // The refused take on B3_5 left the 7'010'000 entry in the table, so it is still there for this
  // QSO with the same time and band but a different call.
  EXPECT_EQ(TakeFrequency(t, {"AUG.08.2026", "13:48", "OK1ABC", Band::B7}), 7'010'000) << "the call was corrected";
  EXPECT_EQ(TakeFrequency(t, {"AUG.08.2000", "13:49", "SP1XY", Band::B21}), 21'010'000) << "the year is not compared";
}

TEST(ConverterFrequencies, CabrilloInKilohertzAdifInMegahertz) {
  const std::string line = "AUG.08.2026  14   CW  13:47  DL1ABC       599 05   599 27     27    1";
  const std::string plain = ConvertCabrilloQso(line, "DL1TST");
  // Kilohertz are cut off, not rounded: 14'025'600 Hz gives 14025. Without a frequency the field
  // falls back to the band's 14000, and the rest of the line stays the same.
  const std::string tuned = ConvertCabrilloQso(line, "DL1TST", 14'025'600);
  EXPECT_EQ(plain.substr(0, 11), "QSO: 14000 ");
  EXPECT_EQ(tuned.substr(0, 11), "QSO: 14025 ");
  EXPECT_EQ(tuned.substr(11), plain.substr(11));
  // The field is five wide and right-aligned, so 1830 gets a leading blank and the later columns
  // stay in place.
  const std::string low = ConvertCabrilloQso("AUG.08.2026  1.8  CW  13:47  DL1ABC       599 05   599 27     27    1",
                                             "DL1TST", 1'830'500);
  EXPECT_EQ(low.substr(0, 11), "QSO:  1830 ");
  EXPECT_NE(ConvertAdifRecord(line).find("<FREQ:2>14 "), std::string::npos);
  // The number in the tag is the length of the value: "14.0256" has 7 characters, "14" has 2.
  EXPECT_NE(ConvertAdifRecord(line, 14'025'600).find("<FREQ:7>14.0256 "), std::string::npos);
  // Trailing zeros go, and the point with them when nothing is left behind it; single hertz
  // survive as the sixth decimal.
  EXPECT_EQ(MegahertzText(14'025'000), "14.025");
  EXPECT_EQ(MegahertzText(7'000'000), "7");
  EXPECT_EQ(MegahertzText(1'830'001), "1.830001");
  EXPECT_EQ(MegahertzText(28'450'000), "28.45");
}

}  // namespace
}  // namespace euhfc
