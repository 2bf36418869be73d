// The logger's file operations under faults, swept: a start that restores a log of three QSOs, two
// QSOs logged, and the quit. Every file operation of that run is failed in turn (EIO once, ENOSPC
// from then on) and the power is cut before it in turn (unflushed data dropped, or torn). Each time:
// no crash, no failure that looks like success, the files on disk whole (old or new), and after a
// clean start every QSO whose append had been flushed is in the log.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/log_file.h"
#include "setup_fixture.h"
#include "sweep.h"

namespace euhfc::test {
namespace {

constexpr const char* kLog = "DL1TST.log";
constexpr const char* kSum = "DL1TST.sum";
constexpr const char* kIni = "KORLA.ini";
constexpr int kOldQsos = 3, kNewQsos = 2;

std::string OldQso(int n) {
  QsoLine q;
  q.date = "MAY.09.2026";
  q.band = Band::B14;
  q.mode = n == 2 ? Mode::Ssb : Mode::Cw;
  q.time = "11:5" + std::to_string(n);
  q.call = std::vector<std::string>{"G4AAA", "F5BBB", "I2CCC"}[n];
  q.sentExchange = "05";
  q.number = std::to_string(11 + n);
  q.multiplier = q.number;
  q.point = "1";
  return FormatLogLine(q);
}

PreviousSetup OldRun() {
  PreviousSetup prev;
  prev.band = Band::B14;
  for (int n = 0; n < kOldQsos; ++n) prev.qsoLines.push_back(OldQso(n));
  return prev;
}

// The calls of the QSOs the run logs, in order.
const std::vector<std::string> kNewCalls = {"DL1ABC", "OK1XYZ"};

// One course of the run: its keys after the operating screen is up, and whether it takes the last
// QSO back (Alt+Y rewrites the log without it).
struct Scenario {
  const char* name;
  const char* keys;
  bool deletesLast;
  std::string Script() const { return std::string(kToOperatingScreen) + keys; }
};
constexpr Scenario kScenarios[] = {
    {"restore, 2 QSOs, quit", R"("DL1ABC" TAB "27" ENTER "OK1XYZ" TAB "05" ENTER ALT_Q "y")", false},
    {"restore, 2 QSOs, Alt+Y rewrite, quit", R"("DL1ABC" TAB "27" ENTER "OK1XYZ" TAB "05" ENTER ALT_Y "Y" ALT_Q "y")",
     true},
};

// A file's lines, split at CR LF; a last line without it counts too.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::vector<std::string> QsoLinesOf(const std::string& text) {
  std::vector<std::string> qsos;
  for (const std::string& l : Lines(text))
    if (IsQsoLine(l)) qsos.push_back(l);
  return qsos;
}

// What the run leaves when nothing goes wrong, and the summary as the set-up leaves it.
struct CleanRun {
  int operations = 0;
  std::string log, sum, ini, oldSum, oldIni, setupSum;
  std::vector<std::string> qsoLines;  // every QSO line the log held at some time
};

CleanRun RunClean(const Scenario& scenario) {
  CleanRun c;
  TempFolder folder;
  OldRun().Write();
  c.oldSum = ReadFile(kSum);
  c.oldIni = ReadFile(kIni);
  Session s;
  FaultInjection f;
  ArmFaults(s.headless, f, folder.path());
  // The summary between the set-up and the quit: what it holds when the first QSO is appended.
  s.headless.faults.before = [&c, inner = s.headless.faults.before](FileOp op, const std::string& path) {
    if (op == FileOp::Open && path == kLog && c.setupSum.empty()) c.setupSum = ReadFile(kSum);
    return inner(op, path);
  };
  // The QSO lines as the appends write them, before any rewrite.
  s.headless.faults.before = [&c, inner = s.headless.faults.before](FileOp op, const std::string& path) {
    if (op == FileOp::Close && path == kLog)
      for (const std::string& l : QsoLinesOf(ReadFile(kLog)))
        if (std::find(c.qsoLines.begin(), c.qsoLines.end(), l) == c.qsoLines.end()) c.qsoLines.push_back(l);
    return inner(op, path);
  };
  HeadlessEnd end = s.Run(scenario.Script());
  EXPECT_EQ(end.exitCode, 0) << end.report;
  EXPECT_FALSE(end.scriptExhausted) << "the clean run did not reach its quit";
  c.operations = static_cast<int>(f.operations.size());
  if (std::getenv("EUHFC_SWEEP_LIST"))
    for (const FileOpRecord& r : f.operations) std::printf("  %s %s\n", FileOpName(r.op), r.path.c_str());
  c.log = ReadFile(kLog);
  for (const std::string& l : QsoLinesOf(c.log))
    if (std::find(c.qsoLines.begin(), c.qsoLines.end(), l) == c.qsoLines.end()) c.qsoLines.push_back(l);
  for (int n = 0; n < kOldQsos; ++n) c.qsoLines.push_back(OldQso(n));
  c.sum = ReadFile(kSum);
  c.ini = ReadFile(kIni);
  return c;
}

// Faults on reading an optional input (probed, taken as absent) change the run's course on purpose:
// a missing message file asks for a key, which shifts the rest of the script.
bool HitsOptionalInput(const FaultInjection& f, int k) {
  if (k < 1 || k > static_cast<int>(f.operations.size())) return false;
  const FileOpRecord& r = f.operations[k - 1];
  if (r.path == "Texts.lst" || r.path == "Stns.lst" || r.path == kIni) return true;
  // The summary is read at the set-up, before any QSO reaches the log.
  auto firstAppend = std::find_if(f.operations.begin(), f.operations.end(),
                                  [](const FileOpRecord& o) { return o.path == kLog && o.op == FileOp::Open; });
  return r.path == kSum && k - 1 < firstAppend - f.operations.begin();
}

// QSO appends whose flush completed before the quit began (the quit writes the configuration first)
// and before a rewrite.
int FlushedAppends(const FaultInjection& f) {
  int n = 0;
  for (const FileOpRecord& r : f.operations) {
    if (r.path.starts_with(kIni) || (n > 0 && IsTemporaryOf(r.path, kLog))) break;
    if (r.op == FileOp::Sync && r.path == kLog && r.error == 0) ++n;
  }
  return std::min(n, kNewQsos);
}

// The log on disk: its header, then only QSO lines the clean run also wrote, then at most the
// trailer; a torn power loss may leave a last line cut short.
void ExpectWholeLog(const std::string& log, const CleanRun& clean, bool torn, const std::string& what) {
  std::vector<std::string> lines = Lines(log);
  std::vector<std::string> header = LogHeaderLines("DL1TST");
  ASSERT_GE(lines.size(), header.size()) << what << ": the log lost its header";
  EXPECT_TRUE(std::equal(header.begin(), header.end(), lines.begin())) << what;
  const std::vector<std::string>& known = clean.qsoLines;
  size_t i = header.size();
  while (i < lines.size() && IsQsoLine(lines[i])) {
    EXPECT_NE(std::find(known.begin(), known.end(), lines[i]), known.end()) << what << ": a changed QSO line\n"
                                                                              << lines[i];
    ++i;
  }
  std::vector<std::string> trailer = TrailerLines(0, 0);
  size_t trailerLines = 0;
  while (i < lines.size() && trailerLines < trailer.size() &&
         (lines[i] == std::string(73, '-') || lines[i].empty() || lines[i].starts_with("TOTAL SCORE:"))) {
    ++i;
    ++trailerLines;
  }
  size_t left = lines.size() - i;
  EXPECT_TRUE(left == 0 || (torn && left == 1 && !log.ends_with("\r\n"))) << what << ": the log holds "
                                                                          << left << " stray lines\n" << log;
}

void ExpectWholeFiles(const CleanRun& clean, bool torn, const std::string& what) {
  ExpectWholeLog(ReadFile(kLog), clean, torn, what);
  std::string ini = ReadFile(kIni);
  EXPECT_TRUE(ini == clean.oldIni || ini == clean.ini) << what << ": KORLA.ini is neither old nor new\n" << ini;
  // The ScoreBlock is appended to the summary: a torn power loss may cut it, never the header.
  std::string sum = ReadFile(kSum);
  bool whole = sum == clean.oldSum || sum == clean.setupSum || sum == clean.sum;
  bool cutAppend = torn && clean.sum.starts_with(sum) && sum.starts_with(clean.setupSum);
  EXPECT_TRUE(whole || cutAppend) << what << ": the summary is neither old nor new\n" << sum;
}

std::string_view UpToBlankOf(std::string_view text) { return text.substr(0, text.find(' ')); }

// The calls of the log's QSO lines.
std::vector<std::string> CallsIn(const std::string& log) {
  std::vector<std::string> calls;
  for (const std::string& l : QsoLinesOf(log)) calls.push_back(std::string(UpToBlankOf(l.substr(29, 12))));
  return calls;
}

void SweepScenario(const Scenario& scenario) {
  SCOPED_TRACE(scenario.name);
  const CleanRun clean = RunClean(scenario);
  ASSERT_GT(clean.operations, 20);
  const size_t kept = kOldQsos + kNewQsos - (scenario.deletesLast ? 1 : 0);
  ASSERT_EQ(QsoLinesOf(clean.log).size(), kept);
  SweepTally tally;
  for (FaultKind kind : kAllFaultKinds) {
    for (int k = 1; k <= clean.operations; ++k) {
      TempFolder folder;
      OldRun().Write();
      FaultInjection f;
      FaultyRun run;
      {
        std::set<int> fds = OpenDescriptors();
        Session s;
        PlanFault(f, kind, k);
        ArmFaults(s.headless, f, folder.path());
        try {
          run.end = s.Run(scenario.Script());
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
        if (!HitsOptionalInput(f, k) && !IsPowerLoss(kind)) {
          EXPECT_EQ(ReadFile(kLog), clean.log) << what << ": a failure ended as a success";
          EXPECT_EQ(ReadFile(kSum), clean.sum) << what << ": a failure ended as a success";
          EXPECT_EQ(ReadFile(kIni), clean.ini) << what << ": a failure ended as a success";
        }
      } else if (run.end.exitCode != 0) {
        ++tally.reported;
        const char* error = std::strerror(f.error);
        if (run.end.exitCode == 2) {
          EXPECT_NE(run.end.report.find(error), std::string::npos) << what << ": " << run.end.report;
        }
        EXPECT_FALSE(run.end.report.empty()) << what;
      }
      ExpectWholeFiles(clean, kind == FaultKind::PowerTear, what);
      // The next start, on a healthy disk, restores every QSO whose append was flushed (the one an
      // Alt+Y took back may be there or not, as the rewrite got on).
      std::vector<std::string> required = {"G4AAA", "F5BBB", "I2CCC"};
      const int flushed = FlushedAppends(f);
      for (int n = 0; n < flushed; ++n)
        if (!(scenario.deletesLast && n == kNewQsos - 1)) required.push_back(kNewCalls[n]);
      Session next;
      HeadlessEnd end = next.Run(std::string(kToOperatingScreen) + "ALT_Q \"y\"");
      EXPECT_EQ(end.exitCode, 0) << what << ": the next start failed: " << end.report;
      const std::vector<std::string> found = CallsIn(ReadFile(kLog));
      for (const std::string& call : required) {
        if (std::find(found.begin(), found.end(), call) != found.end()) continue;
        ADD_FAILURE() << what << ": " << call << " lost";
        ++tally.qsosLost;
      }
      EXPECT_LE(found.size(), static_cast<size_t>(kOldQsos + kNewQsos)) << what;
    }
  }
  tally.Print(std::string("logger (") + scenario.name + ")");
}

TEST(LoggerFaultSweep, EveryOperationFailedOrCutKeepsTheLogWholeAndLosesNoFlushedQso) {
  for (const Scenario& scenario : kScenarios) SweepScenario(scenario);
}

}  // namespace
}  // namespace euhfc::test
