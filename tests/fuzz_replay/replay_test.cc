// Replays every file of the fuzz corpora (fuzz/corpus/<target>/) through its target as an ordinary
// test, so that the seeds and every input a fuzzing run found interesting keep passing without a
// fuzzer. A corpus file that breaks a property fails with its name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/headless.h"
#include "targets.h"

namespace euhfc::fuzz {

// Test names and messages show the target by name.
void PrintTo(const FuzzTarget& t, std::ostream* os) { *os << t.name; }

namespace {

namespace fs = std::filesystem;

fs::path CorpusFolder(std::string_view target) { return fs::path(EUHFC_FUZZ_CORPUS) / std::string(target); }

std::vector<fs::path> CorpusFiles(std::string_view target) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(CorpusFolder(target), ec))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<uint8_t> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CorpusReplay : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(CorpusReplay, EveryFileKeepsTheTargetsProperties) {
  const FuzzTarget& target = GetParam();
  std::vector<fs::path> files = CorpusFiles(target.name);
  ASSERT_FALSE(files.empty()) << "no seed corpus in " << CorpusFolder(target.name);
  for (const fs::path& file : files) {
    std::vector<uint8_t> bytes = FileBytes(file);
    try {
      target.run(bytes);
    } catch (const FuzzFailure& f) {
      ADD_FAILURE() << file.filename() << ": " << f.what;
    } catch (const HeadlessEnd& e) {
      ADD_FAILURE() << file.filename() << ": the program ended (code " << e.exitCode << "): " << e.report;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, ::testing::ValuesIn(FuzzTargets().begin(), FuzzTargets().end()),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });

// A corpus folder that no target reads would be replayed by nothing.
TEST(CorpusFolders, EachBelongsToATarget) {
  for (const auto& e : fs::directory_iterator(EUHFC_FUZZ_CORPUS)) {
    if (e.is_directory()) {
      EXPECT_NE(FindFuzzTarget(e.path().filename().string()), nullptr) << e.path();
    }
  }
}

// The reference the readers' targets compare with: CR LF, LF and a lone CR each end a line, the
// limit cuts, and a last line without its end still counts.
TEST(InputLines, SplitsAsTheFileReaderDoes) {
  struct Case {
    std::string bytes;
    size_t limit;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", 10, {}},
      {"A\r\nB\n", 10, {"A", "B"}},
      {"A\r\r\nB", 10, {"A", "", "B"}},
      {"A\rB\rC", 10, {"A", "B", "C"}},
      {"A\n\rB", 10, {"A", "", "B"}},
      {"\n\n", 10, {"", ""}},
      {"ABCDEF\r\n", 3, {"ABC"}},
      {"last\r", 10, {"last"}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes(c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(InputLines(bytes, c.limit), c.lines) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace euhfc::fuzz
