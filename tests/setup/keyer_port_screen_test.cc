// The CW port screen names the device behind every choice, as Keylines.ini resolves it, and
// refuses the system console in one line. The key lines are read from a folder of their own; the
// console is a pseudo terminal that a fake sysfs tree names as such, no serial device is opened.
#include "setup/keyer_port_screen.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "keyer/keyer_fixture.h"
#include "platform/keying_lines.h"

namespace euhfc::test {
namespace {

struct Folder {
  std::string path;
  Folder() {
    char tmpl[] = "/tmp/euhfc-ports-XXXXXX";
    path = ::mkdtemp(tmpl);
  }
  ~Folder() { std::filesystem::remove_all(path); }
  void Write(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(path + "/" + name).parent_path());
    std::ofstream(path + "/" + name) << text;
  }
};

// The port screen on the headless platform with the real key-line look-ups of a folder (not
// installed whole: that would also change this process's scheduling).
struct PortRig {
  Folder folder;
  KeyingLines lines;
  KeyerRig rig;
  explicit PortRig(const std::string& script, const std::string& keyLines) : rig(script) {
    if (!keyLines.empty()) folder.Write(std::string(kKeyLinesFileName), keyLines);
    lines.folder = folder.path;
    Platform& p = rig.platform;
    p.resolvePort = [this](int choice, std::string* why) { return ResolveKeyingLine(lines, choice, why); };
    p.portNote = [this](int choice) { return KeyingLineNote(lines, choice); };
    p.portThrough = [this](int choice) { return KeyerThrough(lines, choice); };
    p.portDevice = [this](int choice, size_t width) { return PortDevice(lines, choice, width); };
  }
  // Runs the screen from choice until it is left or the script ends; true when it was left.
  bool Run(int& choice) {
    try {
      RunCwPortScreen(rig.lg(), choice);
      return true;
    } catch (const HeadlessEnd&) {
      return false;
    }
  }
  const Screen& screen() { return rig.lg().screen; }
};

std::string Padded(const std::string& text, size_t width) { return text + std::string(width - text.size(), ' '); }

constexpr const char* kStationKeyLines =
    "; key lines of this station\n"
    "COM2 = /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0\n"
    "COM3 = winkeyer:/dev/serial/by-id/usb-FTDI_FT231X_USB_UART_DN0ABCDE-if00-port0\n"
    "COM4 = cwdaemon:127.0.0.1:6789\n"
    "LPT2 = rig\n";

TEST(PortDevices, EveryChoiceNamesItsDeviceAboveTheForm) {
  PortRig r("", kStationKeyLines);
  int choice = 7;
  EXPECT_FALSE(r.Run(choice));
  struct Row {
    int col, row;
    const char* text;
  };
  // Each entry is 37 columns: a name too long loses its start, a keyer's name stays whole.
  const Row rows[] = {
      {3, 3, "COM1 /dev/ttyS0"},
      {3, 4, "COM2 ...2R_USB_UART_A1B2C3-if00-port0"},
      {3, 5, "COM3 WinKeyer ..._DN0ABCDE-if00-port0"},
      {3, 6, "COM4 cwdaemon 127.0.0.1:6789"},
      {42, 3, "LPT1 /dev/parport0"},
      {42, 4, "LPT2 rig (needs Rig.ini)"},
      {42, 5, "NONE no key line (sidetone only)"},
      {42, 6, ""},
  };
  for (const Row& row : rows) EXPECT_EQ(TextAt(r.screen(), row.col, row.row, 37), Padded(row.text, 37)) << row.text;
  EXPECT_EQ(TextAt(r.screen(), 40, 3, 2), "  ");  // the columns are apart
}

TEST(PortDevices, WithoutKeylinesIniTheStandardDevicesAndTheHighlightedOneInWhite) {
  PortRig r("DOWN", "");
  int choice = 7;
  EXPECT_FALSE(r.Run(choice));
  const std::pair<int, int> places[] = {{3, 3}, {3, 4}, {3, 5}, {3, 6}, {42, 3}, {42, 4}, {42, 5}};
  const char* texts[] = {"COM1 /dev/ttyS0",    "COM2 /dev/ttyS1",    "COM3 /dev/ttyS2",
                         "COM4 /dev/ttyS3",    "LPT1 /dev/parport0", "LPT2 /dev/parport1",
                         "NONE no key line (sidetone only)"};
  for (int c = 1; c <= 7; ++c) {
    const auto [col, row] = places[c - 1];
    EXPECT_EQ(TextAt(r.screen(), col, row, 37), Padded(texts[c - 1], 37)) << c;
    EXPECT_EQ(TextColorAt(r.screen(), col, row), c == 1 ? 15 : 7) << c;  // DOWN from NONE wrapped to COM1
    EXPECT_EQ(BackColorAt(r.screen(), col, row), 0) << c;
  }
}

TEST(PortDevices, TheListGoesWhenTheScreenIsLeft) {
  for (const char* script : {"ENTER", "SHIFT_TAB"}) {
    PortRig r(script, kStationKeyLines);
    int choice = 7;
    EXPECT_TRUE(r.Run(choice)) << script;
    for (int row = 3; row <= 6; ++row) EXPECT_EQ(TextAt(r.screen(), 3, row, 76), std::string(76, ' ')) << script << row;
  }
}

// A pseudo terminal that the fake sysfs tree lists as the console, named for COM1.
struct ConsoleOnCom1 {
  int master = -1, slave = -1;
  std::string name;
  Folder sys;
  ConsoleOnCom1() {
    char buffer[128] = {};
    EXPECT_EQ(::openpty(&master, &slave, buffer, nullptr, nullptr), 0);
    name = buffer;
    struct stat st{};
    EXPECT_EQ(::stat(name.c_str(), &st), 0);
    sys.Write("class/tty/console/active", "ttyFAKE\n");
    const std::string number = std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev));
    sys.Write("class/tty/ttyFAKE/dev", number + "\n");
  }
  ~ConsoleOnCom1() {
    ::close(slave);
    ::close(master);
  }
};

TEST(PortDevices, TheConsoleIsRefusedWithOneLineAndNoneStillGoesOn) {
  ConsoleOnCom1 console;
  const std::string refusal = console.name + " is the system console";
  struct Case {
    const char* script;
    bool left;
    int choice;
    bool noted;
  };
  const Case cases[] = {
      {"DOWN", false, 1, true},             // highlighted: said before Enter
      {"DOWN ENTER", false, 1, true},       // Enter: refused, the screen stays
      {"DOWN ENTER DOWN", false, 2, false},  // COM2's /dev/ttyS1 does not exist here, or is no console
      {"DOWN ENTER UP ENTER", true, 7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    PortRig r(c.script, "COM1 = " + console.name + "\nCOM2 = /tmp/euhfc-no-such-line\n");
    r.lines.sysRoot = console.sys.path;
    int choice = 7;
    EXPECT_EQ(r.Run(choice), c.left);
    EXPECT_EQ(choice, c.choice);
    EXPECT_EQ(r.lines.fd, -1);
    const std::string note = TextAt(r.screen(), 3, 23, 44);
    if (c.noted) {
      EXPECT_EQ(note, Padded(refusal, 44));
      EXPECT_EQ(TextColorAt(r.screen(), 3, 23), 12);
    } else {
      EXPECT_EQ(note.find("system console"), std::string::npos) << note;
    }
  }
}

}  // namespace
}  // namespace euhfc::test
