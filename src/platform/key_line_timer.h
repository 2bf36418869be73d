// The key line timed by a thread of its own, so that what the screen does never moves an edge: a
// redraw, a terminal that takes its output slowly (a write then blocks for as long as it needs) or a
// key poll all run in the entry cycle, while this thread sleeps to each step's deadline, spins the
// last stretch and writes the register and the sidetone. The keyer hands a step over up to
// kKeyLeadMicros before it is due; steps run in the order given, one given late runs at once.
//
// The thread ends no process: the ending signals are blocked in it, so that their handler runs in
// the entry cycle and releases the line (terminal_restore), which this thread then leaves alone.
// Real-time scheduling is the line's own business (FollowTransmitter asks for it while the
// transmitter is keyed, now in this thread only).
#pragma once

#include <pthread.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/platform.h"

namespace euhfc {

// How far ahead of its deadline the keyer hands a step over: longer than a redraw or a key poll
// takes on a loaded machine, short enough that Esc and a speed key still act on the next element.
constexpr int64_t kKeyLeadMicros = 10'000;

struct KeyLineTimer {
  std::function<void(uint16_t address, uint8_t value)> write;
  std::function<void(int hz)> toneOn;
  std::function<void()> toneOff;
  std::function<int64_t()> now;                      // the monotonic clock
  std::function<void(int64_t deadline)> sleepUntil;  // sleeps until then (the spin does the rest)

  std::mutex mutex;
  std::condition_variable changed;
  std::deque<KeyLineStep> steps;
  bool writing = false;  // a step taken from the queue is not written yet
  bool ending = false;
  bool running = false;
  pthread_t thread{};
  ~KeyLineTimer();  // a thread left waiting would hold up the end of the program
};

// Starts the thread with the operations set in timer; false when the system gives no thread.
bool StartKeyLineTimer(KeyLineTimer& timer);
// Writes what is queued, then ends the thread.
void StopKeyLineTimer(KeyLineTimer& timer);
void QueueKeyLineStep(KeyLineTimer& timer, const KeyLineStep& step);
// Returns once every step given has been written.
void DrainKeyLine(KeyLineTimer& timer);

// The thread's wait: sleep until kSpinMicros before the deadline, spin the rest.
void WaitForStep(KeyLineTimer& timer, int64_t deadline);

// Takes the record's portWrite and sidetone for the thread and fills portWriteAt, portDrain and
// keyLeadMicros; where no thread can be had the record's delays are made precise instead and the
// keyer writes the line itself. timer must outlive the record's use.
void InstallKeyLineTimer(Platform& p, KeyLineTimer& timer);

}  // namespace euhfc
