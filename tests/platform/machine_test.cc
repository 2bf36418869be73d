/*
 * Checks the free memory figure, the clocks and the sleep. The memory arithmetic is run on fixed
 * texts in the form of /proc/meminfo and /proc/self/status, so its results are exact; the real
 * system is held to loose bounds.
 */
#include "platform/machine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace euhfc {
namespace {

constexpr uint64_t kNoLimit = std::numeric_limits<uint64_t>::max();
constexpr const char* kMeminfo =
    "MemTotal:       16000000 kB\nMemFree:          500000 kB\nMemAvailable:    8000000 kB\nBuffers: 1 kB\n";
constexpr const char* kStatus = "Name:\tlogger\nVmPeak:\t  12000 kB\nVmSize:\t   10000 kB\nVmData:\t    2000 kB\n";

TEST(FreeMemory, AvailableMemoryBoundedByTheLimits) {
  EXPECT_EQ(FreeMemoryFrom(kMeminfo, kStatus, kNoLimit, kNoLimit), 8000000LL * 1024);
  // An address-space limit of 50 MB with 10000 kB in use leaves the difference.
  EXPECT_EQ(FreeMemoryFrom(kMeminfo, kStatus, 50'000'000, kNoLimit), 50'000'000LL - 10000 * 1024);
  // The data limit is charged with VmData: 3,000,000 - 2,048,000 leaves 952,000 bytes.
  EXPECT_EQ(FreeMemoryFrom(kMeminfo, kStatus, kNoLimit, 3'000'000), 3'000'000LL - 2000 * 1024);
  EXPECT_EQ(FreeMemoryFrom(kMeminfo, kStatus, 1'000'000, kNoLimit), 0) << "a limit already used up";
}

TEST(FreeMemory, OlderKernelsAndUnreadableFiles) {
  // Without MemAvailable the figure comes from MemFree.
  EXPECT_EQ(FreeMemoryFrom("MemTotal: 100 kB\nMemFree: 40 kB\n", "", kNoLimit, kNoLimit), 40 * 1024);
  EXPECT_EQ(FreeMemoryFrom("", "", kNoLimit, kNoLimit), 0);
  // A longer name that merely begins with MemAvailable must not match.
  EXPECT_EQ(FreeMemoryFrom("MemAvailableX: 5 kB\n", "", kNoLimit, kNoLimit), 0);
}

TEST(FreeMemory, TheRealFigureIsPositive) { EXPECT_GT(SystemFreeMemory(), 0); }

TEST(Clock, MonotonicAndUtcLookSane) {
  int64_t a = MonotonicMicros();
  SleepUntil(a + 2000);
  EXPECT_GE(MonotonicMicros(), a + 2000);
  DateTime now = SystemUtc();
  EXPECT_GE(now.year, 2024);
  EXPECT_GE(now.hundredths, 0);
  EXPECT_LT(now.hundredths, 100);
}

}  // namespace
}  // namespace euhfc
