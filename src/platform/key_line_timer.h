// The key line timed by a thread of its own, so that what the screen does never moves an edge: a
// redraw, a terminal that takes its output slowly (a write then blocks for as long as it needs) or a
// key poll all run in the entry cycle, while this thread sleeps to each step's deadline, spins the
// last stretch and writes the register and the sidetone. Steps run in the order given, one given
// late runs at once. The keyer hands a single step over up to kKeyLeadMicros before it is due, and a
// message as a whole plan as soon as it is known (PlanKeyLine), so that the line keeps time even
// while the entry cycle is held up for seconds; a change of the message replaces the plan's rest.
//
// The thread ends no process: the ending signals are blocked in it, so that their handler runs in
// the entry cycle and releases the line (terminal_restore), which this thread then leaves alone.
// Real-time scheduling is the line's own business (FollowTransmitter asks for it while the
// transmitter is keyed, now in this thread only). The queue's lock inherits the thread's priority,
// so that an entry cycle pre-empted while it holds it runs at once; it holds it only to copy steps.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/platform.h"

namespace euhfc {

// How far ahead of its deadline the keyer hands a single step over: longer than a redraw or a key
// poll takes on a loaded machine, short enough that Esc and a speed key still act on the next element.
constexpr int64_t kKeyLeadMicros = 10'000;
// The thread wakes this long before a deadline and spins the rest: a sleeping thread on a busy or
// virtual machine is woken up to milliseconds late, a running one is not.
constexpr int64_t kTimerSpinMicros = 2'000;
// The longest the thread sleeps without looking at the queue again: a new plan may bring a step
// earlier than the one it waits for.
constexpr int64_t kTimerSliceMicros = kKeyLeadMicros / 4;

struct KeyLineTimer {
  std::function<void(uint16_t address, uint8_t value)> write;
  std::function<void(int hz)> toneOn;
  std::function<void()> toneOff;
  std::function<int64_t()> now;                      // the monotonic clock
  std::function<void(int64_t deadline)> sleepUntil;  // sleeps until then (the spin does the rest)
  int64_t spinMicros = kTimerSpinMicros;

  pthread_mutex_t mutex{};
  pthread_cond_t changed{};
  struct Queued {
    KeyLineStep step;
    bool planned;  // given with a plan: a later plan may drop it
  };
  std::vector<Queued> steps;  // steps[head..] are still to be written, in order
  size_t head = 0;
  std::atomic<uint64_t> plans{0};  // counts the plans given: the step waited for may be gone
  bool writing = false;            // a step being waited for is not written yet
  bool ending = false;
  bool running = false;
  int64_t lastWritten = 0;  // when the last step was written
  pthread_t thread{};
  // Where each step's time went, when asked for (the keying benchmark).
  struct StepTrace {
    int64_t deadline, taken, woken, written;
  };
  std::vector<StepTrace>* trace = nullptr;
  KeyLineTimer();
  ~KeyLineTimer();  // a thread left waiting would hold up the end of the program
  KeyLineTimer(const KeyLineTimer&) = delete;
  KeyLineTimer& operator=(const KeyLineTimer&) = delete;
};

// Starts the thread with the operations set in timer; false when the system gives no thread.
bool StartKeyLineTimer(KeyLineTimer& timer);
// Writes what is queued, then ends the thread.
void StopKeyLineTimer(KeyLineTimer& timer);
void QueueKeyLineStep(KeyLineTimer& timer, const KeyLineStep& step);
// Drops every step of an earlier plan due at from or later and queues the plan's steps in its
// place; a single step given (QueueKeyLineStep) stays.
void PlanKeyLine(KeyLineTimer& timer, int64_t from, const std::vector<KeyLineStep>& plan);
// Returns once every step given has been written.
void DrainKeyLine(KeyLineTimer& timer);

// The thread's wait for a step: sleeps in slices until spinMicros before the deadline (false as soon
// as a new plan came meanwhile), then spins the rest. The spin is bounded: never longer than
// spinMicros, never more than half the time since the last write.
bool WaitForStep(KeyLineTimer& timer, int64_t deadline, uint64_t plansSeen);

// Takes the record's portWrite and sidetone for the thread and fills portWriteAt, portPlan,
// portDrain and keyLeadMicros; where no thread can be had the record's delays are made precise
// instead and the keyer writes the line itself. timer must outlive the record's use.
void InstallKeyLineTimer(Platform& p, KeyLineTimer& timer);

}  // namespace euhfc
