// A rewrite that fails or dies at any file operation leaves a complete log on disk: the old one or
// the new one, never a truncated file. Every operation of an Alt+Y is failed in turn (the logger
// ends through its I/O check), and the process is killed at every operation in turn (a child
// process that dies on the spot, buffers and open files lost).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "editor/delete_last.h"
#include "editor/log_editor.h"
#include "editor/rewrite.h"
#include "editor_test_util.h"

namespace euhfc {
namespace {

using test::EditorBench;
using test::PlannedQso;

std::vector<PlannedQso> ManyQsos(int count) {
  std::vector<PlannedQso> qsos;
  for (int i = 0; i < count; ++i) {
    qsos.push_back({static_cast<Band>(1 + i % 6), i % 3 == 0 ? Mode::Ssb : Mode::Cw,
                    "DL" + std::to_string(i % 10) + static_cast<char>('A' + i / 10 % 26) +
                        static_cast<char>('A' + i % 26) + "X",
                    std::to_string(10 + i % 90), "12:00"});
  }
  return qsos;
}

struct CrashCase : EditorBench {
  explicit CrashCase(int qsos, int capacity) {
    model().recentCapacity = capacity;
    LogMany(ManyQsos(qsos));
    before = QsoLines();
  }
  // The operations an Alt+Y makes, counted on a twin of this log.
  static int CountOperations(int qsos, int capacity) {
    CrashCase twin(qsos, capacity);
    int count = 0;
    twin.headless.faults.before = [&count](FileOp, const std::string&) {
      ++count;
      return 0;
    };
    DeleteLastQso(twin.lg());
    return count;
  }
  // The log on disk is the one before the Alt+Y or the one after it, whole.
  void ExpectCompleteLog(const std::string& what) {
    const std::vector<std::string> lines = LogLines();
    ASSERT_GE(lines.size(), 8u) << what;
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8), LogHeaderLines(test::kEditorCall)) << what;
    const std::vector<std::string> qsos = QsoLines();
    EXPECT_EQ(lines.size(), 8 + qsos.size()) << what << ": nothing but header and QSO lines";
    const std::vector<std::string> after(before.begin(), before.end() - 1);
    EXPECT_TRUE(qsos == before || qsos == after) << what << ": " << qsos.size() << " QSO lines";
  }
  std::vector<std::string> before;
};

// A log of 40 QSOs, 25 of them in the list, 15 beyond it.
constexpr int kQsos = 40;
constexpr int kCapacity = 25;

TEST(RewriteCrash, FailingAnyOperationOfAltYLeavesTheOldOrTheNewLog) {
  const int operations = CrashCase::CountOperations(kQsos, kCapacity);
  ASSERT_GE(operations, 6) << "read, create, write, flush, close, rename at least";
  for (int k = 1; k <= operations; ++k) {
    CrashCase c(kQsos, kCapacity);
    int seen = 0;
    c.headless.faults.before = [&seen, k](FileOp, const std::string&) { return ++seen == k ? EIO : 0; };
    bool ended = false;
    try {
      DeleteLastQso(c.lg());
    } catch (const HeadlessEnd& e) {
      ended = true;
      EXPECT_NE(e.report.find("I/O error"), std::string::npos) << e.report;
    }
    EXPECT_TRUE(ended) << "operation " << k << " failed silently";
    c.ExpectCompleteLog("failure at operation " + std::to_string(k));
  }
}

TEST(RewriteCrash, DyingAtAnyOperationOfAltYLeavesTheOldOrTheNewLog) {
  const int operations = CrashCase::CountOperations(kQsos, kCapacity);
  for (int k = 1; k <= operations + 1; ++k) {
    CrashCase c(kQsos, kCapacity);
    int seen = 0;
    c.headless.faults.before = [&seen, k](FileOp, const std::string&) {
      if (++seen == k) ::_exit(9);  // the machine stops here: no flush, no close
      return 0;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      DeleteLastQso(c.lg());
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), k <= operations ? 9 : 0) << k;
    c.ExpectCompleteLog("death at operation " + std::to_string(k));
    if (k > operations) {
      EXPECT_EQ(c.QsoLines().size(), c.before.size() - 1);
    }
  }
}

// The temporary files a rewrite that died leaves (under a fresh name, or under the fixed name of an
// older version) are no obstacle to the next rewrite, and the cleaning at a start removes them.
TEST(RewriteCrash, LeftoverTemporaryFilesAreNoObstacleAndAreRemoved) {
  CrashCase c(10, 25);
  const std::string fresh = TemporaryPrefixFor(test::kEditorLog) + "abcdef";
  for (const std::string& name : {fresh, TemporaryNameFor(test::kEditorLog)}) {
    TextWriter w;
    CreateForWriting(c.platform, w, name);
    WriteLine(c.platform, w, "half a log");
    Close(c.platform, w);
  }
  DeleteLastQso(c.lg());
  EXPECT_EQ(c.QsoLines(), std::vector<std::string>(c.before.begin(), c.before.end() - 1));
  EXPECT_EQ(c.LogLines().size(), 8 + c.before.size() - 1);
  RemoveTemporariesOf(c.platform, test::kEditorLog);
  EXPECT_FALSE(NameTaken(fresh));
  EXPECT_FALSE(NameTaken(TemporaryNameFor(test::kEditorLog)));
}

}  // namespace
}  // namespace euhfc
