// A converter run on the headless platform in a temporary folder: a key script in, the folder's
// files and the screens out. The screen is kept each time the program waits or looks for a key.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "export/converters.h"
#include "platform/headless.h"
#include "session.h"

namespace euhfc::test {

using ExportProgram = void (*)(Platform&);

struct ExportSession {
  Headless headless;
  Platform platform;
  HeadlessEnd end{-1, "", false};
  std::vector<Screen> screens;  // at every wait and key look, oldest first
  int clockReads = 0;           // looks at the monotonic clock

  HeadlessEnd Run(ExportProgram program, const std::string& script) {
    std::string error;
    auto keys = ParseKeyScript(script, &error);
    EXPECT_TRUE(keys.has_value()) << error;
    if (keys) headless.script = *keys;
    InstallHeadless(platform, headless);
    auto keep = [this] { screens.push_back(platform.screen); };
    platform.keyPressed = [keep, inner = platform.keyPressed] { keep(); return inner(); };
    platform.waitForKey = [keep, inner = platform.waitForKey](int ms) { keep(); return inner(ms); };
    platform.delayUntil = [keep, inner = platform.delayUntil](int64_t t) { keep(); inner(t); };
    platform.monotonicMicros = [this, inner = platform.monotonicMicros] {
      ++clockReads;
      return inner();
    };
    try {
      program(platform);
    } catch (const HeadlessEnd& e) {
      end = e;
    }
    return end;
  }
  std::string Row(int row) const { return RowText(platform.screen, row); }
};

inline std::vector<std::string> FolderFiles() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(".")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Splits a file's text at CR LF.
inline std::vector<std::string> DosLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace euhfc::test
