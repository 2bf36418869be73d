// The key line's own thread on a clock of the test's: it moves only by the thread's sleeps and by a
// microsecond per reading, so every write time is exact and the thread's order can be checked.
#include "platform/key_line_timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <mutex>
#include <vector>

namespace euhfc::test {
namespace {

struct Written {
  int64_t micros;
  char what;  // 'W' register, '+' tone on, '-' tone off
  int value;
  bool operator==(const Written&) const = default;
};

struct TimerRig {
  std::atomic<int64_t> clock{1000};
  std::mutex mutex;
  std::vector<Written> written;
  KeyLineTimer timer;

  TimerRig() {
    timer.now = [this] { return clock.fetch_add(1) + 1; };
    timer.sleepUntil = [this](int64_t d) {
      int64_t c = clock.load();
      while (c < d && !clock.compare_exchange_weak(c, d)) {
      }
    };
    timer.write = [this](uint16_t, uint8_t v) { Record('W', v); };
    timer.toneOn = [this](int hz) { Record('+', hz); };
    timer.toneOff = [this] { Record('-', 0); };
  }
  void Record(char what, int value) {
    std::lock_guard lock(mutex);
    written.push_back({clock.load(), what, value});
  }
};

TEST(KeyLineTimer, WritesEachStepAtItsDeadlineInTheOrderGiven) {
  TimerRig rig;
  ASSERT_TRUE(StartKeyLineTimer(rig.timer));
  QueueKeyLineStep(rig.timer, {5000, 0x3FC, 0x02, kToneKept});  // PTT
  QueueKeyLineStep(rig.timer, {25000, 0x3FC, 0x03, 544});       // key down, sidetone on
  QueueKeyLineStep(rig.timer, {45000, 0x3FC, 0x02, kToneOff});  // key up
  QueueKeyLineStep(rig.timer, {46000, 0, 0x00, kToneOff});      // no register: the sidetone only
  DrainKeyLine(rig.timer);
  EXPECT_EQ(rig.written, (std::vector<Written>{{5000, 'W', 0x02},
                                               {25000, 'W', 0x03},
                                               {25000, '+', 544},
                                               {45000, 'W', 0x02},
                                               {45000, '-', 0},
                                               {46000, '-', 0}}));
  // Given after its deadline: written at once, not before the steps given earlier.
  QueueKeyLineStep(rig.timer, {60000, 0x3FC, 0x03, kToneKept});
  QueueKeyLineStep(rig.timer, {100, 0x3FC, 0x00, kToneKept});
  StopKeyLineTimer(rig.timer);  // what is queued is written first
  ASSERT_EQ(rig.written.size(), 8u);
  EXPECT_EQ(rig.written[6], (Written{60000, 'W', 0x03}));
  EXPECT_EQ(rig.written[7].value, 0x00);
  EXPECT_GE(rig.written[7].micros, 60000);
  EXPECT_FALSE(rig.timer.running);
}

TEST(KeyLineTimer, DrainWaitsForTheStepBeingWritten) {
  TimerRig rig;
  std::atomic<bool> release{false};
  rig.timer.write = [&](uint16_t, uint8_t v) {
    while (!release.load()) {
    }
    rig.Record('W', v);
  };
  ASSERT_TRUE(StartKeyLineTimer(rig.timer));
  QueueKeyLineStep(rig.timer, {2000, 0x3FC, 0x03, kToneKept});
  std::atomic<bool> drained{false};
  std::thread waiter([&] {
    DrainKeyLine(rig.timer);
    drained = true;
  });
  while (true) {  // the thread has taken the step and is inside the write
    pthread_mutex_lock(&rig.timer.mutex);
    const bool taken = rig.timer.head == rig.timer.steps.size();
    pthread_mutex_unlock(&rig.timer.mutex);
    if (taken) break;
  }
  EXPECT_FALSE(drained.load());
  release = true;
  waiter.join();
  EXPECT_TRUE(drained.load());
  EXPECT_EQ(rig.written, (std::vector<Written>{{2000, 'W', 0x03}}));
}

TEST(KeyLineTimer, InstallTakesTheRecordsLineAndSidetone) {
  Platform p;
  std::vector<int> values;
  p.portWrite = [&values](uint16_t, uint8_t v) { values.push_back(v); };
  p.toneOn = [](int) {};
  p.toneOff = [] {};
  p.delayUntil = [](int64_t) {};
  KeyLineTimer timer;
  InstallKeyLineTimer(p, timer);
  ASSERT_TRUE(timer.running);
  ASSERT_TRUE(p.portWriteAt);
  ASSERT_TRUE(p.portDrain);
  EXPECT_EQ(p.keyLeadMicros, kKeyLeadMicros);
  p.portWriteAt({0, 0x3FC, 0x02, kToneKept});
  p.portWriteAt({0, 0x3FC, 0x00, kToneOff});
  p.portDrain();
  EXPECT_EQ(values, (std::vector<int>{0x02, 0x00}));
}


TEST(KeyLineTimer, PlanReplacesTheQueuedStepsFromItsStart) {
  TimerRig rig;
  QueueKeyLineStep(rig.timer, {10000, 0x3FC, 0x02, kToneKept});  // the PTT, a single step
  PlanKeyLine(rig.timer, 10000, {{10000, 0x3FC, 0x03, 544}, {50000, 0x3FC, 0x02, kToneOff},
                                 {90000, 0x3FC, 0x00, kToneKept}});
  // From 50000 on: the planned steps due then and later go, the one due before stays; a planned
  // step before the plan's start is not taken; the single step stays whatever its time.
  PlanKeyLine(rig.timer, 50000, {{40000, 0x3FC, 0x01, kToneKept}, {60000, 0x3FC, 0x02, kToneOff},
                                 {70000, 0x3FC, 0x00, kToneKept}});
  PlanKeyLine(rig.timer, 5000, {});
  ASSERT_TRUE(StartKeyLineTimer(rig.timer));
  DrainKeyLine(rig.timer);
  EXPECT_EQ(rig.written, (std::vector<Written>{{10000, 'W', 0x02}}));
  QueueKeyLineStep(rig.timer, {20000, 0x3FC, 0x02, kToneKept});
  PlanKeyLine(rig.timer, 20000, {{30000, 0x3FC, 0x03, 544}, {50000, 0x3FC, 0x02, kToneOff},
                                 {90000, 0x3FC, 0x00, kToneKept}});
  PlanKeyLine(rig.timer, 50000, {{40000, 0x3FC, 0x01, kToneKept}, {60000, 0x3FC, 0x02, kToneOff},
                                 {70000, 0x3FC, 0x00, kToneKept}});
  DrainKeyLine(rig.timer);
  // Given while the thread runs: a plan that lands as a step is due makes the thread look again, so
  // the step may go out a few ticks of the test's clock after its deadline, never before it.
  const std::vector<Written> due{{10000, 'W', 0x02}, {20000, 'W', 0x02}, {30000, 'W', 0x03}, {30000, '+', 544},
                                 {60000, 'W', 0x02}, {60000, '-', 0},   {70000, 'W', 0x00}};
  ASSERT_EQ(rig.written.size(), due.size());
  for (size_t i = 0; i < due.size(); ++i) {
    EXPECT_EQ(rig.written[i].what, due[i].what) << i;
    EXPECT_EQ(rig.written[i].value, due[i].value) << i;
    EXPECT_GE(rig.written[i].micros, due[i].micros) << i;
    EXPECT_LE(rig.written[i].micros, due[i].micros + 10) << i;
  }
}

// The entry cycle plans the rest again while the thread sleeps towards a later step: the thread
// looks at the queue again within a slice and writes the new steps at their deadlines.
TEST(KeyLineTimer, PlanGivenWhileTheThreadSleepsIsFollowed) {
  TimerRig rig;
  std::atomic<int> sleeps{0};
  std::vector<int64_t> asked;
  rig.timer.sleepUntil = [&](int64_t d) {
    asked.push_back(d);
    if (sleeps++ == 0) PlanKeyLine(rig.timer, 20000, {{30000, 0x3FC, 0x03, kToneKept}, {50000, 0x3FC, 0x02, kToneKept}});
    int64_t c = rig.clock.load();
    while (c < d && !rig.clock.compare_exchange_weak(c, d)) {
    }
  };
  PlanKeyLine(rig.timer, 0, {{80000, 0x3FC, 0x00, kToneKept}});
  ASSERT_TRUE(StartKeyLineTimer(rig.timer));
  DrainKeyLine(rig.timer);
  StopKeyLineTimer(rig.timer);
  EXPECT_EQ(rig.written, (std::vector<Written>{{30000, 'W', 0x03}, {50000, 'W', 0x02}}));
  ASSERT_FALSE(asked.empty());
  EXPECT_LE(asked[0], 1000 + kTimerSliceMicros + 10);  // slept a slice, not towards 80000
}

// The thread spins at most spinMicros before a deadline, and never more than half the time since
// the line was last written: two steps 1 ms apart leave it asleep until half-way.
TEST(KeyLineTimer, SpinIsBounded) {
  TimerRig rig;
  std::mutex m;
  std::vector<int64_t> asked;
  rig.timer.sleepUntil = [&](int64_t d) {
    {
      std::lock_guard lock(m);
      asked.push_back(d);
    }
    int64_t c = rig.clock.load();
    while (c < d && !rig.clock.compare_exchange_weak(c, d)) {
    }
  };
  QueueKeyLineStep(rig.timer, {100000, 0x3FC, 0x03, kToneKept});
  QueueKeyLineStep(rig.timer, {101000, 0x3FC, 0x02, kToneKept});
  ASSERT_TRUE(StartKeyLineTimer(rig.timer));
  DrainKeyLine(rig.timer);
  StopKeyLineTimer(rig.timer);
  ASSERT_EQ(rig.written.size(), 2u);
  EXPECT_EQ(rig.written[1], (Written{101000, 'W', 0x02}));
  std::lock_guard lock(m);
  ASSERT_GE(asked.size(), 2u);
  EXPECT_TRUE(std::find(asked.begin(), asked.end(), 100000 - kTimerSpinMicros) != asked.end());
  EXPECT_GE(asked.back(), 100500);  // the second wait sleeps until half-way, then spins
  EXPECT_LT(asked.back(), 101000);
}
}  // namespace
}  // namespace euhfc::test
