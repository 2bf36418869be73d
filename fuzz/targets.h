// The fuzz targets: one entry function per reader of outside input (terminal bytes, hand-edited
// files, logs left half-written by a crash). The libFuzzer binaries (fuzz/fuzz_*.cc) and the corpus
// replay test call the same functions, so CI replays every corpus file without fuzzing.
//
// A target returns normally on any input it handles soundly; a broken property throws FuzzFailure
// (the fuzzer binary turns it into an abort, the replay test into a failure naming the file). A
// sanitizer report or a crash inside the logger's code is a failure by itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace euhfc::fuzz {

struct FuzzFailure {
  std::string what;
};

// Throws FuzzFailure with what when ok is false.
void Expect(bool ok, std::string_view what);

using TargetFunction = void (*)(std::span<const uint8_t> data);

struct FuzzTarget {
  std::string_view name;  // also the corpus folder fuzz/corpus/<name>
  TargetFunction run;
};

// Every target, in a fixed order.
std::span<const FuzzTarget> FuzzTargets();
const FuzzTarget* FindFuzzTarget(std::string_view name);

// The body of LLVMFuzzerTestOneInput: runs the target, aborts with the failure's text.
int RunForFuzzer(TargetFunction run, const uint8_t* data, size_t size);

// The input as the file readers would hand it over: split at LF, a CR before the LF dropped, each
// line cut to limit bytes.
std::vector<std::string> InputLines(std::span<const uint8_t> data, size_t limit);

// The targets.
void FuzzKeyDecoder(std::span<const uint8_t> data);    // terminal bytes with their arrival times
void FuzzTextReader(std::span<const uint8_t> data);    // the file layer's line reader on any bytes
void FuzzKnownStations(std::span<const uint8_t> data);  // "Stns.lst" through LoadKnownStations
void FuzzLogLine(std::span<const uint8_t> data);       // the QSO-line test and the restore's line parse
void FuzzRestore(std::span<const uint8_t> data);       // a whole old log replayed by RestoreQso
void FuzzRestart(std::span<const uint8_t> data);       // a restored log restored again is unchanged
void FuzzDatLine(std::span<const uint8_t> data);       // the DAT converter's line writer
void FuzzAdifLine(std::span<const uint8_t> data);      // the ADIF converter's record writer
void FuzzCabrilloLine(std::span<const uint8_t> data);  // the Cabrillo converter's QSO line and header
void FuzzEditorLine(std::span<const uint8_t> data);    // a line typed in the log editor
void FuzzRewriteCarry(std::span<const uint8_t> data);  // log lines a rewrite carries over
void FuzzMessages(std::span<const uint8_t> data);      // "Texts.lst" and the message macros
void FuzzConfig(std::span<const uint8_t> data);        // "KORLA.ini"
void FuzzSummaryHeader(std::span<const uint8_t> data);  // the previous summary's header
void FuzzCallHistory(std::span<const uint8_t> data);    // a call-history file through ReadCallHistories
void FuzzScp(std::span<const uint8_t> data);            // MASTER.SCP and its partial-call index
void FuzzCountries(std::span<const uint8_t> data);      // the country file cty.dat and the call lookup

}  // namespace euhfc::fuzz
