#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace euhfc {

namespace {

constexpr size_t kReadChunk = 1 << 16;
constexpr size_t kWriteChunk = 1 << 16;

// The test platform may fail an operation; 0 lets it run.
int InjectedFault(Platform& p, FileOp op, const std::string& path) {
  // Both the fault table and its function may be unset; either way nothing is injected.
  if (p.fileFaults == nullptr || !p.fileFaults->before) return 0;
  return p.fileFaults->before(op, path);
}

// Runs a system call under fault injection; returns -1 with errno set on failure.
template <typename F>
auto Guarded(Platform& p, FileOp op, const std::string& path, F call) -> decltype(call()) {
  // The hook is asked once per operation, not once per retry, and an injected error means the real
  // call is not made at all.
  if (int e = InjectedFault(p, op, path); e != 0) {
    errno = e;
    return -1;
  }
  // The result type follows the call (int or ssize_t); it has to be signed for -1 to mark a
  // failure.
  decltype(call()) r;
  do {
    r = call();
  } while (r < 0 && errno == EINTR);
  return r;
}

// Turns the errno of the call just made into the caller's choice: with the check on IoFailure does
// not return, so false reaches only a caller that probes. Anything run between the failing call
// and this one, such as a close, must save and restore errno.
bool Fail(Platform& p, FileOp op, const std::string& path, Check check) {
  if (check == Check::On) IoFailure(p, op, path, errno);
  return false;
}

// write may take fewer bytes than offered, so the rest is offered again: of 100 bytes with 60
// taken, the next round starts at byte 60 with 40 left. On false, part of the data may already be
// in the file, and the caller has to deal with it.
bool WriteAll(Platform& p, int fd, const std::string& path, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = Guarded(p, FileOp::Write, path, [&] { return ::write(fd, data, size); });
    if (n < 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// "a/b.txt" gives "a", "b.txt" gives "." and "/b.txt" gives "/", so the result can always be
// opened as a folder and is never empty for these forms.
std::string FolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Plain ASCII only, whatever the locale: bytes outside a to z compare as they are.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// What the open reports for a name that is there but is no file to read.
int NotRegularError(mode_t mode) {
  if (S_ISDIR(mode)) return EISDIR;
  if (S_ISFIFO(mode) || S_ISSOCK(mode) || S_ISCHR(mode) || S_ISBLK(mode)) return ENXIO;
  return EINVAL;
}

// A file written to must be a regular file and its only name: through a hard link a write would
// change a file outside the folder. False with errno set; the O_NONBLOCK of the open is taken back.
bool OnlyNameOfRegularFile(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) {
    errno = NotRegularError(st.st_mode);
    return false;
  }
  if (st.st_nlink != 1) {
    errno = EMLINK;
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return true;
}

}  // namespace

// The words are chosen to fit before a path in IoReport. There is no default case, so a compiler
// can point out an operation added to the enum but not here.
const char* FileOpName(FileOp op) {
  switch (op) {
    case FileOp::Open: return "open";
    case FileOp::Read: return "read";
    case FileOp::Write: return "write";
    case FileOp::Sync: return "flush to disk";
    case FileOp::Close: return "close";
    case FileOp::Rename: return "rename";
    case FileOp::Remove: return "delete";
    case FileOp::Attributes: return "change attributes of";
  }
  return "use";
}

// Error 28 on a write of x.tmp reads "I/O error 28 (No space left on device) on write x.tmp".
std::string IoReport(FileOp op, const std::string& path, int error) {
  return "I/O error " + std::to_string(error) + " (" + std::strerror(error) + ") on " + FileOpName(op) + " " +
         path;
}
std::string IoReport(const IoError& e) { return IoReport(e.op, e.path, e.error); }

namespace {
// Not under fault injection: a removal is what a full disk still allows, and it frees the room.
void RemoveReplaceTemporaries(Platform& p) {
  for (const std::string& tmp : p.replaceTemporaries) ::unlink(tmp.c_str());
  p.replaceTemporaries.clear();
}
// A name that is not in the list is no error, so this may follow any replace that has ended.
void ForgetTemporary(Platform& p, const std::string& tmp) {
  auto& list = p.replaceTemporaries;
  auto at = std::find(list.begin(), list.end(), tmp);
  if (at != list.end()) list.erase(at);
}
}  // namespace

// The temporaries go first because EndProgram does not come back. The error comes in as a number,
// so the unlinks may change errno without spoiling the report.
void IoFailure(Platform& p, FileOp op, const std::string& path, int error) {
  RemoveReplaceTemporaries(p);
  EndProgram(p, 2, IoReport(op, path, error));
}
void IoFailure(Platform& p, const IoError& e) { IoFailure(p, e.op, e.path, e.error); }


bool OpenForReading(Platform& p, TextReader& r, const std::string& path, Check check) {
  // The reader is reset without closing what it held, so a reader in use must go through Close
  // first.
  r = TextReader{};
  r.path = path;
  // Without O_NONBLOCK a FIFO would hold the open until a writer came, and a device might wait for its
  // line: only a regular file is read, and finding out never waits.
  int fd = Guarded(p, FileOp::Open, path,
                   [&] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
  if (fd < 0) return Fail(p, FileOp::Open, path, check);
  struct stat st {};
  // The check is made on the open descriptor, not on the name, so what was checked is what will be
  // read even if the name changes meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    int e = NotRegularError(st.st_mode);
    ::close(fd);
    // Set after the close, which could overwrite errno; Fail takes its error from here.
    errno = e;
    return Fail(p, FileOp::Open, path, check);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  r.fd = fd;
  return true;
}

namespace {
// Fills the buffer; false at the end of the data. A read error ends the program.
bool Refill(Platform& p, TextReader& r) {
  // A reader that was never opened, or is closed, behaves like one at its end.
  if (r.endOfData || r.fd < 0) return false;
  // Bytes already handed out are dropped and unread ones move to the front. This invalidates views
  // into the buffer, so callers must not use one across a refill.
  r.buffer.erase(0, r.pos);
  r.pos = 0;
  size_t old = r.buffer.size();
  // Room for a whole chunk is made first and cut back to what arrived: with 0 bytes kept and 100
  // read, the size goes to 65536 and then to 100.
  r.buffer.resize(old + kReadChunk);
  ssize_t n = Guarded(p, FileOp::Read, r.path, [&] { return ::read(r.fd, r.buffer.data() + old, kReadChunk); });
  if (n < 0) IoFailure(p, FileOp::Read, r.path, errno);
  r.buffer.resize(old + static_cast<size_t>(n));
  if (n == 0) r.endOfData = true;
  return n > 0;
}
}  // namespace

namespace {
// Whether one of the eight bytes of word is c.
constexpr bool HasByte(uint64_t word, uint8_t c) {
  constexpr uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
  // XOR turns a byte equal to c into 0, and only a zero byte starts a borrow: looking for 0x0A, a
  // byte 0x0A becomes 0x00, then 0xFF after the subtraction, and keeps its high bit. A byte 0x0D
  // becomes 0x07, then 0x06, and leaves no mark. A borrow can wrongly mark a byte above a true
  // match, so the result tells whether c occurs, not where.
  const uint64_t x = word ^ (kOnes * c);
  return ((x - kOnes) & ~x & kHighs) != 0;
}

// Where the first CR or LF stands; the size when there is none. One pass over the bytes, eight at a
// time: a file with lone CRs (or none) costs no more than one with CR LF.
size_t LineEndIn(std::string_view s) {
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t word;
    // The copy avoids reading an unaligned word through a cast pointer.
    std::memcpy(&word, s.data() + i, sizeof word);
    if (HasByte(word, '\n') || HasByte(word, '\r')) break;
  }
  // Finds the exact place within the word that stopped the loop above, and also covers the last
  // bytes that fill no word: of 20 bytes without a line end, 16 go as two words and 4 singly.
  for (; i < s.size(); ++i)
    if (s[i] == '\n' || s[i] == '\r') return i;
  return s.size();
}
}  // namespace

// Collects one line over as many refills as it takes. An empty file gives false at once, and a
// file ending in CR LF gives no extra empty line after it.
bool ReadLine(Platform& p, TextReader& r, std::string& line, size_t limit) {
  line.clear();
  r.lineEnded = false;
  bool any = false;
  for (;;) {
    if (r.pos >= r.buffer.size() && !Refill(p, r)) return any;  // a last line without its end counts
    any = true;
    std::string_view rest = std::string_view(r.buffer).substr(r.pos);
    size_t take = LineEndIn(rest);
    // Only the stored part is cut; the whole line is still consumed. With a limit of 255, a line
    // of 300 bytes yields 255 and the other 45 are skipped, not returned as the next line.
    if (line.size() < limit) line.append(rest.data(), std::min(take, limit - line.size()));
    r.pos += take;
    // No line end in the buffered bytes: the line goes on in the next chunk.
    if (take == rest.size()) continue;
    // Taken now because the refill below may move the buffer that rest points into.
    const bool cr = rest[take] == '\r';
    ++r.pos;
    r.lineEnded = true;
    // The LF of a CR LF pair may be the first byte of the next read.
    if (cr && (r.pos < r.buffer.size() || Refill(p, r)) && r.buffer[r.pos] == '\n') ++r.pos;
    return true;
  }
}

// Buffered bytes and a fresh read are not joined in one call, so fewer than size bytes does not
// mean the end; only 0 does. For that, size must be above 0.
size_t ReadBytes(Platform& p, TextReader& r, char* to, size_t size, Check check, IoError* error) {
  if (r.pos < r.buffer.size()) {
    const size_t n = std::min(size, r.buffer.size() - r.pos);
    std::memcpy(to, r.buffer.data() + r.pos, n);
    r.pos += n;
    return n;
  }
  if (r.endOfData || r.fd < 0) return 0;
  ssize_t n = Guarded(p, FileOp::Read, r.path, [&] { return ::read(r.fd, to, size); });
  // Without a place to put the error the check counts as on, so a read error cannot pass for the
  // end of the data.
  if (n < 0 && (check == Check::On || error == nullptr)) IoFailure(p, FileOp::Read, r.path, errno);
  if (n < 0) {
    *error = IoError{FileOp::Read, r.path, errno};
    // After a reported error the reader counts as finished, and later calls return 0 without
    // another read.
    r.endOfData = true;
    return 0;
  }
  if (n == 0) r.endOfData = true;
  return static_cast<size_t>(n);
}

// The end is known only once a read returns nothing, so this may read a chunk, which stays
// buffered for the next ReadLine. A read error here ends the program.
bool AtEnd(Platform& p, TextReader& r) {
  if (r.pos < r.buffer.size()) return false;
  return !Refill(p, r);
}

std::string FileModifiedDate(const TextReader& r) {
  struct stat st {};
  struct tm utc {};
  if (r.fd < 0 || ::fstat(r.fd, &st) != 0 || ::gmtime_r(&st.st_mtime, &utc) == nullptr) return "";
  char text[40];
  std::snprintf(text, sizeof text, "%04d%02d%02d", (utc.tm_year + 1900) % 10000, utc.tm_mon + 1, utc.tm_mday);
  return text;
}

void Close(Platform& p, TextReader& r) {
  (void)p;
  if (r.fd >= 0) ::close(r.fd);
  r.fd = -1;
}

std::optional<std::vector<std::string>> ReadAllLines(Platform& p, const std::string& path, size_t limit) {
  TextReader r;
  // Only the open is a probe: a read error later on still ends the program through Refill.
  if (!OpenForReading(p, r, path, Check::Off)) return std::nullopt;
  std::vector<std::string> lines;
  std::string line;
  while (ReadLine(p, r, line, limit)) lines.push_back(line);
  Close(p, r);
  return lines;
}

SettingLines ReadSettingLines(Platform& p, const std::string& path, size_t maxLines) {
  SettingLines s;
  SideFile f;
  s.read = OpenSideFile(p, f, path);
  s.notAFile = f.notAFile;
  if (!s.read) return s;
  std::string line;
  while (s.lines.size() < maxLines && ReadSideLine(p, f, line, kSettingLineLimit)) {
    if (!f.refused) s.lines.push_back(line);
  }
  s.firstTooLong = f.firstTooLong;
  Close(p, f);
  return s;
}

std::string SettingLinesProblem(const SettingLines& s, const std::string& name) {
  return SideFileProblem(name, s.notAFile, s.firstTooLong);
}

std::string SideFileProblem(const std::string& name, const std::string& notAFile, int firstTooLong) {
  if (!notAFile.empty()) return name + " is " + notAFile + ": not read";
  if (firstTooLong > 0)
    return name + " line " + std::to_string(firstTooLong) + " is over " + std::to_string(kSettingLineLimit / 1024) +
           " KB: not taken";
  return "";
}

bool OpenSideFile(Platform& p, SideFile& f, const std::string& path) {
  f = SideFile{};
  f.notAFile = NotAFileKind(path);
  return f.notAFile.empty() && OpenForReading(p, f.reader, path, Check::Off);
}

bool ReadSideLine(Platform& p, SideFile& f, std::string& line, size_t limit) {
  if (!ReadLine(p, f.reader, line, std::max(limit, kSettingLineLimit + 1))) return false;
  ++f.lineNumber;
  f.refused = line.size() > kSettingLineLimit;
  if (f.refused) {
    line.clear();
    if (f.firstTooLong == 0) f.firstTooLong = f.lineNumber;
  } else if (line.size() > limit) {
    line.resize(limit);
  }
  return true;
}

void Close(Platform& p, SideFile& f) { Close(p, f.reader); }

std::string SideFileProblemOf(const SideFile& f, const std::string& name) {
  return SideFileProblem(name, f.notAFile, f.firstTooLong);
}

bool CreateForWriting(Platform& p, TextWriter& w, const std::string& path, Check check) {
  w = TextWriter{};
  w.path = path;
  int fd = Guarded(p, FileOp::Open, path, [&] {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  });
  if (fd < 0) return Fail(p, FileOp::Open, path, check);
  struct stat st {};
  // A FIFO with its reader or a device is written straight (the open never waited); a regular file
  // only as its one name.
  if (::fstat(fd, &st) != 0 || (S_ISREG(st.st_mode) && !OnlyNameOfRegularFile(fd))) {
    const int e = errno;
    ::close(fd);
    errno = e;
    return Fail(p, FileOp::Open, path, check);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  w.fd = fd;
  return true;
}

// Bytes go out as given, without a line end, and may stay in the buffer until a Flush or Close.
void WriteRaw(Platform& p, TextWriter& w, std::string_view bytes) {
  w.buffer.append(bytes);
  FlushWhenFull(p, w);
}

void FlushWhenFull(Platform& p, TextWriter& w) {
  if (w.buffer.size() >= kWriteChunk) Flush(p, w);
}

void WriteLine(Platform& p, TextWriter& w, std::string_view line) {
  w.buffer.append(line);
  w.buffer.append("\r\n");
  if (w.buffer.size() >= kWriteChunk) Flush(p, w);
}

void Flush(Platform& p, TextWriter& w) {
  if (w.buffer.empty()) return;
  // IoFailure does not return, so the buffer is emptied only after all of it was written.
  if (!WriteAll(p, w.fd, w.path, w.buffer.data(), w.buffer.size())) IoFailure(p, FileOp::Write, w.path, errno);
  w.buffer.clear();
}

bool Close(Platform& p, TextWriter& w, Check check) {
  if (w.fd < 0) return true;
  if (!w.buffer.empty() && !WriteAll(p, w.fd, w.path, w.buffer.data(), w.buffer.size())) {
    int e = errno;
    ::close(w.fd);
    // The writer gives up its descriptor also on failure, so a second Close finds nothing to do
    // and returns true.
    w.fd = -1;
    errno = e;
    return Fail(p, FileOp::Write, w.path, check);
  }
  w.buffer.clear();
  int fd = w.fd;
  w.fd = -1;
  int rc = Guarded(p, FileOp::Close, w.path, [&] { return ::close(fd); });
  if (rc != 0 && errno != EINTR) {
    if (p.fileFaults) ::close(fd);  // an injected failure left the descriptor open
    return Fail(p, FileOp::Close, w.path, check);
  }
  return true;
}

std::string TemporaryNameFor(const std::string& path) { return path + ".tmp"; }
std::string TemporaryPrefixFor(const std::string& path) { return path + ".tmp-"; }

bool IsTemporaryOf(std::string_view name, std::string_view path) {
  if (name.size() != path.size() + kTemporaryTail.size() + kTemporaryLetters || !name.starts_with(path)) return false;
  name.remove_prefix(path.size());
  if (!name.starts_with(kTemporaryTail)) return false;
  name.remove_prefix(kTemporaryTail.size());
  return std::all_of(name.begin(), name.end(), [](char c) { return std::strchr(kTemporaryAlphabet, c) != nullptr; });
}

namespace {

// Six letters or digits no one can guess: the kernel's random bytes, the clock's nanoseconds where
// they are not to be had.
std::string FreshTemporaryName(const std::string& path) {
  unsigned char bytes[kTemporaryLetters] = {};
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    uint64_t mix = static_cast<uint64_t>(now.tv_nsec) * 0x9E3779B97F4A7C15ULL ^ static_cast<uint64_t>(::getpid());
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(mix >>= 8);
  }
  std::string name = TemporaryPrefixFor(path);
  const size_t letters = std::strlen(kTemporaryAlphabet);
  for (unsigned char b : bytes) name += kTemporaryAlphabet[b % letters];
  return name;
}

constexpr int kTemporaryTries = 100;

}  // namespace

int CreateTemporaryFile(Platform& p, const std::string& path, std::string& temporary) {
  for (int i = 0; i < kTemporaryTries; ++i) {
    temporary = FreshTemporaryName(path);
    const int fd = Guarded(p, FileOp::Open, temporary, [&] {
      return ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    });
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return -1;
    if (!OnlyNameOfRegularFile(fd)) {
      const int e = errno;
      ::close(fd);
      errno = e;
      return -1;
    }
    return fd;
  }
  errno = EEXIST;
  return -1;
}

void RemoveTemporariesOf(Platform& p, const std::string& path) {
  (void)p;
  const std::string folder = FolderOf(path);
  const std::string base = path.rfind('/') == std::string::npos ? path : path.substr(path.rfind('/') + 1);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> leftovers;
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name != base + ".tmp" && !IsTemporaryOf(name, base)) continue;
    const std::string at = path.rfind('/') == std::string::npos ? name : folder + "/" + name;
    struct stat st {};
    // Only a file of its own kind: a planted link or folder is left as it stands, it is never used.
    if (::lstat(at.c_str(), &st) == 0 && S_ISREG(st.st_mode)) leftovers.push_back(at);
  }
  ::closedir(dir);
  for (const std::string& at : leftovers) ::unlink(at.c_str());
}

void BeginReplace(Platform& p, TextWriter& w, const std::string& path) {
  w = TextWriter{};
  const int fd = CreateTemporaryFile(p, path, w.path);
  if (fd < 0) IoFailure(p, FileOp::Open, w.path, errno);
  w.fd = fd;
  w.finalPath = path;
  p.replaceTemporaries.push_back(w.path);
}

void CommitReplace(Platform& p, TextWriter& w) {
  Flush(p, w);
  // The bytes must be on disk before the rename; otherwise a crash could leave the final name on a
  // file whose data never arrived.
  if (Guarded(p, FileOp::Sync, w.path, [&] { return ::fsync(w.fd); }) != 0) IoFailure(p, FileOp::Sync, w.path, errno);
  std::string tmp = w.path;
  Close(p, w);
  RenameFile(p, tmp, w.finalPath);
  // Forgotten only after the rename: until then a failure must still remove the temporary file.
  ForgetTemporary(p, tmp);
  // From here the new file stands under its name: a failing folder flush must not take it away.
  SyncFolderOf(p, w.finalPath);
}

void AbandonReplace(Platform& p, TextWriter& w) {
  // Emptied first, or Close would write out data that is about to be deleted.
  w.buffer.clear();
  std::string tmp = w.path;
  Close(p, w, Check::Off);
  DeleteFile(p, tmp, Check::Off);
  ForgetTemporary(p, tmp);
}

namespace {

// Every line gets its end, the last one too; no lines give an empty text.
std::string DosText(const std::vector<std::string>& lines) {
  std::string data;
  for (const auto& line : lines) {
    data.append(line);
    data.append("\r\n");
  }
  return data;
}

IoError LastError(FileOp op, const std::string& path) { return IoError{op, path, errno}; }

}  // namespace

// A failed folder flush ends the program as well, although the new file is in place by then.
void ReplaceFile(Platform& p, const std::string& path, const std::vector<std::string>& lines) {
  if (auto e = TryReplaceFile(p, path, lines)) IoFailure(p, *e);
}

std::optional<IoError> TryReplaceFile(Platform& p, const std::string& path, const std::vector<std::string>& lines) {
  return TryReplaceFileBytes(p, path, DosText(lines));
}

std::optional<IoError> TryReplaceFileBytes(Platform& p, const std::string& path, std::string_view data) {
  std::string tmp;
  int fd = CreateTemporaryFile(p, path, tmp);
  if (fd < 0) return LastError(FileOp::Open, tmp);
  std::optional<IoError> failed;
  if (!WriteAll(p, fd, tmp, data.data(), data.size())) {
    failed = LastError(FileOp::Write, tmp);
  } else if (Guarded(p, FileOp::Sync, tmp, [&] { return ::fsync(fd); }) != 0) {
    failed = LastError(FileOp::Sync, tmp);
  }
  int rc = Guarded(p, FileOp::Close, tmp, [&] { return ::close(fd); });
  if (rc != 0 && p.fileFaults) ::close(fd);  // an injected failure left the descriptor open
  if (!failed && rc != 0 && errno != EINTR) failed = LastError(FileOp::Close, tmp);
  if (!failed && Guarded(p, FileOp::Rename, tmp, [&] { return ::rename(tmp.c_str(), path.c_str()); }) != 0)
    failed = LastError(FileOp::Rename, tmp);
  if (failed) {
    ::unlink(tmp.c_str());
    return failed;
  }
  // The new file stands under its name; a failing folder flush is reported, nothing is taken back.
  if (!SyncFolderOf(p, path, Check::Off)) return LastError(FileOp::Sync, FolderOf(path));
  return std::nullopt;
}

void AppendLinesDurable(Platform& p, const std::string& path, const std::vector<std::string>& lines) {
  if (auto e = TryAppendLinesDurable(p, path, lines)) IoFailure(p, *e);
}

std::optional<IoError> TryAppendLinesDurable(Platform& p, const std::string& path,
                                             const std::vector<std::string>& lines) {
  // A link is never followed, a FIFO or device never waited on, a file with a second name never
  // written: what is appended lands in the folder's own file or nowhere.
  int fd = Guarded(p, FileOp::Open, path, [&] {
    return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  });
  if (fd < 0) return LastError(FileOp::Open, path);
  if (!OnlyNameOfRegularFile(fd)) {
    IoError e = LastError(FileOp::Open, path);
    ::close(fd);
    return e;
  }
  const std::string data = DosText(lines);
  struct stat st {};
  const off_t before = ::fstat(fd, &st) == 0 ? st.st_size : -1;
  if (!WriteAll(p, fd, path, data.data(), data.size())) {
    IoError e = LastError(FileOp::Write, path);
    // A full disk cuts the write short: take the part of a line back, so that the next start does
    // not read it as a QSO.
    if (before >= 0 && ::ftruncate(fd, before) == 0) ::fdatasync(fd);
    ::close(fd);
    return e;
  }
  if (Guarded(p, FileOp::Sync, path, [&] { return ::fdatasync(fd); }) != 0) {
    IoError e = LastError(FileOp::Sync, path);
    ::close(fd);
    return e;
  }
  if (Guarded(p, FileOp::Close, path, [&] { return ::close(fd); }) != 0) {
    IoError e = LastError(FileOp::Close, path);
    if (p.fileFaults) ::close(fd);
    return e;
  }
  return std::nullopt;
}

namespace {

// A test fails this step through the Rename operation, as links have none of their own. link never
// replaces an existing name; it fails with EEXIST.
bool LinkFile(Platform& p, const std::string& from, const std::string& to) {
  return Guarded(p, FileOp::Rename, from, [&] { return ::link(from.c_str(), to.c_str()); }) == 0;
}

// A link under from is read through, never given a second name: the second name must hold the bytes,
// not a link that may lead out of the folder.
bool IsLinkName(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool CopyBytesFlushed(Platform& p, int in, int out, const std::string& from, const std::string& to) {
  std::string buffer(kReadChunk, '\0');
  for (;;) {
    ssize_t n = Guarded(p, FileOp::Read, from, [&] { return ::read(in, buffer.data(), buffer.size()); });
    if (n < 0) return false;
    if (n == 0) break;
    if (!WriteAll(p, out, to, buffer.data(), static_cast<size_t>(n))) return false;
  }
  return Guarded(p, FileOp::Sync, to, [&] { return ::fsync(out); }) == 0;
}

// The bytes of the regular file from into out (to by name), flushed; false with errno set. Closes out.
bool CopyIntoFlushed(Platform& p, const std::string& from, int out, const std::string& to) {
  const int in = Guarded(p, FileOp::Open, from,
                         [&] { return ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
  struct stat st {};
  bool ok = in >= 0 && ::fstat(in, &st) == 0;
  if (ok && !S_ISREG(st.st_mode)) {
    errno = NotRegularError(st.st_mode);
    ok = false;
  }
  ok = ok && CopyBytesFlushed(p, in, out, from, to);
  const int e = errno;
  if (in >= 0) ::close(in);
  ok = (::close(out) == 0) && ok;
  if (!ok) errno = e;
  return ok;
}

// A fresh name beside to made a second name of from: a hard link, or a copy where there is none;
// empty with errno set when it cannot be made.
std::string FreshSecondName(Platform& p, const std::string& from, const std::string& to) {
  if (!IsLinkName(from)) {
    for (int i = 0; i < kTemporaryTries; ++i) {
      const std::string tmp = FreshTemporaryName(to);
      if (LinkFile(p, from, tmp)) return tmp;
      if (errno != EEXIST) break;
    }
  }
  std::string tmp;
  const int out = CreateTemporaryFile(p, to, tmp);
  if (out < 0) return "";
  if (CopyIntoFlushed(p, from, out, tmp)) return tmp;
  const int e = errno;
  ::unlink(tmp.c_str());
  errno = e;
  return "";
}

// Flushes a file's bytes and then its name to disk; false with errno set.
bool SyncFileAndName(Platform& p, const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const int rc = Guarded(p, FileOp::Sync, path, [&] { return ::fsync(fd); });
  const int e = errno;
  ::close(fd);
  errno = e;
  return rc == 0 && SyncFolderOf(p, path, Check::Off);
}

}  // namespace

bool ReplaceWithSecondName(Platform& p, const std::string& from, const std::string& to) {
  return !TryReplaceWithSecondName(p, from, to);
}

std::optional<IoError> TryReplaceWithSecondName(Platform& p, const std::string& from, const std::string& to) {
  const std::string tmp = FreshSecondName(p, from, to);
  if (tmp.empty()) return IoError{FileOp::Write, TemporaryPrefixFor(to) + "*", errno != 0 ? errno : EIO};
  if (!RenameFile(p, tmp, to, Check::Off)) {
    const IoError e = LastError(FileOp::Rename, tmp);
    DeleteFile(p, tmp, Check::Off);
    return e;
  }
  // Renaming one link of a file over another link of it leaves both names.
  if (NameTaken(tmp)) DeleteFile(p, tmp, Check::Off);
  // The second name stands; a folder that cannot be flushed is named, nothing is taken back.
  if (!SyncFolderOf(p, to, Check::Off)) return LastError(FileOp::Sync, FolderOf(to));
  return std::nullopt;
}

std::optional<IoError> TrySecondNameDurable(Platform& p, const std::string& from, const std::string& to) {
  if (NameTaken(to)) return IoError{FileOp::Open, to, EEXIST};
  if (IsLinkName(from) || !LinkFile(p, from, to)) {
    if (errno == EEXIST) return LastError(FileOp::Open, to);
    const int out = Guarded(p, FileOp::Open, to, [&] {
      return ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    });
    if (out < 0) return IoError{errno == EEXIST ? FileOp::Open : FileOp::Write, to, errno};
    if (!CopyIntoFlushed(p, from, out, to)) {
      const IoError e{FileOp::Write, to, errno != 0 ? errno : EIO};
      // Not under fault injection: the part of a copy goes also on a full disk, and the name was
      // made just before by this copy.
      ::unlink(to.c_str());
      return e;
    }
  }
  if (!SyncFileAndName(p, to)) return IoError{FileOp::Sync, to, errno != 0 ? errno : EIO};
  return std::nullopt;
}

bool NameTaken(const std::string& path) {
  struct stat st {};
  // lstat looks at the link itself, so one that points nowhere still counts.
  return ::lstat(path.c_str(), &st) == 0;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  // stat follows links: a link to a regular file counts, one to a folder or to nothing does not.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string NotAFileKind(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    struct stat link {};
    // When stat fails, lstat tells a link without a target from a name that is not there.
    return ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) ? "a link to nothing" : "";
  }
  if (S_ISREG(st.st_mode)) return "";
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISFIFO(st.st_mode)) return "a FIFO";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  return "not a file";
}

bool MakeWritable(Platform& p, const std::string& path, Check check) {
  struct stat st {};
  // A link's target is no file of the folder: its mode is never changed.
  if (::lstat(path.c_str(), &st) != 0) return Fail(p, FileOp::Attributes, path, check);
  if (!S_ISREG(st.st_mode)) {
    errno = S_ISLNK(st.st_mode) ? ELOOP : NotRegularError(st.st_mode);
    return Fail(p, FileOp::Attributes, path, check);
  }
  if (Guarded(p, FileOp::Attributes, path, [&] { return ::chmod(path.c_str(), st.st_mode | S_IWUSR); }) != 0)
    return Fail(p, FileOp::Attributes, path, check);
  return true;
}

bool DeleteFile(Platform& p, const std::string& path, Check check) {
  if (Guarded(p, FileOp::Remove, path, [&] { return ::unlink(path.c_str()); }) != 0)
    return Fail(p, FileOp::Remove, path, check);
  return true;
}

bool RenameFile(Platform& p, const std::string& from, const std::string& to, Check check) {
  if (Guarded(p, FileOp::Rename, from, [&] { return ::rename(from.c_str(), to.c_str()); }) != 0)
    return Fail(p, FileOp::Rename, from, check);
  return true;
}

bool SyncFolderOf(Platform& p, const std::string& path, Check check) {
  std::string folder = FolderOf(path);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Fail(p, FileOp::Open, folder, check);
  int rc = Guarded(p, FileOp::Sync, folder, [&] { return ::fsync(fd); });
  int e = errno;
  ::close(fd);
  // Restored after the close, as both the test below and Fail read it.
  errno = e;
  // Some file systems cannot flush a folder; that is no loss of data.
  if (rc != 0 && errno != EINVAL && errno != EROFS) return Fail(p, FileOp::Sync, folder, check);
  return true;
}

// The pattern must cover the whole name. A dot is an ordinary character, so "*.*" does not match a
// name without one.
bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    // The star tries every length from nothing to the whole rest: for "LOG1.DAT" and "*.dat" it
    // succeeds after skipping 4 characters, where ".DAT" is left.
    for (size_t i = 0; i <= name.size(); ++i)
      if (MatchesPattern(name.substr(i), pattern.substr(1))) return true;
    return false;
  }
  if (name.empty()) return false;
  if (pattern[0] != '?' && Upper(pattern[0]) != Upper(name[0])) return false;
  return MatchesPattern(name.substr(1), pattern.substr(1));
}

std::vector<std::string> FindMatchingNames(const std::string& folder, std::string_view pattern) {
  std::vector<std::string> found;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return found;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name != "." && name != ".." && MatchesPattern(name, pattern)) found.push_back(name);
  }
  ::closedir(dir);
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<std::string> FindMatchingFiles(const std::string& folder, std::string_view pattern) {
  std::vector<std::string> found = FindMatchingNames(folder, pattern);
  std::erase_if(found,
                [&](const std::string& name) { return !FileExists(folder == "." ? name : folder + "/" + name); });
  return found;
}

std::optional<std::string> FindFirstFile(const std::string& folder, std::string_view pattern) {
  auto found = FindMatchingFiles(folder, pattern);
  if (found.empty()) return std::nullopt;
  return found.front();
}

}  // namespace euhfc
