// Whole-logger runs on the headless platform: a key script in, the screen and the folder's files out.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "operating/logger.h"
#include "temporaries.h"
#include "platform/headless.h"
#include "setup/startup.h"

namespace euhfc::test {

// A fresh temporary folder that the test runs in (the logger works in its current folder).
class TempFolder {
 public:
  TempFolder() {
    char tmpl[] = "/tmp/euhfc-test-XXXXXX";
    path_ = ::mkdtemp(tmpl);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~TempFolder() {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::filesystem::path old_;
};

inline void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}
inline std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// One run of the logger. Set up headless (start time, free memory, files in the folder), then Run.
struct Session {
  Headless headless;
  Platform platform;
  std::unique_ptr<Logger> logger;
  HeadlessEnd end{0, "", false};

  // Runs the whole logger from its start until the script is used up or the program ends.
  HeadlessEnd Run(const std::string& script) {
    std::string error;
    auto keys = ParseKeyScript(script, &error);
    EXPECT_TRUE(keys.has_value()) << error;
    if (keys) headless.script = *keys;
    InstallHeadless(platform, headless);
    logger = std::make_unique<Logger>(platform);
    try {
      RunLogger(*logger);
    } catch (const HeadlessEnd& e) {
      end = e;
    }
    return end;
  }

  const Screen& screen() const { return platform.screen; }
  std::string Row(int row) const { return RowText(platform.screen, row); }
  std::string Text(int col, int row, int len) const { return TextAt(platform.screen, col, row, len); }
};

}  // namespace euhfc::test
