#include "core/scp.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/fixed_text.h"
#include "platform/files.h"

namespace euhfc {
namespace {

constexpr size_t kBigrams = 65536;
constexpr size_t kMaxScpCall = 12;  // the call field's length
constexpr size_t kLastStart = 6;    // the typed part starts at position 1 to 7

uint32_t Bigram(char a, char b) {
  // The unsigned casts keep a negative char from spreading its sign bits, so the result stays
  // below 65536. "AB" gives 65 * 256 + 66 = 16706.
  return static_cast<uint32_t>(static_cast<unsigned char>(a)) << 8 | static_cast<unsigned char>(b);
}

// "VER20230502", the list's date that the files of the country-file family carry: no call.
bool IsVersionLine(std::string_view call) {
  if (call.size() != 11 || call.substr(0, 3) != "VER") return false;
  return std::all_of(call.begin() + 3, call.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The line without blanks, in upper case; empty when it is a comment, the version line or holds no
// plausible call.
std::string ScpCall(std::string_view line) {
  std::string call;
  bool letter = false, digit = false;
  for (char c : line) {
    if (c == ' ' || c == '\t') continue;
    if (c == '#' && call.empty()) return {};
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') {
      letter = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c != '/') {
      return {};
    }
    call.push_back(c);
  }
  if (!letter || !digit || call.size() > kMaxScpCall || IsVersionLine(call)) return {};
  return call;
}

bool StartsEarly(std::string_view call, std::string_view typed) {
  // The first occurrence is enough: if it starts too late, so does every later one.
  const size_t at = call.find(typed);
  return at != std::string_view::npos && at <= kLastStart;
}

}  // namespace

void BuildScpList(ScpList& list, std::vector<std::string> calls) {
  if (!std::is_sorted(calls.begin(), calls.end())) std::sort(calls.begin(), calls.end());
  // unique drops only neighbouring repeats, hence the sort before it.
  calls.erase(std::unique(calls.begin(), calls.end()), calls.end());
  list.calls = std::move(calls);
  list.bigramStart.assign(kBigrams + 1, 0);
  list.bigramCalls.clear();
  if (list.calls.empty()) return;
  // Two passes: count each call once per bigram it holds, then place the indexes in call order.
  std::vector<uint32_t> lastCall(kBigrams, UINT32_MAX);
  const auto eachBigram = [&](auto&& take) {
    // Cleared for each pass. With marks left from the counting pass, a bigram held by a single
    // call would look already taken and its slot would never be filled.
    std::fill(lastCall.begin(), lastCall.end(), UINT32_MAX);
    for (uint32_t i = 0; i < list.calls.size(); ++i) {
      const std::string& c = list.calls[i];
      for (size_t k = 0; k + 1 < c.size(); ++k) {
        const uint32_t g = Bigram(c[k], c[k + 1]);
        // "AA1AA" holds AA twice but is entered once, so a search cannot return it twice.
        if (lastCall[g] == i) continue;
        lastCall[g] = i;
        take(g, i);
      }
    }
  };
  // Counting one place up lets the running sum turn counts into starts: the calls of g then lie
  // from bigramStart[g] up to, not including, bigramStart[g + 1].
  eachBigram([&](uint32_t g, uint32_t) { ++list.bigramStart[g + 1]; });
  for (size_t g = 0; g < kBigrams; ++g) list.bigramStart[g + 1] += list.bigramStart[g];
  list.bigramCalls.resize(list.bigramStart[kBigrams]);
  // A copy serves as the write positions, because the placing pass advances them and the starts
  // must survive for the searches.
  std::vector<uint32_t> next(list.bigramStart.begin(), list.bigramStart.end() - 1);
  eachBigram([&](uint32_t g, uint32_t i) { list.bigramCalls[next[g]++] = i; });
}

namespace {

// Reads the file at path into list, naming it as name in problem. False when it cannot be opened;
// then errno tells why, unless it is no regular file.
bool ReadScpFile(Platform& p, const std::string& path, const std::string& name, ScpList& list,
                 std::string& problem) {
  SideFile file;
  const bool opened = OpenSideFile(p, file, path);
  const int openError = errno;
  std::vector<std::string> calls;
  std::string line;
  while (opened && ReadSideLine(p, file, line, 255)) {
    std::string call = ScpCall(line);
    if (!call.empty()) calls.push_back(std::move(call));
  }
  if (opened) Close(p, file);
  problem = SideFileProblemOf(file, name);
  if (!opened) {
    errno = openError;
    return false;
  }
  BuildScpList(list, std::move(calls));
  return true;
}

}  // namespace

bool LoadScp(Platform& p, const std::string& folder, ScpList& list, std::string* problem) {
  const std::string path = folder == "." ? std::string(kScpFile) : folder + "/" + std::string(kScpFile);
  std::string why;
  const bool read = ReadScpFile(p, path, std::string(kScpFile), list, why);
  if (problem != nullptr) *problem = why;
  return read;
}

ScpLoad LoadScpList(Platform& p, const std::string& folder, ScpList& list, std::string_view systemPath) {
  ScpLoad load;
  const std::string own = folder.empty() || folder == "." ? std::string(kScpFile)
                                                          : folder + "/" + std::string(kScpFile);
  std::vector<std::string> sources = {own};
  if (!systemPath.empty()) sources.emplace_back(systemPath);
  for (const std::string& path : sources) {
    if (!NameTaken(path)) continue;
    std::string problem;
    const bool read = ReadScpFile(p, path, path, list, problem);
    // A file there that cannot be opened (no read permission) is named too: else the next source
    // would stand in for it unseen.
    if (!read && problem.empty()) problem = path + " cannot be opened: " + std::strerror(errno);
    if (!problem.empty()) load.problems.push_back(std::move(problem));
    if (!read) continue;
    load.source = path;
    return load;
  }
  list = ScpList{};
  return load;
}

bool HasScpCall(const ScpList& list, std::string_view call) {
  return std::binary_search(list.calls.begin(), list.calls.end(), call,
                            [](std::string_view a, std::string_view b) { return a < b; });
}

std::vector<int> FindScpCalls(const ScpList& list, const CallTable& table, std::string_view typed, int max) {
  std::vector<int> found;
  typed = CutText(typed, kCallKeyLength);
  if (typed.size() < 2 || list.calls.empty() || max <= 0) return found;
  // The rarest bigram of the typed part: every call that holds the part holds it too.
  uint32_t from = 0, to = UINT32_MAX;
  for (size_t k = 0; k + 1 < typed.size(); ++k) {
    const uint32_t g = Bigram(typed[k], typed[k + 1]);
    const uint32_t a = list.bigramStart[g], b = list.bigramStart[g + 1];
    // A bigram that no call holds gives an empty range, and the loop below then finds nothing.
    if (b - a < to - from) from = a, to = b;
  }
  for (uint32_t n = from; n < to && static_cast<int>(found.size()) < max; ++n) {
    const uint32_t i = list.bigramCalls[n];
    const std::string& call = list.calls[i];
    if (!StartsEarly(call, typed)) continue;
    // The key is cut to the same length as the typed part, so a longer call is looked up by its
    // first characters. Calls skipped here do not count towards max.
    if (FindCallRecord(table, CutText(call, kCallKeyLength)) >= 0) continue;
    found.push_back(static_cast<int>(i));
  }
  return found;
}

}  // namespace euhfc
