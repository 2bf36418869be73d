// The ADIF file read back by an ADIF parser that is not ours (the npm package adif-parser-ts, which
// `make test` installs into the build tree): every QSO of the golden log comes back with its call,
// band, mode, date, time and both exchanges, and the header with its version, program and time.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "export_session.h"
#include "golden_log.h"

namespace euhfc::test {
namespace {

// Where `make npm-deps` put the parser; EUHFC_NPM_DIR in the environment names another folder (the
// sanitizer build uses the ordinary build's).
std::string NpmDir() {
  const char* dir = std::getenv("EUHFC_NPM_DIR");
  return dir && *dir ? dir : EUHFC_BIN_DIR "/npm";
}

std::vector<std::vector<std::string>> ReadWithParser(const std::string& adiPath, std::string& failure) {
  const std::string modules = NpmDir() + "/node_modules";
  if (!std::filesystem::exists(modules + "/adif-parser-ts/package.json")) {
    failure = "adif-parser-ts is not installed under " + modules + ": run `make npm-deps`";
    return {};
  }
  const std::string script = std::string(EUHFC_FIXTURES) + "/../export/read_adif.js";
  const std::string command = "NODE_PATH='" + modules + "' node '" + script + "' '" + adiPath + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    failure = "node could not be started";
    return {};
  }
  std::string output;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  if (::pclose(pipe) != 0) {
    failure = "the parser failed: " + output;
    return {};
  }
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> row;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) row.push_back(cell);
    rows.push_back(row);
  }
  return rows;
}

TEST(AdifReadBack, EveryQsoOfTheGoldenLogThroughAnIndependentParser) {
  TempFolder folder;
  ExportSession s;
  InstallHeadless(s.platform, s.headless);
  WriteGoldenLog(s.platform, "DL1ABC.log", "DL1ABC");
  s.Run(RunExportAdif, R"("DL1ABC" ENTER)");
  std::string failure;
  auto rows = ReadWithParser(std::filesystem::absolute("DL1ABC.adi").string(), failure);
  ASSERT_TRUE(failure.empty()) << failure;
  ASSERT_EQ(rows.size(), 1 + std::size(kGoldenQsos));
  EXPECT_EQ(rows[0], (std::vector<std::string>{"HEADER", "3.1.4", "euhfc-export-adif", EUHFC_VERSION,
                                               "20260509 120000"}));
  constexpr const char* kBands[] = {"160M", "80M", "40M", "20M", "15M", "10M"};
  for (size_t i = 0; i < std::size(kGoldenQsos); ++i) {
    const GoldenQso& g = kGoldenQsos[i];
    const std::string time(g.time);
    const std::string number = std::string(g.number).size() == 1 ? "0" + std::string(g.number) : g.number;
    EXPECT_EQ(rows[1 + i], (std::vector<std::string>{"QSO", g.call, kBands[BandIndex(g.band)],
                                                     g.mode == Mode::Cw ? "CW" : "SSB", "20260808",
                                                     time.substr(0, 2) + time.substr(3), "85", number, "85",
                                                     number, "EU-HF"}))
        << i;
  }
}

// The parser takes a value by its length prefix, not up to the next blank: a wrong prefix would show.
TEST(AdifReadBack, TheParserGoesByTheLengthPrefix) {
  TempFolder folder;
  WriteFile("short.adi", "text\r\n<EOH>\r\n<CALL:4>DL1ABC <STX_STRING:1>85 <EOR>\r\n");
  std::string failure;
  auto rows = ReadWithParser(std::filesystem::absolute("short.adi").string(), failure);
  ASSERT_TRUE(failure.empty()) << failure;
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_GE(rows[1].size(), 7u);
  EXPECT_EQ(rows[1][1], "DL1A");
  EXPECT_EQ(rows[1][6], "8");
}

}  // namespace
}  // namespace euhfc::test
