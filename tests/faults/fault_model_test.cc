// The fault injection itself: counted failures end through the I/O check with the error named, and
// the power loss keeps exactly what was flushed (a check that could not fail would prove nothing in
// the sweeps).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "platform/headless.h"
#include "session.h"

namespace euhfc::test {
namespace {

struct FaultBench {
  TempFolder folder;
  Headless headless;
  Platform platform;
  FaultInjection faults;
  FaultBench() { InstallHeadless(platform, headless); }
  void Arm() { ArmFaults(headless, faults, folder.path()); }
};

// Runs body; the HeadlessEnd it ended with, or nothing when it returned.
template <typename F>
std::optional<HeadlessEnd> Ending(F body) {
  try {
    body();
  } catch (const HeadlessEnd& e) {
    return e;
  }
  return std::nullopt;
}

constexpr const char* kOld = "old line 1\r\nold line 2\r\n";
constexpr const char* kNew = "new line 1\r\nnew line 2\r\nnew line 3\r\n";
const std::vector<std::string> kNewLines = {"new line 1", "new line 2", "new line 3"};

int CountOperations(const std::function<void(Platform&)>& body) {
  FaultBench b;
  WriteFile("data.txt", kOld);
  b.Arm();
  body(b.platform);
  return static_cast<int>(b.faults.operations.size());
}

TEST(FaultInjection, TheKthOperationFailsOnceOrFromThenOn) {
  FaultBench b;
  b.faults.failAt = 2;
  b.faults.error = ENOSPC;
  b.Arm();
  std::vector<int> results;
  for (int i = 0; i < 4; ++i) results.push_back(b.headless.faults.before(FileOp::Write, "x"));
  EXPECT_EQ(results, (std::vector<int>{0, ENOSPC, 0, 0}));
  b.faults.repeat = FaultRepeat::FromThenOn;
  b.Arm();
  results.clear();
  for (int i = 0; i < 4; ++i) results.push_back(b.headless.faults.before(FileOp::Write, "x"));
  EXPECT_EQ(results, (std::vector<int>{0, ENOSPC, ENOSPC, ENOSPC}));
  ASSERT_EQ(b.faults.operations.size(), 4u);
  EXPECT_EQ(b.faults.operations[1].error, ENOSPC);
}

TEST(FaultInjection, EveryFailedOperationOfAReplaceEndsWithTheErrorNamedAndAWholeFile) {
  auto replace = [](Platform& p) { ReplaceFile(p, "data.txt", kNewLines); };
  const int n = CountOperations(replace);
  ASSERT_GE(n, 5);  // open, write, sync, close, rename, folder sync
  for (int k = 1; k <= n; ++k) {
    FaultBench b;
    WriteFile("data.txt", kOld);
    b.faults.failAt = k;
    b.faults.error = EIO;
    b.Arm();
    auto end = Ending([&] { replace(b.platform); });
    ASSERT_TRUE(end.has_value()) << "operation " << k << " failed silently";
    EXPECT_EQ(end->exitCode, 2) << k;
    EXPECT_NE(end->report.find(std::strerror(EIO)), std::string::npos) << k << ": " << end->report;
    std::string now = ReadFile("data.txt");
    EXPECT_TRUE(now == kOld || now == kNew) << k;
  }
}

TEST(PowerLoss, AReplaceLeavesTheOldOrTheNewFileAtEveryOperation) {
  auto replace = [](Platform& p) { ReplaceFile(p, "data.txt", kNewLines); };
  const int n = CountOperations(replace);
  int oldSeen = 0, newSeen = 0;
  for (PowerLossStyle style : {PowerLossStyle::Drop, PowerLossStyle::Tear}) {
    for (int k = 1; k <= n + 1; ++k) {
      FaultBench b;
      WriteFile("data.txt", kOld);
      b.faults.powerLossAt = k;
      b.Arm();
      try {
        replace(b.platform);
      } catch (const PowerLoss&) {
      }
      ApplyPowerLoss(b.faults, style);
      std::string now = ReadFile("data.txt");
      EXPECT_TRUE(now == kOld || now == kNew) << "power lost before operation " << k << ": " << now;
      (now == kOld ? oldSeen : newSeen)++;
      EXPECT_FALSE(FileExists("data.txt.tmp")) << "a name the folder never flushed survived, k=" << k;
    }
  }
  // Before the folder flush the rename is undone: the old file is what stays.
  EXPECT_GT(oldSeen, 2);
  EXPECT_GT(newSeen, 0);
}

TEST(PowerLoss, AWriteInPlaceWithoutFlushIsCaughtTorn) {
  // What the model is for: a file rewritten in place and never flushed does not survive whole.
  FaultBench b;
  WriteFile("data.txt", kOld);
  b.Arm();
  TextWriter w;
  CreateForWriting(b.platform, w, "data.txt");
  for (const auto& line : kNewLines) WriteLine(b.platform, w, line);
  Close(b.platform, w);
  EXPECT_EQ(ReadFile("data.txt"), kNew);
  ApplyPowerLoss(b.faults, PowerLossStyle::Tear);
  std::string now = ReadFile("data.txt");
  EXPECT_NE(now, kOld);
  EXPECT_NE(now, kNew);
  EXPECT_EQ(now, std::string(kNew).substr(0, std::strlen(kNew) / 2));
}

TEST(PowerLoss, AnAppendKeepsWhatItFlushedAndTearsWhatItDidNot) {
  FaultBench b;
  WriteFile("data.txt", kOld);
  b.Arm();
  AppendLineDurable(b.platform, "data.txt", "flushed");
  // The next append is written but the power goes before its fdatasync.
  const int before = static_cast<int>(b.faults.operations.size());
  b.faults.powerLossAt = before + 3;  // open, write, then the sync
  EXPECT_THROW(AppendLineDurable(b.platform, "data.txt", "never flushed"), PowerLoss);
  FaultInjection dropped = b.faults;
  ApplyPowerLoss(b.faults, PowerLossStyle::Tear);
  std::string torn = ReadFile("data.txt");
  EXPECT_EQ(torn.substr(0, std::strlen(kOld) + 9), std::string(kOld) + "flushed\r\n");
  EXPECT_GT(torn.size(), std::strlen(kOld) + 9);
  EXPECT_LT(torn.size(), std::strlen(kOld) + 9 + 15);
  ApplyPowerLoss(dropped, PowerLossStyle::Drop);
  EXPECT_EQ(ReadFile("data.txt"), std::string(kOld) + "flushed\r\n");
}

TEST(PowerLoss, ANewFileNeedsItsFolderFlushed) {
  FaultBench b;
  b.Arm();
  AppendLineDurable(b.platform, "new.txt", "data");  // flushed data, but the folder never was
  ApplyPowerLoss(b.faults, PowerLossStyle::Drop);
  EXPECT_FALSE(FileExists("new.txt"));
  b.Arm();
  AppendLineDurable(b.platform, "new.txt", "data");
  SyncFolderOf(b.platform, "new.txt");
  ApplyPowerLoss(b.faults, PowerLossStyle::Drop);
  EXPECT_EQ(ReadFile("new.txt"), "data\r\n");
}

}  // namespace
}  // namespace euhfc::test
