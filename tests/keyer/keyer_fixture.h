// A fresh logger on the headless platform, with the Morse table built and the key line read back as
// key-down and key-up spans in milliseconds of virtual time.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "operating/logger.h"
#include "operating/sending.h"
#include "keyer/morse.h"
#include "platform/headless.h"

namespace euhfc::test {

struct KeyerRig {
  Headless headless;
  Platform platform;
  std::unique_ptr<Logger> logger;

  explicit KeyerRig(const std::string& script = "") {
    auto keys = ParseKeyScript(script);
    EXPECT_TRUE(keys.has_value()) << script;
    if (keys) headless.script = *keys;
    InstallHeadless(platform, headless);
    logger = std::make_unique<Logger>(platform);
    BuildMorseTable(logger->keyer.morse);
  }
  Logger& lg() { return *logger; }
  double NowMs() const { return headless.nowMicros / 1000.0; }
};

// The line as spans: each span is the time one value stood on the register, in ms. The last write
// stands until `endMicros`.
struct Span {
  uint8_t value;
  double ms;
  bool operator==(const Span&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Span& s) {
  return os << "{0x" << std::hex << int(s.value) << std::dec << ", " << s.ms << "}";
}

inline std::vector<Span> LineSpans(const Headless& h, int64_t endMicros) {
  std::vector<Span> spans;
  for (size_t i = 0; i < h.portWrites.size(); ++i) {
    int64_t until = i + 1 < h.portWrites.size() ? h.portWrites[i + 1].micros : endMicros;
    spans.push_back({h.portWrites[i].value, (until - h.portWrites[i].micros) / 1000.0});
  }
  return spans;
}

// Key-down and key-up lengths from the tone record (on, off, on, ...), in ms.
inline std::vector<double> ToneSpans(const Headless& h, int64_t endMicros) {
  std::vector<double> spans;
  for (size_t i = 0; i < h.tones.size(); ++i) {
    int64_t until = i + 1 < h.tones.size() ? h.tones[i + 1].micros : endMicros;
    spans.push_back((until - h.tones[i].micros) / 1000.0);
  }
  return spans;
}

// The text keyed on the line (COM patterns), read back with the unit: a key-down of 2 units or more
// is a dash, a key-up of 2 units or more ends a character, of 5 units or more a word.
inline std::string DecodeLine(const Headless& h, double unitMs) {
  MorseTable table;
  BuildMorseTable(table);
  std::string text, elements;
  auto endCharacter = [&] {
    if (elements.empty()) return;
    char found = '*';
    for (int c = 0x22; c <= 'Z'; ++c)
      if (table.elements[c] == elements && c != '\'') {
        found = static_cast<char>(c);
        break;
      }
    text += found;
    elements.clear();
  };
  double up = 0;  // key-up time since the last key-down, across PTT and idle spans
  for (size_t i = 0; i + 1 < h.portWrites.size(); ++i) {
    const double ms = (h.portWrites[i + 1].micros - h.portWrites[i].micros) / 1000.0;
    if (h.portWrites[i].value == 0x03) {
      if (up >= 2 * unitMs) endCharacter();
      if (up >= 5 * unitMs && !text.empty()) text += ' ';
      up = 0;
      elements += ms >= 2 * unitMs ? '3' : '1';
    } else {
      up += ms;
    }
  }
  endCharacter();
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Key-down lengths in ms, in order.
inline std::vector<double> KeyDowns(const Headless& h) {
  std::vector<double> downs;
  for (size_t i = 0; i + 1 < h.portWrites.size(); ++i)
    if (h.portWrites[i].value == 0x03) downs.push_back((h.portWrites[i + 1].micros - h.portWrites[i].micros) / 1000.0);
  return downs;
}

}  // namespace euhfc::test
