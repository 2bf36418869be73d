/*
 * Carries QSO frequencies between log lines and side-file lines. Appending and rebuilding both
 * derive their keys through QsoKeyOfLogLine, so the words written later compare equal to those
 * read from the log. A rebuild parses the old lines into a FrequencyTable, walks the new log in
 * order and lets each QSO take at most one entry. The table changes with every take, so the order
 * of the QSOs can decide who gets which frequency.
 */
#include "core/qso_frequencies.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "core/log_file.h"
#include "core/log_line.h"
#include "platform/files.h"

namespace euhfc {

namespace {

// The words are views into the caller's line, which must outlive them.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  while (!line.empty()) {
    TrimLeadingBlanks(line);
    if (line.empty()) break;
    words.push_back(UpToBlank(line));
    SkipWord(line);
  }
  return words;
}

}  // namespace

QsoKey QsoKeyOfLogLine(std::string_view line) {
  std::string text(line.substr(0, kExportLineLimit));
  // Tabs and carriage returns become blanks so that they separate words and never end up inside a
  // key.
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r'; }, ' ');
  const LoggedQso w = SplitLogWords(text);
  return QsoKey{std::string(w.date), std::string(w.time), std::string(w.call), BandFromText(w.band)};
}

std::string FormatFrequencyLine(const QsoKey& key, long long hz) {
  // The "-" keeps the line at four words, which ParseFrequencyLine demands, and it is read back as
  // an empty date.
  return (key.date.empty() ? std::string("-") : key.date) + " " + key.time + " " + key.call + " " +
         std::to_string(hz);
}

std::optional<QsoFrequency> ParseFrequencyLine(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
  const std::vector<std::string_view> w = Words(line);
  if (w.size() != 4) return std::nullopt;
  long long hz = 0;
  auto [end, error] = std::from_chars(w[3].data(), w[3].data() + w[3].size(), hz);
  // The number must fill the whole word: "14025000x", an overflowing value, zero and negatives are
  // refused. That leaves 0 free to mean "no frequency" in TakeFrequency.
  if (error != std::errc() || end != w[3].data() + w[3].size() || hz <= 0) return std::nullopt;
  // The line names no band, so it stays None; TakeFrequency judges the band by hz.
  QsoFrequency f{QsoKey{w[0] == "-" ? "" : std::string(w[0]), std::string(w[1]), std::string(w[2]), Band::None}, hz};
  return f;
}

FrequencyTable FrequencyTableOf(const std::vector<std::string>& lines) {
  FrequencyTable t;
  for (const std::string& line : lines)
    if (auto f = ParseFrequencyLine(line)) t.entries.push_back(*f);
  t.taken.assign(t.entries.size(), false);
  return t;
}

namespace {

// A frequency of the QSO's band, by the band edges the radio follow uses.
bool OnBand(long long hz, Band band) { return IsContestBand(band) && BandOfFrequency(hz) == band; }

// The month and day of a date word: the year is the contest's and a rewrite may write it anew.
std::string_view DayOf(std::string_view date) { return CutText(date, date_word::kMonthDay.width); }

// What a QSO and its entry must share: the day and the time.
std::string MinuteOf(const QsoKey& key) {
  // Without a date the key is a blank and the time, so such a QSO meets only entries that lack a
  // date too.
  return std::string(DayOf(key.date)) + " " + key.time;
}

}  // namespace

long long TakeFrequency(FrequencyTable& table, const QsoKey& qso) {
  // The index is built at the first call; entries added after that would not be found.
  if (table.byMinute.empty()) {
    for (size_t i = 0; i < table.entries.size(); ++i) table.byMinute[MinuteOf(table.entries[i].key)].push_back(i);
  }
  auto minute = table.byMinute.find(MinuteOf(qso));
  if (minute == table.byMinute.end()) return 0;
  std::vector<size_t>& open = minute->second;
  // Pass 0 wants the same call, pass 1 takes any call. With DL1ABC and DL2XYZ on 20 m in one
  // minute, DL2XYZ gets its own entry although DL1ABC's stands first; a QSO corrected to DL1ABD
  // falls through to pass 1.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto at = open.begin(); at != open.end(); ++at) {
      const QsoFrequency& f = table.entries[*at];
      if (table.taken[*at] || !OnBand(f.hz, qso.band) || (pass == 0 && f.key.call != qso.call)) continue;
      table.taken[*at] = true;
      // Erasing invalidates the iterator, hence the immediate return; f refers to table.entries
      // and stays valid.
      open.erase(at);
      return f.hz;
    }
  }
  return 0;
}

std::optional<IoError> AppendQsoFrequency(Platform& p, const std::string& path, std::string_view logLine,
                                          long long hz) {
  return TryAppendLinesDurable(p, path, {FormatFrequencyLine(QsoKeyOfLogLine(logLine), hz)});
}

FrequencyRebuild RebuildFrequencyFile(Platform& p, const std::string& logPath, const std::string& frqPath) {
  FrequencyRebuild result;
  result.notAFile = NotAFileKind(frqPath);
  if (!result.notAFile.empty() || !FileExists(frqPath)) return result;
  auto old = ReadAllLines(p, frqPath);
  auto log = ReadAllLines(p, logPath, kExportLineLimit);
  if (!old || !log) return result;  // the old side file stays: the converters match what they can
  FrequencyTable table = FrequencyTableOf(*old);
  std::vector<std::string> lines;
  for (const std::string& line : *log) {
    if (!IsQsoLine(line)) continue;
    const QsoKey key = QsoKeyOfLogLine(line);
    if (long long hz = TakeFrequency(table, key)) {
      // Written with the new log's key, so a corrected call matches in pass 0 at the next rebuild.
      lines.push_back(FormatFrequencyLine(key, hz));
    } else if (!lines.empty()) {
      // QSOs ahead of the first match are not counted: none, found, none, found gives 1.
      ++result.withoutFrequency;
    }
  }
  result.failed = TryReplaceFile(p, frqPath, lines);
  return result;
}

// The first reason wins, so a failed write hides the count; the leading blank lets the note follow
// other text.
std::string FrequencyRebuildNote(const FrequencyRebuild& r, const std::string& frqPath) {
  if (!r.notAFile.empty()) return " " + frqPath + " is " + r.notAFile + ": not written";
  if (r.failed) return " " + frqPath + ": " + std::strerror(r.failed->error);
  if (r.withoutFrequency == 0) return "";
  return " " + std::to_string(r.withoutFrequency) + (r.withoutFrequency == 1 ? " QSO without its frequency"
                                                                            : " QSOs without their frequency");
}

}  // namespace euhfc
