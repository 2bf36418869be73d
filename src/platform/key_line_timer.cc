#include "platform/key_line_timer.h"

#include <sys/prctl.h>

#include <csignal>

#include "platform/keying_lines.h"
#include "platform/machine.h"

namespace euhfc {

namespace {

void WriteStep(KeyLineTimer& timer, const KeyLineStep& step) {
  if (step.address != 0) timer.write(step.address, step.value);
  if (step.tone == kToneOff) timer.toneOff();
  else if (step.tone != kToneKept) timer.toneOn(step.tone);
}

void* RunKeyLine(void* arg) {
  KeyLineTimer& timer = *static_cast<KeyLineTimer*>(arg);
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  (void)::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);  // wake-ups as near the deadline as the kernel allows
  std::unique_lock lock(timer.mutex);
  for (;;) {
    timer.changed.wait(lock, [&] { return timer.ending || !timer.steps.empty(); });
    if (timer.steps.empty()) break;  // ending, and everything given is written
    const KeyLineStep step = timer.steps.front();
    timer.steps.pop_front();
    timer.writing = true;
    lock.unlock();
    WaitForStep(timer, step.deadlineMicros);
    WriteStep(timer, step);
    lock.lock();
    timer.writing = false;
    timer.changed.notify_all();
  }
  return nullptr;
}

}  // namespace

void WaitForStep(KeyLineTimer& timer, int64_t deadline) {
  if (timer.now() >= deadline) return;
  timer.sleepUntil(deadline - kSpinMicros);
  while (timer.now() < deadline) {
  }
}

KeyLineTimer::~KeyLineTimer() { StopKeyLineTimer(*this); }

bool StartKeyLineTimer(KeyLineTimer& timer) {
  if (timer.running) return true;
  timer.ending = false;
  timer.running = pthread_create(&timer.thread, nullptr, RunKeyLine, &timer) == 0;
  return timer.running;
}

void StopKeyLineTimer(KeyLineTimer& timer) {
  if (!timer.running) return;
  {
    std::lock_guard lock(timer.mutex);
    timer.ending = true;
  }
  timer.changed.notify_all();
  pthread_join(timer.thread, nullptr);
  timer.running = false;
}

void QueueKeyLineStep(KeyLineTimer& timer, const KeyLineStep& step) {
  {
    std::lock_guard lock(timer.mutex);
    timer.steps.push_back(step);
  }
  timer.changed.notify_all();
}

void DrainKeyLine(KeyLineTimer& timer) {
  std::unique_lock lock(timer.mutex);
  timer.changed.wait(lock, [&] { return !timer.running || (timer.steps.empty() && !timer.writing); });
}

void InstallKeyLineTimer(Platform& p, KeyLineTimer& timer) {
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
  p.portDrain = [&timer] { DrainKeyLine(timer); };
  p.keyLeadMicros = kKeyLeadMicros;
}

}  // namespace euhfc
