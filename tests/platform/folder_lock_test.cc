/*
 * Checks the contest folder's lock against real files, processes and flock calls, with no mocks.
 * Each test gets its own temporary folder, takes or probes the lock there, and compares the
 * outcome with the text left in the lock file. Contention comes from a second open in the same
 * process, from a forked child, or from a bare shared flock. The last two tests put a link or a
 * FIFO under the lock's name and check that a neighbouring file keeps its contents.
 */
#include "platform/folder_lock.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace euhfc {
namespace {

struct FolderLockTest : ::testing::Test {
  std::string folder;
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/euhfc-lock-XXXXXX";
    folder = ::mkdtemp(name);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string LockFile() const { return folder + "/" + kFolderLockName; }
  std::string LockText() const {
    std::ifstream in(LockFile());
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

TEST_F(FolderLockTest, ASecondLoggerIsToldWhoHoldsTheFolder) {
  FolderLock first;
  ASSERT_EQ(LockContestFolder(folder, first), LockOutcome::Taken) << first.error;
  // The text up to the first space is the holder's process id: a file starting "4711 " yields
  // "4711".
  EXPECT_EQ(LockText().substr(0, LockText().find(' ')), std::to_string(::getpid()));
  const std::string before = LockText();
  FolderLock second;  // another open of the file: flock holds it against this one too
  EXPECT_EQ(LockContestFolder(folder, second), LockOutcome::HeldByAnother);
  EXPECT_EQ(second.holder, "process " + std::to_string(::getpid()));
  EXPECT_EQ(second.fd, -1);
  EXPECT_EQ(LockText(), before) << "the refused logger writes nothing";
  std::string holder;
  EXPECT_TRUE(LoggerRunningIn(folder, &holder));
  EXPECT_EQ(holder, "process " + std::to_string(::getpid()));
  ReleaseContestFolder(first);
  EXPECT_FALSE(LoggerRunningIn(folder, &holder));
  FolderLock third;
  EXPECT_EQ(LockContestFolder(folder, third), LockOutcome::Taken);
  ReleaseContestFolder(third);
}

TEST_F(FolderLockTest, AKilledLoggerLeavesNoLockBehind) {
  // The child reports through this pipe once it has tried the lock. The parent's read blocks until
  // then, so the parent cannot get to the lock first.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FolderLock lock;
    char ok = LockContestFolder(folder, lock) == LockOutcome::Taken ? 'y' : 'n';
    (void)!::write(ready[1], &ok, 1);
    // The child must not return into the test runner; it keeps its lock open until SIGKILL, which
    // lets no release code or destructor run.
    for (;;) ::pause();
  }
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  FolderLock mine;
  EXPECT_EQ(LockContestFolder(folder, mine), LockOutcome::HeldByAnother);
  EXPECT_EQ(mine.holder, "process " + std::to_string(child));
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // waitpid has returned, so the child's descriptors are closed and its flock went with them,
  // although nobody released it.
  EXPECT_FALSE(LoggerRunningIn(folder, nullptr));
  EXPECT_EQ(LockContestFolder(folder, mine), LockOutcome::Taken) << "no stale lock after a kill";
  EXPECT_EQ(LockText().substr(0, LockText().find(' ')), std::to_string(::getpid()));
  ReleaseContestFolder(mine);
  ::close(ready[0]);
  ::close(ready[1]);
}

// A converter's look is a shared lock held for an instant; a logger starting just then still starts.
TEST_F(FolderLockTest, AConvertersProbeNeverKeepsALoggerOut) {
  // Creates the empty file first, because the open below has no O_CREAT.
  std::ofstream(LockFile()) << "";
  int probe = ::open(LockFile().c_str(), O_RDONLY);
  ASSERT_EQ(::flock(probe, LOCK_SH), 0);
  std::thread letGo([probe] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::close(probe);
  });
  FolderLock lock;
  // The shared lock goes only when the thread closes the descriptor after about 100 ms, so a
  // single non-blocking exclusive attempt made before that would fail.
  EXPECT_EQ(LockContestFolder(folder, lock), LockOutcome::Taken);
  letGo.join();
  ReleaseContestFolder(lock);
}

TEST_F(FolderLockTest, TheProbeTouchesNothing) {
  EXPECT_FALSE(LoggerRunningIn(folder, nullptr));
  EXPECT_FALSE(std::filesystem::exists(LockFile())) << "a look creates no file";
}

// A link or a FIFO under the lock's name is never followed nor waited on.
TEST_F(FolderLockTest, ALockNameThatIsNoFileIsRefused) {
  const std::string outside = folder + "/outside";
  std::ofstream(outside) << "keep\n";
  for (int fifo = 0; fifo < 2; ++fifo) {
    // Removes the link itself and not its target, so the outside file lasts into the FIFO round.
    std::filesystem::remove(LockFile());
    if (fifo) {
      ASSERT_EQ(::mkfifo(LockFile().c_str(), 0644), 0);
    } else {
      std::filesystem::create_symlink(outside, LockFile());
    }
    FolderLock lock;
    EXPECT_EQ(LockContestFolder(folder, lock), LockOutcome::Failed);
    EXPECT_NE(lock.error.find(kFolderLockName), std::string::npos) << lock.error;
    EXPECT_FALSE(LoggerRunningIn(folder, nullptr));
  }
  std::ifstream in(outside);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "keep");
}

// A lock file that is another file's second name would have its holder line written into that file;
// a FIFO is named as one, not as "Invalid argument".
TEST_F(FolderLockTest, AHardLinkedOrFifoLockFileIsRefusedWithItsReason) {
  const std::string outside = folder + "/outside";
  struct Case {
    bool fifo;
    const char* reason;
  } const cases[] = {{false, "hard link"}, {true, "a FIFO"}};
  for (const Case& c : cases) {
    std::filesystem::remove(LockFile());
    std::ofstream(outside) << "keep\n";
    if (c.fifo) {
      ASSERT_EQ(::mkfifo(LockFile().c_str(), 0644), 0);
    } else {
      // Both names now share one inode with a link count of 2, and a file type check alone would
      // see an ordinary file.
      std::filesystem::create_hard_link(outside, LockFile());
    }
    FolderLock lock;
    EXPECT_EQ(LockContestFolder(folder, lock), LockOutcome::Failed) << c.reason;
    EXPECT_NE(lock.error.find(c.reason), std::string::npos) << lock.error;
    EXPECT_EQ(lock.error.find("Invalid argument"), std::string::npos) << lock.error;
    std::ifstream in(outside);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "keep") << c.reason;
  }
}

}  // namespace
}  // namespace euhfc
