// The log read in blocks of whole lines: the lines every pass sees are those the line reader hands
// out, whatever falls at a block's edge, with or without worker threads; a big log converts on
// workers into the same bytes as line by line.
#include "export/line_blocks.h"

#include <sched.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <random>
#include <string>
#include <vector>

#include "core/log_file.h"
#include "export/dat_writer.h"
#include "export/log_words.h"
#include "export_session.h"

namespace euhfc::test {
namespace {

TEST(SplitLines, EveryLineEndAndTheLimit) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\rb", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"\r\n\r\n", {"", ""}},
      {"abcdefgh\r\nabc", {"abcde", "abc"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string_view> got;
    SplitLines(c.text, 5, got);
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), c.lines) << testing::PrintToString(std::string(c.text));
  }
}

TEST(WorkersFor, NoneForAFewBlocks) {
  EXPECT_EQ(WorkersFor(0), 0u);
  EXPECT_EQ(WorkersFor(3 * kLineBlockBytes), 0u);
  EXPECT_GE(WorkersFor(100 * kLineBlockBytes), 1u);
}

// The workers follow the CPUs the process may run on, not the machine's: a `taskset -c 0,1` gets two.
TEST(WorkersFor, OneACpuTheProcessMayUse) {
  cpu_set_t all;
  ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &all)) cpus.push_back(c);
  const size_t big = 100 * kLineBlockBytes;
  EXPECT_EQ(WorkersFor(big), std::min<unsigned>(static_cast<unsigned>(cpus.size()), kMostWorkers));
  for (size_t n = 1; n <= std::min<size_t>(cpus.size(), kMostWorkers + 2); ++n) {
    cpu_set_t some;
    CPU_ZERO(&some);
    for (size_t i = 0; i < n; ++i) CPU_SET(cpus[i], &some);
    ASSERT_EQ(::sched_setaffinity(0, sizeof some, &some), 0);
    EXPECT_EQ(UsableCpus(), n);
    EXPECT_EQ(WorkersFor(big), std::min<unsigned>(static_cast<unsigned>(n), kMostWorkers)) << n << " CPUs";
    EXPECT_EQ(WorkersFor(3 * kLineBlockBytes), 0u) << n << " CPUs";
  }
  ASSERT_EQ(::sched_setaffinity(0, sizeof all, &all), 0);
}

// Every line a pass sees, each followed by a 0 byte, in the order the blocks are delivered.
void KeepAll(LineBlock& block, void*) { block.qsos = static_cast<int>(block.lines.size()); }
void JoinLines(LineBlock& block, void*) {
  for (std::string_view line : block.lines) {
    block.out += line;
    block.out += '\0';
  }
}
void Collect(Platform&, LineBlock& block, void* sink) { *static_cast<std::string*>(sink) += block.out; }

std::string LinesByPass(Platform& p, const std::string& path, unsigned workers) {
  TextReader in;
  OpenForReading(p, in, path);
  std::string seen;
  RunBlockPass(p, in, kExportLineLimit, BlockPass{KeepAll, JoinLines, nullptr, Collect, &seen, workers});
  Close(p, in);
  return seen;
}

std::string LinesByReader(Platform& p, const std::string& path) {
  TextReader in;
  OpenForReading(p, in, path);
  std::string seen, line;
  while (ReadLine(p, in, line, kExportLineLimit)) {
    seen += line;
    seen += '\0';
  }
  Close(p, in);
  return seen;
}

// Texts whose line ends fall on and around the block edges: a CR LF pair split by the edge, a lone
// CR last before it, a line far longer than a block, a last line without its end.
std::vector<std::string> EdgeTexts() {
  std::vector<std::string> texts;
  for (const char* atEdge : {"\r\n", "\rx", "\n\r", "\r\r"}) {
    std::string t(kLineBlockBytes - 1, 'a');
    for (size_t i = 70; i < t.size(); i += 71) t[i] = '\n';
    t += atEdge;
    t += std::string(3 * kLineBlockBytes, 'b') + "\r\nlast";
    texts.push_back(t);
  }
  std::mt19937 random(18);
  const std::string pieces[] = {"\r", "\n", "\r\n", "AUG.08.2026  14  CW  12:00  DL1ABC", " ", "x"};
  for (int n = 0; n < 3; ++n) {
    std::string t;
    while (t.size() < 9 * kLineBlockBytes) {
      t += pieces[random() % 6];
      if (random() % 5000 == 0) t += std::string(random() % (2 * kLineBlockBytes), 'z');
    }
    texts.push_back(t);
  }
  return texts;
}

TEST(RunBlockPass, TheLinesOfTheLineReader) {
  for (const std::string& text : EdgeTexts()) {
    TempFolder folder;
    WriteFile("A.log", text);
    ExportSession s;
    InstallHeadless(s.platform, s.headless);
    const std::string expected = LinesByReader(s.platform, "A.log");
    for (unsigned workers : {0u, 1u, 3u})
      EXPECT_TRUE(LinesByPass(s.platform, "A.log", workers) == expected) << "workers " << workers << " size " << text.size();
  }
}

std::string BigLog(int qsos, std::vector<std::string>* lines = nullptr) {
  std::string log;
  for (const auto& line : LogHeaderLines("DL1ABC")) log += line + "\r\n";
  for (int n = 1; n <= qsos; ++n) {
    QsoLine q;
    q.date = "AUG.08.2026";
    q.band = n % 2 ? Band::B14 : Band::B7;
    q.time = "12:" + std::string(n % 60 < 10 ? "0" : "") + std::to_string(n % 60);
    q.call = "DL" + std::to_string(n) + "ABC";
    q.sentExchange = n % 7 == 0 ? "AB" : "85";
    q.number = std::to_string(10 + n % 90);
    q.point = "1";
    const std::string line = FormatLogLine(q);
    if (lines) lines->push_back(line);
    log += line + (n % 3 ? "\r\n" : "\n");
    if (n % 1000 == 0) log += "not a QSO line\r\n";
  }
  return log;
}

// A log of many blocks converts on worker threads (where the machine has more than one core) into
// the bytes of a line-by-line conversion: the QSO count that numbers a QSO with a sent "number" of
// letters and the empty line after every tenth run on across the blocks.
TEST(RunBlockPass, ABigLogConvertsAsLineByLine) {
  TempFolder folder;
  std::vector<std::string> qsos;
  const std::string log = BigLog(9000, &qsos);
  ASSERT_GT(WorkersFor(log.size()), 0u);
  WriteFile("DL1ABC.log", log);
  std::string expected = DatHeader("DL1ABC.log", "DL1ABC");
  for (size_t i = 0; i < qsos.size(); ++i) {
    expected += ConvertDatLine(qsos[i], static_cast<int>(i + 1));
    if ((i + 1) % 10 == 0) expected += "\r\n";
  }
  expected += DatFooter();
  ExportSession s;
  HeadlessEnd end = s.Run(RunExportDat, R"("DL1ABC" ENTER WAIT 100 "X")");
  EXPECT_EQ(end.exitCode, 0) << end.report;
  ASSERT_GE(s.screens.size(), 2u);
  EXPECT_EQ(TextAt(s.screens[s.screens.size() - 2], 27, 14, 24), " Reading log: 9000 QSOs ");
  const std::string out = ReadFile("DL1ABC.dat");
  EXPECT_EQ(out.size(), expected.size());
  EXPECT_TRUE(out == expected);
}

// A write that fails while the workers convert ends the program through the I/O check as a
// line-by-line run does: the workers stop, the older output stays, no temporary file is left.
TEST(RunBlockPass, AFailedWriteOnWorkersKeepsThePreviousOutput) {
  for (ExportProgram program : {RunExportDat, RunExportAdif, RunExportCabrillo}) {
    TempFolder folder;
    const std::string log = BigLog(9000);
    ASSERT_GT(WorkersFor(log.size()), 0u);
    WriteFile("DL1ABC.log", log);
    const std::string out = program == RunExportDat ? "DL1ABC.dat" : program == RunExportAdif ? "DL1ABC.adi" : "DL1ABC.cbr";
    WriteFile(out, "an older export\r\n");
    ExportSession s;
    int writes = 0;
    s.headless.faults.before = [&](FileOp op, const std::string& path) {
      return op == FileOp::Write && IsTemporaryOf(path, out) && ++writes == 3 ? ENOSPC : 0;
    };
    HeadlessEnd end = s.Run(program, R"("DL1ABC" ENTER)");
    EXPECT_EQ(end.exitCode, 2) << out;
    EXPECT_NE(end.report.find("I/O error 28"), std::string::npos) << end.report;
    EXPECT_EQ(writes, 3) << out;
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{out, "DL1ABC.log"})) << out;
    EXPECT_EQ(ReadFile(out), "an older export\r\n") << out;
  }
}

// A read that fails on the thread that reads the blocks ends the program through the I/O check, as
// a read on the program's own thread does: the older output stays, no temporary file is left.
TEST(RunBlockPass, AFailedReadOnItsOwnThreadKeepsThePreviousOutput) {
  for (ExportProgram program : {RunExportDat, RunExportAdif, RunExportCabrillo}) {
    TempFolder folder;
    const std::string log = BigLog(9000);
    ASSERT_GT(WorkersFor(log.size()), 0u);
    WriteFile("DL1ABC.log", log);
    const std::string out = program == RunExportDat ? "DL1ABC.dat" : program == RunExportAdif ? "DL1ABC.adi" : "DL1ABC.cbr";
    WriteFile(out, "an older export\r\n");
    ExportSession s;
    std::atomic<int> reads{0};
    s.headless.faults.before = [&](FileOp op, const std::string& path) {
      return op == FileOp::Read && path == "DL1ABC.log" && ++reads == 3 ? EIO : 0;
    };
    HeadlessEnd end = s.Run(program, R"("DL1ABC" ENTER)");
    EXPECT_EQ(end.exitCode, 2) << out;
    EXPECT_NE(end.report.find("I/O error 5"), std::string::npos) << end.report;
    EXPECT_NE(end.report.find("DL1ABC.log"), std::string::npos) << end.report;
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{out, "DL1ABC.log"})) << out;
    EXPECT_EQ(ReadFile(out), "an older export\r\n") << out;
  }
}

}  // namespace
}  // namespace euhfc::test
