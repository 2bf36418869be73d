// The fault sweep: one run of a program per file operation k, with operation k failed (once, or
// from then on) or the power cut before it, and then a look at what the folder holds.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/headless.h"
#include "session.h"

namespace euhfc::test {

enum class FaultKind { FailOnce, FailFromThenOn, PowerDrop, PowerTear };

inline const char* FaultKindName(FaultKind kind) {
  switch (kind) {
    case FaultKind::FailOnce: return "EIO once";
    case FaultKind::FailFromThenOn: return "ENOSPC from then on";
    case FaultKind::PowerDrop: return "power loss (unflushed dropped)";
    case FaultKind::PowerTear: return "power loss (unflushed torn)";
  }
  return "?";
}

constexpr FaultKind kAllFaultKinds[] = {FaultKind::FailOnce, FaultKind::FailFromThenOn, FaultKind::PowerDrop,
                                        FaultKind::PowerTear};

inline bool IsPowerLoss(FaultKind kind) { return kind == FaultKind::PowerDrop || kind == FaultKind::PowerTear; }

// The plan for operation k of this kind.
inline void PlanFault(FaultInjection& f, FaultKind kind, int k) {
  f.failAt = f.powerLossAt = 0;
  if (IsPowerLoss(kind)) {
    f.powerLossAt = k;
  } else {
    f.failAt = k;
    f.error = kind == FaultKind::FailOnce ? EIO : ENOSPC;
    f.repeat = kind == FaultKind::FailOnce ? FaultRepeat::Once : FaultRepeat::FromThenOn;
  }
}

// The descriptors open now; a run cut short by a power loss leaves its files open, and the sweep
// closes them so that hundreds of runs do not run out.
inline std::set<int> OpenDescriptors() {
  std::set<int> fds;
  DIR* dir = ::opendir("/proc/self/fd");
  if (dir == nullptr) return fds;
  while (dirent* e = ::readdir(dir)) {
    if (e->d_name[0] != '.') fds.insert(std::atoi(e->d_name));
  }
  ::closedir(dir);
  return fds;
}
inline void CloseDescriptorsOpenedSince(const std::set<int>& before) {
  for (int fd : OpenDescriptors())
    if (!before.contains(fd) && fd > 2) ::close(fd);
}

// How one faulty run ended.
struct FaultyRun {
  bool powerLost = false;
  bool ended = false;  // through the program's end (normal or the I/O check)
  HeadlessEnd end{0, "", false};
  bool finished() const { return ended && end.exitCode == 0 && !end.scriptExhausted; }
};

// The operations of the run on path that completed their flush.
inline int CompletedFlushes(const FaultInjection& f, const std::string& path) {
  int n = 0;
  for (const FileOpRecord& r : f.operations)
    if (r.op == FileOp::Sync && r.path == path && r.error == 0) ++n;
  return n;
}

inline std::string DescribeCase(FaultKind kind, int k, const FaultInjection& f) {
  std::ostringstream os;
  os << FaultKindName(kind) << " at operation " << k;
  if (k >= 1 && k <= static_cast<int>(f.operations.size())) {
    const FileOpRecord& r = f.operations[k - 1];
    os << " (" << FileOpName(r.op) << " " << r.path << ")";
  }
  return os.str();
}

// The sweep's figures, for the report each sweep prints.
struct SweepTally {
  int cases = 0;
  int finished = 0;       // ran to their normal end (the fault hit a probe or changed nothing)
  int reported = 0;       // ended through the I/O check (or another message naming the failure)
  int powerLosses = 0;
  int qsosLost = 0;
  void Print(const std::string& what, bool countsQsos = true) const {
    std::printf("[ sweep    ] %s: %d cases, %d finished, %d ended with a report, %d power losses", what.c_str(),
                cases, finished, reported, powerLosses);
    if (countsQsos) std::printf(", %d QSOs lost", qsosLost);
    std::printf("\n");
  }
};

}  // namespace euhfc::test
