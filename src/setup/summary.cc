/*
 * Turns the station set-up and the score into the lines of the summary file, and takes over the
 * header of an earlier one. ReadPreviousSummary fills the session from the old file and has to run
 * before WriteSummaryHeader, which replaces that file with header lines alone. WriteScoreBlock
 * later adds the score below them. The session's saved lines and previousComplete decide whether
 * the old header or a newly built one is written.
 */
#include "setup/summary.h"

#include "core/fixed_text.h"
#include "platform/files.h"

namespace euhfc {
namespace {

// A number wider than its column is kept whole and pushes the rest of the row to the right: 12345
// in width 4 gives "12345".
std::string RightAligned(long long value, size_t width) {
  std::string digits = std::to_string(value);
  return digits.size() >= width ? digits : std::string(width - digits.size(), ' ') + digits;
}

bool Contains(std::string_view line, std::string_view word) { return line.find(word) != std::string_view::npos; }

// 1-based position of the first ":", 0 when there is none.
size_t ColonPosition(std::string_view line) {
  // Counting from 1 lets substr(result) start just behind the colon; with no colon the 0 leaves
  // the whole line.
  size_t at = line.find(':');
  return at == std::string_view::npos ? 0 : at + 1;
}

std::string BandLine(const ScoreTable& score, Band band) {
  const BandScore& b = score.bands[BandIndex(band)];
  return std::string(BandLabel(band)) + RightAligned(b.cwQsos, 10) + RightAligned(b.ssbQsos, 6) +
         RightAligned(b.points, 6) + RightAligned(b.multipliers, 7);
}

}  // namespace

std::vector<std::string> SummaryHeaderLines(std::string_view ownCall, const SetupSession& session,
                                            std::string_view className) {
  // As wide as "Address     : ", so that the second and third address lines stand under the first.
  const std::string indent(14, ' ');
  return {"Contest     : EUROPEAN HF CHAMPIONSHIP",
          "Station     : " + std::string(ownCall),
          "Country team: " + session.country,
          "Class       : " + std::string(className),
          "E-mail      : " + session.email,
          "Address     : " + session.address[0],
          indent + session.address[1],
          indent + session.address[2],
          "",
          "                SCORE TABLE"};
}

std::vector<std::string> SummaryHeaderFor(const StationSetup& st, const SetupSession& session) {
  // Saved lines go out untouched, so a class chosen since then shows up only if
  // ReplaceSavedClassLine has put it into them.
  if (session.previousComplete) return session.savedSummaryLines;
  return SummaryHeaderLines(st.ownCall, session, ClassName(st.classIndex));
}

// The margins tell a filled field from a bare label. "E-mail      : " has its colon at 13 and 14
// characters in all; more than 18 are needed, so a value counts from five characters on. By the
// same sum a class needs two and a country one.
void ScanSummaryLine(SetupSession& s, std::string_view line) {
  size_t colon = ColonPosition(line);
  if (Contains(line, "E-mail") && line.size() > colon + 5) s.emailGiven = true;
  if (Contains(line, "Address") && line.size() > colon + 5) s.addressFound = true;
  if (Contains(line, "Class") && line.size() > colon + 2) s.classFound = true;
  if (Contains(line, "Country") && line.size() > colon + 1) {
    s.countryFound = true;
    s.country = std::string(CutText(line.substr(colon), kCountryLength));
  }
}

void ReadPreviousSummaryLines(SetupSession& s, const std::vector<std::string>& lines) {
  s.emailGiven = s.addressFound = s.classFound = s.countryFound = false;
  s.savedSummaryLines.clear();
  for (const std::string& full : lines) {
    if (s.savedSummaryLines.size() >= kSavedSummaryLines) break;
    std::string_view line = CutText(full, kSummaryLineLimit);
    // The score block opens with dashes, so a header shorter than ten lines ends here and no score
    // line is saved.
    if (Contains(line, "---")) break;
    s.savedSummaryLines.emplace_back(line);
    ScanSummaryLine(s, line);
  }
  // An e-mail alone is enough; without one, class, country and address must all be there.
  if ((s.classFound && s.countryFound && s.addressFound) || s.emailGiven) s.previousComplete = true;
}

void ReadPreviousSummary(Platform& p, const StationSetup& st, SetupSession& session) {
  const std::string path = SummaryFileName(st);
  std::vector<std::string> lines;
  MakeWritable(p, path, Check::Off);
  TextReader r;
  if (OpenForReading(p, r, path, Check::Off)) {
    std::string line;
    // Ten header lines and the dash line after them are all the reader looks at.
    while (lines.size() <= kSavedSummaryLines && ReadLine(p, r, line, kSummaryLineLimit)) lines.push_back(line);
    Close(p, r);
  }
  // Runs for an unopened file too: the empty list clears the flags and saved lines.
  ReadPreviousSummaryLines(session, lines);
}

void WriteSummaryHeader(Platform& p, const StationSetup& st, const SetupSession& session) {
  const std::string path = SummaryFileName(st);
  MakeWritable(p, path, Check::Off);
  ReplaceFile(p, path, SummaryHeaderFor(st, session));
}

void ReplaceSavedClassLine(SetupSession& session, std::string_view className) {
  for (std::string& line : session.savedSummaryLines) {
    if (!Contains(line, "Class")) continue;
    // The shorter label does no harm on the next reading, as ScanSummaryLine measures from the
    // colon wherever it stands.
    line = std::string(CutText("Class   : " + std::string(className), kSummaryLineLimit));
    return;
  }
}

std::vector<std::string> ScoreBlockLines(const ScoreTable& score, std::string_view dateText,
                                         std::string_view yearText) {
  // ReadPreviousSummaryLines stops at this line, so it must stay first and keep at least three
  // dashes in a row.
  const std::string dashes(33, '-');
  const TotalScore& t = score.total;
  std::vector<std::string> lines = {dashes, "Band         QSOs:   Points  Mult", "           CW    SB", ""};
  for (int b = 1; b <= kContestBands; ++b) lines.push_back(BandLine(score, static_cast<Band>(b)));
  uint32_t final = TotalScoreValue(score);
  lines.insert(lines.end(),
               {"",
                "TOTAL:" + RightAligned(t.cwQsos, 7) + RightAligned(t.ssbQsos, 6) + RightAligned(t.points, 6) +
                    RightAligned(t.multipliers, 7),
                dashes,
                "",
                "TOTAL  QSOs:" + RightAligned(static_cast<long long>(t.cwQsos) + t.ssbQsos, 7),
                "       Points:" + RightAligned(t.points, 5),
                "       Mults:" + RightAligned(t.multipliers, 6),
                "",
                "FINAL SCORE:" + RightAligned(t.points, 6) + " * " + std::to_string(t.multipliers) + " = " +
                    std::to_string(final),
                "",
                "  This is to certify that I have observed",
                "all the Rules and regulations of the Contest.",
                "",
                "Operator(s):",
                "",
                "Equipment/antenna(s):",
                "",
                "Contest comments:",
                "",
                "Date: " + std::string(dateText) + "." + std::string(yearText),
                "* VARNEK software"});
  return lines;
}

// Ten lines like the normal header, but "National entry" and "Category" lack the words
// ScanSummaryLine looks for as country and class.
std::vector<std::string> FallbackHeaderLines(std::string_view ownCall, std::string_view className) {
  return {"Contest       : EUROPEAN HF CHAMPIONSHIP",
          "Station       : " + std::string(ownCall),
          "National entry: ",
          "Category      : " + std::string(className),
          "E-mail        : ",
          "Address       : ",
          "",
          "",
          "",
          "        SCORE TABLE"};
}

std::optional<IoError> WriteScoreBlock(Platform& p, const StationSetup& st, const ContestModel& m) {
  const std::string path = SummaryFileName(st);
  std::vector<std::string> block = ScoreBlockLines(m.score, m.dateText, m.yearText);
  // Appending leaves the header in place; a second call adds a second block below the first.
  if (FileExists(path)) return TryAppendLinesDurable(p, path, block);
  std::vector<std::string> lines = FallbackHeaderLines(st.ownCall, ClassName(st.classIndex));
  lines.insert(lines.end(), block.begin(), block.end());
  return TryReplaceFile(p, path, lines);
}

}  // namespace euhfc
