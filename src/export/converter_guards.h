// What a converter refuses to read and where it refuses to write: a file that is no log of the
// logger is never converted, and the output never takes the place of a file the logger or the
// conversion needs, of a link or of a folder.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace euhfc {

// How much of a file's start is looked at for the log's header: far more than its eight lines.
constexpr size_t kLogHeadBytes = 4096;

// Whether the first bytes of a file are the start of a log the logger wrote: its contest line
// ("Contest : EUROPEAN HF CHAMPIONSHIP", blanks at the ends and the case not counted) stands among
// the lines before the first QSO line. A header the operator touched up (the station line, a line
// added on top) still counts; an ADIF, Cabrillo or DAT file, the summary, an empty or a binary file
// has no such line.
bool IsLoggerLogHead(std::string_view head);
// The same for an open file, read from its start without moving its offset. False with *error set
// when it cannot be read.
bool OpenFileIsLoggerLog(int fd, int* error);
// The same for a file by name (a probe: false when it is no regular file or cannot be read).
bool HoldsLoggerLog(const std::string& path);

// The names the logger gives its own files in the contest folder: a converter's output never takes
// one, since the logger (or the converter) would later read the converted file as its own.
enum class NameForm { Extension, KeptCopy, Whole };
struct LoggerFileName {
  NameForm form;
  std::string_view text;  // the extension, the kept copy's ".log.", or the whole name
  std::string_view what;  // in words
};
// The words for a file name the logger uses (without regard to case), or empty.
std::string_view LoggerFileNameOf(std::string_view fileName);

// A file the conversion reads, by identity: the output must not be it under any name.
struct InputFile {
  dev_t dev = 0;
  ino_t ino = 0;
  std::string_view what;  // "the log to convert"
};

// The files a conversion reads in the current folder: the log open as logFd, and the summary and
// CALL.frq beside it when they are there.
std::vector<InputFile> FilesReadBeside(int logFd, const std::string& baseName);

// Where the output goes. Replace: a regular file (or none yet) written under a temporary name and
// renamed over it; Stream: a FIFO or a character device written straight, nothing renamed.
enum class TargetKind { StandardOutput, Replace, Stream, Refused };
struct OutputTarget {
  TargetKind kind = TargetKind::Replace;
  std::string reason;  // Refused: what stands under the name, in words ("a link", "a folder")
};
// From the output's path ("-": standard output) and the files the conversion reads. A link is
// refused unless it leads to a FIFO or a character device (/dev/stdout): replacing it would drop the
// link, writing through it would write outside the folder. Refused too: a folder, a block device, a
// socket, a file the conversion reads, a name the logger uses, a log of the logger.
OutputTarget ClassifyTarget(const std::string& path, const std::vector<InputFile>& reads);

// Opens a Stream target for writing, waiting up to some seconds for a FIFO's reader (one started
// beside the converter); -1 with *reason set when it cannot be opened or is no longer a FIFO or
// device.
int OpenStreamTarget(Platform& p, const std::string& path, std::string* reason);

}  // namespace euhfc
