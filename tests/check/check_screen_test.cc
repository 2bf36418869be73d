// The log check on the Cabrillo converter's screen: after the conversion, under its notes, the score
// after the robot's removals beside the claimed one, the count of each kind, and the command that
// lists the findings; the same lines left on the terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "check_fixture.h"
#include "export/converters.h"
#include "export/export_session.h"

namespace euhfc {
namespace {

using test::CheckFolder;

std::string NoteRow(const test::ExportSession& s, int row) {
  std::string text = TextAt(s.screens.back(), 13, row, 64);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(CheckOnConverterScreen, ScoreCountsAndTheCommand) {
  CheckFolder folder;
  folder.qsos.push_back({"13:10", Band::B21, Mode::Cw, "DL5XL", "73"});   // a dupe
  folder.qsos.push_back({"13:11", Band::B21, Mode::Cw, "W1AW", "11"});    // not in Europe
  folder.qsos.push_back({"13:12", Band::B28, Mode::Cw, "HA8TKZ", "72"});  // busted
  folder.qsos.push_back({"00:00", Band::B28, Mode::Cw, "S50K", "99", "85", "AUG.02.2026"});  // after the end
  folder.Write();
  test::ExportSession s;
  const HeadlessEnd end = s.Run(RunExportCabrillo, R"("s57aw" ENTER WAIT 1000 "X")");
  EXPECT_EQ(end.exitCode, 0);
  // The clean log's 20 points and 20 multipliers, and the busted call's point and year new on 28
  // (a warning takes nothing off); claimed, the QSO after the end adds another of each. The dupe
  // and the call outside Europe score nothing either way.
  EXPECT_EQ(NoteRow(s, 18), "Check: score 441 after the robot's removals, claimed 484");
  // A count is never broken over two rows.
  EXPECT_EQ(NoteRow(s, 19), "removed 1 dupe, 1 not-europe, 1 outside-period,");
  EXPECT_EQ(NoteRow(s, 20), "warnings 1 unknown-call");
  EXPECT_EQ(NoteRow(s, 21), "The list: euhfc-check S57AW");
  EXPECT_EQ(end.report,
            "Check: score 441 after the robot's removals, claimed 484\n"
            "removed 1 dupe, 1 not-europe, 1 outside-period,\n"
            "warnings 1 unknown-call\n"
            "The list: euhfc-check S57AW");
}

TEST(CheckOnConverterScreen, CleanLogSaysNoFindings) {
  CheckFolder folder;
  folder.Write();
  test::ExportSession s;
  const HeadlessEnd end = s.Run(RunExportCabrillo, R"("S57AW" ENTER WAIT 1000 "X")");
  EXPECT_EQ(NoteRow(s, 18), "Check: no findings, score 400");
  EXPECT_EQ(NoteRow(s, 19), "The list: euhfc-check S57AW");
}

// A backup converted by its file name is checked as that file, and the command names it.
TEST(CheckOnConverterScreen, BackupNamedByItsFile) {
  CheckFolder folder;
  folder.qsos.push_back({"13:07", Band::B28, Mode::Cw, "S50K", "99"});  // two minutes back
  folder.Write();
  std::filesystem::rename("S57AW.log", "S57AW.bak");
  test::ExportSession s;
  s.Run(RunExportCabrillo, R"("S57AW.BAK" ENTER WAIT 1000 "X")");
  EXPECT_EQ(NoteRow(s, 19), "warnings 1 time");
  EXPECT_EQ(NoteRow(s, 20), "The list: euhfc-check S57AW.bak");
}

// A file far beyond any contest log is converted but not checked on the screen: the note says so and
// names the command, so the converter does not spend seconds and memory on it.
TEST(CheckOnConverterScreen, LogOverEightMegabytesIsLeftToTheCheckProgram) {
  CheckFolder folder;
  folder.frequencies = false;
  folder.qsos.clear();
  for (int i = 0; i < 120000; ++i) folder.qsos.push_back({"13:10", Band::B21, Mode::Cw, "DL5XL", "73"});
  folder.Write();
  ASSERT_GT(std::filesystem::file_size("S57AW.log"), 8u << 20);
  test::ExportSession s;
  const HeadlessEnd end = s.Run(RunExportCabrillo, R"("S57AW" ENTER WAIT 5000 "X")");
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(NoteRow(s, 18), "Check: not run on a log over 8 MB");
  EXPECT_EQ(NoteRow(s, 19), "The list: euhfc-check S57AW");
}

}  // namespace
}  // namespace euhfc
