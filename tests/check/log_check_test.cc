// The log check on a clean log of real calls with one fault planted at a time: each kind's finding
// at its line with its text, nothing else, and the score as claimed and after the removals.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "check/check_report.h"
#include "check/checked_qso.h"
#include "check/log_check.h"
#include "check_fixture.h"

namespace euhfc {
namespace {

using test::CheckFolder;
using test::PlannedQso;

// Short names keep the planted rows close to the look of a log line, and they are shared by the
// planted cases, the score cases and the single tests below.
constexpr Band b7 = Band::B7, b14 = Band::B14, b21 = Band::B21, b28 = Band::B28;
constexpr Mode cw = Mode::Cw, ssb = Mode::Ssb;

// A finding flattened to plain values, with the kind as its printed name, so a case can be written
// as a literal and compared as a whole.
struct Expected {
  std::string file;
  int line;
  std::string kind, text;
  // The comparison takes in all four members, so a right kind at the wrong line or with a changed
  // text fails the test.
  bool operator==(const Expected&) const = default;
};
// gtest prints a failed comparison through this operator; without it the mismatch would show as
// raw bytes instead of, say, "S57AW.log:29: dupe: ...".
std::ostream& operator<<(std::ostream& o, const Expected& e) {
  return o << e.file << ":" << e.line << ": " << e.kind << ": " << e.text;
}

// Keeps the report's order, so a comparison with an expected vector also checks the order of the
// findings. The kind goes through RuleOf, which ties the expected names to the rule table.
std::vector<Expected> Found(const CheckReport& r) {
  std::vector<Expected> out;
  for (const Finding& f : r.findings) out.push_back({f.file, f.line, std::string(RuleOf(f.kind).name), f.text});
  return out;
}

// The baseline for the planted cases: as the untouched folder yields nothing, whatever a case
// reports comes from its plant.
TEST(LogCheck, CleanLogOfRealCallsGivesNoFinding) {
  CheckFolder folder;
  const CheckReport r = folder.Check();
  EXPECT_EQ(Found(r), std::vector<Expected>{});
  EXPECT_EQ(r.className, "SO-MIX-HP");
  // The streamed message is evaluated only when the expectation fails, so front() is not reached
  // on an empty vector.
  EXPECT_TRUE(r.notes.empty()) << r.notes.front();
}

// The twelve alternating QSOs of hour 14 after the clean log: the first is change 1 of the hour
// (from 21 at 13:09), so the eleventh and twelfth are changes 11 and 12.
void PlantTwelveChanges(CheckFolder& f) {
  // These six calls stand in the clean log on 7 or 21 but not on 14, and the six for 7 stand there
  // on 14 alone. With the years repeated from the clean log, the plant raises neither a dupe nor a
  // year-differs, just the band changes. OK1RR is left out because it is already on both bands.
  const char* on14[] = {"F6BEE", "I2WIJ", "DL5XL", "S50K", "DL1AB", "DL6RAI"};
  const char* years14[] = {"68", "81", "73", "99", "64", "79"};
  const char* on7[] = {"HA8TKS", "OM3GI", "9A1A", "LZ1PM", "YT1AD", "OH2BH"};
  const char* years7[] = {"72", "80", "75", "66", "90", "57"};
  for (int i = 0; i < 12; ++i) {
    const std::string time = "14:" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    if (i % 2 == 0) f.qsos.push_back({time, b14, cw, on14[i / 2], years14[i / 2]});
    else f.qsos.push_back({time, b7, cw, on7[i / 2], years7[i / 2]});
  }
}
const std::string kHourLines = "lines 29 30 31 32 33 34 35 36 37 38 39";

// The plant alters the folder's members before Check() writes them to disk, and the findings are
// the complete expected list, so an empty list means that the plant must go unreported.
struct PlantedCase {
  std::string name;
  std::function<void(CheckFolder&)> plant;
  std::vector<Expected> findings;
};

// Built on the first call, from inside a running test, when the namespace-scope kHourLines used in
// the texts is already initialised.
const std::vector<PlantedCase>& PlantedCases() {
  static const std::vector<PlantedCase> cases = {
      {"dupe", [](CheckFolder& f) { f.qsos.push_back({"13:10", b21, cw, "DL5XL", "73"}); },
       {{"S57AW.log", 29, "dupe", "DL5XL on 21 CW again, first in line 24"}}},
      {"dupe of the first 10 characters, as the logger keys its calls",
       [](CheckFolder& f) {
         f.qsos.push_back({"13:10", b21, cw, "DL5XL/QRPAA", "73"});
         f.qsos.push_back({"13:11", b21, cw, "DL5XL/QRPAB", "73"});
       },
       {{"S57AW.log", 30, "dupe", "DL5XL/QRPAB on 21 CW again, first in line 29"}}},
      {"same call in the other mode is no dupe", [](CheckFolder& f) { f.qsos.push_back({"13:10", b21, ssb, "DL5XL", "73"}); },
       {}},
      {"not-europe", [](CheckFolder& f) { f.qsos.push_back({"13:10", b21, cw, "W1AW", "11"}); },
       {{"S57AW.log", 29, "not-europe", "W1AW is in United States of America (NA): no point"}}},
      {"a not-europe QSO is no dupe source",
       [](CheckFolder& f) {
         // The same call twice on one band and mode would be a dupe for a European station; here
         // both lines get not-europe and the second gets no dupe finding on top.
         f.qsos.push_back({"13:10", b21, cw, "JA1BRK", "11"});
         f.qsos.push_back({"13:11", b21, cw, "JA1BRK", "11"});
       },
       {{"S57AW.log", 29, "not-europe", "JA1BRK is in Japan (AS): no point"},
        {"S57AW.log", 30, "not-europe", "JA1BRK is in Japan (AS): no point"}}},
      {"band-changes", PlantTwelveChanges,
       {{"S57AW.log", 39, "band-changes", "change 11 in hour 14 (the hour's changes: " + kHourLines + ")"},
        {"S57AW.log", 40, "band-changes", "change 12 in hour 14 (the hour's changes: " + kHourLines + " 40)"}}},
      {"band-changes: SO-UNLIMITED is free of the limit",
       [](CheckFolder& f) {
         // The same twelve changes as in the case before. The class has to change in the summary
         // and in KORLA.ini together, or the two would disagree and add a category finding.
         PlantTwelveChanges(f);
         f.className = "SO-UNLIMITED";
         f.config = {"S57AW", "4111", "85", "13", "SO-UNLIMITED"};
       },
       {}},
      {"outside-period before the start",
       [](CheckFolder& f) { f.qsos.insert(f.qsos.begin(), PlannedQso{"11:59", b28, cw, "S50K", "99"}); },
       {{"S57AW.log", 9, "outside-period", "AUG.01.2026 11:59, outside 12:00-23:59 UTC of AUG.01.2026"}}},
      {"outside-period after the end",
       [](CheckFolder& f) { f.qsos.push_back({"00:00", b28, cw, "S50K", "99", "85", "AUG.02.2026"}); },
       {{"S57AW.log", 29, "outside-period", "AUG.02.2026 00:00, outside 12:00-23:59 UTC of AUG.01.2026"}}},
      {"outside-period: a dupe of a removed QSO is none",
       [](CheckFolder& f) {
         f.qsos.insert(f.qsos.begin(), PlannedQso{"11:59", b21, cw, "S50K", "99"});
       },
       {{"S57AW.log", 9, "outside-period", "AUG.01.2026 11:59, outside 12:00-23:59 UTC of AUG.01.2026"}}},
      {"unknown-call", [](CheckFolder& f) { f.qsos.push_back({"13:10", b21, cw, "HA8TKZ", "72"}); },
       {{"S57AW.log", 29, "unknown-call",
         "HA8TKZ is in no MASTER.SCP, call history or other QSO of the log (maybe HA8TKS)"}}},
      {"unknown-call: a call worked elsewhere in the log comes first",
       [](CheckFolder& f) { f.qsos.push_back({"13:10", b21, cw, "OK1RQ", "61"}); },
       {{"S57AW.log", 29, "unknown-call",
         "OK1RQ is in no MASTER.SCP, call history or other QSO of the log (maybe OK1RR, K1RQ, OK1CQ, OK1DRQ, OK1RI)"}}},
      {"unknown-call: a call the rest of the log holds is known",
       [](CheckFolder& f) {
         // Two QSOs with the same unlisted call vouch for each other. Both carry 50, so no
         // year-differs arises either.
         f.qsos.push_back({"13:10", b21, cw, "S59ZZZ", "50"});
         f.qsos.push_back({"13:11", b14, cw, "S59ZZZ", "50"});
       },
       {}},
      {"year-differs from the same call on another band",
       [](CheckFolder& f) { f.qsos.push_back({"13:10", b28, cw, "OK1RR", "62"}); },
       {{"S57AW.log", 29, "year-differs", "received 62, 61 from OK1RR on 14 CW in line 9"}}},
      {"year-differs from the call history",
       [](CheckFolder&) { test::WriteBytes("wag.txt", "!!Order!!,Call,Name,Exch1,\r\nOK1RR,KAREL,60,\r\n"); },
       {{"S57AW.log", 9, "year-differs", "received 61, OK1RR is 60 in the call history"},
        {"S57AW.log", 16, "year-differs", "received 61, OK1RR is 60 in the call history"}}},
      {"bad-exchange received", [](CheckFolder& f) { f.qsos.push_back({"13:10", b28, cw, "S50K", "9?"}); },
       {{"S57AW.log", 29, "bad-exchange", "received number \"9?\" is not two digits"}}},
      {"bad-exchange sent", [](CheckFolder& f) { f.qsos.push_back({"13:10", b28, cw, "S50K", "99", "86"}); },
       {{"S57AW.log", 29, "bad-exchange", "sent 86, 85 before (line 28)"}}},
      {"time", [](CheckFolder& f) { f.qsos.push_back({"13:07", b28, cw, "S50K", "99"}); },
       {{"S57AW.log", 29, "time", "13:07 is before 13:09 of the QSO before it (line 28)"}}},
      {"time: a minute back is no finding", [](CheckFolder& f) { f.qsos.push_back({"13:08", b28, cw, "S50K", "99"}); },
       {}},
      {"frequency on another band",
       [](CheckFolder& f) {
         f.frequencyOverrides = {"AUG.01.2026 12:00 OK1RR 7025000", "AUG.01.2026 12:01 HA8TKS 14025000"};
       },
       {{"S57AW.log", 9, "frequency", "S57AW.frq gives 7025.0 kHz, on 7: logged on 14 CW"}}},
      {"frequency on no contest band",
       [](CheckFolder& f) { f.frequencyOverrides = {"AUG.01.2026 13:05 DL5XL 10110000"}; },
       {{"S57AW.log", 24, "frequency", "S57AW.frq gives 10110.0 kHz, on no contest band: logged on 21 CW"}}},
      {"category: SSB QSOs in a CW class",
       [](CheckFolder& f) {
         f.className = "SO-CW-LP";
         f.config[1] = "4141";
       },
       {{"S57AW.log", 19, "category", "an SSB QSO in the class SO-CW-LP"},
        {"S57AW.log", 20, "category", "an SSB QSO in the class SO-CW-LP"},
        {"S57AW.log", 21, "category", "an SSB QSO in the class SO-CW-LP"},
        {"S57AW.log", 22, "category", "an SSB QSO in the class SO-CW-LP"},
        {"S57AW.log", 23, "category", "an SSB QSO in the class SO-CW-LP"}}},
      {"category: a second band in SO-ONE-BAND",
       [](CheckFolder& f) {
         f.qsos = {{"12:00", b7, cw, "OK1RR", "61"}, {"12:01", b7, cw, "F6BEE", "68"}, {"12:02", b14, cw, "S50K", "99"}};
         f.className = "SO-ONE-BAND";
         f.config.push_back("SO-ONE-BAND");
       },
       {{"S57AW.log", 11, "category", "on 14 CW, but SO-ONE-BAND is on 7, the band of most QSOs"}}},
      {"category: the summary's class is not KORLA.ini's",
       [](CheckFolder& f) { f.className = "SO-MIX-LP"; },
       {{"S57AW.sum", 4, "category", "class SO-MIX-LP, but KORLA.ini has SO-MIX-HP"}}},
      {"category: KORLA.ini of another station is not compared",
       [](CheckFolder& f) {
         // The class differs from KORLA.ini's as in the case before; the foreign call in the first
         // line of KORLA.ini is what keeps the two from being compared.
         f.className = "SO-MIX-LP";
         f.config[0] = "S59ABC";
       },
       {}},
      {"category: a class the contest does not have",
       [](CheckFolder& f) { f.className = "SO-MIXED"; },
       {{"S57AW.sum", 4, "category", "the class \"SO-MIXED\" is none of the contest's classes"}}},
  };
  return cases;
}

// Each case gets a fresh folder, so no plant carries over to the next, and the trace names the
// case that failed.
TEST(LogCheck, EachPlantedFaultIsFoundAtItsLine) {
  for (const PlantedCase& c : PlantedCases()) {
    SCOPED_TRACE(c.name);
    CheckFolder folder;
    c.plant(folder);
    const CheckReport r = folder.Check();
    EXPECT_EQ(Found(r), c.findings);
    // Tallied again from the findings themselves, so the report's counts cannot drift from its
    // list.
    std::array<int, kFindingKinds> counts{};
    for (const Finding& f : r.findings) ++counts[static_cast<size_t>(KindIndex(f.kind))];
    EXPECT_EQ(r.counts, counts);
  }
}

// The score by the contest's rules, read afresh from the planned QSOs: a point for each European
// station's first QSO per band and mode among the kept ones, a multiplier per year new on its band.
ClaimedTotals ScoreOf(const std::vector<PlannedQso>& qsos, const std::set<size_t>& left, const std::set<std::string>& outside) {
  ClaimedTotals t;
  std::set<std::string> worked;
  std::set<std::pair<int, std::string>> years;
  for (size_t i = 0; i < qsos.size(); ++i) {
    // A removed QSO is skipped before it enters the worked set, so a later QSO with the same
    // station can still score: with S50K at 11:59 removed, the one at 13:06 earns the point.
    if (left.count(i) > 0) continue;
    // Counted ahead of the dupe test: a dupe or a call outside Europe is still a QSO in the total,
    // without a point.
    ++t.qsos;
    const PlannedQso& q = qsos[i];
    // The insert fails when call, band and mode were seen before. Either reason leaves the loop
    // before the year is noted, so a QSO without a point brings no multiplier. The whole call is
    // the key here, not its first 10 characters, so a score case with longer calls would need
    // care.
    if (!worked.insert(q.call + "/" + std::to_string(BandNumber(q.band)) + "/" + std::to_string(ModeNumber(q.mode))).second ||
        outside.count(q.call) > 0)
      continue;
    ++t.points;
    // Keyed by band and year, so OK1RR's 61 counts once on 14 and again on 7.
    if (years.insert({BandNumber(q.band), q.received}).second) ++t.multipliers;
  }
  return t;
}

// The score is checked against the product of the wanted values, for the clean log 20 * 20 = 400.
void ExpectTotals(const ClaimedTotals& got, const ClaimedTotals& want) {
  EXPECT_EQ(got.qsos, want.qsos);
  EXPECT_EQ(got.points, want.points);
  EXPECT_EQ(got.multipliers, want.multipliers);
  EXPECT_EQ(got.Score(), want.points * want.multipliers);
}

TEST(LogCheck, ScoreAsClaimedAndAfterTheRemovals) {
  struct ScoreCase {
    std::string name;
    std::function<void(CheckFolder&)> plant;
    std::set<size_t> removed;  // QSO indexes the robot takes away
  };
  const std::vector<ScoreCase> cases = {
      {"clean", [](CheckFolder&) {}, {}},
      {"dupe", [](CheckFolder& f) { f.qsos.push_back({"13:10", b21, cw, "DL5XL", "73"}); }, {20}},
      {"not-europe", [](CheckFolder& f) { f.qsos.push_back({"13:10", b21, cw, "W1AW", "11"}); }, {20}},
      {"band-changes", PlantTwelveChanges, {30, 31}},
      {"outside-period",
       [](CheckFolder& f) { f.qsos.insert(f.qsos.begin(), PlannedQso{"11:59", b21, cw, "S50K", "99"}); }, {0}},
      {"warnings take nothing off",
       [](CheckFolder& f) {
         // One unknown-call and one year-differs, both on 28 with years new there: claimed and
         // kept must both be 22 QSOs, 22 points and 22 multipliers.
         f.qsos.push_back({"13:10", b28, cw, "HA8TKZ", "72"});
         f.qsos.push_back({"13:11", b28, cw, "OK1RR", "62"});
       },
       {}},
  };
  for (const ScoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    CheckFolder folder;
    c.plant(folder);
    const CheckReport r = folder.Check();
    // The claimed totals leave no QSO out, yet W1AW earns no point even here.
    ExpectTotals(r.claimed, ScoreOf(folder.qsos, {}, {"W1AW"}));
    ExpectTotals(r.kept, ScoreOf(folder.qsos, c.removed, {"W1AW"}));
  }
}

// The dupe adds a QSO and no point, HA8TKZ a point and a multiplier. Removing the dupe therefore
// lowers the QSOs from 22 to 21 while the score stays 21 * 21 = 441.
TEST(LogCheck, SummaryLinesSayClaimedRemovedAndWarnings) {
  CheckFolder folder;
  folder.qsos.push_back({"13:10", b21, cw, "DL5XL", "73"});
  folder.qsos.push_back({"13:11", b28, cw, "HA8TKZ", "72"});
  const std::vector<std::string> lines = SummaryLines(folder.Check(), "S57AW.log");
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "S57AW.log: claimed: 22 QSOs, 21 points, 21 multipliers, score 441",
                       "S57AW.log: after the robot's removals: 21 QSOs, 21 points, 21 multipliers, score 441 "
                       "(removed: 1 dupe)",
                       "S57AW.log: warnings, not taken off the score: 1 unknown-call (the robot penalises a call or "
                       "number only where the other station's log disagrees)",
                       "S57AW.log: class SO-MIX-HP"}));
}

TEST(LogCheck, WhatCouldNotBeCheckedIsNoted) {
  CheckFolder folder;
  // The folder's copy and the system path must both go, or the check would fall back on the
  // system's list. HA8TKZ, unknown in the other tests, then yields a note instead of a finding.
  std::filesystem::remove("MASTER.SCP");
  folder.systemScp.clear();
  folder.qsos.push_back({"13:10", b21, cw, "HA8TKZ", "72"});
  const CheckReport r = folder.Check();
  EXPECT_EQ(Found(r), std::vector<Expected>{});
  EXPECT_EQ(r.notes, std::vector<std::string>{"no MASTER.SCP: unknown-call not checked"});
}

// A folder without MASTER.SCP is checked against the system's, as the logger takes it; one of its
// own, even a short one, is what the check reads.
TEST(LogCheck, UnknownCallsAgainstTheSystemScpWithoutTheFolders) {
  const std::vector<Expected> unknown = {
      {"S57AW.log", 29, "unknown-call", "HA8TKZ is in no MASTER.SCP, call history or other QSO of the log (maybe HA8TKS)"}};
  {
    CheckFolder system;
    std::filesystem::remove("MASTER.SCP");
    system.qsos.push_back({"13:10", b21, cw, "HA8TKZ", "72"});
    const CheckReport r = system.Check();
    EXPECT_EQ(Found(r), unknown);
    EXPECT_EQ(r.notes, std::vector<std::string>{});
  }
  {
    // A FIFO under the name is passed over, and nothing waits on it.
    CheckFolder fifo;
    std::filesystem::remove("MASTER.SCP");
    // Opening a FIFO for reading normally blocks until a writer comes, so a check that opened it
    // that way would hang here rather than fail.
    ASSERT_EQ(::mkfifo("MASTER.SCP", 0644), 0);
    fifo.qsos.push_back({"13:10", b21, cw, "HA8TKZ", "72"});
    EXPECT_EQ(Found(fifo.Check()), unknown);
  }
  {
    CheckFolder own;
    // A list of one call makes HA8TKZ known and leaves the clean log's calls to themselves: of its
    // 19 different calls, OK1RR alone is worked twice and so vouched for.
    test::WriteBytes("MASTER.SCP", "HA8TKZ\r\n");
    own.qsos.push_back({"13:10", b21, cw, "HA8TKZ", "72"});
    const CheckReport r = own.Check();
    // The clean log's calls are in no list but their own now: the 18 worked once are unknown.
    EXPECT_EQ(r.counts[static_cast<size_t>(FindingKind::UnknownCall)], 18);
    // HA8TKZ may still turn up as a suggestion for HA8TKS, so the search is for the opening words
    // of a finding about the call itself.
    for (const Finding& f : r.findings) EXPECT_EQ(f.text.find("HA8TKZ is"), std::string::npos) << f.text;
  }
}

TEST(LogCheck, WithoutSummaryTheClassOfKorlaIni) {
  CheckFolder folder;
  folder.config[1] = "4131";  // SO-CW-HP
  // The steps of Check() are done by hand, because Check() writes the folder anew and would bring
  // back the summary removed here.
  folder.Write();
  std::filesystem::remove("S57AW.sum");
  const LogToCheck log = FindLogToCheck(folder.dir.platform, "S57AW");
  CheckSources s;
  std::string error;
  ASSERT_TRUE(LoadCheckSources(folder.dir.platform, log, s, error));
  const CheckReport r = CheckLog(s);
  EXPECT_EQ(r.className, "SO-CW-HP");
  EXPECT_EQ(r.counts[static_cast<size_t>(KindIndex(FindingKind::Category))], 5);  // the five SSB QSOs
}

// The contest day by the calendar: the first Saturday of August.
TEST(LogCheck, ContestDayIsTheFirstSaturdayOfAugust) {
  // The years reach both ends of the possible range, 1 in 2026 and 7 in 2027, and include leap
  // years, 2000 among them.
  const std::map<int, int> days = {{2023, 5}, {2024, 3}, {2025, 2}, {2026, 1}, {2027, 7}, {2028, 5}, {2000, 5}};
  for (const auto& [year, day] : days) EXPECT_EQ(ContestDay(year), day) << year;
}

// Each kind's name as the output and the man page give it, and which the robot removes.
TEST(LogCheck, KindTableEntryByEntry) {
  // The order matters as much as the content: a kind's index is its place in this table, and the
  // report's counts are indexed by it.
  const std::vector<std::pair<std::string, bool>> want = {
      {"dupe", true},          {"not-europe", true},    {"band-changes", true}, {"outside-period", true},
      {"unknown-call", false}, {"year-differs", false}, {"bad-exchange", false}, {"time", false},
      {"frequency", false},    {"category", false}};
  // Stops the test on a size mismatch, so the loop cannot read past the shorter table.
  ASSERT_EQ(kFindingRules.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(KindIndex(kFindingRules[i].kind), static_cast<int>(i));
    EXPECT_EQ(kFindingRules[i].name, want[i].first);
    EXPECT_EQ(kFindingRules[i].removed, want[i].second) << want[i].first;
  }
}

TEST(LogCheck, ClassLimitsEntryByEntry) {
  struct Want {
    std::string_view name;
    ClassModes modes;
    bool oneBand;
  };
  // In the order of the set-up's class names, since the loop compares the tables index by index; a
  // class added in the middle of one has to go to the same place in the others.
  const std::vector<Want> want = {
      {"", ClassModes::Both, false},           {"SO-MIX-HP", ClassModes::Both, false},
      {"SO-MIX-LP", ClassModes::Both, false},  {"SO-CW-HP", ClassModes::CwOnly, false},
      {"SO-CW-LP", ClassModes::CwOnly, false}, {"SO-SSB-HP", ClassModes::SsbOnly, false},
      {"SO-SSB-LP", ClassModes::SsbOnly, false}, {"SWL", ClassModes::Both, false},
      {"CHECK-LOG", ClassModes::Both, false},  {"SO-UNLIMITED", ClassModes::Both, false},
      {"SO-QRP", ClassModes::Both, false},     {"SO-ONE-BAND", ClassModes::Both, true}};
  ASSERT_EQ(kClassLimits.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(kClassLimits[i].className, want[i].name);
    EXPECT_EQ(kClassLimits[i].className, kClassNames[i]) << "the set-up's class table";
    EXPECT_EQ(kClassLimits[i].modes, want[i].modes) << want[i].name;
    EXPECT_EQ(kClassLimits[i].oneBand, want[i].oneBand) << want[i].name;
  }
}

}  // namespace
}  // namespace euhfc
