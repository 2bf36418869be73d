// The station link on its own against scripted peers on loopback: a reply that comes in pieces, and
// peers that send more than a reply's worth (a flood), which are dropped as lost and tried again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/station_link.h"
#include "rig/rig.h"
#include "rig_peers.h"

namespace euhfc::test {
namespace {

struct LinkRun {
  StationLink link;
  explicit LinkRun(int port) {
    link.host = "127.0.0.1";
    link.port = port;
    link.replyComplete = RigRequestAnswered;
    link.retryMicros = 300'000;
  }
  // Serves the link on the real clock until done() or ms have passed; false on the time-out.
  bool ServeUntil(const std::function<bool()>& done, int ms) {
    const int64_t end = MonotonicMicros() + int64_t{ms} * 1000;
    while (!done()) {
      if (MonotonicMicros() > end) return false;
      ServeLinks({&link}, MonotonicMicros(), 5);
    }
    return true;
  }
};

std::string Lines(int count, std::string_view line) {
  std::string s;
  for (int i = 0; i < count; ++i) s += line;
  return s;
}

TEST(StationLink, AReplySplitOverTwoReadsIsHandedOverWhole) {
  std::atomic<bool> firstHalfSent{false};
  ScriptedPeer peer([&](ScriptedPeer& p, int fd, int) {
    if (p.ReadLine(fd) != "+f\n") return;
    p.Send(fd, "get_freq:\nFreq");
    firstHalfSent = true;
    p.Pause(150);
    p.Send(fd, "uency: 14025000\nRPRT 0\n");
    p.ReadLine(fd);
  });
  LinkRun run(peer.port);
  LinkRequest(run.link, "+f\n", MonotonicMicros());
  // The first half read: no reply yet, still waiting.
  ASSERT_TRUE(run.ServeUntil([&] { return firstHalfSent && run.link.receivedBytes > 0; }, 2000));
  run.ServeUntil([] { return false; }, 50);
  EXPECT_TRUE(run.link.replies.empty());
  EXPECT_EQ(run.link.state, LinkState::Waiting);
  ASSERT_TRUE(run.ServeUntil([&] { return !run.link.replies.empty(); }, 2000));
  const LinkReply& r = run.link.replies.front();
  EXPECT_EQ(r.request, "+f\n");
  EXPECT_EQ(r.text, "get_freq:\nFrequency: 14025000\nRPRT 0\n");
  EXPECT_EQ(ParseRigReply(r.text, "Frequency").value, "14025000");
  EXPECT_TRUE(run.link.answering);
  EXPECT_EQ(run.link.losses, 0);
}

// What each peer sends for its one request; whether that is more than a reply's worth.
struct FloodCase {
  const char* name;
  std::string sent;
  bool flood;
};

TEST(StationLink, MoreThanAReplysWorthForOneRequestLosesThePeer) {
  const std::string reply = "get_freq:\nFrequency: 14025000\nRPRT 0\n";
  const std::vector<FloodCase> cases = {
      {"the reply alone", reply, false},
      {"a reply of 50 lines", Lines(49, "Info: x\n") + "RPRT 0\n", false},
      {"a reply of 51 lines", Lines(50, "Info: x\n") + "RPRT 0\n", true},
      {"4096 bytes with the reply", reply + std::string(4096 - reply.size() - 1, 'x') + "\n", false},
      {"4097 bytes with the reply", reply + std::string(4097 - reply.size() - 1, 'x') + "\n", true},
      {"51 report lines", Lines(51, "RPRT 0\n"), true},
      {"5000 bytes in one line", std::string(5000, 'x'), true},
      {"the reply and 48 unasked lines", reply + Lines(48, "RPRT 0\n"), true},
      {"the reply and 47 unasked lines", reply + Lines(47, "RPRT 0\n"), false},
  };
  for (const FloodCase& c : cases) {
    std::atomic<bool> sent{false};
    ScriptedPeer peer([&](ScriptedPeer& p, int fd, int connection) {
      if (connection > 0) return;
      if (p.ReadLine(fd) != "+f\n") return;
      p.Send(fd, c.sent);
      sent = true;
      p.Pause(3000);
    });
    LinkRun run(peer.port);
    LinkRequest(run.link, "+f\n", MonotonicMicros());
    run.ServeUntil([&] { return run.link.losses > 0 || (sent && run.link.receivedBytes >= c.sent.size()); }, 2000);
    run.ServeUntil([&] { return run.link.losses > 0; }, 100);
    EXPECT_EQ(run.link.losses, c.flood ? 1 : 0) << c.name;
    EXPECT_EQ(run.link.lastLoss, c.flood ? LinkLoss::Flood : LinkLoss::None) << c.name;
    EXPECT_EQ(run.link.state, c.flood ? LinkState::Closed : LinkState::Ready) << c.name;
    EXPECT_EQ(run.link.answering, !c.flood) << c.name;
  }
}

TEST(StationLink, UnaskedBytesBetweenRequestsAreAFloodAndThePeerIsTriedAgain) {
  ScriptedPeer peer(FloodFromConnect);
  LinkRun run(peer.port);
  LinkRequest(run.link, "+f\n", MonotonicMicros());
  ASSERT_TRUE(run.ServeUntil([&] { return run.link.losses > 0; }, 2000));
  EXPECT_EQ(run.link.lastLoss, LinkLoss::Flood);
  EXPECT_FALSE(run.link.answering);
  EXPECT_EQ(run.link.fd, -1);
  // Tried again after the pause, as a lost peer is, and dropped again.
  ASSERT_TRUE(run.ServeUntil([&] { return run.link.losses > 1; }, 2000));
  EXPECT_GE(peer.connections.load(), 2);
  EXPECT_EQ(run.link.lastLoss, LinkLoss::Flood);
}

TEST(StationLink, EachRequestStartsItsOwnCount) {
  // Four requests whose replies add up to more than a flood, each well within a reply's worth.
  ScriptedPeer peer([](ScriptedPeer& p, int fd, int) {
    for (std::string line; !(line = p.ReadLine(fd)).empty();)
      p.Send(fd, Lines(30, "Info: x\n") + "RPRT 0\n");
  });
  LinkRun run(peer.port);
  for (int i = 0; i < 4; ++i) LinkRequest(run.link, "+f\n", MonotonicMicros());
  ASSERT_TRUE(run.ServeUntil([&] { return run.link.replies.size() == 4; }, 2000));
  EXPECT_EQ(run.link.losses, 0);
  EXPECT_EQ(run.link.lastLoss, LinkLoss::None);
}

}  // namespace
}  // namespace euhfc::test
