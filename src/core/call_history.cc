/*
 * Turns the contest folder's text files into known stations. ReadCallHistories opens each "*.txt"
 * file and lets its first line that is neither blank nor a comment decide: only a header naming
 * both columns makes the file a history. From there ReadHistoryLine sorts line after line, and the
 * column positions handed to it carry over from one line to the next until another header replaces
 * them. Stations go to the caller's list, while lines taken and skipped are tallied per file.
 */
#include "core/call_history.h"

#include "platform/files.h"

namespace euhfc {
namespace {

constexpr std::string_view kHeaderWord = "!!ORDER!!";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kMaxHistoryCall = 12;  // the call field's length
constexpr size_t kHistoryLineLimit = 1024;

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The mark goes before the blanks are trimmed, so it is recognised only as the line's very first
// bytes.
std::string_view WithoutMark(std::string_view line) {
  if (line.substr(0, kByteOrderMark.size()) == kByteOrderMark) line.remove_prefix(kByteOrderMark.size());
  return Trim(line);
}

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

// Empty fields keep their place: "DL1ABC,,88" gives three fields, and a trailing comma adds an
// empty last one. The views point into line's text and are good only while that text stands.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const size_t comma = line.find(',');
    fields.push_back(Trim(line.substr(0, comma)));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

// A call as the entry line takes it: letters, digits and "/", with a letter and a digit, at most 12.
bool TakeCall(std::string_view field, std::string& call) {
  if (field.empty() || field.size() > kMaxHistoryCall) return false;
  // From here on call is overwritten even if the field is rejected further down, so a caller may
  // use it only after true.
  call.clear();
  bool letter = false, digit = false;
  for (char c : field) {
    c = Upper(c);
    if (c >= 'A' && c <= 'Z') {
      letter = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c != '/') {
      return false;
    }
    call.push_back(c);
  }
  return letter && digit;
}

bool IsYear(std::string_view field) {
  return field.size() == 2 && field[0] >= '0' && field[0] <= '9' && field[1] >= '0' && field[1] <= '9';
}

bool IsIgnorable(std::string_view line) {
  line = WithoutMark(line);
  return line.empty() || line.front() == '#';
}

}  // namespace

bool IsHistoryHeader(std::string_view line) {
  line = WithoutMark(line);
  return line.size() > kHeaderWord.size() && SameWord(line.substr(0, kHeaderWord.size()), kHeaderWord) &&
         line[kHeaderWord.size()] == ',';
}

HistoryColumns ReadHistoryHeader(std::string_view line) {
  HistoryColumns cols;
  const std::vector<std::string_view> names = SplitFields(WithoutMark(line));
  for (size_t i = 1; i < names.size(); ++i) {
    // Header field 0 is the "!!Order!!" word, which data lines lack, hence the shift by one:
    // "!!Order!!,Call,Name,Exch1," gives call 0 and exch1 2. When a name occurs twice, its first
    // column counts.
    const int column = static_cast<int>(i) - 1;
    if (cols.call < 0 && SameWord(names[i], "Call")) cols.call = column;
    if (cols.exch1 < 0 && SameWord(names[i], "Exch1")) cols.exch1 = column;
  }
  return cols;
}

HistoryLineKind ReadHistoryLine(std::string_view line, HistoryColumns& cols, HistoryStation& station) {
  if (IsIgnorable(line)) return HistoryLineKind::Ignored;
  if (IsHistoryHeader(line)) {
    // The old columns are dropped whole: after a later header without Call or Exch1, data lines
    // are malformed until a header names both again.
    cols = ReadHistoryHeader(line);
    return HistoryLineKind::Header;
  }
  if (cols.call < 0 || cols.exch1 < 0) return HistoryLineKind::Malformed;
  const std::vector<std::string_view> fields = SplitFields(line);
  // A line with fewer fields than the header yields an empty field here, which fails the call or
  // year test instead of reading past the end.
  const auto field = [&](int i) { return i < static_cast<int>(fields.size()) ? fields[static_cast<size_t>(i)] : ""; };
  if (!TakeCall(field(cols.call), station.call) || !IsYear(field(cols.exch1))) return HistoryLineKind::Malformed;
  station.year = std::string(field(cols.exch1));
  return HistoryLineKind::Station;
}

std::vector<HistoryFileCount> ReadCallHistories(Platform& p, const std::string& folder,
                                                std::vector<HistoryStation>& stations,
                                                std::vector<std::string>* problems) {
  std::vector<HistoryFileCount> counts;
  for (const std::string& name : FindMatchingNames(folder, "*.txt")) {
    SideFile file;
    const bool opened = OpenSideFile(p, file, folder == "." ? name : folder + "/" + name);
    if (!opened && problems != nullptr && !file.notAFile.empty()) problems->push_back(SideFileProblemOf(file, name));
    if (!opened) continue;
    std::string line;
    bool first = true, history = false;
    HistoryColumns cols;
    HistoryFileCount count{name};
    HistoryStation station;
    while (ReadSideLine(p, file, line, kHistoryLineLimit)) {
      if (first) {
        if (IsIgnorable(line)) continue;
        first = false;
        cols = ReadHistoryHeader(line);
        if (!IsHistoryHeader(line) || cols.call < 0 || cols.exch1 < 0) break;  // not a history file
        // The file's tally joins the result only now, so counts.back() below belongs to this file.
        counts.push_back(count);
        history = true;
        continue;
      }
      if (file.refused) continue;
      const HistoryLineKind kind = ReadHistoryLine(line, cols, station);
      if (kind == HistoryLineKind::Station) {
        stations.push_back(station);
        ++counts.back().calls;
      } else if (kind == HistoryLineKind::Malformed) {
        ++counts.back().skipped;
      }
    }
    Close(p, file);
    // Another text file's long line is no history's problem.
    if (history && problems != nullptr && file.firstTooLong > 0)
      problems->push_back(SideFileProblemOf(file, name));
  }
  return counts;
}

}  // namespace euhfc
