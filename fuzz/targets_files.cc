// Fuzz targets for the hand-edited files read at start: "Stns.lst", "Texts.lst", "KORLA.ini" and the
// previous summary's header.
#include <cstring>
#include <set>

#include "core/fixed_text.h"
#include "core/known_stations.h"
#include "operating/logger.h"
#include "fuzz_support.h"
#include "keyer/messages.h"
#include "setup/config.h"
#include "setup/summary.h"
#include "targets.h"

namespace euhfc::fuzz {

// Stns.lst through the real load: the table ends sorted, no larger than the file, free of neighbouring
// duplicates, and every record is a line of the file cut to its 12 columns and marked known.
void FuzzKnownStations(std::span<const uint8_t> data) {
  PutScratchFile(std::string(kKnownStationsFile), data);
  InScratchFolder here;
  FuzzPlatform fp;
  CallTable table;
  LoadKnownStations(fp.platform, table);
  const auto& recs = table.records;
  const std::vector<std::string> input = InputLines(data, 12);
  Expect(recs.size() <= input.size(), "more records than lines");
  std::set<std::string> lines;
  for (const std::string& line : input) lines.insert(FitText(line, 12));
  for (size_t i = 0; i < recs.size(); ++i) {
    std::string_view text = RecordText(recs[i]);
    Expect(IsKnownStation(recs[i]), "a known station without its marker");
    Expect(text.substr(12, 12) == std::string(12, ' '), "a known station with worked flags");
    Expect(lines.count(std::string(text.substr(0, 12))) == 1, "a record that is no line of the file");
    if (i == 0) continue;
    const CallRecord& prev = recs[i - 1];
    Expect(std::memcmp(prev.text.data(), recs[i].text.data(), kCallRecordLength) <= 0, "the table is not sorted");
    Expect(std::memcmp(prev.text.data(), recs[i].text.data(), 8) != 0, "neighbouring duplicates left");
  }
}

// Texts.lst: the messages come from the first 13 lines, none longer than 20 characters; every
// expansion of their macros stays within the sender's 255 characters.
void FuzzMessages(std::span<const uint8_t> data) {
  CwMessages m;
  MessagesFromLines(m, InputLines(data, 255));
  for (int k = 1; k <= kMessageCount; ++k)
    Expect(m.text[k].size() <= kMessageLength, "a message longer than 20 characters");
  Expect(m.text[14] == "?", "message 14 is not \"?\"");
  // The input's start also stands for an own call and exchange with macro marks in them.
  std::string_view raw(reinterpret_cast<const char*>(data.data()), data.size());
  std::string_view call = raw.substr(0, 12), exchange = raw.substr(std::min<size_t>(raw.size(), 12), 2);
  for (int k = 1; k <= kMessageCount; ++k) {
    std::string out = ExpandMessage(m.text[k], call, exchange, 'T');
    Expect(out.size() <= kSendTextLength, "an expanded message longer than 255 characters");
  }
  Expect(ExpandMessage(raw, call, exchange, 'T').size() <= kSendTextLength, "an expanded text over 255");
}

// KORLA.ini through the real reader: every value ends in its range, and the lines the quit writes
// read back to the same values.
void FuzzConfig(std::span<const uint8_t> data) {
  PutScratchFile(std::string(kConfigFile), data);
  InScratchFolder here;
  FuzzPlatform fp;
  Logger lg(fp.platform);
  ReadConfiguration(lg);
  ConfigValues v = CurrentConfig(lg.station, lg.model, lg.keyer);
  Expect(v.ownCall.size() <= kConfigLineLimit, "an own call longer than its line");
  Expect(IsContestBand(v.band), "a band out of range");
  Expect(v.mode == Mode::Cw || v.mode == Mode::Ssb, "a mode out of range");
  Expect(v.classIndex >= 1 && v.classIndex <= kClassCount, "a class out of range");
  Expect(v.cwPortChoice >= 1 && v.cwPortChoice <= 7, "a port choice out of range");
  Expect(v.speedStep >= 1 && v.speedStep <= kSpeedSteps, "a speed step out of range");
  Expect(v.sentExchange.size() <= 2, "a sent exchange longer than 2");
  Expect(lg.keyer.settings.unit == kSpeedTable[v.speedStep].unitMs, "the unit does not follow the speed step");
  ConfigValues back;
  std::vector<std::string> written = ConfigLines(v);
  for (size_t i = 0; i < written.size(); ++i) ApplyConfigLine(back, static_cast<int>(i) + 1, written[i]);
  Expect(back.ownCall == v.ownCall && back.band == v.band && back.mode == v.mode &&
             back.classIndex == v.classIndex && back.cwPortChoice == v.cwPortChoice &&
             back.sentExchange == v.sentExchange && back.speedStep == v.speedStep,
         "the written configuration reads back different");
}

// The previous summary: at most ten saved header lines of at most 78 characters, none of them the
// dash line, and a country within its 30 characters.
void FuzzSummaryHeader(std::span<const uint8_t> data) {
  SetupSession s;
  std::vector<std::string> lines = InputLines(data, 255);
  ReadPreviousSummaryLines(s, lines);
  Expect(s.savedSummaryLines.size() <= kSavedSummaryLines, "more than ten saved lines");
  for (const std::string& line : s.savedSummaryLines) {
    Expect(line.size() <= kSummaryLineLimit, "a saved line longer than 78");
    Expect(line.find("---") == std::string::npos, "the dash line was saved");
  }
  Expect(s.country.size() <= kCountryLength, "a country longer than 30");
  if (s.previousComplete) {
    // Taken over as it stands: the header the set-up writes is exactly the saved lines.
    Expect(s.emailGiven || (s.classFound && s.countryFound && s.addressFound), "complete without its lines");
  }
  ReplaceSavedClassLine(s, "SINGLE-OP CW");
  for (const std::string& line : s.savedSummaryLines)
    Expect(line.size() <= kSummaryLineLimit, "the class line replaced beyond 78");
}

}  // namespace euhfc::fuzz
