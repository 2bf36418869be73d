// A headless platform over a fresh temporary folder, for the tests of the contest model and log.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/headless.h"
#include "platform/platform.h"

namespace euhfc::test {

// Gives a test its own temporary folder as the current directory and a headless platform to work
// with, so that bare file names in the tested code, WriteBytes and ReadBytes all land there.
class CoreFolder {
 public:
  CoreFolder() {
    char tmpl[] = "/tmp/euhfc-core-XXXXXX";
    path_ = ::mkdtemp(tmpl);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
    InstallHeadless(platform, headless);
  }
  ~CoreFolder() {
    // Leave the folder before deleting it. The error code overload keeps a failed removal from
    // throwing out of the destructor.
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  CoreFolder(const CoreFolder&) = delete;
  CoreFolder& operator=(const CoreFolder&) = delete;

  Headless headless;
  Platform platform;

 private:
  std::string path_;
  std::filesystem::path old_;
};

inline void WriteBytes(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}
inline std::string ReadBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace euhfc::test
