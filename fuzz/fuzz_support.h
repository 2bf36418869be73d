// What the file-reading fuzz targets share: a scratch folder of their own to put the input in, and a
// headless platform to read it through.
#pragma once

#include <span>
#include <string>

#include "platform/headless.h"
#include "platform/platform.h"

namespace euhfc::fuzz {

// The process's scratch folder (made once, under the system's temporary folder).
const std::string& ScratchFolder();

// Writes the bytes to name in the scratch folder; returns the full path.
std::string PutScratchFile(const std::string& name, std::span<const uint8_t> data);

// While it lives, the current folder is the scratch folder (the logger reads its files from there).
class InScratchFolder {
 public:
  InScratchFolder();
  ~InScratchFolder();
  InScratchFolder(const InScratchFolder&) = delete;
  InScratchFolder& operator=(const InScratchFolder&) = delete;

 private:
  std::string old_;
};

// A headless platform with no keys; ending the program on it throws HeadlessEnd.
struct FuzzPlatform {
  Headless headless;
  Platform platform;
  FuzzPlatform() { InstallHeadless(platform, headless); }
  FuzzPlatform(const FuzzPlatform&) = delete;
  FuzzPlatform& operator=(const FuzzPlatform&) = delete;
};

}  // namespace euhfc::fuzz
