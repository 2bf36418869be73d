/*
 * Queues register and sidetone steps from callers and writes them at their deadlines on a separate
 * thread. Single steps and whole plans share one vector under one mutex; the thread copies the
 * step at head, waits for it unlocked, and takes it only if the plan counter has not moved
 * meanwhile. The condition variable wakes both the thread and a caller draining the queue. The
 * write, tone and clock operations must be set before the thread starts, because it calls them
 * without the lock.
 */
#include "platform/key_line_timer.h"

#include <sys/prctl.h>

#include <algorithm>
#include <csignal>

#include "platform/keying_lines.h"
#include "platform/machine.h"

namespace euhfc {

namespace {

constexpr size_t kReservedSteps = 8192;  // a long message planned a few times over, without growing

void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

struct Locked {
  explicit Locked(KeyLineTimer& t) : timer(t) { pthread_mutex_lock(&timer.mutex); }
  ~Locked() { pthread_mutex_unlock(&timer.mutex); }
  KeyLineTimer& timer;
};

// Address 0 marks a step that leaves the register alone, so a step can change just the sidetone.
// The register goes first, so that the line's edge does not wait for the tone call.
void WriteStep(KeyLineTimer& timer, const KeyLineStep& step) {
  if (step.address != 0) timer.write(step.address, step.value);
  if (step.tone == kToneOff) timer.toneOff();
  else if (step.tone != kToneKept) timer.toneOn(step.tone);
}

// Forgets the steps already written once there is nothing left, or many of them.
void Compact(KeyLineTimer& timer) {
  if (timer.head == timer.steps.size()) {
    timer.steps.clear();
    timer.head = 0;
  } else if (timer.head > kReservedSteps / 2) {
    // Moving the remaining steps down costs time, so it is done only after more than 4096 written
    // ones have piled up.
    timer.steps.erase(timer.steps.begin(), timer.steps.begin() + static_cast<ptrdiff_t>(timer.head));
    timer.head = 0;
  }
}

void* RunKeyLine(void* arg) {
  KeyLineTimer& timer = *static_cast<KeyLineTimer*>(arg);
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  (void)::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);  // wake-ups as near the deadline as the kernel allows
  pthread_mutex_lock(&timer.mutex);
  for (;;) {
    while (!timer.ending && timer.head == timer.steps.size()) pthread_cond_wait(&timer.changed, &timer.mutex);
    if (timer.head == timer.steps.size()) break;  // ending, and everything given is written
    // Copied, since a step queued during the unlocked wait may move the vector's storage. The plan
    // count is read under the same lock, so an equal count later proves this step is still at
    // head.
    const KeyLineStep step = timer.steps[timer.head].step;
    const uint64_t plansSeen = timer.plans.load();
    timer.writing = true;
    pthread_mutex_unlock(&timer.mutex);
    const int64_t taken = timer.trace ? timer.now() : 0;
    const bool waited = WaitForStep(timer, step.deadlineMicros, plansSeen);
    const int64_t woken = timer.trace ? timer.now() : 0;
    pthread_mutex_lock(&timer.mutex);
    // A plan given meanwhile may have dropped the step or put one before it: look again.
    // Once taken the step is written whatever comes: a plan drops only steps the lead ahead.
    if (waited && timer.plans.load() == plansSeen) {
      ++timer.head;
      Compact(timer);
      // The write runs unlocked, so a slow device call does not hold up a caller. writing stays
      // true meanwhile, which keeps DrainKeyLine waiting although head has already passed the
      // step.
      pthread_mutex_unlock(&timer.mutex);
      WriteStep(timer, step);
      timer.lastWritten = timer.now();
      if (timer.trace && timer.trace->size() < timer.trace->capacity())
        timer.trace->push_back({step.deadlineMicros, taken, woken, timer.lastWritten});
      pthread_mutex_lock(&timer.mutex);
    }
    timer.writing = false;
    pthread_cond_broadcast(&timer.changed);
  }
  pthread_mutex_unlock(&timer.mutex);
  return nullptr;
}

}  // namespace

bool WaitForStep(KeyLineTimer& timer, int64_t deadline, uint64_t plansSeen) {
  int64_t now = timer.now();
  // The spin starts at the later of two points. With spinMicros 2000 and the last write at 0, a
  // deadline of 60000 is slept towards until 58000, but one of 1000 until 500, so half of a short
  // gap is still slept.
  const int64_t spinFrom = std::max(deadline - timer.spinMicros, timer.lastWritten + (deadline - timer.lastWritten) / 2);
  while (now < spinFrom) {
    timer.sleepUntil(std::min(spinFrom, now + kTimerSliceMicros));
    if (timer.plans.load() != plansSeen) return false;
    now = timer.now();
  }
  const int64_t spinStart = now;
  while (now < deadline && now - spinStart <= timer.spinMicros) {
    CpuRelax();
    now = timer.now();
  }
  return true;
}

KeyLineTimer::KeyLineTimer() {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  (void)pthread_mutexattr_setprotocol(&attr, PTHREAD_PRIO_INHERIT);
  pthread_mutex_init(&mutex, &attr);
  pthread_mutexattr_destroy(&attr);
  pthread_cond_init(&changed, nullptr);
  // Touched now, so that the thread never takes a page fault on it while it keys.
  steps.resize(kReservedSteps);
  steps.clear();
}

KeyLineTimer::~KeyLineTimer() {
  StopKeyLineTimer(*this);
  pthread_cond_destroy(&changed);
  pthread_mutex_destroy(&mutex);
}

bool StartKeyLineTimer(KeyLineTimer& timer) {
  if (timer.running) return true;
  timer.ending = false;
  timer.running = pthread_create(&timer.thread, nullptr, RunKeyLine, &timer) == 0;
  return timer.running;
}

void StopKeyLineTimer(KeyLineTimer& timer) {
  if (!timer.running) return;
  {
    // The lock must be gone before the join, as the thread needs it to finish. Queued steps still
    // wait for their deadlines, so the join can last until the final one.
    Locked lock(timer);
    timer.ending = true;
    pthread_cond_broadcast(&timer.changed);
  }
  pthread_join(timer.thread, nullptr);
  timer.running = false;
}

void QueueKeyLineStep(KeyLineTimer& timer, const KeyLineStep& step) {
  Locked lock(timer);
  timer.steps.push_back({step, false});
  pthread_cond_broadcast(&timer.changed);
}

void PlanKeyLine(KeyLineTimer& timer, int64_t from, const std::vector<KeyLineStep>& plan) {
  Locked lock(timer);
  // Compaction starts at head, so head stays valid. With from = 5000, planned steps at 4000 and
  // 6000 and a new plan of 3000, 5000 and 8000, the queue becomes 4000, 5000, 8000.
  size_t kept = timer.head;
  for (size_t i = timer.head; i < timer.steps.size(); ++i)
    if (!timer.steps[i].planned || timer.steps[i].step.deadlineMicros < from) timer.steps[kept++] = timer.steps[i];
  timer.steps.resize(kept);
  for (const KeyLineStep& s : plan)
    if (s.deadlineMicros >= from) timer.steps.push_back({s, true});
  timer.plans.fetch_add(1);
  pthread_cond_broadcast(&timer.changed);
}

void DrainKeyLine(KeyLineTimer& timer) {
  if (!timer.running) return;
  Locked lock(timer);
  while (timer.running && (timer.head < timer.steps.size() || timer.writing))
    pthread_cond_wait(&timer.changed, &timer.mutex);
}

void InstallKeyLineTimer(Platform& p, KeyLineTimer& timer) {
  // portWrite is copied as it stands now, so it must be filled in before this call. A clock or
  // sleep already set in timer is kept.
  timer.write = p.portWrite;
  timer.toneOn = p.toneOn;
  timer.toneOff = p.toneOff;
  if (!timer.now) timer.now = [] { return MonotonicMicros(); };
  if (!timer.sleepUntil) timer.sleepUntil = [](int64_t d) { SleepUntil(d); };
  if (!StartKeyLineTimer(timer)) {
    InstallPreciseDelay(p);
    return;
  }
  p.portWriteAt = [&timer](const KeyLineStep& step) { QueueKeyLineStep(timer, step); };
  p.portPlan = [&timer](int64_t from, const std::vector<KeyLineStep>& plan) { PlanKeyLine(timer, from, plan); };
  p.portDrain = [&timer] { DrainKeyLine(timer); };
  p.keyLeadMicros = kKeyLeadMicros;
}

}  // namespace euhfc
