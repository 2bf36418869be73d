// PollRig on a bare RigState, no Logger: what the radio said comes back as news, and the logger's
// own band or mode change goes to the radio instead.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/station_link.h"
#include "rig/rig.h"
#include "rig_peers.h"

namespace euhfc {
namespace {

// A state that has its replies in hand: the link waits for nothing more, so no poll goes out.
void FeedReplies(RigState& rig, const std::string& frequency, const std::string& mode) {
  rig.configured = true;
  rig.address = "127.0.0.1:4532";
  rig.link.answering = true;
  rig.link.state = LinkState::Waiting;
  rig.link.replies.push_back({1, "+f\n", "get_freq:\nFrequency: " + frequency + "\nRPRT 0\n"});
  rig.link.replies.push_back({2, "+m\n", "get_mode:\nMode: " + mode + "\nPassband: 500\nRPRT 0\n"});
}

TEST(PollRig, RepliesFedByHandComeBackAsNews) {
  struct Case {
    const char* what;
    const char* hz;
    const char* mode;
    std::optional<Band> band;
    std::optional<Mode> newMode;
    std::optional<bool> offBand;
  };
  // The logger stands on 40 m SSB throughout.
  const Case cases[] = {
      {"another band and mode", "14025000", "CW", Band::B14, Mode::Cw, std::nullopt},
      {"the logger's own band, LSB", "7150000", "LSB", std::nullopt, std::nullopt, std::nullopt},
      {"the band's lower edge", "7000000", "USB", std::nullopt, std::nullopt, std::nullopt},
      {"a mode the logger has no key for", "21200000", "FM", Band::B21, std::nullopt, std::nullopt},
      {"outside the contest bands", "145000000", "USB", std::nullopt, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RigState rig;
    rig.agreedBand = Band::B7;
    rig.agreedMode = Mode::Ssb;
    FeedReplies(rig, c.hz, c.mode);
    const RigNews news = PollRig(rig, Band::B7, Mode::Ssb, 1'000'000);
    EXPECT_TRUE(news.follow);
    EXPECT_EQ(news.band, c.band);
    EXPECT_EQ(news.mode, c.newMode);
    EXPECT_EQ(news.offBand, c.offBand);
    EXPECT_FALSE(news.status.has_value());  // no status line before, none now
    EXPECT_TRUE(rig.link.replies.empty());
  }
}

// The title bar's frequency is news when it moves by a tenth of a kHz, not at every poll; a lost
// radio or one refusing a second of polls takes it away.
TEST(PollRig, TheFrequencyShownIsNewsOnlyWhenItsTenthChanges) {
  struct Step {
    const char* hz;
    std::optional<long long> news;
  };
  const Step steps[] = {
      {"14025300", 14'025'300}, {"14025300", std::nullopt}, {"14025399", std::nullopt},
      {"14025400", 14'025'400}, {"7012000", 7'012'000},     {"10120000", 10'120'000},
  };
  RigState rig;
  rig.agreedBand = Band::B14;
  rig.agreedMode = Mode::Cw;
  int64_t now = 1'000'000;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.hz);
    FeedReplies(rig, step.hz, "CW");
    const RigNews news = PollRig(rig, rig.agreedBand, Mode::Cw, now += 250'000);
    EXPECT_EQ(news.frequencyHz, step.news);
    if (news.band) AgreeWithRadio(rig, *news.band, Mode::Cw);
  }
  rig.link.answering = false;  // the radio lost
  rig.link.losses = 1;
  RigNews lost = PollRig(rig, rig.agreedBand, Mode::Cw, now += 250'000);
  EXPECT_EQ(lost.frequencyHz, 0);
  EXPECT_FALSE(PollRig(rig, rig.agreedBand, Mode::Cw, now += 250'000).frequencyHz.has_value());
  // Back, then refusing: the fourth refusal in a row takes the figure away with the note.
  FeedReplies(rig, "21030000", "CW");
  EXPECT_EQ(PollRig(rig, rig.agreedBand, Mode::Cw, now += 250'000).frequencyHz, 21'030'000);
  for (int i = 1; i <= kRigErrorPolls; ++i) {
    rig.link.replies.push_back({10, "+f\n", "get_freq:\nRPRT -5\n"});
    const RigNews refused = PollRig(rig, rig.agreedBand, Mode::Cw, now += 250'000);
    EXPECT_EQ(refused.frequencyHz, i < kRigErrorPolls ? std::nullopt : std::optional<long long>(0)) << i;
  }
}

TEST(PollRig, NothingWithoutARadio) {
  RigState rig;
  rig.link.replies.push_back({1, "+f\n", "get_freq:\nFrequency: 14025000\nRPRT 0\n"});
  const RigNews news = PollRig(rig, Band::B7, Mode::Ssb, 1'000'000);
  EXPECT_FALSE(news.follow);
  EXPECT_FALSE(news.band.has_value());
  EXPECT_EQ(rig.link.replies.size(), 1u);
}

// A band key since the last agreement: the radio is sent to the band's start, and the replies
// asked before that change are not followed.
TEST(PollRig, TheLoggersBandChangeGoesToTheRadioNotBack) {
  RigState rig;
  rig.agreedBand = Band::B7;
  rig.agreedMode = Mode::Cw;
  FeedReplies(rig, "7025000", "CW");
  const RigNews news = PollRig(rig, Band::B14, Mode::Cw, 1'000'000);
  EXPECT_FALSE(news.follow);
  EXPECT_FALSE(news.band.has_value());
  EXPECT_EQ(rig.agreedBand, Band::B14);
  EXPECT_EQ(BandOfFrequency(rig.frequencyHz), Band::B14);
  ASSERT_EQ(rig.link.queue.size(), 2u);
  EXPECT_EQ(rig.link.queue[0].request, "+F " + std::to_string(rig.frequencyHz) + "\n");
  EXPECT_EQ(rig.link.queue[1].request, "+M CW 0\n");
}

// The real rigctld with hamlib's dummy radio: the polls go out, the replies come in, and the news
// says where the radio went.
TEST(PollRig, FollowsTheDummyRadioOverTheLink) {
  test::DummyRig dummy;
  ASSERT_GE(dummy.control, 0) << "rigctld did not start";
  dummy.Set(21025000, "CW");
  RigState rig;
  ASSERT_TRUE(ParseRigAddress(dummy.address(), rig.link.host, rig.link.port));
  rig.configured = true;
  rig.address = dummy.address();
  rig.link.replyComplete = RigRequestAnswered;
  rig.agreedBand = Band::B7;
  rig.agreedMode = Mode::Ssb;
  const auto start = std::chrono::steady_clock::now();
  // The frequency and the mode come in separate replies: the news of each poll is gathered.
  bool follow = false;
  std::optional<Band> band;
  std::optional<Mode> mode;
  for (int i = 0; i < 400 && !(band && mode); ++i) {
    const int64_t now = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - start).count() + 1;
    const RigNews news = PollRig(rig, Band::B7, Mode::Ssb, now);
    follow = follow || news.follow;
    if (news.band) band = news.band;
    if (news.mode) mode = news.mode;
    ServeLinks({&rig.link}, now, 10);
  }
  EXPECT_TRUE(follow);
  EXPECT_EQ(band, Band::B21);
  EXPECT_EQ(mode, Mode::Cw);
  EXPECT_EQ(rig.frequencyHz, 21025000);
}

}  // namespace
}  // namespace euhfc
