// The restore of an old log it cannot take whole, swept: every file operation of that start and its
// quit failed in turn (EIO once, ENOSPC from then on) and the power cut before it in turn. Each
// time the old log's bytes stand whole under a name (the log itself or its kept copy), and the next
// clean start has every QSO.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/log_file.h"
#include "setup/restore.h"
#include "setup_fixture.h"
#include "sweep.h"

namespace euhfc::test {
namespace {

constexpr const char* kLog = "DL1TST.log";
const std::vector<std::string> kCalls = {"G4AAA", "F5BBB", "I2CCC", "OK1DDD"};

void WriteOldRun() {
  PreviousSetup prev;
  for (size_t n = 0; n < kCalls.size(); ++n)
    prev.qsoLines.push_back(FormatLogLine(QsoLine{"MAY.09.2026", Band::B14, Mode::Cw, "11:5" + std::to_string(n),
                                                  kCalls[n], "05", std::to_string(11 + n), "  ", "1"}));
  prev.Write();
  // A note typed into the log by hand, and a last line cut inside its number.
  std::string log = ReadFile(kLog);
  std::string last = log.substr(log.rfind("MAY.09.2026"));
  log.insert(log.size() - last.size(), "band noisy after 12z\r\n");
  log.resize(log.size() - 13);
  WriteFile(kLog, log);
}

bool AllCallsIn(const std::string& log) {
  return std::all_of(kCalls.begin(), kCalls.end(),
                     [&](const std::string& call) { return log.find(call) != std::string::npos; });
}

constexpr const char* kScript = "ENTER CTRL_ENTER WAIT 1 ENTER WAIT 1 ALT_Q \"y\"";

TEST(KeptLogFaultSweep, TheOldLogStandsWholeUnderANameAtEveryFaultAndNoQsoIsLost) {
  TempFolder cleanFolder;
  WriteOldRun();
  const std::string original = ReadFile(kLog);
  int operations = 0;
  {
    Session s;
    FaultInjection f;
    ArmFaults(s.headless, f, cleanFolder.path());
    HeadlessEnd end = s.Run(kScript);
    ASSERT_EQ(end.exitCode, 0) << end.report;
    ASSERT_EQ(ReadFile(std::string(kLog) + ".1"), original);
    operations = static_cast<int>(f.operations.size());
  }
  ASSERT_GT(operations, 15);
  SweepTally tally;
  for (FaultKind kind : kAllFaultKinds) {
    for (int k = 1; k <= operations; ++k) {
      TempFolder folder;
      WriteOldRun();
      FaultInjection f;
      FaultyRun run;
      {
        std::set<int> fds = OpenDescriptors();
        Session s;
        PlanFault(f, kind, k);
        ArmFaults(s.headless, f, folder.path());
        try {
          run.end = s.Run(kScript);
          run.ended = true;
        } catch (const PowerLoss&) {
          run.powerLost = true;
        }
        CloseDescriptorsOpenedSince(fds);
      }
      const std::string what = DescribeCase(kind, k, f);
      ++tally.cases;
      if (run.powerLost) {
        ++tally.powerLosses;
        ApplyPowerLoss(f, kind == FaultKind::PowerTear ? PowerLossStyle::Tear : PowerLossStyle::Drop);
      } else if (run.finished()) {
        ++tally.finished;
      } else {
        ++tally.reported;
        EXPECT_FALSE(run.end.report.empty()) << what;
      }
      // The old log whole: still the log, or its kept copy.
      const bool logIsOld = ReadFile(kLog) == original;
      bool kept = false;
      for (int n = 1; n <= 3; ++n) kept = kept || ReadFile(KeptLogName(kLog, n)) == original;
      EXPECT_TRUE(logIsOld || kept) << what << ": the old log is whole under no name";
      EXPECT_FALSE(TemporaryLeft(kLog) && !run.powerLost) << what << ": a temporary log is left";
      // The next start on a healthy disk.
      Session next;
      HeadlessEnd end = next.Run(kScript);
      EXPECT_EQ(end.exitCode, 0) << what << ": the next start failed: " << end.report;
      const std::string log = ReadFile(kLog);
      if (!AllCallsIn(log)) {
        ADD_FAILURE() << what << ": a QSO lost\n" << log;
        ++tally.qsosLost;
      }
    }
  }
  tally.Print("restore keeping the old log");
}

}  // namespace
}  // namespace euhfc::test
