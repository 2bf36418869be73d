// The frequency and its QSO under faults, swept: a start that restores a log of three QSOs with their
// frequencies in CALL.frq, two QSOs logged with a radio (hamlib's dummy rigctld), and the quit. Every
// file operation up to the quit is failed in turn (EIO once, ENOSPC from then on) and the power is
// cut before it in turn (unflushed data dropped or torn): the restore, the frequency line's append,
// the QSO line's append and all between. At the next start, on a healthy disk, the pair is whole or
// repaired: no frequency line without its QSO, the radio's frequency on each line, no kept QSO
// without its frequency after a kill, and every QSO without one (its append failed) named by the
// restore's count.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "../rig/rig_peers.h"
#include "core/log_file.h"
#include "core/qso_frequencies.h"
#include "setup_fixture.h"
#include "sweep.h"

namespace euhfc::test {
namespace {

constexpr const char* kLog = "DL1TST.log";
constexpr const char* kFrq = "DL1TST.frq";
constexpr const char* kIni = "KORLA.ini";
constexpr long long kRadioHz = 14'025'000;
constexpr int kMessageRow = 9;  // where the restore's notes stand
const std::vector<std::string> kOldCalls = {"G4AAA", "F5BBB", "I2CCC"};
const std::vector<std::string> kNewCalls = {"DL1ABC", "OK1XYZ"};
const std::vector<std::string> kOldFrequencies = {"14011000", "14012000", "14013000"};

std::string OldQso(int n) {
  QsoLine q;
  q.date = "MAY.09.2026";
  q.band = Band::B14;
  q.mode = Mode::Cw;
  q.time = "11:5" + std::to_string(n);
  q.call = kOldCalls[static_cast<size_t>(n)];
  q.sentExchange = "05";
  q.number = std::to_string(11 + n);
  q.multiplier = q.number;
  q.point = "1";
  return FormatLogLine(q);
}

// The log and its side file as the earlier run left them, and the radio named in Rig.ini.
void WriteEarlierRun(const DummyRig& rig) {
  PreviousSetup prev;
  prev.band = Band::B14;
  for (int n = 0; n < 3; ++n) prev.qsoLines.push_back(OldQso(n));
  prev.Write();
  std::string frq;
  for (int n = 0; n < 3; ++n)
    frq += "MAY.09.2026 11:5" + std::to_string(n) + " " + kOldCalls[static_cast<size_t>(n)] + " " +
           kOldFrequencies[static_cast<size_t>(n)] + "\r\n";
  WriteFile(kFrq, frq);
  WriteFile("Rig.ini", "Address = " + rig.address() + "\r\n");
}

const std::string kScript =
    std::string(kToOperatingScreen) + R"(WAIT 1000 "DL1ABC" TAB "27" ENTER WAIT 500 "OK1XYZ" TAB "05" ENTER ALT_Q "y")";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// A QSO line's date, time and call as the side file names them: the log's columns read here on
// their own (date 1-11, time 23-27, call 30-41).
std::string KeyOfQso(const std::string& line) {
  return Words(line.substr(0, 11))[0] + " " + line.substr(22, 5) + " " + Words(line.substr(29, 12))[0];
}

struct NextStart {
  HeadlessEnd end{0, "", false};
  std::vector<std::string> notes;  // the message row at each pause of the start
};

// The next start on a healthy disk, noting what the restore shows while it pauses.
NextStart StartAgain() {
  NextStart next;
  Session s;
  auto keys = ParseKeyScript(std::string(kToOperatingScreen) + R"(ALT_Q "y")");
  s.headless.script = *keys;
  InstallHeadless(s.platform, s.headless);
  s.platform.delayUntil = [&next, &s, inner = s.platform.delayUntil](int64_t deadline) {
    next.notes.push_back(RowText(s.platform.screen, kMessageRow));
    inner(deadline);
  };
  s.logger = std::make_unique<Logger>(s.platform);
  try {
    RunLogger(*s.logger);
  } catch (const HeadlessEnd& e) {
    next.end = e;
  }
  return next;
}

// The new QSOs whose line reached the disk in the faulty run (their append flushed).
int FlushedQsoAppends(const FaultInjection& f) {
  int n = 0;
  for (const FileOpRecord& r : f.operations) {
    // The restore writes the log under a temporary name; the appends go to the log itself.
    if (r.op == FileOp::Sync && r.path == kLog && r.error == 0) ++n;
  }
  return std::min(n, 2);
}

// The operations of the clean run up to the quit (the first touch of KORLA.ini after the QSOs).
int OperationsBeforeQuit(const FaultInjection& f) {
  int k = 0, appends = 0;
  for (const FileOpRecord& r : f.operations) {
    if (r.op == FileOp::Sync && r.path == kLog) ++appends;
    if (appends == 2 && r.path == kIni) break;
    ++k;
  }
  return k;
}

// Returns the QSOs the restore named without their frequency.
int CheckThePair(const NextStart& next, const std::string& what, int flushed, SweepTally& tally) {
  EXPECT_EQ(next.end.exitCode, 0) << what << ": the next start failed: " << next.end.report;
  std::vector<std::string> qsos;
  for (const std::string& l : Lines(ReadFile(kLog)))
    if (IsQsoLine(l)) qsos.push_back(l);
  std::vector<std::string> keys;
  for (const std::string& q : qsos) keys.push_back(KeyOfQso(q));
  std::vector<std::string> calls = kOldCalls;
  calls.insert(calls.end(), kNewCalls.begin(), kNewCalls.begin() + flushed);
  for (const std::string& call : calls) {
    if (std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return k.ends_with(" " + call); }))
      continue;
    ADD_FAILURE() << what << ": " << call << " lost";
    ++tally.qsosLost;
  }
  // Each frequency line names a QSO of the log, once, with the frequency it was logged on.
  std::vector<std::string> withFrequency;
  for (const std::string& line : Lines(ReadFile(kFrq))) {
    const std::vector<std::string> w = Words(line);
    EXPECT_EQ(w.size(), 4u) << what << ": a broken frequency line \"" << line << "\"";
    if (w.size() != 4) continue;
    const std::string key = w[0] + " " + w[1] + " " + w[2];
    EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end())
        << what << ": a frequency without its QSO: " << line;
    EXPECT_EQ(std::count(withFrequency.begin(), withFrequency.end(), key), 0) << what << ": twice: " << line;
    withFrequency.push_back(key);
    const auto old = std::find(kOldCalls.begin(), kOldCalls.end(), w[2]);
    const std::string hz = old == kOldCalls.end() ? std::to_string(kRadioHz)
                                                  : kOldFrequencies[static_cast<size_t>(old - kOldCalls.begin())];
    EXPECT_EQ(w[3], hz) << what << ": " << line;
  }
  // The old QSOs have their frequencies first: every QSO after them without one is named.
  int without = 0;
  for (const std::string& k : keys)
    if (std::find(withFrequency.begin(), withFrequency.end(), k) == withFrequency.end()) ++without;
  const std::string note = without == 0          ? ""
                           : without == 1        ? " 1 QSO without its frequency"
                                                 : " " + std::to_string(without) + " QSOs without their frequency";
  const bool named = std::any_of(next.notes.begin(), next.notes.end(),
                                 [](const std::string& row) { return row.find("without") != std::string::npos; });
  if (without == 0) {
    EXPECT_FALSE(named) << what << ": a QSO named without its frequency, though all have one";
  } else {
    EXPECT_TRUE(std::any_of(next.notes.begin(), next.notes.end(),
                            [&](const std::string& row) { return row.find(note) != std::string::npos; }))
        << what << ": the restore did not say \"" << note << "\"";
  }
  return without;
}

TEST(FrequencyFaultSweep, EveryFaultBetweenTheFrequencyAndItsQsoKeepsOrRepairsThePair) {
  DummyRig rig;
  ASSERT_GE(rig.control, 0) << "rigctld did not start";
  rig.Set(kRadioHz, "CW");
  int operations = 0;
  {
    TempFolder folder;
    WriteEarlierRun(rig);
    Session s;
    FaultInjection f;
    ArmFaults(s.headless, f, folder.path());
    const HeadlessEnd end = s.Run(kScript);
    ASSERT_EQ(end.exitCode, 0) << end.report;
    ASSERT_FALSE(end.scriptExhausted);
    ASSERT_EQ(FlushedQsoAppends(f), 2);
    const std::vector<std::string> frq = Lines(ReadFile(kFrq));
    ASSERT_EQ(frq.size(), 5u) << "the clean run logs both QSOs with the radio's frequency";
    EXPECT_EQ(frq[3], "MAY.09.2026 12:00 DL1ABC " + std::to_string(kRadioHz));
    operations = OperationsBeforeQuit(f);
    // The window itself is in the sweep: the side file's append comes just before each QSO's.
    std::vector<int> frqOpens;
    for (int k = 1; k <= static_cast<int>(f.operations.size()); ++k) {
      const FileOpRecord& r = f.operations[static_cast<size_t>(k - 1)];
      if (r.op == FileOp::Open && r.path == kFrq) frqOpens.push_back(k);
    }
    ASSERT_EQ(frqOpens.size(), 3u) << "the restore's read, then one append per QSO";
    EXPECT_LT(frqOpens.back(), operations);
  }
  SweepTally tally;
  int namedWithout = 0;
  for (FaultKind kind : kAllFaultKinds) {
    for (int k = 1; k <= operations; ++k) {
      TempFolder folder;
      WriteEarlierRun(rig);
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
      ++tally.cases;
      const std::string what = DescribeCase(kind, k, f);
      if (run.powerLost) {
        ++tally.powerLosses;
        ApplyPowerLoss(f, kind == FaultKind::PowerTear ? PowerLossStyle::Tear : PowerLossStyle::Drop);
      } else if (run.finished()) {
        ++tally.finished;
      } else {
        ++tally.reported;
      }
      const int without = CheckThePair(StartAgain(), what, FlushedQsoAppends(f), tally);
      if (without > 0) ++namedWithout;
      // A kill never loses a kept QSO's frequency: its line was on disk before the QSO's. Only a
      // failing side file does, and the title bar named that at the time.
      if (IsPowerLoss(kind)) {
        EXPECT_EQ(without, 0) << what << ": a kill lost a kept QSO's frequency";
      }
    }
  }
  tally.Print("frequency and QSO");
  std::printf("[ sweep    ] %d cases left QSOs without their frequency, each named by the restore\n", namedWithout);
  EXPECT_GT(namedWithout, 0) << "no case reached a QSO without its frequency: the sweep missed the window";
}

}  // namespace
}  // namespace euhfc::test
