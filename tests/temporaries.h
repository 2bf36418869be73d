// What a replace may leave beside its target: for tests that look for temporaries left behind.
#pragma once

#include <filesystem>
#include <string>

#include "platform/files.h"

namespace euhfc::test {

// Whether a temporary of target (one of its fresh names, or the older fixed one) is in its folder.
inline bool TemporaryLeft(const std::string& target) {
  const std::filesystem::path t(target);
  const std::filesystem::path folder = t.has_parent_path() ? t.parent_path() : std::filesystem::path(".");
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name == t.filename().string() + ".tmp" || IsTemporaryOf(name, t.filename().string())) return true;
  }
  return false;
}

}  // namespace euhfc::test
