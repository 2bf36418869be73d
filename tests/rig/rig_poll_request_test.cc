// One request per poll: "+f" and "+m" go out in one write and rigctld answers each in turn; the key
// wait sleeps through the reply and the next poll reads it. Against the real rigctld with hamlib's
// dummy radio and scripted peers that split the reply or go silent in its middle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/station_link.h"
#include "rig/rig.h"
#include "rig_peers.h"

namespace euhfc {
namespace {

// A radio at address, the logger on 40 m SSB, the link's clock the real one.
struct PollRun {
  RigState rig;
  Platform platform;
  std::vector<RigNews> news;
  std::vector<std::string> requests;  // each request as it went out
  int wakes = 0;

  explicit PollRun(const std::string& address) {
    platform.monotonicMicros = [] { return MonotonicMicros(); };
    EXPECT_TRUE(SetRigAddress(rig, address));
    StartRig(rig, platform, Band::B7, Mode::Ssb);
  }
  // The key wait as the entry line runs it: PollRig, then a wait of MsToRigWork on the link.
  void Run(int ms) {
    const int64_t end = MonotonicMicros() + int64_t{ms} * 1000;
    while (MonotonicMicros() < end) {
      const uint64_t before = rig.link.nextNumber;
      news.push_back(PollRig(rig, rig.agreedBand, rig.agreedMode, MonotonicMicros()));
      if (rig.link.nextNumber != before) requests.push_back(rig.link.queue.empty() ? rig.link.inFlight.request : "");
      if (news.back().follow) AgreeWithRadio(rig, rig.agreedBand, rig.agreedMode);
      const int waitMs = MsToRigWork(rig, platform, static_cast<int>((end - MonotonicMicros()) / 1000) + 1);
      ServeLinks({&rig.link}, MonotonicMicros(), waitMs);
      ++wakes;
    }
  }
  std::optional<std::string> LastStatus() const {
    std::optional<std::string> status;
    for (const RigNews& n : news)
      if (n.status) status = n.status;
    return status;
  }
};

TEST(RigPollRequest, RepliesAreAnsweredCommandByCommand) {
  struct Case {
    const char* request;
    const char* received;
    bool answered;
  };
  const Case cases[] = {
      {"+f\n+m\n", "", false},
      {"+f\n+m\n", "get_freq:\nFrequency: 7025000\nRPRT 0\n", false},
      {"+f\n+m\n", "get_freq:\nFrequency: 7025000\nRPRT 0\nget_mode:\nMode: CW\nPassband: 500\nRPRT", false},
      {"+f\n+m\n", "get_freq:\nFrequency: 7025000\nRPRT 0\nget_mode:\nMode: CW\nPassband: 500\nRPRT 0\n", true},
      {"+f\n+m\n", "get_freq:\nRPRT -5\nget_mode:\nMode: CW\nPassband: 500\nRPRT 0\n", true},
      {"+f\n", "get_freq:\nFrequency: 7025000\nRPRT 0\n", true},
      {"+bCQ TEST\n", "send_morse: CQ TEST\nRPRT 0\n", true},
  };
  for (const Case& c : cases) EXPECT_EQ(RigRequestAnswered(c.request, c.received), c.answered) << c.received;
}

TEST(RigPollRequest, ReplyPartsAreTakenInTurn) {
  std::string_view text = "get_freq:\nRPRT -5\nget_mode:\nMode: CW\nPassband: 500\nRPRT 0\nget_vfo";
  EXPECT_EQ(TakeRigReply(text), "get_freq:\nRPRT -5\n");
  EXPECT_EQ(TakeRigReply(text), "get_mode:\nMode: CW\nPassband: 500\nRPRT 0\n");
  EXPECT_EQ(TakeRigReply(text), "");
  EXPECT_EQ(text, "get_vfo") << "an unfinished reply stays";
}

// The dummy radio on 20 m CW: each poll is one request carrying both commands, its one reply gives
// the band and the mode, and the wait sleeps through the reply (no more than a wake a poll).
TEST(RigPollRequest, OnePollGivesBothReadingsFromTheRealRigctld) {
  test::DummyRig dummy;
  ASSERT_GE(dummy.control, 0) << "rigctld did not start";
  dummy.Set(14'025'000, "CW");
  PollRun run(dummy.address());
  run.Run(1300);
  ASSERT_GE(run.requests.size(), 4u);
  for (const std::string& r : run.requests) EXPECT_EQ(r, "+f\n+m\n");
  bool band = false, mode = false;
  for (const RigNews& n : run.news) {
    band = band || n.band == Band::B14;
    mode = mode || n.mode == Mode::Cw;
    if (n.band) {
      EXPECT_EQ(n.mode, Mode::Cw) << "both readings in the same news";
    }
  }
  EXPECT_TRUE(band && mode);
  EXPECT_EQ(run.rig.frequencyHz, 14'025'000);
  EXPECT_EQ(run.rig.link.losses, 0);
  // Once the radio answered, a poll in flight is not woken for: the wait runs to the next poll.
  EXPECT_TRUE(run.rig.link.answering);
  if (run.rig.link.state == LinkState::Waiting) {
    EXPECT_EQ(LinkPollEntry(run.rig.link).events, 0);
  }
  EXPECT_LE(run.wakes, 2 + static_cast<int>(run.requests.size()) * 2) << "a wake or two a poll, none a reply part";
}

// The mode's part comes 300 ms after the frequency's, past the next poll's time: that poll finds half
// a reply, the wait then wakes for the rest and both readings are taken; no error, no loss.
TEST(RigPollRequest, AReplySplitAcrossReadsGivesBothReadings) {
  test::ScriptedPeer peer([](test::ScriptedPeer& p, int fd, int) {
    while (!p.ReadLine(fd).empty()) {
      if (!p.Send(fd, "get_freq:\nFrequency: 21030000\nRPRT 0\nget_mode:\nMo")) return;
      p.Pause(300);
      p.ReadLine(fd);
      if (!p.Send(fd, "de: CW\nPassband: 500\nRPRT 0\n")) return;
    }
  });
  PollRun run(peer.address());
  run.Run(1200);
  EXPECT_EQ(run.rig.frequencyHz, 21'030'000);
  EXPECT_EQ(run.rig.radioMode, Mode::Cw);
  EXPECT_EQ(run.rig.pollErrors, 0);
  EXPECT_EQ(run.rig.link.losses, 0);
  EXPECT_EQ(run.LastStatus().value_or(""), "");
  for (const std::string& r : run.requests) EXPECT_EQ(r, "+f\n+m\n");
}

// The radio answers the frequency and goes silent before the mode: after the reply time-out it is
// lost with the same status text as a radio that never answers, and connected again later.
TEST(RigPollRequest, ARadioLostMidReplyIsNamedAfterTheTimeOut) {
  test::ScriptedPeer peer([](test::ScriptedPeer& p, int fd, int) {
    if (p.ReadLine(fd).empty()) return;
    p.Send(fd, "get_freq:\nFrequency: 3521000\nRPRT 0\n");
    while (!p.ReadLine(fd).empty()) {
    }
  });
  PollRun run(peer.address());
  run.Run(600);
  EXPECT_EQ(run.rig.link.losses, 0) << "within the time-out the reply is awaited";
  EXPECT_EQ(run.LastStatus().value_or(""), "");
  run.Run(700);
  EXPECT_EQ(run.rig.link.losses, 1);
  EXPECT_EQ(run.LastStatus(), "Rig: no answer from " + peer.address());
  EXPECT_EQ(run.rig.frequencyHz, 0) << "half a reply is no reading";
  run.Run(3200);
  EXPECT_GE(peer.connections.load(), 2) << "tried again after the pause";
}

}  // namespace
}  // namespace euhfc
