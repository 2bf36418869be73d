// The keyer back ends as rows: every row pinned, each Keylines.ini name opening its own row, a row's
// state living in the device record, and the one choice between the key line and a device.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "keyer/device_fixture.h"
#include "keyer/keyer_in_use.h"
#include "keyer/morse.h"
#include "keyer/winkeyer_double.h"
#include "platform/keyer_back_ends.h"
#include "platform/keying_lines.h"

namespace euhfc::test {
namespace {

using OpenFn = bool (*)(const KeyingLines&, const std::string&, CwDevice&, std::string*);

// Compares the table with a copy written out here, in order and down to the open functions, so
// adding, moving or renaming a row means changing this test too.
TEST(KeyerBackEnds, EveryRowPinned) {
  struct Row {
    std::string_view name, shown, defaultWhere;
    bool isDevice;
    OpenFn open;
    const char* throughX;  // what the port screen says for where "X" with no radio set up
  };
  const Row want[] = {
      {"winkeyer", "WinKeyer", "", true, OpenWinKeyerDevice, "keys through WinKeyer X"},
      {"cwdaemon", "cwdaemon", "127.0.0.1:6789", false, OpenCwDaemonDevice, "keys through cwdaemon X"},
      {"rig", "rig", "", false, OpenRigHook, "keys through rig (needs Rig.ini)"},
  };
  // Must stop the test on a mismatch, since the loop indexes both tables by the same i.
  ASSERT_EQ(kKeyerBackEnds.size(), std::size(want));
  // No rig hooks are set in these lines, so the rig row asks for Rig.ini and ignores the "X".
  const KeyingLines lines;
  for (size_t i = 0; i < std::size(want); ++i) {
    const KeyerBackEnd& row = kKeyerBackEnds[i];
    EXPECT_EQ(row.name, want[i].name) << i;
    EXPECT_EQ(row.shown, want[i].shown) << i;
    EXPECT_EQ(row.defaultWhere, want[i].defaultWhere) << i;
    EXPECT_EQ(row.isDevice, want[i].isDevice) << i;
    EXPECT_EQ(row.open, want[i].open) << i;
    EXPECT_EQ(row.through(row, lines, "X"), want[i].throughX) << i;
  }
}

// Gives a loopback UDP port on which nothing listens: port 0 in the zeroed address lets the kernel
// choose a free one, getsockname reads it back, and the socket is closed again. The port is not
// reserved after that.
int FreeUdpPort() {
  int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

struct Folder {
  // The process id keeps test processes running side by side apart. Within one process the path is
  // the same each time, so only one Folder may exist at once.
  std::string path = ::testing::TempDir() + "keyer_back_ends_" + std::to_string(::getpid());
  explicit Folder(const std::string& ini) {
    std::filesystem::create_directories(path);
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(path + "/Keylines.ini") << ini;
  }
  ~Folder() { std::filesystem::remove_all(path); }
};

// The radio's keyer as the rig connection hands it over: a record of its own, its closes counted.
struct RigHook {
  int opens = 0, closes = 0;
  // Both hooks that count keep a pointer to this object, so it must stay in place for as long as
  // the lines may open or close the radio's keyer.
  void Set(KeyingLines& lines) {
    lines.rigWhere = [] { return std::string("127.0.0.1:4532"); };
    lines.openRig = [this](CwDevice& d, std::string*) {
      ++opens;
      d.label = "rig 127.0.0.1:4532";
      d.close = [this] { ++closes; };
      return true;
    };
  }
};

TEST(KeyerBackEnds, EachChoiceOpensItsOwnRowAndTheRecordOwnsItsState) {
  MorseTable morse;
  BuildMorseTable(morse);
  WinKeyerDouble keyer(morse);
  const std::string silent = "127.0.0.1:" + std::to_string(FreeUdpPort());
  // COM1 to COM4 are choices 1 to 4 and LPT1 is choice 5. The odd capitals check that names match
  // in either case.
  Folder folder("COM2 = WinKeyer:" + keyer.Device() + "\nCOM3 = cwdaemon:" + silent + "\nCOM4 = winkeyer\nLPT1 = RIG\n");
  KeyingLines lines;
  lines.folder = folder.path;
  RigHook rig;
  rig.Set(lines);
  Platform p;
  InstallKeyingLines(p, lines);
  EXPECT_EQ(p.portThrough(5), "keys through rig (127.0.0.1:4532)");

  std::string why;
  // A keyer device has no port address, so 0 comes back on success too; an empty reason and a set
  // keyerDevice tell success from failure.
  EXPECT_EQ(p.resolvePort(2, &why), 0);
  EXPECT_EQ(why, "");
  ASSERT_NE(p.keyerDevice, nullptr);
  EXPECT_EQ(p.keyerDevice->label, "WinKeyer " + keyer.Device());
  // A weak pointer watches the state without keeping it alive, so it expires as soon as the record
  // lets go.
  const std::weak_ptr<void> winkeyerState = lines.keyer.state;
  EXPECT_FALSE(winkeyerState.expired());

  EXPECT_EQ(p.resolvePort(5, &why), 0);
  EXPECT_EQ(rig.opens, 1);
  ASSERT_NE(p.keyerDevice, nullptr);
  EXPECT_EQ(p.keyerDevice->label, "rig 127.0.0.1:4532");
  EXPECT_TRUE(winkeyerState.expired()) << "the WinKeyer's state outlived its record";
  // The WinKeyer's descriptor has to leave the watch list with its device, or the wait for keys
  // would go on polling it.
  EXPECT_TRUE(p.watched.empty());

  EXPECT_EQ(p.resolvePort(3, &why), 0);
  EXPECT_EQ(why, "cwdaemon " + silent + " does not answer");
  EXPECT_EQ(rig.closes, 1);  // the radio's keyer was left for the cwdaemon choice
  EXPECT_EQ(p.keyerDevice, nullptr);

  EXPECT_EQ(p.resolvePort(4, &why), 0);
  // rfind with position 0 tests the start of the text only; the length is checked separately
  // against the note line's width.
  EXPECT_EQ(why.rfind("winkeyer: needs a device", 0), 0u) << why;
  EXPECT_LE(why.size(), kReasonWidth);
  EXPECT_EQ(p.keyerDevice, nullptr);
  CloseKeyingLine(lines);
  // The radio's keyer was already closed when choice 3 was made, so this last close must not count
  // a second time.
  EXPECT_EQ(rig.closes, 1);
}

TEST(KeyerInUse, TheDeviceWhenOneIsOpenElseTheKeyLine) {
  DeviceRig rig;
  EXPECT_EQ(&KeyerInUse(rig.lg().platform), &kLineKeyer);
  // Never opened: the choice depends only on whether the platform's keyerDevice pointer is set.
  CwDevice device;
  rig.Use(device);
  EXPECT_EQ(&KeyerInUse(rig.lg().platform), &kDeviceKeyer);
  EXPECT_FALSE(kLineKeyer.sending(rig.lg().keyer, rig.lg().platform));
}

}  // namespace
}  // namespace euhfc::test
