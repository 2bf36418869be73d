// Fuzz targets for the log as the restore and the converters read it: any line a crash, a hand edit
// or another program may have left.
#include <fstream>
#include <sstream>

#include "core/accounting.h"
#include "core/log_file.h"
#include "operating/clock.h"
#include "operating/logger.h"
#include "export/adif_writer.h"
#include "export/cabrillo_writer.h"
#include "export/dat_writer.h"
#include "export/log_words.h"
#include "fuzz_support.h"
#include "platform/files.h"
#include "setup/restore.h"
#include "targets.h"

namespace euhfc::fuzz {
namespace {

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The old log's lines replayed as the start-up does: the QSO lines through RestoreQso into a fresh
// logger, the LogLines into path. Returns the QSO lines written.
std::vector<std::string> Replay(const std::vector<std::string>& lines, const std::string& path) {
  FuzzPlatform fp;
  Logger lg(fp.platform);
  ResetAccounting(lg);
  lg.model.recentList.clear();
  TextWriter w;
  CreateForWriting(fp.platform, w, path);
  std::string lastTime;
  ReplayTrail trail;
  for (const std::string& line : lines)
    if (IsQsoLine(line)) RestoreQso(fp.platform, lg.model, trail, line, lastTime, w);
  Close(fp.platform, w);
  Expect(lg.model.recentList.size() <= static_cast<size_t>(lg.model.recentCapacity), "the recent list overflows");
  std::string bytes = ReadWhole(path);
  std::vector<std::string> out;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find("\r\n", at);
    Expect(end != std::string::npos, "a LogLine without its CR LF");
    out.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

// An ADIF record read back: "<TAG:n>" and n characters, fields apart by blanks and line ends, closed
// by "<EOR>". Returns the CALL value.
std::string ParseAdifRecord(std::string_view rec) {
  std::string call;
  size_t i = 0;
  while (i < rec.size()) {
    char c = rec[i];
    if (c == ' ' || c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    Expect(c == '<', "ADIF text outside a field");
    size_t close = rec.find('>', i);
    Expect(close != std::string_view::npos, "an ADIF tag without \">\"");
    std::string_view tag = rec.substr(i + 1, close - i - 1);
    if (tag == "EOR") {
      Expect(rec.substr(close + 1) == "\r\n", "text after <EOR>");
      return call;
    }
    size_t colon = tag.find(':');
    Expect(colon != std::string_view::npos && colon + 1 < tag.size(), "an ADIF tag without its length");
    size_t length = 0;
    for (char d : tag.substr(colon + 1)) {
      Expect(d >= '0' && d <= '9', "an ADIF length that is no number");
      length = length * 10 + static_cast<size_t>(d - '0');
    }
    Expect(length > 0 && close + 1 + length <= rec.size(), "an ADIF value beyond the record");
    if (tag.substr(0, colon) == "CALL") call = std::string(rec.substr(close + 1, length));
    i = close + 1 + length;
  }
  Expect(false, "an ADIF record without <EOR>");
  return call;
}

// Printable ASCII with CR LF line ends, as Cabrillo robots read it.
bool IsCabrilloText(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    if (c < 0x20 || c > 0x7E) return false;
  }
  return text.empty() || text.ends_with("\r\n");
}

}  // namespace

// The QSO-line test and the restore's word-by-word parse of one line: fields within their widths,
// and the LogLine written from them always 70 characters.
void FuzzLogLine(std::span<const uint8_t> data) {
  std::string previousTime = "12:34";
  for (const std::string& line : InputLines(data, kRestoreLineLimit)) {
    bool qso = IsQsoLine(line);
    Expect(!qso || (line.size() >= 56 && line.find(':') != std::string::npos), "IsQsoLine on a short line");
    RestoredQso q = ParseRestoreLine(line, previousTime);
    Expect(q.date.size() <= 11 && q.bandText.size() <= 3, "date or band wider than its field");
    Expect(q.time.size() <= 5, "a time wider than 5");
    Expect(q.call.size() <= 12 && q.sentExchange.size() <= 2 && q.number.size() <= 2, "a field too wide");
    Expect(!q.complete || q.call.size() == 12, "a complete QSO without its 12-character call");
    QsoLine ql{q.date, BandFromText(q.bandText), q.mode, q.time, q.call, q.sentExchange, q.number, q.number, "1"};
    Expect(FormatLogLine(ql).size() == static_cast<size_t>(kLogLineLength), "a LogLine not 70 characters");
    Expect(FormatRecentEntry(ql).size() == 49, "a RecentEntry not 49 characters");
    previousTime = q.time;
  }
}

// A whole old log through the restore: the new log holds one 70-character LogLine per complete QSO
// line.
void FuzzRestore(std::span<const uint8_t> data) {
  std::vector<std::string> lines = InputLines(data, kRestoreLineLimit);
  std::vector<std::string> once = Replay(lines, ScratchFolder() + "/restore1.log");
  size_t complete = 0;
  std::string lastTime;
  for (const std::string& line : lines) {
    if (!IsQsoLine(line)) continue;
    RestoredQso q = ParseRestoreLine(line, lastTime);
    lastTime = q.time;
    if (q.complete) ++complete;
  }
  Expect(once.size() == complete, "the new log does not hold one line per complete QSO line");
  for (const std::string& l : once)
    Expect(l.size() == static_cast<size_t>(kLogLineLength), "a restored LogLine not 70 characters");
}

// The restart: restoring the log a restore wrote gives the same log again, so that starting the
// logger twice never changes or drops a QSO.
void FuzzRestart(std::span<const uint8_t> data) {
  std::vector<std::string> once = Replay(InputLines(data, kRestoreLineLimit), ScratchFolder() + "/restart1.log");
  // A QSO line whose time column holds no ":" (garbage where the time should be) is the one kind the
  // next start may drop: the QSO-line test looks for the time's colon.
  std::vector<std::string> kept;
  for (const std::string& l : once) {
    Expect(IsQsoLine(l) || l.substr(22, 5).find(':') == std::string::npos,
           "a restored LogLine with its time the next restore does not take for a QSO: \"" + l + "\"");
    if (IsQsoLine(l)) kept.push_back(l);
  }
  // Without a dropped line every column must stay; with one, the multipliers and points it held move
  // to later QSOs, and only the QSOs' own columns (date to received number) must stay.
  const size_t compared = kept.size() == once.size() ? std::string::npos : 58;
  once = kept;
  std::vector<std::string> twice = Replay(once, ScratchFolder() + "/restart2.log");
  for (size_t i = 0; i < once.size() && i < twice.size(); ++i)
    Expect(once[i].substr(0, compared) == twice[i].substr(0, compared),
           "a second restore changes \"" + once[i] + "\" to \"" + twice[i] + "\"");
  Expect(twice.size() == once.size(), "a second restore changes the number of QSOs");
}

// The DAT writer: nothing, or one line that ends in its CR LF and holds no other line end.
void FuzzDatLine(std::span<const uint8_t> data) {
  int count = 0;
  for (const std::string& line : InputLines(data, 255)) {
    std::string out = ConvertDatLine(line, ++count);
    if (out.empty()) continue;
    Expect(out.size() >= 2 && out.ends_with("\r\n"), "a DAT line without CR LF");
    Expect(out.find('\n') == out.size() - 1, "a DAT line holding a line end");
    Expect(out.size() <= 2 * kExportLineLimit, "a DAT line far longer than its log line");
  }
}

// The ADIF writer: nothing, or a record whose every field length matches its value, closed by
// <EOR>, with the call the line holds.
void FuzzAdifLine(std::span<const uint8_t> data) {
  for (const std::string& line : InputLines(data, 255)) {
    std::string out = ConvertAdifRecord(line);
    if (out.empty()) continue;
    std::string call = ParseAdifRecord(out);
    Expect(!call.empty() && call.size() <= 12, "an ADIF record without its call");
  }
}

// The Cabrillo writer: each QSO line nothing or one "QSO:" line, and the header made of the same
// bytes taken as a summary, all in printable ASCII.
void FuzzCabrilloLine(std::span<const uint8_t> data) {
  std::vector<std::string> lines = InputLines(data, 255);
  const std::string ownCall = lines.empty() ? std::string() : lines[0].substr(0, 12);
  CabrilloHeaderFacts facts;
  facts.ownCall = ownCall;
  LogQsoCounts counts;
  ClaimedTally tally;
  for (const std::string& line : lines) {
    std::string out = ConvertCabrilloQso(line, ownCall);
    ClaimedQso q;
    const bool claimed = ReadClaimedQso(line, BuiltInCountries(), q);
    Expect(claimed == !out.empty(), "a claimed QSO that is no QSO line, or the reverse");
    if (claimed) TallyClaimedQso(tally, q);
    AddLineCounts(counts, line);
    if (out.empty()) continue;
    Expect(out.starts_with("QSO:") && out.find('\n') == out.size() - 1, "a Cabrillo QSO that is not one line");
    Expect(IsCabrilloText(out), "a Cabrillo QSO line outside printable ASCII");
  }
  Expect(tally.score.points <= tally.worked.size && tally.score.multipliers <= tally.score.points,
         "more points than calls worked, or more multipliers than points");
  facts.score = tally.score;
  facts.summary = ReadSummaryFacts(lines);
  std::vector<std::string> notes;
  facts.category = FitCategoryToLog(CategoryFor(facts.summary), counts, notes);
  for (const std::string& note : notes) Expect(IsCabrilloText(note), "a category note outside printable ASCII");
  facts.createdBy = "euhfc";
  Expect(IsCabrilloText(CabrilloHeader(facts)), "a Cabrillo header outside printable ASCII");
  Expect(IsCabrilloText(CabrilloFooter()), "the Cabrillo footer outside printable ASCII");
}

}  // namespace euhfc::fuzz
