// Starting the radio on a bare RigState and Platform, no Logger: what is wrong with Rig.ini comes
// back as text and nothing is drawn; a good Address hands the connection to the key wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../session.h"
#include "platform/headless.h"
#include "rig/rig.h"
#include "rig/rig_keyer.h"

namespace euhfc::test {
namespace {

bool Linked(const RigState& rig, const Platform& p) {
  return std::find(p.links.begin(), p.links.end(), &rig.link) != p.links.end();
}

TEST(RigStart, WhatIsWrongWithRigIniComesBackAndNothingIsDrawn) {
  struct Case {
    const char* file;
    const char* problem;
  };
  const Case cases[] = {
      {"Model = 1\r\nDevice = -v\r\n", "Device is no device name"},
      {"Address = radio\r\n", "Address is no HOST:PORT"},
      {"Speed = 9600\r\n", "names no Address and no Model"},
      {"Baud = 9600\r\nAddress = 127.0.0.1:4532\r\n", "unknown key baud"},
      {"Model = 3073\r\nDevice = /tmp\r\n", "/tmp is a folder"},
      {"Model = 3073\r\nDevice = /dev/ttyUSB97\r\n", "/dev/ttyUSB97 is missing"},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile("Rig.ini", c.file);
    Headless h;
    Platform p;
    InstallHeadless(p, h);
    RigState rig;
    EXPECT_EQ(StartRig(rig, p, Band::B14, Mode::Cw), c.problem);
    EXPECT_EQ(TextAt(p.screen, 1, 1, 80), std::string(80, ' '));
    EXPECT_FALSE(rig.configured);
    EXPECT_FALSE(Linked(rig, p));
    EXPECT_EQ(rig.daemon, -1);
  }
}

TEST(RigStart, NoRigIniIsNoRadioAndNoProblem) {
  TempFolder folder;
  Headless h;
  Platform p;
  InstallHeadless(p, h);
  RigState rig;
  EXPECT_EQ(StartRig(rig, p, Band::B7, Mode::Ssb), "");
  EXPECT_FALSE(rig.configured);
  EXPECT_FALSE(Linked(rig, p));
  EXPECT_EQ(MsToRigWork(rig, p, 500), 500);
  std::string why;
  EXPECT_FALSE(RigNamed(rig, &why));
  EXPECT_EQ(why, "rig: no radio (Rig.ini or --rig)");
  EXPECT_EQ(RigKeyerWhere(rig, p), "");
}

TEST(RigStart, AnAddressInRigIniStartsOnTheLoggersBandAndMode) {
  TempFolder folder;
  WriteFile("Rig.ini", "Address = 127.0.0.1:4532\r\n");
  Headless h;
  Platform p;
  InstallHeadless(p, h);
  RigState rig;
  EXPECT_EQ(RigKeyerWhere(rig, p), "127.0.0.1:4532");  // read off the file before the start
  EXPECT_EQ(StartRig(rig, p, Band::B21, Mode::Cw), "");
  EXPECT_TRUE(rig.configured);
  EXPECT_EQ(rig.address, "127.0.0.1:4532");
  EXPECT_EQ(rig.link.port, 4532);
  EXPECT_EQ(rig.agreedBand, Band::B21);
  EXPECT_EQ(rig.agreedMode, Mode::Cw);
  EXPECT_TRUE(RigStarted(rig, p));
  EXPECT_EQ(std::count(p.links.begin(), p.links.end(), &rig.link), 1);
  StartRig(rig, p, Band::B21, Mode::Cw);  // a second start adds no second link
  EXPECT_EQ(std::count(p.links.begin(), p.links.end(), &rig.link), 1);
  EXPECT_EQ(MsToRigWork(rig, p, 500), 40);  // the first poll awaits its answer
}

// The QSO's frequency is the radio's only while the radio stands on the QSO's band.
TEST(RigStart, TheQsoFrequencyIsTheRadiosOnTheQsosBand) {
  RigState rig;
  EXPECT_EQ(RigQsoFrequency(rig, Band::B14), 0);
  ASSERT_TRUE(SetRigAddress(rig, "127.0.0.1:4532"));
  rig.agreedBand = Band::B14;
  rig.agreedMode = Mode::Cw;
  rig.link.answering = true;
  rig.link.state = LinkState::Waiting;
  rig.link.replies.push_back({1, "+f\n", "get_freq:\nFrequency: 14025000\nRPRT 0\n"});
  rig.link.replies.push_back({2, "+m\n", "get_mode:\nMode: CW\nPassband: 500\nRPRT 0\n"});
  PollRig(rig, Band::B14, Mode::Cw, 1'000'000);
  EXPECT_EQ(RigQsoFrequency(rig, Band::B14), 14025000);
  EXPECT_EQ(RigQsoFrequency(rig, Band::B7), 0);
}

}  // namespace
}  // namespace euhfc::test
