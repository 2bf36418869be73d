// DOS text files on Linux: lines written with CR LF, read with CR LF, lone LF or lone CR as line ends
// (DOS, Unix and old Mac editors), a line longer than the reader's limit cut to it. Every operation either runs under the I/O check (a failure ends the
// program with a report naming the system's error) or is a probe (check off: the caller sees false).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace euhfc {

enum class FileOp { Open, Read, Write, Sync, Close, Rename, Remove, Attributes };
const char* FileOpName(FileOp op);

// Test platform: consulted before each operation; returns an errno value to fail it with, or 0.
struct FileFaults {
  std::function<int(FileOp op, const std::string& path)> before;
};

enum class Check { On, Off };

// Ends the program through the I/O check: the report names the operation, the file and the error.
// Every temporary file of a replace still in progress is removed first, so that no partial copy
// outlives the failure (on a full disk it would take the room of the next start).
[[noreturn]] void IoFailure(Platform& p, FileOp op, const std::string& path, int error);
std::string IoReport(FileOp op, const std::string& path, int error);

// A failed operation, for a caller that goes on and reports it later.
struct IoError {
  FileOp op = FileOp::Open;
  std::string path;
  int error = 0;
};
std::string IoReport(const IoError& e);
[[noreturn]] void IoFailure(Platform& p, const IoError& e);

// Reading text lines.
struct TextReader {
  int fd = -1;
  std::string path;
  std::string buffer;
  size_t pos = 0;
  bool endOfData = false;
  bool lineEnded = false;  // the last line read had its line end (false: the file ends inside it)
};
bool OpenForReading(Platform& p, TextReader& r, const std::string& path, Check check = Check::On);
// The next line without its end (CR LF, LF or CR; a CR LF pair is one end), cut to limit bytes;
// false when no line is left.
bool ReadLine(Platform& p, TextReader& r, std::string& line, size_t limit = 255);
bool AtEnd(Platform& p, TextReader& r);
// Up to size bytes as the file has them (after any that ReadLine has taken in but not handed out)
// into to; 0 at the end of the data. A read error ends the program, or with the check off is
// returned in error (and 0 bytes), for a caller on another thread that reports it on its own.
size_t ReadBytes(Platform& p, TextReader& r, char* to, size_t size, Check check = Check::On,
                 IoError* error = nullptr);
void Close(Platform& p, TextReader& r);
// The UTC date the open file was last changed, "yyyymmdd"; empty when the system does not say.
std::string FileModifiedDate(const TextReader& r);
// All lines of a file (probe); nullopt when it cannot be opened.
std::optional<std::vector<std::string>> ReadAllLines(Platform& p, const std::string& path, size_t limit = 255);

// A settings file of short lines written by hand (Keylines.ini, Rig.ini): read only when it is a
// regular file, at most maxLines lines. A line over kSettingLineLimit bytes is not taken (never more
// than the limit is held of it) and its number is kept to be named.
inline constexpr size_t kSettingLineLimit = 4096;
struct SettingLines {
  bool read = false;          // the file was there and was read
  std::string notAFile;       // what stands under the name instead ("a FIFO", "a folder", ...)
  std::vector<std::string> lines;
  int firstTooLong = 0;       // the number of the first line over the limit; 0 when none
};
SettingLines ReadSettingLines(Platform& p, const std::string& path, size_t maxLines);
// "NAME is a FIFO: not read", "NAME line 3 is over 4 KB: not taken"; empty when all was taken.
std::string SettingLinesProblem(const SettingLines& s, const std::string& name);
std::string SideFileProblem(const std::string& name, const std::string& notAFile, int firstTooLong);

// A side file read line by line as it streams (Stns.lst, a call history, MASTER.SCP, Texts.lst,
// KORLA.ini): opened only when it is a regular file, and a line over kSettingLineLimit bytes is
// refused (never more than the limit is held of it), its number kept to be named.
struct SideFile {
  TextReader reader;
  std::string notAFile;   // what stands under the name instead ("a FIFO", "a folder", ...)
  int lineNumber = 0;     // of the last line read
  int firstTooLong = 0;   // the number of the first line refused; 0 when none
  bool refused = false;   // the last line read was over the limit (handed out empty)
};
// False when the name holds nothing to read (missing, or no regular file: notAFile says which).
bool OpenSideFile(Platform& p, SideFile& f, const std::string& path);
// The next line cut to limit bytes, or empty with refused set for a line over kSettingLineLimit
// (so that a caller counting lines keeps its place); false when no line is left.
bool ReadSideLine(Platform& p, SideFile& f, std::string& line, size_t limit);
void Close(Platform& p, SideFile& f);
// SideFileProblem of the file as read so far; empty when all was taken.
std::string SideFileProblemOf(const SideFile& f, const std::string& name);

// Writing text: a buffered file written from the start (create or replace in place).
struct TextWriter {
  int fd = -1;
  std::string path;      // where the data goes now
  std::string finalPath;  // for an atomic replace: the name it gets at Commit
  std::string buffer;
};
// Never follows a link nor waits for a FIFO's reader (ENXIO); a FIFO with its reader or a device is
// written straight, a regular file only when it has no second name (EMLINK).
bool CreateForWriting(Platform& p, TextWriter& w, const std::string& path, Check check = Check::On);
void WriteLine(Platform& p, TextWriter& w, std::string_view line);  // adds CR LF
void WriteRaw(Platform& p, TextWriter& w, std::string_view bytes);
// Writes the buffer out once it holds a chunk: for a caller that appends to w.buffer itself.
void FlushWhenFull(Platform& p, TextWriter& w);
void Flush(Platform& p, TextWriter& w);
bool Close(Platform& p, TextWriter& w, Check check = Check::On);

// Atomic replace: the data goes to a temporary file beside the target, is flushed to disk and renamed
// over the target; the folder is flushed after. At every instant the target is the old or the new file.
//
// A temporary is made under a fresh name no one can guess ("CALL.log.tmp-" and six letters or
// digits) with O_CREAT | O_EXCL | O_NOFOLLOW, and must be a regular file with one link: a link, file
// or folder planted under any name beside the target is never followed, truncated or used.
inline constexpr std::string_view kTemporaryTail = ".tmp-";
inline constexpr size_t kTemporaryLetters = 6;
inline constexpr const char* kTemporaryAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
std::string TemporaryPrefixFor(const std::string& path);  // path + ".tmp-"
// Whether name is one of path's temporaries (the prefix and six letters or digits).
bool IsTemporaryOf(std::string_view name, std::string_view path);
// path + ".tmp", the fixed temporary name of an older version of the programs: a regular file left
// under it is removed with the temporaries; nothing is written to it.
std::string TemporaryNameFor(const std::string& path);
// A fresh temporary beside path, open for writing; its name in temporary. -1 with errno set (the
// name last tried in temporary) when none can be made.
int CreateTemporaryFile(Platform& p, const std::string& path, std::string& temporary);
// The regular files an interrupted replace of path left (its temporaries and that fixed name);
// a link or folder under such a name is left alone. Not under the I/O check.
void RemoveTemporariesOf(Platform& p, const std::string& path);
void BeginReplace(Platform& p, TextWriter& w, const std::string& path);
void CommitReplace(Platform& p, TextWriter& w);
// Gives the replace up: the temporary file goes, the target stays as it was.
void AbandonReplace(Platform& p, TextWriter& w);
void ReplaceFile(Platform& p, const std::string& path, const std::vector<std::string>& lines);
// The same with the check off: the failure is returned, the temporary file already removed.
std::optional<IoError> TryReplaceFile(Platform& p, const std::string& path, const std::vector<std::string>& lines);
// The same for bytes as they are (a sound file), no line ends added.
std::optional<IoError> TryReplaceFileBytes(Platform& p, const std::string& path, std::string_view bytes);

// Durable append: open for appending, write the lines (CR LF), fdatasync, close. The file must be a
// regular file with one name: a link is not followed (ELOOP), a FIFO, device or folder is refused
// without waiting (ENXIO, EISDIR), a file with a second name is refused (EMLINK).
void AppendLinesDurable(Platform& p, const std::string& path, const std::vector<std::string>& lines);
std::optional<IoError> TryAppendLinesDurable(Platform& p, const std::string& path,
                                             const std::vector<std::string>& lines);
inline void AppendLineDurable(Platform& p, const std::string& path, std::string_view line) {
  AppendLinesDurable(p, path, {std::string(line)});
}

// Second names: the bytes of the file at from under the name to as well, by a hard link, or where the
// file system has none (or from is a link, which is read through and never linked) by a byte copy
// flushed to disk.
//
// to becomes a second name of from through an atomic replace (a temporary name renamed over it, the
// folder flushed after). False when it cannot be made: the temporary name is gone, to is as it was.
bool ReplaceWithSecondName(Platform& p, const std::string& from, const std::string& to);
// The same with the failure returned: what could not be done, on which name, and why.
std::optional<IoError> TryReplaceWithSecondName(Platform& p, const std::string& from, const std::string& to);
// to, a free name, becomes a second name of from, its bytes and the name on disk before it returns.
// A name that is taken (also meanwhile) fails with EEXIST and is left alone. Any other failure is
// reported as a write of to (the link or the copy) or a flush of to, and leaves no part of a copy.
std::optional<IoError> TrySecondNameDurable(Platform& p, const std::string& from, const std::string& to);

// File management; with Check::Off they return false on failure.
bool FileExists(const std::string& path);  // a regular file
bool NameTaken(const std::string& path);   // anything at all, a link to nothing too
// What stands under a name that is no file to read, in words ("a folder", "a FIFO", "a device",
// "a socket", "a link to nothing"); empty when nothing is there or it is a regular file (also
// through a link).
std::string NotAFileKind(const std::string& path);
bool MakeWritable(Platform& p, const std::string& path, Check check = Check::On);  // clear attributes
bool DeleteFile(Platform& p, const std::string& path, Check check = Check::On);
bool RenameFile(Platform& p, const std::string& from, const std::string& to, Check check = Check::On);
bool SyncFolderOf(Platform& p, const std::string& path, Check check = Check::On);

// Directory search, case-insensitive as DOS names are, regular files only; '*' and '?' wildcards.
// Matches come in name order.
std::vector<std::string> FindMatchingFiles(const std::string& folder, std::string_view pattern);
std::optional<std::string> FindFirstFile(const std::string& folder, std::string_view pattern);
// The same for names of any kind (files, folders, FIFOs, links), so that what is no file can be named.
std::vector<std::string> FindMatchingNames(const std::string& folder, std::string_view pattern);
bool MatchesPattern(std::string_view name, std::string_view pattern);  // case-insensitive

}  // namespace euhfc
