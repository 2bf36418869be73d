// The system console is never a key line: the decision from device numbers and a sysfs tree made
// in a temporary folder, and the refusal of a pseudo terminal that this tree names as the console.
// No real serial device is opened.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/keying_lines.h"

namespace euhfc::test {
namespace {

struct FakeSys {
  std::string path;
  FakeSys() {
    char tmpl[] = "/tmp/euhfc-sys-XXXXXX";
    path = ::mkdtemp(tmpl);
  }
  ~FakeSys() { std::filesystem::remove_all(path); }
  void Write(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(path + "/" + name).parent_path());
    std::ofstream(path + "/" + name) << text;
  }
  // The kernel's console list and each tty's major:minor, as sysfs shows them.
  void Console(const std::string& active) const { Write("class/tty/console/active", active); }
  void Tty(const std::string& name, unsigned major, unsigned minor) const {
    Write("class/tty/" + name + "/dev", std::to_string(major) + ":" + std::to_string(minor) + "\n");
  }
};

TEST(ConsoleTty, NamedByTheKernelsActiveListAndMatchedByDeviceNumber) {
  FakeSys sys;
  sys.Console("tty0 ttyS0\n");
  sys.Tty("tty0", 4, 0);
  sys.Tty("ttyS0", 4, 64);
  sys.Tty("ttyS1", 4, 65);
  sys.Tty("ttyUSB0", 188, 0);
  struct Case {
    unsigned major, minor;
    const char* console;
  };
  const Case cases[] = {
      {4, 64, "ttyS0"},   // console=ttyS0: COM1's default device
      {4, 0, "tty0"},     // the first name of the list counts as well
      {4, 65, ""},        // COM2 is no console although its tty is listed in sysfs
      {188, 0, ""},       // a USB adapter
      {5, 1, "console"},  // /dev/console itself, whatever the list says
      {5, 0, ""},         // /dev/tty is the own terminal, refused elsewhere
      {64, 4, ""},        // major and minor the other way round
  };
  for (const Case& c : cases)
    EXPECT_EQ(ConsoleTtyOf(makedev(c.major, c.minor), sys.path), c.console) << c.major << ":" << c.minor;
}

TEST(ConsoleTty, AListOrDeviceFileThatSaysNothingRefusesNothingButTheConsoleItself) {
  struct Case {
    const char* what;
    const char* active;  // nullptr: no such file (a container without sysfs)
    const char* dev;     // ttyS0's dev file; nullptr: none
  };
  const Case cases[] = {
      {"no list", nullptr, "4:64\n"},
      {"empty list", "", "4:64\n"},
      {"listed tty without a dev file", "ttyS0\n", nullptr},
      {"dev file without a colon", "ttyS0\n", "464\n"},
      {"dev file with more after the minor", "ttyS0\n", "4:64x\n"},
      {"dev file with no minor", "ttyS0\n", "4:\n"},
      {"a name that leads out of class/tty", "../../ttyS0\n", "4:64\n"},
  };
  for (const Case& c : cases) {
    FakeSys sys;
    if (c.active) sys.Console(c.active);
    if (c.dev) sys.Write("class/tty/ttyS0/dev", c.dev);
    sys.Write("ttyS0/dev", "4:64\n");  // what "../../ttyS0" would reach
    EXPECT_EQ(ConsoleTtyOf(makedev(4, 64), sys.path), "") << c.what;
    EXPECT_EQ(ConsoleTtyOf(makedev(5, 1), sys.path), "console") << c.what;
  }
  FakeSys spaced;
  spaced.Console("  tty1\tttyS0  ");  // blanks and tabs around the names, no line end
  spaced.Tty("ttyS0", 4, 64);
  EXPECT_EQ(ConsoleTtyOf(makedev(4, 64), spaced.path), "ttyS0");
}

// A pseudo terminal stands for the serial console: the fake tree lists it by its own number.
struct ConsolePty {
  int master = -1, slave = -1;
  std::string name;
  dev_t rdev = 0;
  ConsolePty() {
    char buffer[128] = {};
    EXPECT_EQ(::openpty(&master, &slave, buffer, nullptr, nullptr), 0);
    name = buffer;
    struct stat st{};
    EXPECT_EQ(::stat(name.c_str(), &st), 0);
    rdev = st.st_rdev;
  }
  ~ConsolePty() {
    ::close(slave);
    ::close(master);
  }
};

TEST(ConsoleRefusal, TheConsoleIsRefusedBeforeItIsOpenedAsKeyLineOrKeyer) {
  ConsolePty pty;
  FakeSys sys;
  sys.Console("tty0 ttyFAKE\n");
  sys.Tty("ttyFAKE", major(pty.rdev), minor(pty.rdev));
  FakeSys folder;  // the contest folder
  folder.Write(std::string(kKeyLinesFileName), "COM2 = " + pty.name + "\nCOM3 = winkeyer:" + pty.name + "\n");
  KeyingLines lines;  // used directly: installing it would also change this process's scheduling
  lines.folder = folder.path;
  lines.sysRoot = sys.path;
  const std::string refusal = pty.name + " is the system console";
  EXPECT_EQ(ConsoleRefusal(lines, pty.name), refusal);
  for (int choice : {2, 3}) {
    SCOPED_TRACE(choice);
    std::string why;
    EXPECT_EQ(ResolveKeyingLine(lines, choice, &why), 0);
    EXPECT_EQ(why, refusal);
    EXPECT_EQ(lines.fd, -1);
    EXPECT_EQ(lines.keyerDevice, nullptr);
    // The port screen says it as soon as the choice is highlighted, with nothing opened.
    EXPECT_EQ(KeyingLineNote(lines, choice), refusal);
  }

  // The same terminal when the console is another one: taken on to the open, which finds a pseudo
  // terminal has no modem lines.
  sys.Console("ttyS0\n");
  sys.Tty("ttyS0", 4, 64);
  EXPECT_EQ(ConsoleRefusal(lines, pty.name), "");
  EXPECT_EQ(KeyingLineNote(lines, 2), "");
  std::string why;
  EXPECT_EQ(ResolveKeyingLine(lines, 2, &why), 0);
  EXPECT_EQ(why, pty.name + " has no modem lines");
}

TEST(ConsoleRefusal, OnlyCharacterDevicesAreLookedUp) {
  FakeSys sys;
  sys.Console("ttyS0\n");
  sys.Tty("ttyS0", 4, 64);
  KeyingLines lines;
  lines.sysRoot = sys.path;
  sys.Write("plain", "a file\n");
  for (const std::string& device : {std::string(), sys.path + "/plain", sys.path, std::string("/tmp/no-such-dev")})
    EXPECT_EQ(ConsoleRefusal(lines, device), "") << device;
  // /dev/console is the console on every machine.
  EXPECT_EQ(ConsoleRefusal(lines, "/dev/console"), "/dev/console is the system console");
}

// /dev/tty is whichever terminal the logger runs on: refused as its own terminal before any open.
TEST(ConsoleRefusal, TheControllingTerminalsAliasIsTheOwnTerminal) {
  FakeSys folder;
  folder.Write(std::string(kKeyLinesFileName), "COM1 = /dev/tty\nCOM2 = winkeyer:/dev/tty\n");
  KeyingLines lines;
  lines.folder = folder.path;
  for (int choice : {1, 2}) {
    std::string why;
    EXPECT_EQ(ResolveKeyingLine(lines, choice, &why), 0) << choice;
    EXPECT_EQ(why, "/dev/tty is the logger's own terminal") << choice;
    EXPECT_EQ(lines.fd, -1) << choice;
  }
}

}  // namespace
}  // namespace euhfc::test
