#include "export/converters.h"

#include <sys/stat.h>

#include "check/check_files.h"
#include "check/check_report.h"
#include "core/countries.h"
#include "core/log_file.h"
#include "export/adif_writer.h"
#include "export/ascii_text.h"
#include "export/cabrillo_writer.h"
#include "export/dat_writer.h"
#include "export/line_blocks.h"
#include "export/log_words.h"
#include "platform/files.h"

namespace euhfc {
namespace {

std::string DatHeaderOf(const ExportRun& run) { return DatHeader(run.foundName, run.baseName); }
bool DatLineOf(std::string& out, std::string_view line, const QsoPlace& place, const ExportRun&) {
  return AppendDatLine(out, line, place.qsoCount);
}
std::string DatFooterOf(const ExportRun&) { return DatFooter(); }

// CALL.frq beside CALL.log, found as the summary is; a log without one converts as before.
void LoadFrequencies(Platform& p, ExportRun& run) {
  const std::string name = run.baseName + std::string(kFrequencyExtension);
  std::optional<std::string> found = FindLogFile(".", LogSearch{run.baseName, {name}});
  std::optional<std::vector<std::string>> lines;
  if (found) lines = ReadAllLines(p, *found);
  if (lines) run.frequencies = FrequencyTableOf(*lines);
}

// The header carries the time the file is made: taken before the output is opened.
void SurveyForAdif(Platform& p, const std::string& input, ExportRun& run) {
  run.header = AdifHeader(input, AdifTimestamp(p.nowUtc()));
  LoadFrequencies(p, run);
}
std::string AdifHeaderOf(const ExportRun& run) { return run.header; }
bool AdifRecordOf(std::string& out, std::string_view line, const QsoPlace& place, const ExportRun&) {
  return AppendAdifRecord(out, line, place.hz);
}
std::string NoFooter(const ExportRun&) { return ""; }

std::string UpperCase(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// What the Cabrillo header takes from the whole log, added up in the log's order; the country table
// for the claimed score.
struct CabrilloSurvey {
  CountryTable countries;
  std::optional<std::string> station;
  LogQsoCounts counts;
  ClaimedTally tally;
};
CabrilloSurvey& SurveyOf(const ExportRun& run) { return *static_cast<CabrilloSurvey*>(run.surveyed.get()); }

// Each block's station line, claimed QSOs and counts, on a worker.
void SurveyBlock(LineBlock& block, const ExportRun& run) {
  const CountryTable& countries = SurveyOf(run).countries;
  for (std::string_view line : block.lines) {
    if (!block.station) block.station = StationOfLogLine(line);
    // Only the QSOs that go into the file count for the claimed score.
    if (IsQsoLine(line)) SurveyCabrilloQso(line, countries, block.claimed, block.counts);
  }
}
void AddUpBlock(LineBlock& block, ExportRun& run) {
  CabrilloSurvey& s = SurveyOf(run);
  if (!s.station) s.station = std::move(block.station);
  for (const ClaimedQso& q : block.claimed) TallyClaimedQso(s.tally, q);
  for (size_t b = 0; b < s.counts.bands.size(); ++b) s.counts.bands[b] += block.counts.bands[b];
  s.counts.cw += block.counts.cw;
  s.counts.phone += block.counts.phone;
  s.counts.rtty += block.counts.rtty;
}

// 8 MB of log lines: over 100,000 QSOs, twenty times a top station's contest.
constexpr long long kLongestCheckedLog = 8LL << 20;

// What the robot will take from the log, said under the conversion's notes: the check of the
// log's folder (the conversion runs there), with the command that lists the findings.
void AddCheckNotes(Platform& p, ExportRun& run) {
  constexpr size_t kNoteRoom = 64;  // the notes stand from column 13
  // The call finds CALL.log; a backup or another file is named as it is.
  const bool callLog = UpperCase(run.foundName) == UpperCase(run.baseName + ".log");
  const std::string name = callLog ? run.baseName : run.foundName;
  // A contest log is a few thousand QSOs; a file far beyond any (a merged archive) would keep the
  // converter checking for seconds and holding the findings in memory: the check is left to euhfc-check.
  struct stat st {};
  if (::stat(run.foundName.c_str(), &st) == 0 && st.st_size > kLongestCheckedLog) {
    run.checkNotes.push_back("Check: not run on a log over " + std::to_string(kLongestCheckedLog >> 20) + " MB");
    run.checkNotes.push_back("The list: euhfc-check " + name);
    return;
  }
  CheckSources sources;
  std::string error;
  if (!LoadCheckSources(p, LogToCheck{"", run.foundName, ""}, sources, error)) return;
  for (std::string& line : CheckNotes(CheckLog(sources), name, kNoteRoom)) run.checkNotes.push_back(std::move(line));
}

// The own call the QSO lines carry, as the header's CALLSIGN: the log's first station line, else the
// log's name.
std::string OwnCallOf(const std::optional<std::string>& station, const ExportRun& run) {
  return AsciiText(station ? *station : UpperCase(run.baseName));
}

// The station line stands in the log's header, before the first QSO line: the QSO lines convert
// with its call while the pass goes on (afterSurvey sees whether a station line came later).
std::optional<std::string> StationOfHeader(Platform& p, const std::string& input) {
  TextReader in;
  if (!OpenForReading(p, in, input, Check::Off)) return std::nullopt;
  std::optional<std::string> station;
  std::string line;
  while (!station && ReadLine(p, in, line, kExportLineLimit) && !IsQsoLine(line)) station = StationOfLogLine(line);
  Close(p, in);
  return station;
}

// Before the pass: the country file of the log's folder (the conversion runs there: its cty.dat,
// else the system's, else the built-in table), the own call, CALL.frq and the log check.
void SurveyForCabrillo(Platform& p, const std::string& input, ExportRun& run) {
  auto survey = std::make_shared<CabrilloSurvey>();
  LoadCountries(p, ".", survey->countries);
  run.surveyed = survey;
  run.ownCall = OwnCallOf(StationOfHeader(p, input), run);
  LoadFrequencies(p, run);
  AddCheckNotes(p, run);
}

// The header needs the whole log (station, claimed score, the bands and modes the category is checked
// against) and the summary beside it (class, e-mail, address). The body stands when the station the
// pass found is the one its QSO lines were converted with.
bool CabrilloAfterSurvey(Platform& p, ExportRun& run) {
  CabrilloSurvey& survey = SurveyOf(run);
  CabrilloHeaderFacts facts;
  facts.score = survey.tally.score;
  const std::optional<std::string>& station = survey.station;
  if (!station) run.notes.push_back("No station line in the log: call taken from its name");
  facts.ownCall = station ? *station : UpperCase(run.baseName);
  std::optional<std::string> summary = FindLogFile(".", LogSearch{run.baseName, {run.baseName + ".sum"}});
  std::optional<std::vector<std::string>> lines;
  if (summary) lines = ReadAllLines(p, *summary, kExportLineLimit);
  if (lines) facts.summary = ReadSummaryFacts(*lines);
  facts.category = CategoryFor(facts.summary);
  if (!facts.category.note.empty()) run.notes.emplace_back(facts.category.note);
  facts.category = FitCategoryToLog(facts.category, survey.counts, run.notes);
  facts.createdBy = "euhfc-export-cabrillo " EUHFC_VERSION;
  run.header = CabrilloHeader(facts);
  const std::string ownCall = OwnCallOf(station, run);
  const bool stands = ownCall == run.ownCall;
  run.ownCall = ownCall;
  return stands;
}

std::string CabrilloHeaderOf(const ExportRun& run) { return run.header; }
bool CabrilloQsoOf(std::string& out, std::string_view line, const QsoPlace& place, const ExportRun& run) {
  return AppendCabrilloQso(out, line, run.ownCall, place.hz);
}
std::string CabrilloFooterOf(const ExportRun&) { return CabrilloFooter(); }

}  // namespace

const ExportFormat kDatFormat = {
    .title = " VARNEK to BELM ",
    .extension = ".dat",
    .baseFallback = true,
    .blankLineEvery = 10,
    .closing = ClosingStyle::WaitForKey,
    .keyWaitMs = 1200,
    .showSkipped = false,
    .ownInputLine = "   is  already exist.",
    .header = DatHeaderOf,
    .convert = DatLineOf,
    .footer = DatFooterOf,
    .survey = nullptr,
    .surveyBlock = nullptr,
    .addUp = nullptr,
    .afterSurvey = nullptr,
    .heldBytes = 0,
};

const ExportFormat kAdifFormat = {
    .title = " VARNEK to ADIF ",
    .extension = ".adi",
    .baseFallback = false,
    .blankLineEvery = 0,
    .closing = ClosingStyle::Farewell,
    .keyWaitMs = 0,
    .showSkipped = false,
    .ownInputLine = "   is the log to convert.",
    .header = AdifHeaderOf,
    .convert = AdifRecordOf,
    .footer = NoFooter,
    .survey = SurveyForAdif,
    .surveyBlock = nullptr,
    .addUp = nullptr,
    .afterSurvey = nullptr,
    .heldBytes = 0,
};

const ExportFormat kCabrilloFormat = {
    .title = " VARNEK to CABRILLO ",
    .extension = ".cbr",
    .baseFallback = true,
    .blankLineEvery = 0,
    .closing = ClosingStyle::WaitForKey,
    .keyWaitMs = 5000,
    .showSkipped = true,
    .ownInputLine = "   is the log to convert.",
    .header = CabrilloHeaderOf,
    .convert = CabrilloQsoOf,
    .footer = CabrilloFooterOf,
    .survey = SurveyForCabrillo,
    .surveyBlock = SurveyBlock,
    .addUp = AddUpBlock,
    .afterSurvey = CabrilloAfterSurvey,
    .heldBytes = kHeldBodyBytes,
};

void RunExportDat(Platform& p) { RunExport(p, kDatFormat); }
void RunExportAdif(Platform& p) { RunExport(p, kAdifFormat); }
void RunExportCabrillo(Platform& p) { RunExport(p, kCabrilloFormat); }

}  // namespace euhfc
