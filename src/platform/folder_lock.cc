#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace euhfc {

namespace {

constexpr int kTries = 25;          // 25 tries 20 ms apart: half a second for a converter's probe
constexpr long kRetryNanos = 20'000'000;

std::string LockPath(const std::string& folder) { return folder + "/" + kFolderLockName; }

std::string HostName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}

// "1234 shack" as the holder wrote it, in words for the operator.
std::string HolderOf(int fd) {
  char text[300] = {};
  ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return "";
  std::string line(text, static_cast<size_t>(n));
  line = line.substr(0, line.find('\n'));
  size_t blank = line.find(' ');
  std::string pid = line.substr(0, blank);
  if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) return "";
  std::string words = "process " + pid;
  std::string host = blank == std::string::npos ? "" : line.substr(blank + 1);
  if (!host.empty() && host != HostName()) words += " on " + host;
  return words;
}

bool TryLock(int fd, int how) {
  int rc;
  do {
    rc = ::flock(fd, how | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

// What stands under the lock's name instead of a file, in words; empty for a regular file.
const char* NotAFileWords(mode_t mode) {
  if (S_ISREG(mode)) return "";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return "a device";
}

// O_NOFOLLOW and O_NONBLOCK: a link or a FIFO put under the lock's name is never followed or waited on.
// -1 with why set (errno's words when empty) when the name is no file of this user's to lock.
int OpenLockFile(const std::string& path, int flags, std::string& why) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, kFolderLockMode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int e = errno;
    struct stat st {};
    if (e == ELOOP) {
      why = "it is a link, not a file";
    } else if (e == EACCES && ::lstat(path.c_str(), &st) == 0 && st.st_uid != ::geteuid()) {
      why = "it belongs to another user (uid " + std::to_string(st.st_uid) + ")";
    }
    errno = e;
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    why = std::string("it is ") + NotAFileWords(st.st_mode) + ", not a file";
  } else if (flags != O_RDONLY && st.st_nlink != 1) {
    // Its holder line would be written into the other file.
    why = "it has another name as well (a hard link)";
  } else if (flags != O_RDONLY && st.st_uid != ::geteuid()) {
    why = "it belongs to another user (uid " + std::to_string(st.st_uid) + ")";
  } else {
    return fd;
  }
  ::close(fd);
  return -1;
}

void WriteHolder(int fd) {
  std::string text = std::to_string(::getpid()) + " " + HostName() + "\n";
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, text.data(), text.size(), 0);
}

}  // namespace

LockOutcome LockContestFolder(const std::string& folder, FolderLock& lock) {
  lock = FolderLock{};
  const std::string path = LockPath(folder);
  std::string why;
  int fd = OpenLockFile(path, O_RDWR | O_CREAT, why);
  if (fd < 0) {
    if (why.empty()) why = std::strerror(errno);
    // Another user's logger running here (its lock file not writable by this user) is still a
    // logger running in the folder.
    if (why.starts_with("it belongs") && LoggerRunningIn(folder, &lock.holder)) return LockOutcome::HeldByAnother;
    lock.holder.clear();
    lock.error = "cannot open the lock file " + path + ": " + why;
    lock.refused = why.starts_with("it ");
    if (lock.refused) lock.error += ": move it away and start again";
    return LockOutcome::Failed;
  }
  for (int i = 0; i < kTries; ++i) {
    if (TryLock(fd, LOCK_EX)) {
      WriteHolder(fd);
      lock.fd = fd;
      return LockOutcome::Taken;
    }
    if (errno != EWOULDBLOCK) {
      lock.error = std::string("cannot lock ") + path + ": " + std::strerror(errno);
      ::close(fd);
      return LockOutcome::Failed;
    }
    timespec pause{0, kRetryNanos};
    ::nanosleep(&pause, nullptr);
  }
  lock.holder = HolderOf(fd);
  ::close(fd);
  return LockOutcome::HeldByAnother;
}

void ReleaseContestFolder(FolderLock& lock) {
  if (lock.fd >= 0) ::close(lock.fd);
  lock.fd = -1;
}

bool LoggerRunningIn(const std::string& folder, std::string* holder) {
  std::string why;
  int fd = OpenLockFile(LockPath(folder), O_RDONLY, why);
  if (fd < 0) return false;
  bool running = !TryLock(fd, LOCK_SH) && errno == EWOULDBLOCK;
  if (running && holder) *holder = HolderOf(fd);
  ::close(fd);  // lets a shared probe go
  return running;
}

}  // namespace euhfc
