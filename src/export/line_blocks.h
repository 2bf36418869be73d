// A log read in blocks of whole lines that convert on their own: a thread reads the blocks, each is
// taken apart into its lines and converted on a worker thread, and the blocks come back to the
// program's thread in the log's order. A QSO line converts without any other line, so a big log uses
// the CPUs the process may run on; the output, the screen, the keys and the clock stay on the
// program's thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/cabrillo_writer.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace euhfc {

// The input of one block: whole lines as the file has them (line ends included), cut so that a
// CR LF pair never falls between two blocks.
constexpr size_t kLineBlockBytes = 128 * 1024;

// A block's bytes: the room for a read is taken without being cleared first (the read fills it).
struct BlockText {
  std::unique_ptr<char[]> bytes;
  size_t size = 0, room = 0;
  // Room for n more bytes after the size; where they go.
  char* Grow(size_t n) {
    if (size + n > room) {
      room = std::max(size + n, 2 * room);
      auto more = std::make_unique_for_overwrite<char[]>(room);
      if (size > 0) std::memcpy(more.get(), bytes.get(), size);
      bytes = std::move(more);
    }
    return bytes.get() + size;
  }
  void Assign(std::string_view v) {
    size = 0;
    if (!v.empty()) std::memcpy(Grow(v.size()), v.data(), v.size());
    size = v.size();
  }
  std::string_view View() const { return {bytes.get(), size}; }
};

struct LineBlock {
  BlockText text;                       // the block's lines as the file has them, ends included
  std::vector<std::string_view> lines;  // its lines without their ends, cut to the limit
  std::string out;                      // what the block's conversion made
  int firstQso = 0;                     // QSO lines in the blocks before
  int qsos = 0;                         // QSO lines in the block (the count sets it)
  int skipped = 0;                      // QSO lines that gave no record
  // What the Cabrillo header's survey finds in the block: the first station line, the QSOs of the
  // claimed score (tallied in the log's order), counts.
  std::optional<std::string> station;
  std::vector<ClaimedQso> claimed;
  LogQsoCounts counts;
  bool counted = false, converted = false;  // the pass's steps done (under the queue's lock)
};

// Splits text into its lines (CR LF, LF or CR; a CR LF pair one end), each cut to limit bytes.
// The last line counts without its end; text that ends in a line end has no empty line after it.
void SplitLines(std::string_view text, size_t limit, std::vector<std::string_view>& lines);

// What a pass over the log does with its blocks.
struct BlockPass {
  // On a worker, with the block's lines split: counts its QSO lines (sets qsos, and may keep only
  // the lines it converts in lines); must not depend on other blocks.
  void (*count)(LineBlock& block, void* context);
  // On a worker, once firstQso is known: the block's conversion into out.
  void (*convert)(LineBlock& block, void* context);
  void* context;
  // On the program's thread, in the log's order: the block's result taken; then the block is gone.
  void (*deliver)(Platform& p, LineBlock& block, void* sink);
  void* sink;
  // Worker threads: 0 reads and converts every block on the program's thread, in order (a pass whose conversion
  // needs the blocks before it to be done, such as taking frequencies from CALL.frq).
  unsigned workers;
};

// Reads what is left of in to its end, lines cut to limit, and runs the pass over it. A read error
// ends the program through the I/O check on the program's thread, once the blocks read before it
// are delivered; the threads of the pass are stopped however it ends.
void RunBlockPass(Platform& p, TextReader& in, size_t limit, const BlockPass& pass);

// The size of the open file (0 when it cannot be told).
size_t FileBytes(const TextReader& in);
// The CPUs this process may run on (its affinity: a `taskset` or a container's share), at least 1.
unsigned UsableCpus();
// More workers than this convert no faster (measured on 15 CPUs: 8 workers as fast as 11): the
// reading and the writing on their threads are then what the pass waits for.
constexpr unsigned kMostWorkers = 8;
// Workers for a pass over a file of this size on the CPUs the process may use: none for a log of a
// few blocks, else one a CPU up to kMostWorkers (the reading and the writing threads mostly wait for
// the file, so a CPU left to them would sit idle: on two CPUs two workers are half again as fast).
unsigned WorkersFor(size_t fileBytes);

}  // namespace euhfc
