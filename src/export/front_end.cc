#include "export/front_end.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "core/line_layouts.h"
#include "core/log_file.h"
#include "export/export_steps.h"
#include "export/line_blocks.h"
#include "export/log_words.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "screen/converter_map.h"
#include "screen/draw.h"

namespace euhfc {
namespace {

// The logger names its files after the whole call ("/" as "-", up to 12 characters), so a base name
// keeps up to 12 characters; cut to 8, a longer call could never find its own log.
constexpr size_t kBaseNameLimit = 12;
constexpr int64_t kKeyPollMicros = 40'000;
constexpr size_t kOutcomeWidth = static_cast<size_t>(area::kOutputLine.right - area::kOutputLine.left + 1);

void ClearWholeScreen(Screen& s) {
  WindowIn(s, area::kConverterScreen);
  ClrScr(s);
}

void PutAt(Screen& s, int col, int row, uint8_t ch) {
  GotoXY(s, col, row);
  WriteChar(s, ch);
}

// The frame from (25,10) to (56,16), the title over its top edge, the blue panel and the prompt.
void DrawExportScreen(Screen& s, std::string_view title) {
  ClearWholeScreen(s);
  const Area& f = area::kConverterFrame;
  for (int col = f.left + 1; col < f.right; ++col) {
    PutAt(s, col, f.top, 205);
    PutAt(s, col, f.bottom, 196);
  }
  for (int row = f.top + 1; row < f.bottom; ++row) {
    PutAt(s, f.left, row, 186);
    PutAt(s, f.right, row, 179);
  }
  PutAt(s, f.left, f.top, 201);
  PutAt(s, f.right, f.top, 184);
  PutAt(s, f.left, f.bottom, 211);
  PutAt(s, f.right, f.bottom, 217);
  GotoXY(s, area::kConverterTitle.left, area::kConverterTitle.top);
  WriteText(s, title);
  WriteLineEnd(s);
  WindowIn(s, area::kConverterPanel);
  ClrScr(s);
  const Area& prompt = area::kFileNamePrompt;
  GotoXY(s, prompt.left - area::kConverterPanel.left + 1, prompt.top - area::kConverterPanel.top + 1);
  WriteText(s, "FileName: ");
}

void DrawNameField(Screen& s, const std::string& text, int cursor) {
  WindowIn(s, area::kFileNameField);
  ClrScr(s);
  WriteText(s, text);
  GotoXY(s, cursor, 1);
}

// 0 for a conversion done or left with Alt+X; 1 when nothing could be converted, so that a script
// that runs a converter sees the failure.
[[noreturn]] void EndExport(Platform& p, int exitCode = 0, const std::string& report = "") {
  EndProgram(p, exitCode, report);
}

// The name field with the editing keys, Alt+X to leave, Enter once a name is typed.
std::string ReadFileName(Platform& p) {
  LineEdit name;
  for (;;) {
    DrawNameField(p.screen, name.text, name.cursor);
    const Key k = ReadPcKey(p);
    if (ApplyLineKey(name, kNameLine, k)) continue;
    if (k == AltLetter('X')) {
      ClearWholeScreen(p.screen);
      EndExport(p);
    } else if (k == key::kEnter && !name.text.empty()) {
      return name.text;
    }
  }
}

// The prompt comes back after the message: an operator who types the name again (as one does after
// a typing error) types it into the field, and no key reaches the shell behind the converter. The
// first key typed ends the message early and is the first of the new name.
void ShowNotFound(Platform& p, const std::string& shownName) {
  Screen& s = p.screen;
  WindowIn(s, area::kNotFoundLine);
  ClrScr(s);
  // The message stays on its one line: a long name gives way to the words (a line written to the
  // window's last column would scroll it away).
  constexpr std::string_view kWords = " log is not found";
  WriteText(s, std::string_view(shownName).substr(0, 26 - kWords.size()));
  WriteText(s, kWords);
  p.waitForKey(2000);
  ClrScr(s);
  Window(s, 1, 1, kScreenCols, kScreenRows);
}

[[noreturn]] void EndInputNotOpened(Platform& p, const std::string& baseName) {
  ClearWholeScreen(p.screen);
  WriteText(p.screen, baseName + " log is not found");
  WriteLineEnd(p.screen);
  Delay(p, 2000);
  EndExport(p, 1);
}

// A message over the panel's rows 14-15, two seconds, then the end with the same words on standard error.
[[noreturn]] void EndNothingConverted(Platform& p, const std::string& words, const std::string& report) {
  Screen& s = p.screen;
  WindowIn(s, area::kOutcomeLines);
  ClrScr(s);
  WriteText(s, words);
  Delay(p, 2000);
  ClearWholeScreen(s);
  EndExport(p, 1, report);
}

[[noreturn]] void EndNotALog(Platform& p, const std::string& name, const std::string& kind) {
  EndNothingConverted(p, name + " is " + kind, name + " is " + kind + ", not a log: nothing converted");
}

[[noreturn]] void EndNoQsoLines(Platform& p, const std::string& name) {
  EndNothingConverted(p, "no QSO lines in " + name, "no QSO lines in " + name + ": nothing converted");
}

// Two lines over the panel's rows 14-15, each kept to the panel's width.
[[noreturn]] void EndTwoLines(Platform& p, const std::string& first, const std::string& second, int exitCode,
                              const std::string& report) {
  Screen& s = p.screen;
  WindowIn(s, area::kConverterScreen);
  TextColor(s, area::kOutcomeLines.colors.text);
  TextBackground(s, area::kOutcomeLines.colors.background);
  for (int row = area::kOutcomeLines.top; row <= area::kOutcomeLines.bottom; ++row) {
    const std::string& text = row == area::kOutcomeLines.top ? first : second;
    GotoXY(s, area::kOutcomeLines.left, row);
    WriteText(s, (text.substr(0, kOutcomeWidth) + std::string(kOutcomeWidth, ' ')).substr(0, kOutcomeWidth));
  }
  Delay(p, 2000);
  ClearWholeScreen(s);
  EndExport(p, exitCode, report);
}

void ReadKeyIfWaiting(Platform& p, int ms) {
  if (p.waitForKey(ms)) ReadPcKey(p);
}

std::string Upper(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The conversion would write over the file it reads: say so, and leave both alone.
[[noreturn]] void EndOwnInput(Platform& p, const ExportFormat& f, const std::string& baseName) {
  Screen& s = p.screen;
  WindowIn(s, area::kOwnInputLines);
  ClrScr(s);
  WriteText(s, "File " + baseName + Upper(f.extension));
  WriteLineEnd(s);
  WriteText(s, f.ownInputLine);
  WriteLineEnd(s);
  WriteText(s, "   You are to rename");
  WriteLineEnd(s);
  WriteText(s, "      or delete it");
  ReadKeyIfWaiting(p, 3000);
  ClearWholeScreen(s);
  EndExport(p, 1);
}

bool IsSameFile(const struct stat& input, const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && st.st_dev == input.st_dev && st.st_ino == input.st_ino;
}

// The output is the input itself, or the input holds the output's fixed temporary name (path +
// ".tmp"), a name taken for a leftover and removed by a clean-up.
bool OutputIsInput(const TextReader& in, const std::string& outputName) {
  struct stat st {};
  if (::fstat(in.fd, &st) != 0) return false;
  return IsSameFile(st, outputName) || IsSameFile(st, TemporaryNameFor(outputName));
}

bool HasExtension(std::string_view name, std::string_view upperExtension) {
  return name.size() >= upperExtension.size() && Upper(name.substr(name.size() - upperExtension.size())) == upperExtension;
}
bool HasLogExtension(std::string_view name) { return HasExtension(name, ".LOG"); }

bool IsWildcard(std::string_view pattern) { return pattern.find_first_of("*?") != std::string_view::npos; }

std::string PathIn(const std::string& folder, const std::string& name) {
  return folder == "." ? name : folder + "/" + name;
}

// The entry the operator means by a pattern: the name itself, or for base.* the log base.log; the name
// as the folder spells it, whatever it is (file, folder, FIFO, link).
std::optional<std::string> MeantEntry(const std::string& folder, const LogSearch& search, const std::string& pattern) {
  const std::string meant = IsWildcard(pattern) ? search.baseName + ".log" : pattern;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* e = ::readdir(dir)) {
    if (MatchesPattern(e->d_name, meant)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// A link is read (the operator may keep the log elsewhere), but the screen says which file it is.
void NoteLink(const std::string& name, ExportRun& run) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return;
  char target[4096];
  ssize_t n = ::readlink(name.c_str(), target, sizeof target - 1);
  std::string to = n > 0 ? std::string(target, static_cast<size_t>(n)) : "?";
  constexpr size_t kRoom = 64;  // the notes stand from column 13
  if (to.size() > kRoom) to = "..." + to.substr(to.size() - (kRoom - 3));
  run.notes.push_back(name + " is a link; the file converted is");
  run.notes.push_back("  " + to);
}

// A logger still at work in the folder may log more QSOs after the conversion: the output is then
// no final log to submit.
void NoteRunningLogger(ExportRun& run) {
  std::string holder;
  if (!LoggerRunningIn(".", &holder)) return;
  run.notes.push_back("The logger is still running here" + (holder.empty() ? "" : " (" + holder + ")") + ":");
  run.notes.push_back("the log may not be complete yet.");
}

void DropWaitingKeys(Platform& p) {
  while (KeyPressed(p)) ReadKey(p);
}

constexpr int kProgressLeft = area::kProgressLine.left, kProgressRow = area::kProgressLine.top;

void ShowProgressLine(Screen& s) {
  PutText(s, kProgressLeft, kProgressRow, kReadingLogNoCount, kPanelColors.text, kPanelColors.background);
  PlaceCursor(s, kProgressLeft + static_cast<int>(kReadingLogHead.size()), kProgressRow);
}

// The count on the progress line, written whole: a count of five digits and more widens the line
// instead of running into the row below.
void ShowCount(Screen& s, int qsoCount) {
  PutText(s, kProgressLeft, kProgressRow, ReadingLogLine(qsoCount), kPanelColors.text, kPanelColors.background);
  PlaceCursor(s, BehindReadingCount(kProgressLeft, qsoCount), kProgressRow);
}

struct ConvertContext {
  const ExportFormat& format;
  ExportRun& run;
  std::atomic<bool> letGo{false};  // the held body grew past its bound: the pass only surveys
};

// Keeps the QSO lines of a block, the lines that are converted.
void KeepQsoLines(LineBlock& block, void*) {
  size_t kept = 0;
  for (std::string_view line : block.lines)
    if (IsQsoLine(line)) block.lines[kept++] = line;
  block.lines.resize(kept);
  block.qsos = static_cast<int>(kept);
}

// The format's survey sees every line of the block before the QSO lines are kept.
void SurveyAndKeepQsoLines(LineBlock& block, void* context) {
  const ConvertContext& c = *static_cast<ConvertContext*>(context);
  c.format.surveyBlock(block, c.run);
  KeepQsoLines(block, context);
}

// A block's QSO lines through the writer, with the empty line after every n-th QSO line. The
// frequencies of CALL.frq are taken in the log's order: a run that has them converts its blocks one
// after another.
void ConvertBlock(LineBlock& block, void* context) {
  ConvertContext& c = *static_cast<ConvertContext*>(context);
  const ExportFormat& f = c.format;
  ExportRun& run = c.run;
  if (c.letGo.load(std::memory_order_relaxed)) return;
  block.out.reserve(block.text.size * 2);
  int n = block.firstQso;
  for (std::string_view line : block.lines) {
    QsoPlace place{++n, 0};
    if (!run.frequencies.entries.empty()) place.hz = TakeFrequency(run.frequencies, QsoKeyOfLogLine(line));
    if (!f.convert(block.out, line, place, run)) ++block.skipped;
    if (f.blankLineEvery > 0 && n % f.blankLineEvery == 0) block.out += "\r\n";
  }
}

struct OutputSink {
  TextWriter* out;
  ExportRun& run;
  int shown = 0;
  int64_t lastPoll = 0;
  ConvertContext* context = nullptr;  // for a held body: the pass told to let go of it
  std::vector<std::string> held;      // the blocks' converted text, in the log's order
  size_t heldBytes = 0;
};

// The count on the screen and the keys thrown away every 40 ms, looked at once a block.
void ShowProgress(Platform& p, OutputSink& s) {
  const int64_t now = p.monotonicMicros();
  if (now - s.lastPoll < kKeyPollMicros) return;
  ShowCount(p.screen, s.run.qsoCount);
  s.shown = s.run.qsoCount;
  DropWaitingKeys(p);
  s.lastPoll = now;
}

// Text into the output: a block's worth is written as it is made, not copied.
void PutOutput(Platform& p, TextWriter& out, std::string& text) {
  if (out.buffer.empty())
    out.buffer.swap(text);
  else
    out.buffer += text;
  FlushWhenFull(p, out);
}

// A converted block into the output, in the log's order.
void WriteBlock(Platform& p, LineBlock& block, void* sink) {
  OutputSink& s = *static_cast<OutputSink*>(sink);
  s.run.qsoCount += block.qsos;
  s.run.skipped += block.skipped;
  PutOutput(p, *s.out, block.out);
  if (block.qsos > 0) ShowProgress(p, s);
}

// A surveyed and converted block added up and its text held, in the log's order; past the bound the
// held text is let go.
void HoldBlock(Platform& p, LineBlock& block, void* sink) {
  OutputSink& s = *static_cast<OutputSink*>(sink);
  s.context->format.addUp(block, s.run);
  s.run.qsoCount += block.qsos;
  s.run.skipped += block.skipped;
  if (!s.context->letGo.load(std::memory_order_relaxed)) {
    s.heldBytes += block.out.size();
    s.held.push_back(std::move(block.out));
    block.out = std::string();
    if (s.heldBytes > s.context->format.heldBytes) {
      s.context->letGo.store(true, std::memory_order_relaxed);
      std::vector<std::string>().swap(s.held);
    }
  }
  if (block.qsos > 0) ShowProgress(p, s);
}

unsigned WorkersOf(const TextReader& in, const ExportRun& run) {
  return run.frequencies.entries.empty() ? WorkersFor(FileBytes(in)) : 0;
}

// The reading loop: every QSO line to the writer, in blocks of lines converted on the machine's
// cores and written in the log's order.
void ConvertLines(Platform& p, const ExportFormat& f, TextReader& in, TextWriter& out, ExportRun& run) {
  ConvertContext context{f, run};
  OutputSink sink{&out, run, 0, p.monotonicMicros() - kKeyPollMicros, nullptr, {}, 0};
  RunBlockPass(p, in, kExportLineLimit,
               BlockPass{KeepQsoLines, ConvertBlock, &context, WriteBlock, &sink, WorkersOf(in, run)});
  if (run.qsoCount != sink.shown) ShowCount(p.screen, run.qsoCount);
  DropWaitingKeys(p);
}

// The one pass of a format with a survey: the log surveyed and converted at once, the body held.
// False when the body was let go or does not stand: then the counts are back at zero and the input
// opened again from its start, for ConvertLines.
bool SurveyAndHold(Platform& p, const ExportFormat& f, TextReader& in, ExportRun& run, std::vector<std::string>& body) {
  ConvertContext context{f, run};
  OutputSink sink{nullptr, run, 0, p.monotonicMicros() - kKeyPollMicros, &context, {}, 0};
  RunBlockPass(p, in, kExportLineLimit,
               BlockPass{SurveyAndKeepQsoLines, ConvertBlock, &context, HoldBlock, &sink, WorkersOf(in, run)});
  const bool stands = f.afterSurvey(p, run) && !context.letGo.load();
  if (stands) {
    body = std::move(sink.held);
    if (run.qsoCount != sink.shown) ShowCount(p.screen, run.qsoCount);
    return true;
  }
  run.qsoCount = run.skipped = 0;
  Close(p, in);
  OpenForReading(p, in, run.foundName);
  return false;
}

// False when the input held no QSO line: then no output is left (an older one stays as it was), as a
// file of header and footer alone could be taken for a converted log and sent in. A fatal I/O error
// while the output is written removes only its temporary file (the I/O check does): the previous
// complete output stays, and so does the new one once it has its name.
// Standard output and a Stream target are written straight: no temporary file, nothing renamed.
bool WriteOutput(Platform& p, const ExportFormat& f, TextReader& in, ExportRun& run) {
  std::vector<std::string> body;
  const bool held = f.afterSurvey != nullptr && SurveyAndHold(p, f, in, run, body);
  TextWriter out;
  const bool straight = run.targetKind != TargetKind::Replace;
  if (run.targetKind == TargetKind::StandardOutput) {
    out.fd = ::dup(STDOUT_FILENO);
    out.path = "standard output";
    if (out.fd < 0) IoFailure(p, FileOp::Open, out.path, errno);
  } else if (straight) {
    out.fd = std::exchange(run.streamFd, -1);
    out.path = run.outputName;
  } else {
    BeginReplace(p, out, run.outputName);
  }
  WriteRaw(p, out, f.header(run));
  if (held) {
    for (std::string& text : body) PutOutput(p, out, text);
    DropWaitingKeys(p);
  } else {
    ConvertLines(p, f, in, out, run);
  }
  if (run.qsoCount == 0) {
    if (straight) {
      out.buffer.clear();
      Close(p, out, Check::Off);
    } else {
      AbandonReplace(p, out);
    }
    return false;
  }
  WriteRaw(p, out, f.footer(run));
  if (straight)
    Close(p, out);
  else
    CommitReplace(p, out);
  return true;
}

void ShowOutcome(Screen& s, const ExportFormat& f, const ExportRun& run, const std::vector<std::string>& notes) {
  // The count stays on the progress line; the output goes under it, on the panel's last row, and
  // a long name drops " file" so that the line keeps to the panel. Written in the whole screen's
  // window: the panel's own would scroll at its last cell.
  const std::string name = "'" + run.baseName + std::string(f.extension) + "'";
  std::string line = "Output file: " + name;
  if (line.size() > kOutcomeWidth) line = "Output: " + name;
  WindowIn(s, area::kConverterScreen);
  TextColor(s, area::kOutputLine.colors.text);
  TextBackground(s, area::kOutputLine.colors.background);
  GotoXY(s, area::kOutputLine.left, area::kOutputLine.top);
  WriteText(s, line.substr(0, kOutcomeWidth));
  TextColor(s, area::kConverterNotes.colors.text);
  TextBackground(s, area::kConverterNotes.colors.background);
  for (size_t i = 0; i < notes.size(); ++i) {
    GotoXY(s, area::kConverterNotes.left, area::kConverterNotes.top + static_cast<int>(i));
    WriteText(s, notes[i]);
  }
}

// The notes also go to the terminal after the screen is gone, where they stay to be read.
[[noreturn]] void EndConversion(Platform& p, const ExportFormat& f, const std::vector<std::string>& notes) {
  Screen& s = p.screen;
  std::string report;
  for (const std::string& note : notes) report += (report.empty() ? "" : "\n") + note;
  if (f.closing == ClosingStyle::WaitForKey) {
    ReadKeyIfWaiting(p, f.keyWaitMs);
    ClearWholeScreen(s);
    EndProgram(p, 0, report);
  }
  Delay(p, 1000);
  ClearWholeScreen(s);
  GotoXY(s, area::kConverterGoodbye.left, area::kConverterGoodbye.top);
  WriteText(s, "Good luck in contests!");
  WriteLineEnd(s);
  WriteText(s, "                   VARNEK");
  WriteLineEnd(s);
  EndProgram(p, 0, report);
}

}  // namespace

std::string NotLoggerLogLine(const std::string& name) {
  return name + " is not a log of the logger: nothing converted";
}
std::string RefusedTargetLine(const std::string& output, const std::string& reason) {
  return "the output " + output + " is " + reason + ": nothing converted";
}

std::vector<std::string> OutcomeNotes(const ExportFormat& f, const ExportRun& run) {
  std::vector<std::string> notes = run.notes;
  if (f.showSkipped && run.skipped > 0)
    notes.push_back(std::to_string(run.skipped) + (run.skipped == 1 ? " QSO line" : " QSO lines") +
                    " not written: band, date or time unreadable");
  notes.insert(notes.end(), run.checkNotes.begin(), run.checkNotes.end());
  return notes;
}

std::string BaseNameOf(std::string_view name) { return std::string(name.substr(0, name.find('.'))); }

LogSearch PlanLogSearch(std::string_view typed, bool baseFallback, bool fromPrompt) {
  std::string name(typed);
  std::replace(name.begin(), name.end(), '/', '-');
  LogSearch search;
  search.shownName = std::string(typed.substr(0, typed.find('.')));
  if (name.find('.') == std::string::npos) {
    search.baseName = name.substr(0, std::min(name.find(' '), kBaseNameLimit));
    if (!search.baseName.empty()) search.patterns = {search.baseName + ".*"};
    return search;
  }
  if (fromPrompt && name.size() == kTypedNameLength) name.resize(kTypedNameLength - 1);
  search.baseName = BaseNameOf(name).substr(0, kBaseNameLimit);
  if (search.baseName.empty()) return search;  // ".LOG", "..": no log has an empty base name
  search.patterns = {name};
  if (baseFallback) search.patterns.push_back(search.baseName + ".*");
  return search;
}

std::optional<std::string> FindLogFile(const std::string& folder, const LogSearch& search,
                                       bool (*isLog)(const std::string& path)) {
  for (const std::string& pattern : search.patterns) {
    std::vector<std::string> plain;
    // The summary is never taken for the log (a name typed in full is refused after the search).
    for (const std::string& name : FindMatchingFiles(folder, pattern))
      if (!(IsWildcard(pattern) && HasExtension(name, ".SUM"))) plain.push_back(name);
    if (plain.empty()) continue;
    auto log = std::find_if(plain.begin(), plain.end(), [](const std::string& n) { return HasLogExtension(n); });
    if (log != plain.end()) return *log;
    if (isLog != nullptr)
      for (const std::string& name : plain)
        if (isLog(PathIn(folder, name))) return name;
    return plain.front();
  }
  return std::nullopt;
}

std::optional<std::pair<std::string, std::string>> NotALogReason(const std::string& folder, const LogSearch& search) {
  for (const std::string& pattern : search.patterns) {
    std::optional<std::string> meant = MeantEntry(folder, search, pattern);
    if (!meant) continue;
    if (std::string kind = NotAFileKind(PathIn(folder, *meant)); !kind.empty()) return std::make_pair(*meant, kind);
    return std::nullopt;  // a file: the search goes on as planned
  }
  return std::nullopt;
}

namespace {

// Where the output goes, looked at before anything is written; a Stream target is opened here.
Refused CheckTarget(Platform& p, const TextReader& in, ExportRun& run) {
  const std::string path = run.toStandardOutput ? "-" : run.outputName;
  const OutputTarget target = ClassifyTarget(path, FilesReadBeside(in.fd, run.baseName));
  run.targetKind = target.kind;
  if (target.kind == TargetKind::Refused) return {Refusal::TargetRefused, run.outputName, target.reason};
  if (target.kind != TargetKind::Stream) return {};
  std::string reason;
  run.streamFd = OpenStreamTarget(p, run.outputName, &reason);
  if (run.streamFd < 0) return {Refusal::TargetRefused, run.outputName, reason};
  return {};
}

// The file opened is a log of the logger; a read error on its first bytes is an I/O failure.
bool OpenedLogIsLoggerLog(Platform& p, const TextReader& in) {
  int error = 0;
  const bool log = OpenFileIsLoggerLog(in.fd, &error);
  if (error != 0) IoFailure(p, FileOp::Read, in.path, error);
  return log;
}

}  // namespace

Refused OpenMeantLog(Platform& p, const ExportFormat& f, std::string_view typed, bool fromPrompt, ExportRun& run,
                     TextReader& in) {
  LogSearch search = PlanLogSearch(typed, f.baseFallback, fromPrompt);
  if (auto why = NotALogReason(".", search)) return {Refusal::NotALog, why->first, why->second};
  std::optional<std::string> found = FindLogFile(".", search, HoldsLoggerLog);
  if (!found) return {Refusal::NotFound, search.shownName, ""};
  if (HasExtension(*found, ".SUM")) return {Refusal::NotALog, *found, "the summary"};
  run.foundName = *found;
  run.baseName = BaseNameOf(*found);
  if (run.outputName.empty()) run.outputName = run.baseName + std::string(f.extension);
  if (!OpenForReading(p, in, run.foundName, Check::Off)) return {Refusal::NotOpened, run.baseName, ""};
  Refused refused;
  // The own output found as the input keeps its own message; an output named with -o is checked
  // with the other targets.
  if (!run.outputNamed && OutputIsInput(in, run.outputName))
    refused = {Refusal::OwnInput, run.baseName, ""};
  else if (!OpenedLogIsLoggerLog(p, in))
    refused = {Refusal::NotLoggerLog, run.foundName, ""};
  else
    refused = CheckTarget(p, in, run);
  if (refused.why != Refusal::None) Close(p, in);
  return refused;
}

bool ConvertOpenedLog(Platform& p, const ExportFormat& f, TextReader& in, ExportRun& run) {
  NoteLink(run.foundName, run);
  NoteRunningLogger(run);
  if (f.survey) f.survey(p, run.foundName, run);
  ShowProgressLine(p.screen);
  bool written = WriteOutput(p, f, in, run);
  Close(p, in);
  return written;
}

void RunExport(Platform& p, const ExportFormat& f) {
  DrawExportScreen(p.screen, f.title);
  ExportRun run;
  TextReader in;
  Refused refused;
  for (refused.why = Refusal::NotFound; refused.why == Refusal::NotFound;) {
    const std::string typed = ReadFileName(p);
    run = ExportRun{};
    refused = OpenMeantLog(p, f, typed, true, run, in);
    if (refused.why == Refusal::NotFound) ShowNotFound(p, refused.name);
  }
  switch (refused.why) {
    case Refusal::None: break;
    case Refusal::NotALog: EndNotALog(p, refused.name, refused.kind);
    case Refusal::NotFound: break;  // the prompt came back
    case Refusal::NotOpened: EndInputNotOpened(p, refused.name);
    case Refusal::OwnInput: EndOwnInput(p, f, refused.name);
    case Refusal::NotLoggerLog:
      EndTwoLines(p, refused.name, "is not a log of the logger", 1, NotLoggerLogLine(refused.name));
    case Refusal::TargetRefused:
      EndTwoLines(p, "The output " + refused.name, "is " + refused.kind, 2,
                  RefusedTargetLine(refused.name, refused.kind));
  }
  if (!ConvertOpenedLog(p, f, in, run)) EndNoQsoLines(p, run.foundName);
  std::vector<std::string> notes = OutcomeNotes(f, run);
  ShowOutcome(p.screen, f, run, notes);
  EndConversion(p, f, notes);
}

}  // namespace euhfc
