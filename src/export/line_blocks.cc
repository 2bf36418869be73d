#include "export/line_blocks.h"

#include <sched.h>
#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace euhfc {
namespace {

// Sixteen bytes at once (a vector extension GCC and Clang share).
using Bytes16 = char __attribute__((vector_size(16)));

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// Where the first CR or LF from i on stands; the size when there is none.
size_t NextLineEnd(std::string_view s, size_t i) {
  for (; i + 16 <= s.size(); i += 16) {
    Bytes16 v;
    std::memcpy(&v, s.data() + i, sizeof v);
    const Bytes16 end = (v == '\n') | (v == '\r');
    uint64_t halves[2];
    std::memcpy(halves, &end, sizeof halves);
    if (halves[0] != 0) return i + static_cast<size_t>(__builtin_ctzll(halves[0])) / 8;
    if (halves[1] != 0) return i + 8 + static_cast<size_t>(__builtin_ctzll(halves[1])) / 8;
  }
  for (; i < s.size(); ++i)
    if (IsLineEnd(s[i])) return i;
  return s.size();
}

// A delivered block made ready for the next text, its room kept.
void Reset(LineBlock& b) {
  b.lines.clear();
  b.out.clear();
  b.firstQso = b.qsos = b.skipped = 0;
  b.station.reset();
  b.claimed.clear();
  b.counts = {};
  b.counted = b.converted = false;
}

// The blocks in flight, oldest first, and what the threads of a pass wait for.
struct BlockQueue {
  std::mutex lock;
  std::condition_variable newBlock;   // a block for the workers to take, or the stop
  std::condition_variable numbers;    // more blocks know their firstQso
  std::condition_variable frontDone;  // the oldest block is converted, or the reading ended
  std::condition_variable room;       // a block delivered: the reading may go on
  std::deque<std::unique_ptr<LineBlock>> blocks;  // in the log's order
  size_t firstNumber = 0;  // the number of blocks.front()
  size_t nextToTake = 0;   // the first block number no worker has taken
  size_t numbered = 0;     // blocks whose firstQso is known
  int qsosBefore = 0;      // QSO lines before block `numbered`
  bool stop = false;
  size_t limit = 0;
  size_t inFlight = 0;  // the most blocks read and not yet delivered
  bool readAll = false;  // the reading thread is done (to the end, or on error)
  IoError readError;     // error 0: none
  std::vector<std::unique_ptr<LineBlock>> spare;  // delivered blocks, their room used again

  LineBlock& At(size_t number) { return *blocks[number - firstNumber]; }
  // Gives firstQso to every block whose blocks before it are all counted.
  void Number() {
    const size_t before = numbered;
    while (numbered < firstNumber + blocks.size() && At(numbered).counted) {
      At(numbered).firstQso = qsosBefore;
      qsosBefore += At(numbered).qsos;
      ++numbered;
    }
    if (numbered != before) numbers.notify_all();
  }
};

void WorkOn(BlockQueue& q, const BlockPass& pass) {
  std::unique_lock<std::mutex> hold(q.lock);
  for (;;) {
    q.newBlock.wait(hold, [&] { return q.stop || q.nextToTake < q.firstNumber + q.blocks.size(); });
    if (q.stop) return;
    const size_t number = q.nextToTake++;
    LineBlock& block = q.At(number);
    hold.unlock();
    SplitLines(block.text.View(), q.limit, block.lines);
    pass.count(block, pass.context);
    hold.lock();
    block.counted = true;
    q.Number();
    q.numbers.wait(hold, [&] { return q.stop || q.numbered > number; });
    if (q.stop) return;
    hold.unlock();
    pass.convert(block, pass.context);
    hold.lock();
    block.converted = true;
    if (number == q.firstNumber) q.frontDone.notify_one();
  }
}

// Cuts the file into blocks of whole lines. The start of a line that goes on past the block is kept
// for the next one, cut to the line limit (the rest of it is never kept).
struct BlockCutter {
  size_t limit = 0;
  std::string carry;    // the start of a line the blocks so far have not ended
  bool skipLf = false;  // the last block ended in a CR: an LF first in the next read is its pair
  bool atEnd = false;

  // The next block's text, false when the file is read to its end.
  // error: where a read error goes instead of ending the program (for a reading thread).
  bool Next(Platform& p, TextReader& in, BlockText& text, IoError* error = nullptr) {
    text.Assign(carry);
    carry.clear();
    while (!atEnd) {
      size_t from = text.size;
      char* room = text.Grow(kLineBlockBytes);
      size_t n = ReadBytes(p, in, room, kLineBlockBytes, error ? Check::Off : Check::On, error);
      if (error && error->error != 0) return false;
      if (n == 0) {
        atEnd = true;
        break;
      }
      if (skipLf && room[0] == '\n') {
        ++room;
        --n;
      }
      skipLf = false;
      if (n == 0) continue;
      if (room != text.bytes.get() + from) std::memmove(text.bytes.get() + from, room, n);
      text.size = from + n;
      const char* bytes = text.bytes.get();
      size_t last = text.size;
      while (last > from && !IsLineEnd(bytes[last - 1])) --last;
      if (last == from) {  // all of it inside one line, and so is the text before it
        text.size = std::min(text.size, limit);
        continue;
      }
      skipLf = bytes[last - 1] == '\r';
      carry.assign(bytes + last, std::min(text.size - last, limit));
      text.size = last;
      return true;
    }
    // The file ends inside its last line: that line counts.
    return text.size > 0;
  }
};

// The reading thread: blocks of whole lines into the queue, as many as may be in flight.
void ReadBlocks(BlockQueue& q, Platform& p, TextReader& in) {
  BlockCutter cutter;
  cutter.limit = q.limit;
  std::unique_lock<std::mutex> hold(q.lock);
  for (;;) {
    q.room.wait(hold, [&] { return q.stop || q.blocks.size() < q.inFlight; });
    if (q.stop) return;
    std::unique_ptr<LineBlock> block;
    if (q.spare.empty()) {
      block = std::make_unique<LineBlock>();
    } else {
      block = std::move(q.spare.back());
      q.spare.pop_back();
    }
    hold.unlock();
    Reset(*block);
    IoError error;
    const bool more = cutter.Next(p, in, block->text, &error);
    hold.lock();
    if (!more) {
      q.readError = error;
      q.readAll = true;
      q.frontDone.notify_one();
      return;
    }
    q.blocks.push_back(std::move(block));
    q.newBlock.notify_one();
  }
}

// The worker threads, stopped and joined however the pass ends (also through the I/O check).
struct Workers {
  BlockQueue& queue;
  std::vector<std::thread> threads;
  Workers(BlockQueue& q, const BlockPass& pass, Platform& p, TextReader& in) : queue(q) {
    for (unsigned i = 0; i < pass.workers; ++i) threads.emplace_back([&q, &pass] { WorkOn(q, pass); });
    threads.emplace_back([&q, &p, &in] { ReadBlocks(q, p, in); });
  }
  ~Workers() {
    {
      std::lock_guard<std::mutex> hold(queue.lock);
      queue.stop = true;
    }
    queue.newBlock.notify_all();
    queue.numbers.notify_all();
    queue.room.notify_all();
    for (std::thread& t : threads) t.join();
  }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;
};

}  // namespace

void SplitLines(std::string_view text, size_t limit, std::vector<std::string_view>& lines) {
  lines.clear();
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = NextLineEnd(text, at);
    lines.push_back(text.substr(at, std::min(end - at, limit)));
    at = end + 1;
    if (end < text.size() && text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
  }
}

size_t FileBytes(const TextReader& in) {
  struct stat st {};
  return in.fd >= 0 && ::fstat(in.fd, &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
}

unsigned UsableCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return std::max(1u, std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
}

unsigned WorkersFor(size_t fileBytes) {
  const size_t blocks = fileBytes / kLineBlockBytes;
  if (blocks < 4) return 0;
  return static_cast<unsigned>(std::min<size_t>({blocks, UsableCpus(), kMostWorkers}));
}

void RunBlockPass(Platform& p, TextReader& in, size_t limit, const BlockPass& pass) {
  BlockCutter cutter;
  cutter.limit = limit;
  if (pass.workers == 0) {
    int qsos = 0;
    LineBlock block;
    while (cutter.Next(p, in, block.text)) {
      Reset(block);
      SplitLines(block.text.View(), limit, block.lines);
      block.firstQso = qsos;
      pass.count(block, pass.context);
      pass.convert(block, pass.context);
      qsos += block.qsos;
      pass.deliver(p, block, pass.sink);
    }
    return;
  }
  // Enough blocks in flight to keep every worker busy while the oldest is written; no more, so that
  // the memory a pass takes does not grow with the log. A thread of its own reads them, so that the
  // program's thread only writes.
  BlockQueue q;
  q.limit = limit;
  q.inFlight = size_t{4} * pass.workers;
  Workers workers(q, pass, p, in);
  for (;;) {
    std::unique_ptr<LineBlock> block;
    {
      std::unique_lock<std::mutex> hold(q.lock);
      q.frontDone.wait(hold, [&] { return q.blocks.empty() ? q.readAll : q.blocks.front()->converted; });
      if (q.blocks.empty()) {
        if (q.readError.error != 0) {
          const IoError error = q.readError;
          hold.unlock();
          IoFailure(p, error);
        }
        return;
      }
      // The oldest block is converted and no worker holds it any more.
      block = std::move(q.blocks.front());
      q.blocks.pop_front();
      ++q.firstNumber;
    }
    pass.deliver(p, *block, pass.sink);
    std::lock_guard<std::mutex> hold(q.lock);
    q.spare.push_back(std::move(block));
    q.room.notify_one();
  }
}

}  // namespace euhfc
