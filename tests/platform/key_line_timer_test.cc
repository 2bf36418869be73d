// The key line's own thread on a clock of the test's: it moves only by the thread's sleeps and by a
// microsecond per reading, so every write time is exact and the thread's order can be checked.
#include "platform/key_line_timer.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace euhfc::test
