/*
 * Supplies the clock, sleep and free-memory figures of a Linux machine, and fills a Platform
 * record that runs without keyboard, tone or ports. Times for delays come from the monotonic clock
 * and dates from the real-time clock, so the two must not be mixed. The memory figure is the
 * smallest of what the system has available and what the process's own address-space and data
 * limits still leave.
 */
#include "platform/machine.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace euhfc {

namespace {

// A "Name:   123 kB" line's figure in bytes, or -1 when the text has none.
long long FieldBytes(std::string_view text, std::string_view name) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // The colon must follow the name directly, so a longer field name that merely begins the same
    // way is passed over.
    if (!line.starts_with(name) || line.size() <= name.size() || line[name.size()] != ':') continue;
    long long value = 0;
    bool digits = false;
    for (char c : line.substr(name.size() + 1)) {
      if (c >= '0' && c <= '9') {
        value = value * 10 + (c - '0');
        digits = true;
      } else if (digits) {
        break;
      }
    }
    if (!digits) return -1;
    // A line ending in 123 kB gives 123 * 1024 = 125952; without that ending the number is taken
    // as bytes.
    return line.ends_with("kB") ? value * 1024 : value;
  }
  return -1;
}

// A file that cannot be opened gives an empty text, in which FieldBytes finds no field and returns
// -1.
std::string ReadSmallFile(const char* path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

uint64_t LimitOf(int resource) {
  rlimit r{};
  // A limit that cannot be read counts as no limit, so it does not lower the memory figure.
  if (getrlimit(resource, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return std::numeric_limits<uint64_t>::max();
  return r.rlim_cur;
}

// What a limit still leaves beside the usage figure.
long long Headroom(uint64_t limit, long long used) {
  if (limit == std::numeric_limits<uint64_t>::max()) return std::numeric_limits<long long>::max();
  // A missing usage field arrives as -1 and counts as nothing used. The comparison that follows
  // must precede the subtraction, which is unsigned and would wrap to a huge value once usage
  // exceeds the limit.
  if (used < 0) used = 0;
  if (limit <= static_cast<uint64_t>(used)) return 0;
  return static_cast<long long>(std::min<uint64_t>(limit - static_cast<uint64_t>(used),
                                                   std::numeric_limits<long long>::max()));
}

}  // namespace

DateTime SystemUtc() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm t{};
  gmtime_r(&ts.tv_sec, &t);
  // The tm structure counts years from 1900 and months from 0; nanoseconds divided by ten million
  // give hundredths from 0 to 99.
  return DateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                  t.tm_min,         t.tm_sec,     static_cast<int>(ts.tv_nsec / 10'000'000)};
}

int64_t MonotonicMicros() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1'000'000 + ts.tv_nsec / 1000;
}

void SleepUntil(int64_t deadlineMicros) {
  if (deadlineMicros <= 0) return;
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(deadlineMicros / 1'000'000);
  ts.tv_nsec = static_cast<long>(deadlineMicros % 1'000'000) * 1000;
  // The deadline is absolute, so a sleep interrupted by a signal resumes with the same ts and does
  // not grow longer. A deadline of 2500000 is 2 s and 500000000 ns.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

long long FreeMemoryFrom(std::string_view meminfo, std::string_view selfStatus, uint64_t addressLimit,
                         uint64_t dataLimit) {
  long long available = FieldBytes(meminfo, "MemAvailable");
  if (available < 0) available = FieldBytes(meminfo, "MemFree");  // kernels before 3.14
  if (available < 0) available = 0;
  // With 1024000 bytes available, a 5000000-byte limit and 4096000 in use, the headroom of 904000
  // becomes the result.
  available = std::min(available, Headroom(addressLimit, FieldBytes(selfStatus, "VmSize")));
  available = std::min(available, Headroom(dataLimit, FieldBytes(selfStatus, "VmData")));
  return available;
}

long long SystemFreeMemory() {
  return FreeMemoryFrom(ReadSmallFile("/proc/meminfo"), ReadSmallFile("/proc/self/status"), LimitOf(RLIMIT_AS),
                        LimitOf(RLIMIT_DATA));
}

void InstallNoTerminal(Platform& p) {
  p.keyPressed = [] { return false; };
  p.readKey = []() -> uint8_t { return 0; };  // never asked for: nothing here waits for a key
  // Reports no key at once, without sleeping for the given time.
  p.waitForKey = [](int) { return false; };
  p.nowUtc = [] { return SystemUtc(); };
  p.monotonicMicros = [] { return MonotonicMicros(); };
  p.delayUntil = [](int64_t deadline) { SleepUntil(deadline); };
  p.toneOn = [](int) {};
  p.toneOff = [] {};
  p.portRead = [](uint16_t) -> uint8_t { return 0; };
  p.portWrite = [](uint16_t, uint8_t) {};
  p.freeMemory = [] { return SystemFreeMemory(); };
  p.endProgram = [](int exitCode, const std::string& report) {
    if (!report.empty()) std::fprintf(stderr, "%s\n", report.c_str());
    std::fflush(stdout);
    std::exit(exitCode);
  };
  p.fileFaults = nullptr;
}

}  // namespace euhfc
