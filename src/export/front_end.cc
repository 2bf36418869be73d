#include "export/front_end.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>

#include "core/log_file.h"
#include "export/log_words.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/screen.h"

namespace euhfc {
namespace {

constexpr int kTypedNameLimit = 12;
// The logger names its files after the whole call ("/" as "-", up to 12 characters), so a base name
// keeps up to 12 characters; cut to 8, a longer call could never find its own log.
constexpr size_t kBaseNameLimit = 12;
constexpr int kLightGrey = 7, kWhite = 15, kBlack = 0, kBlue = 1;
constexpr int64_t kKeyPollMicros = 40'000;

void ClearWholeScreen(Screen& s) {
  Window(s, 1, 1, kScreenCols, kScreenRows);
  TextColor(s, kLightGrey);
  TextBackground(s, kBlack);
  ClrScr(s);
}

void PutAt(Screen& s, int col, int row, uint8_t ch) {
  GotoXY(s, col, row);
  WriteChar(s, ch);
}

// The frame from (25,10) to (56,16), the title over its top edge, the blue panel and the prompt.
void DrawExportScreen(Screen& s, std::string_view title) {
  ClearWholeScreen(s);
  for (int col = 26; col <= 55; ++col) {
    PutAt(s, col, 10, 205);
    PutAt(s, col, 16, 196);
  }
  for (int row = 11; row <= 15; ++row) {
    PutAt(s, 25, row, 186);
    PutAt(s, 56, row, 179);
  }
  PutAt(s, 25, 10, 201);
  PutAt(s, 56, 10, 184);
  PutAt(s, 25, 16, 211);
  PutAt(s, 56, 16, 217);
  GotoXY(s, 33, 10);
  WriteText(s, title);
  WriteLineEnd(s);
  Window(s, 27, 11, 54, 15);
  TextColor(s, kWhite);
  TextBackground(s, kBlue);
  ClrScr(s);
  GotoXY(s, 2, 2);
  WriteText(s, "FileName: ");
}

void DrawNameField(Screen& s, const std::string& text, int cursor) {
  Window(s, 38, 12, 54, 12);
  TextColor(s, kWhite);
  TextBackground(s, kBlue);
  ClrScr(s);
  WriteText(s, text);
  GotoXY(s, cursor, 1);
}

Key ReadPcKey(Platform& p) {
  uint8_t c = ReadKey(p);
  if (c == 0) return Ext(ReadKey(p));
  return c;
}

// 0 for a conversion done or left with Alt+X; 1 when nothing could be converted, so that a script
// that runs a converter sees the failure.
[[noreturn]] void EndExport(Platform& p, int exitCode = 0) { EndProgram(p, exitCode); }

bool IsNameCharacter(Key k) {
  return (k >= '0' && k <= '9') || k == '.' || k == '/' || (k >= 'A' && k <= 'Z');
}

// The name field: letters, digits, "." and "/" up to 12 characters, the editing keys, Alt+X to leave.
std::string ReadFileName(Platform& p) {
  std::string text;
  int cursor = 1;
  for (;;) {
    DrawNameField(p.screen, text, cursor);
    Key k = ReadPcKey(p);
    if (k >= 'a' && k <= 'z') k = k - 'a' + 'A';
    if (IsNameCharacter(k)) {
      if (text.size() < kTypedNameLimit) text.insert(static_cast<size_t>(cursor++ - 1), 1, static_cast<char>(k));
    } else if (k == key::kBackspace) {
      if (cursor > 1) text.erase(static_cast<size_t>(--cursor - 1), 1);
    } else if (k == key::kDel) {
      if (cursor <= static_cast<int>(text.size())) text.erase(static_cast<size_t>(cursor - 1), 1);
    } else if (k == key::kEsc) {
      text.clear();
      cursor = 1;
    } else if (k == key::kHome) {
      cursor = 1;
    } else if (k == key::kEnd) {
      cursor = static_cast<int>(text.size()) + 1;
    } else if (k == key::kLeft) {
      cursor = std::max(1, cursor - 1);
    } else if (k == key::kRight) {
      cursor = std::min(static_cast<int>(text.size()) + 1, cursor + 1);
    } else if (k == AltLetter('X')) {
      ClearWholeScreen(p.screen);
      EndExport(p);
    } else if (k == key::kEnter && !text.empty()) {
      return text;
    }
  }
}

[[noreturn]] void EndNotFound(Platform& p, const std::string& baseName) {
  Screen& s = p.screen;
  Window(s, 28, 14, 54, 14);
  TextColor(s, kWhite);
  TextBackground(s, kBlue);
  ClrScr(s);
  // The message stays on its one line: a long name gives way to the words.
  constexpr std::string_view kWords = " log is not found";
  WriteText(s, std::string_view(baseName).substr(0, 27 - kWords.size()));
  WriteText(s, kWords);
  Delay(p, 2000);
  EndExport(p, 1);
}

[[noreturn]] void EndInputNotOpened(Platform& p, const std::string& baseName) {
  ClearWholeScreen(p.screen);
  WriteText(p.screen, baseName + " log is not found");
  WriteLineEnd(p.screen);
  Delay(p, 2000);
  EndExport(p, 1);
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
  Window(s, 28, 12, 54, 15);
  TextColor(s, kWhite);
  TextBackground(s, kBlue);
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

// The output, or the temporary file it is written under, is the input itself.
bool OutputIsInput(const TextReader& in, const std::string& outputName) {
  struct stat st {};
  if (::fstat(in.fd, &st) != 0) return false;
  return IsSameFile(st, outputName) || IsSameFile(st, TemporaryNameFor(outputName));
}

bool IsPlainFile(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool HasLogExtension(std::string_view name) {
  return name.size() >= 4 && Upper(name.substr(name.size() - 4)) == ".LOG";
}

void DropWaitingKeys(Platform& p) {
  while (KeyPressed(p)) ReadKey(p);
}

void ShowProgressLine(Screen& s) {
  Window(s, 27, 14, 54, 14);
  WriteText(s, " Reading log:      QSOs");
  Window(s, 41, 14, 45, 15);
}

// The reading loop: every QSO line to the writer, the count on the screen, keys thrown away.
void ConvertLines(Platform& p, const ExportFormat& f, TextReader& in, TextWriter& out, ExportRun& run) {
  std::string line;
  int64_t lastPoll = p.monotonicMicros() - kKeyPollMicros;  // the first line looks at the keys
  while (ReadLine(p, in, line, kExportLineLimit)) {
    if (!IsQsoLine(line)) continue;
    ++run.qsoCount;
    std::string text = f.convert(line, run);
    if (text.empty()) ++run.skipped;
    WriteRaw(p, out, text);
    if (f.blankLineEvery > 0 && run.qsoCount % f.blankLineEvery == 0) WriteRaw(p, out, "\r\n");
    WriteNumber(p.screen, run.qsoCount, 4);
    WriteLineEnd(p.screen);
    int64_t now = p.monotonicMicros();
    if (now - lastPoll >= kKeyPollMicros) {
      DropWaitingKeys(p);
      lastPoll = now;
    }
  }
  DropWaitingKeys(p);
}

// A fatal I/O error while the output is written removes only its temporary file (the I/O check does):
// the previous complete output stays, and so does the new one once it has its name.
void WriteOutput(Platform& p, const ExportFormat& f, TextReader& in, ExportRun& run) {
  TextWriter out;
  BeginReplace(p, out, run.outputName);
  WriteRaw(p, out, f.header(run));
  ConvertLines(p, f, in, out, run);
  WriteRaw(p, out, f.footer(run));
  CommitReplace(p, out);
}

std::vector<std::string> OutcomeNotes(const ExportFormat& f, const ExportRun& run) {
  std::vector<std::string> notes = run.notes;
  if (f.showSkipped && run.skipped > 0)
    notes.push_back(std::to_string(run.skipped) + (run.skipped == 1 ? " QSO line" : " QSO lines") +
                    " not written: band, date or time unreadable");
  return notes;
}

void ShowOutcome(Screen& s, const ExportFormat& f, const ExportRun& run, const std::vector<std::string>& notes) {
  Window(s, 27, 11, 54, 15);
  TextColor(s, kWhite);
  TextBackground(s, kBlue);
  GotoXY(s, 2, 4);
  WriteText(s, "Output file: '" + run.baseName + std::string(f.extension) + "'");
  ClrEol(s);
  Window(s, 1, 1, kScreenCols, kScreenRows);
  TextColor(s, kLightGrey);
  TextBackground(s, kBlack);
  for (size_t i = 0; i < notes.size(); ++i) {
    GotoXY(s, 13, 18 + static_cast<int>(i));
    WriteText(s, notes[i]);
  }
}

// The notes also go to the terminal after the screen is gone, where they stay to be read.
[[noreturn]] void EndConversion(Platform& p, const ExportFormat& f, const std::vector<std::string>& notes) {
  Screen& s = p.screen;
  if (f.closing == ClosingStyle::WaitForKey) {
    ReadKeyIfWaiting(p, f.keyWaitMs);
    ClearWholeScreen(s);
    std::string report;
    for (const std::string& note : notes) report += (report.empty() ? "" : "\n") + note;
    EndProgram(p, 0, report);
  }
  Delay(p, 1000);
  ClearWholeScreen(s);
  GotoXY(s, 2, 25);
  WriteText(s, "Good luck in contests!");
  WriteLineEnd(s);
  WriteText(s, "                   VARNEK");
  WriteLineEnd(s);
  EndExport(p);
}

}  // namespace

std::string BaseNameOf(std::string_view name) { return std::string(name.substr(0, name.find('.'))); }

LogSearch PlanLogSearch(std::string_view typed, bool baseFallback) {
  std::string name(typed);
  std::replace(name.begin(), name.end(), '/', '-');
  LogSearch search;
  if (name.find('.') == std::string::npos) {
    search.baseName = name.substr(0, std::min(name.find(' '), kBaseNameLimit));
    if (!search.baseName.empty()) search.patterns = {search.baseName + ".*"};
    return search;
  }
  if (name.size() == kTypedNameLimit) name.resize(kTypedNameLimit - 1);
  search.baseName = BaseNameOf(name).substr(0, kBaseNameLimit);
  if (search.baseName.empty()) return search;  // ".LOG", "..": no log has an empty base name
  search.patterns = {name};
  if (baseFallback) search.patterns.push_back(search.baseName + ".*");
  return search;
}

std::optional<std::string> FindLogFile(const std::string& folder, const LogSearch& search) {
  for (const std::string& pattern : search.patterns) {
    std::vector<std::string> plain;
    for (const std::string& name : FindMatchingFiles(folder, pattern))
      if (IsPlainFile(folder == "." ? name : folder + "/" + name)) plain.push_back(name);
    if (plain.empty()) continue;
    auto log = std::find_if(plain.begin(), plain.end(), [](const std::string& n) { return HasLogExtension(n); });
    return log != plain.end() ? *log : plain.front();
  }
  return std::nullopt;
}

void RunExport(Platform& p, const ExportFormat& f) {
  DrawExportScreen(p.screen, f.title);
  std::string typed = ReadFileName(p);
  LogSearch search = PlanLogSearch(typed, f.baseFallback);
  std::optional<std::string> found = FindLogFile(".", search);
  if (!found) EndNotFound(p, search.baseName);
  ExportRun run;
  run.foundName = *found;
  run.baseName = BaseNameOf(*found);
  run.outputName = run.baseName + std::string(f.extension);
  TextReader in;
  if (!OpenForReading(p, in, run.foundName, Check::Off)) EndInputNotOpened(p, run.baseName);
  if (OutputIsInput(in, run.outputName)) {
    Close(p, in);
    EndOwnInput(p, f, run.baseName);
  }
  if (f.survey) f.survey(p, run.foundName, run);
  ShowProgressLine(p.screen);
  WriteOutput(p, f, in, run);
  Close(p, in);
  std::vector<std::string> notes = OutcomeNotes(f, run);
  ShowOutcome(p.screen, f, run, notes);
  EndConversion(p, f, notes);
}

}  // namespace euhfc
