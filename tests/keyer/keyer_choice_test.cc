// Keylines.ini naming a keyer device instead of a key line, and what the choice resolves to.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "keyer/morse.h"
#include "keyer/winkeyer_double.h"
#include "platform/keying_lines.h"

namespace euhfc::test {
namespace {

TEST(KeyerName, WhatAKeylinesLineNames) {
  struct Case {
    const char* name;
    std::string_view backEnd;  // the row's name; "" for a key line
    const char* where;
  };
  const Case cases[] = {
      {"/dev/ttyUSB0", "", "/dev/ttyUSB0"},
      {"winkeyer:/dev/ttyUSB0", "winkeyer", "/dev/ttyUSB0"},
      {"WinKeyer: /dev/serial/by-id/usb-K1EL", "winkeyer", "/dev/serial/by-id/usb-K1EL"},
      {"cwdaemon:127.0.0.1:6789", "cwdaemon", "127.0.0.1:6789"},
      {"CWDAEMON", "cwdaemon", "127.0.0.1:6789"},
      {"rig", "rig", ""},
      {"rigx", "", "rigx"},
      {"winkeyers:/dev/x", "", "winkeyers:/dev/x"},
  };
  for (const Case& c : cases) {
    const KeyerName k = ParseKeyerName(c.name);
    // backEnd is null for a key line, which the table writes as an empty name.
    EXPECT_EQ(k.backEnd ? k.backEnd->name : "", c.backEnd) << c.name;
    EXPECT_EQ(k.where, c.where) << c.name;
  }
}

struct Folder {
  // The prefix differs from that of the other keyer tests, so their folders cannot meet within one
  // process.
  std::string path = ::testing::TempDir() + "keyer_choice_" + std::to_string(::getpid());
  explicit Folder(const std::string& ini) {
    std::filesystem::create_directories(path);
    std::ofstream(path + "/Keylines.ini") << ini;
  }
  ~Folder() { std::filesystem::remove_all(path); }
};

TEST(KeyerChoice, EachChoiceSaysWhatItKeysThroughOrWhyNot) {
  MorseTable morse;
  BuildMorseTable(morse);
  WinKeyerDouble keyer(morse);
  Folder folder("COM3 = winkeyer:" + keyer.Device() + "\nCOM4=cwdaemon:127.0.0.1:9\nLPT2 = rig\n");
  KeyingLines lines;
  lines.folder = folder.path;
  Platform p;
  InstallKeyingLines(p, lines);
  EXPECT_EQ(p.portThrough(3), "keys through WinKeyer " + keyer.Device());
  // portThrough only reports what the file names, without trying it: the same choice fails to open
  // further down.
  EXPECT_EQ(p.portThrough(4), "keys through cwdaemon 127.0.0.1:9");
  EXPECT_EQ(p.portThrough(6), "keys through rig (needs Rig.ini)");
  // LPT1, choice 5, is not in the file, so there is no keyer to report.
  EXPECT_EQ(p.portThrough(5), "");
  std::string why;
  EXPECT_EQ(p.resolvePort(3, &why), 0);
  EXPECT_EQ(why, "");
  ASSERT_NE(p.keyerDevice, nullptr);
  EXPECT_EQ(p.keyerDevice->label, "WinKeyer " + keyer.Device());
  ASSERT_EQ(p.watched.size(), 1u);
  EXPECT_EQ(p.watched[0].fd, lines.keyer.fd);
  // Choosing a keyer that cannot open still lets go of the one before: the WinKeyer and its
  // watched descriptor are both gone afterwards.
  EXPECT_EQ(p.resolvePort(6, &why), 0);
  EXPECT_EQ(why, kRigNotReady);
  EXPECT_EQ(p.keyerDevice, nullptr);
  EXPECT_TRUE(p.watched.empty());
  EXPECT_EQ(p.resolvePort(4, &why), 0);
  EXPECT_EQ(why, "cwdaemon 127.0.0.1:9 does not answer");
  EXPECT_EQ(p.keyerDevice, nullptr);
  CloseKeyingLine(lines);
}

}  // namespace
}  // namespace euhfc::test
