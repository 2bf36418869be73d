// The headless test platform: keys from a script, a virtual clock, a recording keying port and tone,
// a settable free-memory figure and the screen readable after the run. Chosen by a test, never by the
// shipped program.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/key_decoder.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace euhfc {

// One scripted key; it becomes available delayMicros after the previous key was taken. With bytes,
// it is a write of the terminal instead, read through the terminal's key decoder on the virtual clock.
struct ScriptKey {
  Key key = 0;
  int64_t delayMicros = 0;
  std::string bytes;
};

// Parses a key script: quoted text ("DL1ABC", each character one key, UTF-8 letters typed as the
// terminal decoder types them; a quote itself is CHR34), key
// names of keys.h (ENTER, F1, ALT_X, CTRL_ENTER, EXT84 ...), WAIT <ms> (the next key comes that
// much later), and BYTES "..." (one write of the terminal, "^[" standing for ESC: BYTES "^[m" is
// Alt+M as a terminal sends it).
// Returns nullopt and sets error on a word it does not know.
std::optional<std::vector<ScriptKey>> ParseKeyScript(std::string_view script, std::string* error = nullptr);

struct PortWrite {
  int64_t micros;  // virtual time since the start of the run
  uint16_t address;
  uint8_t value;
};
struct ToneChange {
  int64_t micros;
  int hz;  // 0 = off
};

// Thrown by the headless end of the program so that a test regains control; never seen by the
// shipped program, whose end exits the process.
struct HeadlessEnd {
  int exitCode;
  std::string report;
  bool scriptExhausted;  // the logger waited for a key after the last one
};

struct Headless {
  std::vector<ScriptKey> script;
  size_t next = 0;              // next script key
  std::vector<uint8_t> pending;  // bytes of a taken key not yet read (the scan code)
  KeyDecoder decoder;            // the BYTES of the script
  int64_t nextDueMicros = 0;    // when script[next] becomes available

  DateTime start{2026, 5, 9, 12, 0, 0, 0};  // virtual UTC at micros 0
  int64_t nowMicros = 0;
  // After the script is exhausted the run still goes on this long in virtual time (CW being sent,
  // a pause) before it is ended.
  int64_t idleLimitMicros = 600'000'000;

  long long freeMemory = 16LL * 1024 * 1024;
  std::vector<uint8_t> portRegisters = std::vector<uint8_t>(65536, 0);
  std::vector<PortWrite> portWrites;
  std::vector<ToneChange> tones;
  int toneHz = 0;
  FileFaults faults;

  // Real milliseconds that each key wait gives the station connections at most.
  int linkWaitMs = 10;

  int screenReads = 0;  // keys read so far (for tests that look between keys)
  std::vector<int64_t> keyWaitEnds;  // when each timed key wait returned (tests of how often it wakes)
};

// Builds the platform record over a headless state; the state must outlive the record.
void InstallHeadless(Platform& p, Headless& h);
DateTime AddMicros(const DateTime& start, int64_t micros);

// ---- Fault injection for the file layer ----
// A plan fails the k-th file operation of a run with an error (that one only, or it and every one
// after), or cuts the power just before the k-th operation. Operations are counted from 1 in the
// order the file layer asks about them (open, read, write, flush, close, rename, delete, attributes).

enum class FaultRepeat { Once, FromThenOn };

struct FileOpRecord {
  FileOp op;
  std::string path;
  int error;  // what the plan failed it with; 0 when it ran
};

// What a power loss would leave of one folder: the names as of the folder's last flush, and each
// file's bytes as of its last fsync/fdatasync (by inode, so that a rename keeps them).
struct DurableFolder {
  std::string folder;  // absolute
  std::map<std::string, uint64_t> names;
  std::map<uint64_t, std::string> data;
};

struct FaultInjection {
  int failAt = 0;  // 0: no operation fails
  int error = 5;   // EIO
  FaultRepeat repeat = FaultRepeat::Once;
  int powerLossAt = 0;  // 0: the power stays on
  std::vector<FileOpRecord> operations;  // every operation asked about so far
  DurableFolder durable;
};

// Thrown instead of the powerLossAt-th operation; like HeadlessEnd never seen by the shipped program.
struct PowerLoss {
  int operation;
};

// Counts and fails the file operations of h's platform by f's plan and keeps the durable state of
// folder (the run's working folder), starting from what is in it now. f must outlive the run.
void ArmFaults(Headless& h, FaultInjection& f, const std::string& folder);

// How the data written but not flushed fares: dropped whole, or torn (an append keeps half of its
// unflushed bytes, a file rewritten in place keeps the first half of its new bytes).
enum class PowerLossStyle { Drop, Tear };
// Puts f's folder in the state the power loss left: names the folder never flushed are gone (renames
// undone, new files removed), every file holds its flushed bytes as style says.
void ApplyPowerLoss(const FaultInjection& f, PowerLossStyle style);

}  // namespace euhfc
