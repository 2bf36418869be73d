// The lock file between users: the mode it is made with, and a second logger started as another
// user (the real program on a pseudo-terminal, as nobody or as root) while the first holds the
// folder, or after it left its lock file behind.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/folder_lock.h"

namespace euhfc {
namespace {

constexpr uid_t kNobody = 65534;

struct LockUsersTest : ::testing::Test {
  std::string folder;
  void SetUp() override {
    char name[] = "/tmp/euhfc-lockusers-XXXXXX";
    folder = ::mkdtemp(name);
    // A folder the other user may write, holding a copy of the logger the other user may run.
    ::chmod(folder.c_str(), 0777);
    std::filesystem::copy_file(std::string(EUHFC_BIN_DIR) + "/euhfc-logger", folder + "/euhfc-logger");
    ::chmod((folder + "/euhfc-logger").c_str(), 0755);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string LockFile() const { return folder + "/" + kFolderLockName; }
};

struct Start {
  int status = -1;  // the exit status; -1 when it did not end by itself
  std::string err;  // its standard error
};

// Reads what is there from fd into to; false at its end.
bool Drain(int fd, std::string* to) {
  char buffer[4096];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n <= 0) return false;
  if (to != nullptr) to->append(buffer, static_cast<size_t>(n));
  return true;
}

// The logger started in folder as uid on a terminal of its own; ended by its id after 10 s.
Start StartLoggerAs(const std::string& folder, uid_t uid) {
  int errPipe[2];
  if (::pipe(errPipe) != 0) return {};
  int master = -1;
  const pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
  if (child < 0) return {};
  if (child == 0) {
    ::dup2(errPipe[1], 2);
    ::close(errPipe[0]);
    if (::chdir(folder.c_str()) != 0) ::_exit(120);
    if (uid != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)) ::_exit(121);
    ::setenv("TERM", "xterm", 1);
    ::execl("./euhfc-logger", "euhfc-logger", static_cast<char*>(nullptr));
    ::_exit(122);
  }
  ::close(errPipe[1]);
  Start s;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool errOpen = true, ptyOpen = true;
  while ((errOpen || ptyOpen) && std::chrono::steady_clock::now() < deadline) {
    pollfd fds[2] = {{errPipe[0], POLLIN, 0}, {master, POLLIN, 0}};
    if (::poll(fds, 2, 100) <= 0) continue;
    if (errOpen && fds[0].revents != 0) errOpen = Drain(errPipe[0], &s.err);
    if (ptyOpen && fds[1].revents != 0) ptyOpen = Drain(master, nullptr);
  }
  int status = 0;
  pid_t ended = 0;
  while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
    ::usleep(10'000);
  if (ended == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  } else if (WIFEXITED(status)) {
    s.status = WEXITSTATUS(status);
  }
  ::close(errPipe[0]);
  ::close(master);
  return s;
}

// A child process of uid holding the folder's lock until it is ended.
struct LockHolder {
  pid_t pid = -1;
  LockHolder(const std::string& folder, uid_t uid) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid = ::fork();
    if (pid == 0) {
      if (uid != 0 && (::setgid(uid) != 0 || ::setuid(uid) != 0)) ::_exit(1);
      FolderLock lock;
      const char ok = LockContestFolder(folder, lock) == LockOutcome::Taken ? 'y' : 'n';
      (void)!::write(ready[1], &ok, 1);
      for (;;) ::pause();
    }
    char ok = 0;
    if (pid < 0 || ::read(ready[0], &ok, 1) != 1 || ok != 'y') Stop();
    ::close(ready[0]);
    ::close(ready[1]);
  }
  void Stop() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
  }
  ~LockHolder() { Stop(); }
};

TEST_F(LockUsersTest, TheLockFileIsMadeReadableByAllAndWritableByItsOwnerOnly) {
  for (mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
    std::filesystem::remove(LockFile());
    const mode_t old = ::umask(mask);
    FolderLock lock;
    const LockOutcome outcome = LockContestFolder(folder, lock);
    ::umask(old);
    ASSERT_EQ(outcome, LockOutcome::Taken) << lock.error;
    struct stat st {};
    ASSERT_EQ(::stat(LockFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u & ~mask) << "umask " << mask;
    ReleaseContestFolder(lock);
  }
}

TEST_F(LockUsersTest, ASecondStartAsAnotherUserWhileALoggerRunsEndsWithStatusThreeNamingTheHolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to start as another user";
  struct Case {
    uid_t holder, second;
  } const cases[] = {{0, kNobody}, {kNobody, 0}};
  for (const Case& c : cases) {
    std::filesystem::remove(LockFile());
    LockHolder first(folder, c.holder);
    ASSERT_GT(first.pid, 0) << "uid " << c.holder << " could not take the lock";
    const Start s = StartLoggerAs(folder, c.second);
    EXPECT_EQ(s.status, 3) << "holder uid " << c.holder << ", second uid " << c.second << ": " << s.err;
    EXPECT_NE(s.err.find("another logger is running in this contest folder (process " + std::to_string(first.pid) +
                         ")"),
              std::string::npos)
        << s.err;
    for (const auto& e : std::filesystem::directory_iterator(folder))
      EXPECT_TRUE(e.path().filename() == "euhfc-logger" || e.path().filename() == kFolderLockName)
          << e.path() << ": the refused logger wrote into the folder";
  }
}

TEST_F(LockUsersTest, AnotherUsersLockFileLeftBehindIsRefusedWithStatusOne) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to start as another user";
  struct Case {
    uid_t owner, second;
    mode_t mode;
  } const cases[] = {{0, kNobody, 0644}, {0, kNobody, 0666}, {kNobody, 0, 0644}};
  for (const Case& c : cases) {
    std::filesystem::remove(LockFile());
    { LockHolder gone(folder, c.owner); }  // ended: its lock went, its file stays
    ASSERT_TRUE(std::filesystem::exists(LockFile()));
    ::chmod(LockFile().c_str(), c.mode);
    const std::string what = "owner uid " + std::to_string(c.owner) + " mode " + std::to_string(c.mode) +
                             ", second uid " + std::to_string(c.second);
    const Start s = StartLoggerAs(folder, c.second);
    EXPECT_EQ(s.status, 1) << what << ": " << s.err;
    EXPECT_NE(s.err.find("it belongs to another user (uid " + std::to_string(c.owner) + ")"), std::string::npos)
        << what << ": " << s.err;
    struct stat st {};
    ASSERT_EQ(::stat(LockFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, c.owner) << what << ": the lock file was left as it was";
  }
}

}  // namespace
}  // namespace euhfc
