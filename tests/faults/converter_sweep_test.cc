// The converters under faults, swept: every file operation of a conversion failed in turn (EIO once,
// ENOSPC from then on) and the power cut before it in turn, with and without an older export beside
// the log. Each time: the log untouched, the export absent, old or new but never cut short, and
// "Output file:" shown only when the new export is whole on disk.
#include <gtest/gtest.h>

#include "core/log_file.h"
#include "export/converters.h"
#include "export/export_session.h"
#include "sweep.h"

namespace euhfc::test {
namespace {

struct Converter {
  const char* name;
  ExportProgram program;
  const char* output;
};
constexpr Converter kConverters[] = {
    {"DAT", RunExportDat, "DL1ABC.dat"},
    {"ADIF", RunExportAdif, "DL1ABC.adi"},
    {"Cabrillo", RunExportCabrillo, "DL1ABC.cbr"},
};

constexpr const char* kScript = R"("DL1ABC" ENTER WAIT 100 "X")";
constexpr const char* kOldExport = "an older export\r\n";

std::string TheLog() {
  std::string text;
  for (const auto& line : LogHeaderLines("DL1ABC")) text += line + "\r\n";
  for (int n = 0; n < 12; ++n) {
    QsoLine q;
    q.date = "MAY.09.2026";
    q.band = static_cast<Band>(1 + n % 6);
    q.mode = n % 2 ? Mode::Ssb : Mode::Cw;
    q.time = "12:" + std::to_string(10 + n);
    q.call = "OK" + std::to_string(n) + "XYZ";
    q.sentExchange = "85";
    q.number = std::to_string(20 + n);
    q.multiplier = q.number;
    q.point = "1";
    text += FormatLogLine(q) + "\r\n";
  }
  return text + "\r\n" + TrailerLines(12, 12)[0] + "\r\n";
}

constexpr const char* kSummary =
    "Contest     : EUROPEAN HF CHAMPIONSHIP\r\nStation     : DL1ABC\r\nCountry team: GERMANY\r\n"
    "Class       : SO-CW-LP\r\nE-mail      : dl1abc@example.org\r\nAddress     : Hauptstrasse 1\r\n"
    "              12345 Musterstadt\r\n              \r\n\r\n                SCORE TABLE\r\n";

void PutInputs(bool oldExport, const Converter& c, bool summary = true) {
  WriteFile("DL1ABC.log", TheLog());
  if (summary) WriteFile("DL1ABC.sum", kSummary);
  if (oldExport) WriteFile(c.output, kOldExport);
}

// The export as the converter writes it when the summary beside the log cannot be read (it is
// optional: the Cabrillo header then falls back to its defaults and says so).
std::string ExportWithoutSummary(const Converter& c) {
  TempFolder folder;
  PutInputs(false, c, false);
  ExportSession s;
  s.Run(c.program, kScript);
  return ReadFile(c.output);
}

bool ShowedSuccess(const ExportSession& s) {
  for (const Screen& screen : s.screens)
    for (int row = 1; row <= kScreenRows; ++row)
      if (RowText(screen, row).find("Output file:") != std::string::npos) return true;
  return RowText(s.platform.screen, 15).find("Output file:") != std::string::npos;
}

TEST(ConverterFaultSweep, EveryOperationFailedOrCutLeavesTheLogAndAWholeExport) {
  for (const Converter& c : kConverters) {
    SweepTally tally;
    int oldRemoved = 0;
    const std::string withoutSummary = ExportWithoutSummary(c);
    for (bool oldExport : {false, true}) {
      // The clean conversion: its operations and its export.
      std::string expected;
      int operations = 0;
      {
        TempFolder folder;
        PutInputs(oldExport, c);
        ExportSession s;
        FaultInjection f;
        ArmFaults(s.headless, f, folder.path());
        HeadlessEnd end = s.Run(c.program, kScript);
        ASSERT_EQ(end.exitCode, 0) << c.name << ": " << end.report;
        ASSERT_TRUE(ShowedSuccess(s)) << c.name;
        expected = ReadFile(c.output);
        operations = static_cast<int>(f.operations.size());
        ASSERT_GT(expected.size(), 200u) << c.name;
        ASSERT_GE(operations, 6) << c.name;
      }
      for (FaultKind kind : kAllFaultKinds) {
        for (int k = 1; k <= operations; ++k) {
          TempFolder folder;
          PutInputs(oldExport, c);
          FaultInjection f;
          FaultyRun run;
          ExportSession s;
          {
            std::set<int> fds = OpenDescriptors();
            PlanFault(f, kind, k);
            ArmFaults(s.headless, f, folder.path());
            try {
              run.end = s.Run(c.program, kScript);
              run.ended = true;
            } catch (const PowerLoss&) {
              run.powerLost = true;
            }
            CloseDescriptorsOpenedSince(fds);
          }
          const std::string what = std::string(c.name) + (oldExport ? " over an older export, " : ", ") +
                                   DescribeCase(kind, k, f);
          ++tally.cases;
          if (run.powerLost) {
            ++tally.powerLosses;
            ApplyPowerLoss(f, kind == FaultKind::PowerTear ? PowerLossStyle::Tear : PowerLossStyle::Drop);
          }
          const bool present = FileExists(c.output);
          const std::string now = present ? ReadFile(c.output) : "";
          const bool summaryUnread = k <= static_cast<int>(f.operations.size()) &&
                                     f.operations[k - 1].path == "DL1ABC.sum" && now == withoutSummary;
          EXPECT_EQ(ReadFile("DL1ABC.log"), TheLog()) << what << ": the log was changed";
          EXPECT_TRUE(!present || now == expected || summaryUnread || (oldExport && now == kOldExport))
              << what << ": the export is cut short or mixed (" << now.size() << " of " << expected.size()
              << " bytes)";
          if (oldExport && !present) {
            ++oldRemoved;
            if (std::getenv("EUHFC_SWEEP_LIST")) std::printf("  older export removed: %s\n", what.c_str());
          }
          if (run.ended) {
            if (ShowedSuccess(s)) {
              ++tally.finished;
              EXPECT_TRUE(now == expected || summaryUnread)
                  << what << ": \"Output file:\" shown without the whole export on disk";
            } else if (run.end.exitCode == 2) {  // 1: the input could not be opened ("not found")
              ++tally.reported;
              EXPECT_NE(run.end.report.find(std::strerror(f.error)), std::string::npos) << what << ": "
                                                                                         << run.end.report;
            }
          }
        }
      }
    }
    tally.Print(std::string(c.name) + " converter", false);
    std::printf("[ sweep    ] %s: %d cases removed the older export\n", c.name, oldRemoved);
  }
}

}  // namespace
}  // namespace euhfc::test
