// The Linux key lines without any real device: a device-name file in a temporary folder naming
// devices that do not exist or are not serial lines.
#include <gtest/gtest.h>
#include <pty.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/keying_lines.h"
#include "platform/sidetone.h"

namespace euhfc::test {
namespace {

struct Folder {
  std::string path;
  Folder() {
    char tmpl[] = "/tmp/euhfc-lines-XXXXXX";
    path = ::mkdtemp(tmpl);
  }
  ~Folder() { std::filesystem::remove_all(path); }
  void Write(const std::string& name, const std::string& text) const { std::ofstream(path + "/" + name) << text; }
};

TEST(KeyLinesFile, NamesADeviceForAnyChoice) {
  auto names = ParseDeviceNames({
      "; key lines of this station",
      "COM1 = /dev/ttyUSB0\r",
      "  lpt2=/dev/parport3  ",
      "# COM2 = /dev/ttyUSB9",
      "NONE = /dev/ttyACM0",
      "COM9 = /dev/ttyUSB1",
      "COM3 =",
      "garbage without an equals sign",
  });
  EXPECT_EQ(names[1], "/dev/ttyUSB0");
  EXPECT_EQ(names[2], "");
  EXPECT_EQ(names[3], "");
  EXPECT_EQ(names[6], "/dev/parport3");
  EXPECT_EQ(names[7], "/dev/ttyACM0");
}

TEST(KeyLinesFile, DefaultsWithoutAFileAndOverridesWithOne) {
  Folder folder;
  KeyingLines lines;
  lines.folder = folder.path;
  EXPECT_EQ(DeviceForChoice(lines, 1), "/dev/ttyS0");
  EXPECT_EQ(DeviceForChoice(lines, 4), "/dev/ttyS3");
  EXPECT_EQ(DeviceForChoice(lines, 5), "/dev/parport0");
  EXPECT_EQ(DeviceForChoice(lines, 6), "/dev/parport1");
  EXPECT_EQ(DeviceForChoice(lines, 7), "");
  EXPECT_EQ(DeviceForChoice(lines, 0), "");
  folder.Write(std::string(kKeyLinesFileName), "COM1 = /dev/ttyUSB0\nLPT1 = /dev/parport2\n");
  EXPECT_EQ(DeviceForChoice(lines, 1), "/dev/ttyUSB0");
  EXPECT_EQ(DeviceForChoice(lines, 2), "/dev/ttyS1");
  EXPECT_EQ(DeviceForChoice(lines, 5), "/dev/parport2");
}

TEST(KeyLines, MissingOrUnsuitableDevicesResolveToNoPortWithTheirReason) {
  Folder folder;
  folder.Write("not-a-tty", "plain file\n");
  folder.Write(std::string(kKeyLinesFileName), "COM1 = /tmp/no-dev-1\nCOM2 = " + folder.path +
                                                   "/not-a-tty\nCOM3 = /dev/null\nLPT1 = /dev/null\n"
                                                   "LPT2 = /tmp/no-dev-6\n");
  KeyingLines lines;  // used directly: installing it would also change this process's scheduling
  lines.folder = folder.path;
  struct Case {
    int choice;
    std::string why;
  };
  const Case cases[] = {
      {1, "/tmp/no-dev-1: No such file or directory"},
      // A name too long for the note line loses its start, never the reason.
      {2, "..." + (folder.path + "/not-a-tty").substr(folder.path.size() + 10 - 20) + " is not a serial line"},
      {3, "/dev/null is not a serial line"},
      {5, "/dev/null is not a parallel port"},
      {6, "/tmp/no-dev-6: No such file or directory"},
      {7, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    std::string why;
    EXPECT_EQ(ResolveKeyingLine(lines, c.choice, &why), 0);
    EXPECT_EQ(why, c.why);
    EXPECT_LE(why.size(), kReasonWidth);
    EXPECT_EQ(lines.fd, -1);
    EXPECT_EQ(KeyingLineNote(lines, c.choice), "");  // no permission problem to report
    WriteKeyingRegister(lines, kPortRegister[c.choice], 0x03);  // nothing open: nothing happens
    EXPECT_EQ(ReadKeyingRegister(lines, kPortRegister[c.choice]), 0);
  }
}

// A key line named on the terminal the logger runs on is refused before it is opened.
TEST(KeyLines, TheLoggersOwnTerminalIsNotAKeyLine) {
  int master = -1, slave = -1;
  char name[256] = {};
  ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
  Folder folder;
  folder.Write(std::string(kKeyLinesFileName), std::string("COM3 = ") + name + "\n");
  const int savedIn = ::dup(STDIN_FILENO);
  ::dup2(slave, STDIN_FILENO);
  KeyingLines lines;
  lines.folder = folder.path;
  std::string why;
  const uint16_t address = ResolveKeyingLine(lines, 3, &why);
  ::dup2(savedIn, STDIN_FILENO);
  ::close(savedIn);
  ::close(slave);
  ::close(master);
  EXPECT_EQ(address, 0);
  EXPECT_EQ(why, std::string(name) + " is the logger's own terminal");
  EXPECT_EQ(lines.fd, -1);
}

TEST(KeyLines, PermissionFailuresSayWhichGroupToJoin) {
  Folder folder;
  folder.Write("ttyUSB7", "");
  const std::string device = folder.path + "/ttyUSB7";
  std::string text = OpenFailureText(device, EACCES, LineKind::Serial);
  EXPECT_EQ(text.rfind("...", 0), 0u) << text;  // the group is that of the device
  EXPECT_NE(text.find("/ttyUSB7: no access, join group "), std::string::npos) << text;
  EXPECT_LE(text.size(), kReasonWidth);
  EXPECT_EQ(OpenFailureText("/nonexistent/ttyUSB0", EPERM, LineKind::Serial),
            "...nt/ttyUSB0: no access, join group dialout");  // shorter, and the name cut, to fit
  EXPECT_EQ(OpenFailureText("/none/ttyS0", EPERM, LineKind::Serial), "No access to /none/ttyS0: join group dialout");
  EXPECT_EQ(OpenFailureText("/dev/ttyUSB0", EPERM, LineKind::Serial), "/dev/ttyUSB0: no access, join group dialout");
  EXPECT_EQ(OpenFailureText("/nonexistent/parport0", EACCES, LineKind::Parallel),
            "...istent/parport0: no access, join group lp");
  EXPECT_EQ(OpenFailureText("/dev/ttyS3", EIO, LineKind::Serial), "/dev/ttyS3: Input/output error");
}

TEST(KeyLines, RegisterBitsMapOntoDtrAndRts) {
  EXPECT_EQ(ModemBitsToRegister(0), 0);
  EXPECT_EQ(ModemBitsToRegister(TIOCM_DTR), 0x01);
  EXPECT_EQ(ModemBitsToRegister(TIOCM_RTS | TIOCM_CTS | TIOCM_CD), 0x02);
  EXPECT_EQ(ModemBitsToRegister(TIOCM_RTS | TIOCM_DTR), 0x03);
  // Writing leaves every other modem bit as it was.
  EXPECT_EQ(RegisterToModemBits(TIOCM_CTS | TIOCM_DTR, 0x02), TIOCM_CTS | TIOCM_RTS);
  EXPECT_EQ(RegisterToModemBits(TIOCM_RTS | TIOCM_DTR | TIOCM_CAR, 0x00), TIOCM_CAR);
  EXPECT_EQ(RegisterToModemBits(0, 0x03), TIOCM_RTS | TIOCM_DTR);
  EXPECT_EQ(RegisterToModemBits(0, 0x08 | 0x04), 0);
}

// Without a sound system the sidetone is silence: no error, nothing printed on the terminal.
TEST(Sidetone, StartsQuietlyWhateverTheMachineHas) {
  std::FILE* capture = std::tmpfile();
  ASSERT_NE(capture, nullptr);
  std::fflush(stderr);
  int saved = ::dup(STDERR_FILENO);
  ::dup2(::fileno(capture), STDERR_FILENO);
  Sidetone tone;
  Platform p;
  InstallSidetone(p, tone);
  p.toneOn(544);
  p.toneOn(10);
  p.toneOff();
  StopSidetone(tone);
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  EXPECT_EQ(std::ftell(capture), 0) << "the sound libraries printed on standard error";
  std::fclose(capture);
  EXPECT_FALSE(tone.ready);
  EXPECT_FALSE(tone.sounding);
}

TEST(Sidetone, ToneCallsWithoutAGeneratorDoNothing) {
  Sidetone tone;
  SidetoneOn(tone, 544);
  EXPECT_FALSE(tone.sounding);
  SidetoneOff(tone);
  EXPECT_FALSE(tone.sounding);
}

}  // namespace
}  // namespace euhfc::test

namespace euhfc::test {
namespace {

TEST(PreciseDelay, SleepsShortOfTheDeadlineAndSpinsToIt) {
  Platform p;
  std::vector<int64_t> coarse;
  p.delayUntil = [&coarse](int64_t d) { coarse.push_back(d); };
  InstallPreciseDelay(p);
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const int64_t deadline = ts.tv_sec * 1000000LL + ts.tv_nsec / 1000 + 2000;
  p.delayUntil(deadline);
  clock_gettime(CLOCK_MONOTONIC, &ts);
  EXPECT_GE(ts.tv_sec * 1000000LL + ts.tv_nsec / 1000, deadline);
  EXPECT_EQ(coarse, (std::vector<int64_t>{deadline - kSpinMicros}));
}

}  // namespace
}  // namespace euhfc::test

namespace euhfc::test {
namespace {

// Real-time scheduling follows the transmitter: taken when a write keys PTT or the key, given back
// when the line goes idle or is restored, so that nothing else of the logger runs in that class.
// The line is set up by hand (no device is opened); the writes themselves then do nothing.
TEST(KeyLines, RealTimeSchedulingOnlyWhileTheTransmitterIsKeyed) {
  Platform p;
  KeyingLines lines;
  InstallKeyingLines(p, lines);
  ASSERT_EQ(sched_getscheduler(0), SCHED_OTHER) << "installing the lines changes nothing yet";
  const bool granted = RequestRealTimeScheduling();
  ReleaseRealTimeScheduling();
  struct Case {
    LineKind kind;
    uint16_t address;
    uint8_t value;
    bool keyed;
  };
  const Case cases[] = {
      {LineKind::Serial, 0x3FC, 0x02, true},     // PTT
      {LineKind::Serial, 0x3FC, 0x03, true},     // key
      {LineKind::Serial, 0x3FC, 0x00, false},    // idle
      {LineKind::Serial, 0x3FC, 0x03, true},
      {LineKind::Serial, 0x2FC, 0x00, true},     // not the open line: no change
      {LineKind::Serial, 0x3FC, 0x00, false},
      {LineKind::Parallel, 0x37A, 0xED, true},   // PTT of a register read as 0xE4
      {LineKind::Parallel, 0x37A, 0xE5, true},   // key
      {LineKind::Parallel, 0x37A, 0xE8, false},  // idle
      {LineKind::Parallel, 0x37A, 0xED, true},
      {LineKind::Parallel, 0x37A, 0xE4, false},  // the saved value put back at quit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int(c.value) << " at " << c.address);
    lines.kind = c.kind;
    lines.address = c.kind == LineKind::Serial ? 0x3FC : 0x37A;
    p.portWrite(c.address, c.value);
    EXPECT_EQ(lines.realTime, granted && c.keyed);
    EXPECT_EQ(sched_getscheduler(0) & ~SCHED_RESET_ON_FORK, granted && c.keyed ? SCHED_FIFO : SCHED_OTHER);
  }
  p.portWrite(0x37A, 0xED);
  CloseKeyingLine(lines);  // a line closed while keyed gives the class back too
  EXPECT_FALSE(lines.realTime);
  EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER);
}

}  // namespace
}  // namespace euhfc::test
