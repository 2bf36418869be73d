// The real machine's clock, delays and memory figure, shared by the terminal back end and the tools.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace euhfc {

// The system date and time in UTC, whatever the time zone.
DateTime SystemUtc();
int64_t MonotonicMicros();
// Sleeps to an absolute monotonic deadline (sub-millisecond accurate, never spins).
void SleepUntil(int64_t deadlineMicros);

// The memory the system can give the program: MemAvailable of /proc/meminfo, bounded by what the address
// space and data limits still leave (limit minus VmSize / VmData of /proc/self/status).
long long SystemFreeMemory();
// The same from the texts of the two files and the limits (RLIM_INFINITY as UINT64_MAX).
long long FreeMemoryFrom(std::string_view meminfo, std::string_view selfStatus, uint64_t addressLimit,
                         uint64_t dataLimit);

}  // namespace euhfc

namespace euhfc {

// The machine without a terminal, for the converters' command-line form: real time and files, no
// keys (none ever waits), the screen a value nobody shows; the end prints its report on standard
// error and exits.
void InstallNoTerminal(Platform& p);

}  // namespace euhfc
