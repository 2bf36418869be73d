/*
 * Tells a log of the logger from other files by its first bytes, and sorts an output path into
 * standard output, replace, stream or refused. FilesReadBeside collects the device and inode of
 * the inputs, and ClassifyTarget compares the output with them before it looks at names, links and
 * contents. A path classed as Stream then goes to OpenStreamTarget, which checks again what it
 * opened, since the name may have changed in between. Apart from the constant tables and one
 * cached header line, no state is kept between calls.
 */
#include "export/converter_guards.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "core/known_stations.h"
#include "core/log_file.h"
#include "core/scp.h"
#include "export/front_end.h"
#include "core/qso_frequencies.h"
#include "keyer/messages.h"
#include "platform/folder_lock.h"
#include "platform/keying_lines.h"
#include "rig/rig.h"
#include "setup/config.h"

namespace euhfc {
namespace {

// Searched from the top, and the first entry that fits supplies the words shown to the user. Both
// sides are upper-cased before comparing, so the case used here does not matter.
constexpr LoggerFileName kLoggerFileNames[] = {
    {NameForm::Extension, ".log", "a log of the logger"},
    {NameForm::Extension, ".bak", "a backup of the logger"},
    {NameForm::Extension, ".sum", "a summary of the logger"},
    {NameForm::Extension, kFrequencyExtension, "a frequency file of the logger"},
    {NameForm::KeptCopy, ".log.", "a kept copy of a log"},
    {NameForm::Whole, kConfigFile, "the logger's configuration"},
    {NameForm::Whole, kMessageFileName, "the logger's CW texts"},
    {NameForm::Whole, kKnownStationsFile, "the logger's station list"},
    {NameForm::Whole, kKeyLinesFileName, "the logger's key lines"},
    {NameForm::Whole, kRigFileName, "the logger's radio set-up"},
    {NameForm::Whole, kScpFile, "the logger's SCP file"},
    {NameForm::Whole, kFolderLockName, "the logger's folder lock"},
};

// A FIFO nobody reads yet refuses a writer that does not wait; a reader started beside the
// converter gets this long to open it.
constexpr int kReaderWaitMs = 10'000;
// With the 10,000 ms limit this makes about 200 attempts at most.
constexpr int kReaderPollMs = 50;

// Changes ASCII letters only, whatever the locale; other bytes pass through.
std::string Upper(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The view points into the caller's text. A line of blanks must return early: substr from npos
// would throw.
std::string_view Trimmed(std::string_view line) {
  const size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

// The expected line is built once, from the same header lines the log is written with. Blanks
// inside the line still count.
bool IsContestLine(std::string_view line) {
  static const std::string kContest = Upper(LogHeaderLines("").front());
  return Upper(Trimmed(line)) == kContest;
}

// Empty text is refused, so a name ending in ".log." with no number is not a kept copy.
bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool NameHasForm(const std::string& upperName, const LoggerFileName& n) {
  const std::string text = Upper(n.text);
  switch (n.form) {
    case NameForm::Extension:
      return upperName.size() >= text.size() && upperName.ends_with(text);
    // Only digits may follow the last ".LOG.": "A.LOG.12" fits, "A.LOG.12X" does not.
    case NameForm::KeptCopy: {
      const size_t at = upperName.rfind(text);
      return at != std::string::npos && IsDigits(std::string_view(upperName).substr(at + text.size()));
    }
    case NameForm::Whole: return upperName == text;
  }
  return false;
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
std::string LastPart(const std::string& path) { return path.substr(path.rfind('/') + 1); }

bool IsStream(mode_t mode) { return S_ISFIFO(mode) || S_ISCHR(mode); }

OutputTarget Refuse(std::string reason) { return {TargetKind::Refused, std::move(reason)}; }

// A link, by what it leads to; none for a link to a FIFO or a device, which is written straight.
std::string LinkReason(bool resolves, const struct stat& st) {
  // Must come first: when stat failed, st holds no file type to test.
  if (!resolves) return "a link to nothing";
  if (IsStream(st.st_mode)) return "";
  return S_ISDIR(st.st_mode) ? "a link to a folder" : "a link";
}

// What stands under the name, once it is known to be there and neither an input nor a link.
OutputTarget TargetOfKind(const std::string& path, const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return Refuse("a folder");
  if (S_ISBLK(st.st_mode)) return Refuse("a block device");
  if (S_ISSOCK(st.st_mode)) return Refuse("a socket");
  if (IsStream(st.st_mode)) return {TargetKind::Stream, ""};
  if (!S_ISREG(st.st_mode)) return Refuse("not a file");
  // Opens and reads the file, so it comes after the other kinds are ruled out.
  if (HoldsLoggerLog(path)) return Refuse("a log of the logger");
  return {TargetKind::Replace, ""};
}

}  // namespace

bool IsLoggerLogHead(std::string_view head) {
  size_t at = 0;
  while (at < head.size()) {
    // Either character ends a line, so CR LF gives an empty piece between two lines, and CR or LF
    // alone works too. Text cut off at the end of head is tested as a line as well.
    size_t end = head.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = head.size();
    const std::string_view line = head.substr(at, end - at);
    if (IsContestLine(line)) return true;
    if (IsQsoLine(line)) return false;
    at = end + 1;
  }
  return false;
}

bool OpenFileIsLoggerLog(int fd, int* error) {
  char head[kLogHeadBytes];
  size_t got = 0;
  // pread may deliver less than asked, so reading goes on until the buffer is full or the file
  // ends; a short file is judged by what it has.
  while (got < sizeof head) {
    const ssize_t n = ::pread(fd, head + got, sizeof head - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = errno;
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  *error = 0;
  return IsLoggerLogHead(std::string_view(head, got));
}

bool HoldsLoggerLog(const std::string& path) {
  // Without O_NONBLOCK a FIFO swapped in under the name would hold the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  int error = 0;
  // The order matters: the file type is checked on the open descriptor before anything is read. A
  // read error ends up as false, its code dropped.
  const bool log = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && OpenFileIsLoggerLog(fd, &error);
  ::close(fd);
  return log;
}

std::string_view LoggerFileNameOf(std::string_view fileName) {
  const std::string upper = Upper(fileName);
  for (const LoggerFileName& n : kLoggerFileNames)
    if (NameHasForm(upper, n)) return n.what;
  return {};
}

std::vector<InputFile> FilesReadBeside(int logFd, const std::string& baseName) {
  std::vector<InputFile> reads;
  struct stat st {};
  if (::fstat(logFd, &st) == 0) reads.push_back({st.st_dev, st.st_ino, "the log to convert"});
  constexpr std::pair<std::string_view, std::string_view> kBeside[] = {
      {".sum", "the summary of the log"}, {kFrequencyExtension, "the frequency file of the log"}};
  for (const auto& [extension, what] : kBeside) {
    const std::optional<std::string> found = FindLogFile(".", LogSearch{baseName, {baseName + std::string(extension)}});
    // stat follows links, so the identity kept is that of the file actually read.
    if (found && ::stat(found->c_str(), &st) == 0) reads.push_back({st.st_dev, st.st_ino, what});
  }
  return reads;
}

OutputTarget ClassifyTarget(const std::string& path, const std::vector<InputFile>& reads) {
  if (path == "-") return {TargetKind::StandardOutput, ""};
  struct stat st {};
  // Follows links, while the lstat below looks at the name itself; both results are needed to
  // judge a link.
  const bool resolves = ::stat(path.c_str(), &st) == 0;
  // Comparing device and inode also catches a hard link or another spelling of an input's path.
  if (resolves)
    for (const InputFile& r : reads)
      if (st.st_dev == r.dev && st.st_ino == r.ino) return Refuse(std::string(r.what));
  // Only the last part counts: "out/dl1abc.LOG" is refused as "named like a log of the logger",
  // even when no such file exists yet.
  if (std::string_view what = LoggerFileNameOf(LastPart(path)); !what.empty())
    return Refuse("named like " + std::string(what));
  struct stat link {};
  // Nothing there (or nothing to be known of it): the replace makes the file, or reports why not.
  if (::lstat(path.c_str(), &link) != 0) return {TargetKind::Replace, ""};
  if (S_ISLNK(link.st_mode)) {
    // An empty reason means the link leads to a FIFO or character device.
    if (std::string why = LinkReason(resolves, st); !why.empty()) return Refuse(why);
    return {TargetKind::Stream, ""};
  }
  return TargetOfKind(path, link);
}

int OpenStreamTarget(Platform& p, const std::string& path, std::string* reason) {
  // The clock counts microseconds: 10,000 ms become 10,000,000.
  const int64_t giveUp = p.monotonicMicros() + int64_t{kReaderWaitMs} * 1000;
  for (;;) {
    // No O_CREAT, no O_TRUNC: a name swapped meanwhile for a regular file is neither made nor cut.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
      struct stat st {};
      // The descriptor is checked, not the path. O_NONBLOCK is then cleared so that a slow reader
      // makes writes wait instead of failing with EAGAIN.
      if (::fstat(fd, &st) == 0 && IsStream(st.st_mode)) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return fd;
      }
      ::close(fd);
      *reason = "no longer a FIFO or a device";
      return -1;
    }
    if (errno == EINTR) continue;
    struct stat st {};
    // ENXIO can also come from a device or socket, where waiting for a reader makes no sense, so
    // the name must still be a FIFO.
    const bool fifoWithoutReader = errno == ENXIO && ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    if (!fifoWithoutReader) {
      *reason = std::strerror(errno);
      return -1;
    }
    // Tested after a failed open, so at least one attempt is made.
    if (p.monotonicMicros() >= giveUp) {
      *reason = "a FIFO nobody reads";
      return -1;
    }
    Delay(p, kReaderPollMs);
  }
}

}  // namespace euhfc
