// Golden files: a log written by the logger's own functions, converted by each program on the
// headless platform, compared byte for byte with the files under tests/fixtures.
#include <fstream>

#include "export_session.h"
#include "golden_log.h"

namespace euhfc::test {
namespace {

std::string Fixture(const std::string& name) { return ReadFile(std::string(EUHFC_FIXTURES) + "/" + name); }

// The program's version as a fixture holds it: @VERSION@, and @LEN@ for an ADIF length prefix.
std::string WithVersion(std::string text) {
  const std::pair<std::string, std::string> marks[] = {
      {"@VERSION@", EUHFC_VERSION}, {"@LEN@", std::to_string(std::string_view(EUHFC_VERSION).size())}};
  for (const auto& [mark, value] : marks)
    for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), value);
  return text;
}

// On a difference the actual file is left in /tmp for a look.
void ExpectGolden(const std::string& actualName, const std::string& fixture) {
  std::string actual = ReadFile(actualName);
  std::string expected = WithVersion(Fixture(fixture));
  EXPECT_FALSE(expected.empty()) << fixture;
  EXPECT_EQ(actual, expected) << fixture;
  if (actual != expected) std::ofstream("/tmp/" + fixture + ".actual", std::ios::binary) << actual;
}

TEST(GoldenFiles, LogWrittenByTheLogger) {
  TempFolder folder;
  ExportSession probe;
  InstallHeadless(probe.platform, probe.headless);
  WriteGoldenLog(probe.platform, "DL1ABC.log", "DL1ABC");
  ExpectGolden("DL1ABC.log", "export_golden.log");
}

TEST(GoldenFiles, Dat) {
  TempFolder folder;
  ExportSession s;
  InstallHeadless(s.platform, s.headless);
  WriteGoldenLog(s.platform, "DL1ABC.log", "DL1ABC");
  s.Run(RunExportDat, R"("dl1abc" ENTER)");
  ExpectGolden("DL1ABC.dat", "export_golden.dat");
}

TEST(GoldenFiles, Adif) {
  TempFolder folder;
  ExportSession s;
  InstallHeadless(s.platform, s.headless);
  WriteGoldenLog(s.platform, "DL1ABC.log", "DL1ABC");
  s.Run(RunExportAdif, R"("DL1ABC.LOG" ENTER)");
  ExpectGolden("DL1ABC.adi", "export_golden.adi");
}

}  // namespace
}  // namespace euhfc::test
