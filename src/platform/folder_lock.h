// One logger per contest folder. The logger holds an exclusive flock on a lock file in the folder for
// as long as it runs; the kernel lets it go when the process ends in any way (a kill, a crash), so no
// stale lock is ever left to clear. The holder writes its process id (and host) into the file, so a
// second logger can say who holds the folder. The converters only look: a shared probe, let go at once.
#pragma once

#include <string>

namespace euhfc {

inline constexpr const char* kFolderLockName = ".euhfc.lock";

enum class LockOutcome { Taken, HeldByAnother, Failed };

struct FolderLock {
  int fd = -1;         // kept open for the whole run: the lock lives with it
  std::string holder;  // HeldByAnother: "process 1234" (" on host" when another machine), or empty
  std::string error;   // Failed: what went wrong, in one line
  bool refused = false;  // Failed: the name is no file of this user's to lock (a link, FIFO, hard
                         // link, another user's file), not a failing system call
};

// The lock file is made readable by all (a second logger of another user names the holder) and
// writable by its owner only.
inline constexpr unsigned kFolderLockMode = 0644;

// Takes the folder's lock. Another user's lock file held by a running logger counts as
// HeldByAnother; left by no running logger, it is refused. A converter's probe holds a shared lock
// for an instant, so a lock found held is tried again for a short while before it counts as
// another logger's.
LockOutcome LockContestFolder(const std::string& folder, FolderLock& lock);
void ReleaseContestFolder(FolderLock& lock);

// True when a logger holds the folder now; holder as above. Changes nothing in the folder.
bool LoggerRunningIn(const std::string& folder, std::string* holder);

}  // namespace euhfc
