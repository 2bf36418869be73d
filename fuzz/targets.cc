/*
 * Runs a fuzz target on one input and checks properties of the code it drives, with a broken
 * property travelling as an exception from Expect up to RunForFuzzer, which aborts. Targets that
 * read files write their input into one scratch folder per process and read it back through a
 * headless platform. The key decoder target stays in memory and feeds the decoder a made-up clock.
 * The line reader target compares the file layer with InputLines, a second, simpler statement of
 * the same rule.
 */
#include "targets.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fuzz_support.h"
#include "platform/files.h"
#include "platform/key_decoder.h"

namespace euhfc::fuzz {

void Expect(bool ok, std::string_view what) {
  if (!ok) throw FuzzFailure{std::string(what)};
}

namespace {

// The size is written out, so a new target needs both a row and a higher number: too low does not
// compile, too high leaves a row with an empty name and a null function.
constexpr std::array<FuzzTarget, 17> kTargets = {{
    {"key_decoder", FuzzKeyDecoder},
    {"text_reader", FuzzTextReader},
    {"known_stations", FuzzKnownStations},
    {"log_line", FuzzLogLine},
    {"restore", FuzzRestore},
    {"restart", FuzzRestart},
    {"dat_line", FuzzDatLine},
    {"adif_line", FuzzAdifLine},
    {"cabrillo_line", FuzzCabrilloLine},
    {"editor_line", FuzzEditorLine},
    {"rewrite_carry", FuzzRewriteCarry},
    {"messages", FuzzMessages},
    {"config", FuzzConfig},
    {"summary_header", FuzzSummaryHeader},
    {"call_history", FuzzCallHistory},
    {"scp", FuzzScp},
    {"countries", FuzzCountries},
}};

}  // namespace

std::span<const FuzzTarget> FuzzTargets() { return kTargets; }

const FuzzTarget* FindFuzzTarget(std::string_view name) {
  for (const FuzzTarget& t : kTargets)
    if (t.name == name) return &t;
  return nullptr;
}

// Unwinding destroys the target's locals before a handler runs, so an InScratchFolder has already
// put the current folder back when abort is called. Exceptions of other types pass through.
int RunForFuzzer(TargetFunction run, const uint8_t* data, size_t size) {
  try {
    run(std::span<const uint8_t>(data, size));
  } catch (const FuzzFailure& f) {
    std::fprintf(stderr, "fuzz property broken: %s\n", f.what.c_str());
    std::abort();
  } catch (const HeadlessEnd& e) {
    std::fprintf(stderr, "the program ended (code %d): %s\n", e.exitCode, e.report.c_str());
    std::abort();
  }
  return 0;
}

// A lone CR ends a line too, and the bytes beyond limit are dropped, not carried into a next line.
// "a\r\nb\rc" gives a, b, c; "a\n\nb" gives a, an empty line, b; a final line ending adds no empty
// line, so "a\n" gives just a.
std::vector<std::string> InputLines(std::span<const uint8_t> data, size_t limit) {
  std::vector<std::string> lines;
  std::string_view rest(reinterpret_cast<const char*>(data.data()), data.size());
  while (!rest.empty()) {
    size_t end = rest.find_first_of("\r\n");
    std::string_view line = rest.substr(0, end);
    size_t ending = end == std::string_view::npos ? 0 : (rest.substr(end, 2) == "\r\n" ? 2 : 1);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + ending);
    lines.emplace_back(line.substr(0, limit));
  }
  return lines;
}

// ---- scratch folder ----

const std::string& ScratchFolder() {
  // The static's initialiser runs on the first call only, so later inputs reuse the folder.
  // mkdtemp overwrites the six X's in tmpl itself, which is why tmpl is then the real path.
  static const std::string folder = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "euhfc-fuzz-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    return tmpl;
  }();
  return folder;
}

std::string PutScratchFile(const std::string& name, std::span<const uint8_t> data) {
  std::string path = ScratchFolder() + "/" + name;
  // Truncation matters because inputs reuse the same name: a shorter input must not keep the tail
  // of the one before.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  Expect(out.good(), "cannot write the scratch file");
  return path;
}

InScratchFolder::InScratchFolder() : old_(std::filesystem::current_path().string()) {
  std::filesystem::current_path(ScratchFolder());
}
InScratchFolder::~InScratchFolder() { std::filesystem::current_path(old_); }

// ---- the terminal key decoder ----

// The first byte sets the rhythm: bit i%8 set means the terminal paused after byte i for longer than
// the escape timeout (the wait settles the decoder then), else the next byte came 1 ms later.
void FuzzKeyDecoder(std::span<const uint8_t> data) {
  if (data.empty()) return;
  // The eight bits repeat along the input: rhythm 0x05 pauses after bytes 0, 2, 8, 10 and so on.
  const uint8_t rhythm = data[0];
  std::span<const uint8_t> bytes = data.subspan(1);
  KeyDecoder d;
  std::vector<Key> out;
  int64_t now = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    size_t before = out.size();
    DecodeAnswer answer = FeedByte(d, bytes[i], now, out);
    Expect((answer == DecodeAnswer::Found) == (out.size() > before), "FeedByte's answer disagrees with its keys");
    Expect(d.pending.size() <= 2 * kLongestSequence, "pending bytes grow without bound");
    bool pause = (rhythm >> (i % 8)) & 1;
    // The clock counts microseconds, so 1000 is the 1 ms step, and the extra 1 puts a pause just
    // past the timeout.
    now += pause ? d.escapeTimeoutMicros + 1 : 1000;
    if (pause) {
      SettleDecoder(d, now, out);
      Expect(d.pending.empty(), "a pause longer than the escape timeout leaves bytes pending");
    }
  }
  // Whatever the last byte's rhythm, now is already past its arrival, so this wait exceeds the
  // timeout and nothing may stay pending.
  SettleDecoder(d, now + d.escapeTimeoutMicros, out);
  Expect(d.pending.empty() && !SettleDeadline(d).has_value(), "bytes left after the escape timeout");
  for (Key k : out) {
    Expect(k > 0 && k < kExtended + 256, "a key code out of range");
    Expect(!IsExtended(k) || ScanCode(k) != 0, "an extended key with scan code 0");
  }
  // Stage 1 alone walks the same bytes: every answer takes at least one byte and no more than there are.
  std::string_view rest(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  while (!rest.empty()) {
    SequenceMatch m = MatchSequence(rest);
    // With no clock here, an unfinished sequence can only wait for more bytes, so the walk ends.
    if (m.answer == DecodeAnswer::Partial) {
      Expect(rest.size() < 2 * kLongestSequence, "a partial sequence longer than any terminal sends");
      break;
    }
    // A length of 0 would loop forever, and one beyond rest would make remove_prefix undefined.
    Expect(m.length >= 1 && m.length <= rest.size(), "MatchSequence length out of the input");
    // The key is ignored; the call only exercises the mapping on each input found.
    if (m.answer == DecodeAnswer::Found) PcKeyFor(m.input);
    rest.remove_prefix(m.length);
  }
}

// ---- the file layer's line reader ----

// Reads the bytes back as lines with a limit from the first byte and compares them with InputLines,
// the reader's rule written plainly.
void FuzzTextReader(std::span<const uint8_t> data) {
  if (data.empty()) return;
  // Gives 1 to 96, never 0: byte 95 gives 96 and byte 96 gives 1 again.
  const size_t limit = 1 + data[0] % 96;
  std::span<const uint8_t> bytes = data.subspan(1);
  std::string path = PutScratchFile("lines.txt", bytes);
  FuzzPlatform fp;
  TextReader r;
  Expect(OpenForReading(fp.platform, r, path, Check::Off), "cannot open the scratch file");
  std::vector<std::string> got;
  std::string line;
  while (ReadLine(fp.platform, r, line, limit)) {
    Expect(line.size() <= limit, "a line longer than the limit");
    got.push_back(line);
  }
  // Tells a true end of file from a reader that stopped early.
  Expect(AtEnd(fp.platform, r), "no line left but not at the end");
  Close(fp.platform, r);
  Expect(got == InputLines(bytes, limit), "the lines read differ from the lines in the file");
  auto all = ReadAllLines(fp.platform, path, limit);
  Expect(all.has_value() && *all == got, "ReadAllLines differs from ReadLine");
}

}  // namespace euhfc::fuzz
