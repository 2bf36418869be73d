// The log rewrite on a logger built directly: the log file and every table rebuilt from the
// RecentList, the entries' tails refreshed, the clock's markers and the LastQso values.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/rewrite.h"
#include "editor_test_util.h"
#include "platform/screen.h"
#include "temporaries.h"

namespace euhfc {
namespace {

using test::EditorBench;
using test::PlannedQso;

// Replaces the band text (positions 7-9) or the mode text (11-12) of an entry, as the editor does.
void SetBandText(ContestModel& m, size_t i, const std::string& text) { m.recentList[i].replace(6, 3, text); }
// The text must be exactly two characters: the entry's fields are found by position, so a shorter
// or longer one would shift the time, call and numbers behind it.
void SetModeText(ContestModel& m, size_t i, const std::string& text) { m.recentList[i].replace(10, 2, text); }

// Removes entries [from, end of list) as the editor does, and rewrites: what the log holds beyond
// the list is read before the list changes.
void RemoveFromAndRewrite(EditorBench& b, size_t from) {
  std::vector<QsoRecord> beyond = ReadQsosBeyondList(b.lg().platform, b.lg().station, b.model().recentList.size());
  b.model().recentList.resize(from);
  RewriteLog(b.lg(), beyond);
}

TEST(RewriteLog, UnchangedListRewritesTheSameLogAndTheSameModel) {
  EditorBench b;
  b.LogAll({{Band::B14, Mode::Cw, "DL1ABC", "27"},
            {Band::B14, Mode::Cw, "OK1XYZ", "27"},
            {Band::B14, Mode::Cw, "DL1ABC", "31"},   // dupe
            {Band::B21, Mode::Ssb, "W1AW", "05"},    // no point: not European
            {Band::B7, Mode::Cw, "HA8QQ", "?5"}});   // point, no multiplier
  const std::string before = test::FileBytes(test::kEditorLog);
  const ScoreTable score = b.model().score;
  const std::vector<RecentEntry> list = b.model().recentList;
  std::vector<std::string> records;
  for (const CallRecord& r : b.model().callTable.records) records.emplace_back(RecordText(r));

  RewriteLog(b.lg());

  EXPECT_EQ(test::FileBytes(test::kEditorLog), before);
  EXPECT_EQ(b.model().recentList, list);
  EXPECT_EQ(b.model().score.total.points, score.total.points);
  EXPECT_EQ(b.model().score.total.multipliers, score.total.multipliers);
  EXPECT_EQ(b.model().score.total.cwQsos, score.total.cwQsos);
  EXPECT_EQ(b.model().score.total.ssbQsos, score.total.ssbQsos);
  std::vector<std::string> after;
  for (const CallRecord& r : b.model().callTable.records) after.emplace_back(RecordText(r));
  EXPECT_EQ(after, records);
  EXPECT_FALSE(test::TemporaryLeft(test::kEditorLog));
}

// Before the edit 14 MHz has two CW QSOs and 21 MHz one, with 27 counted once on each band. Moving
// DL1AAA makes it one and two; the multiplier counts stay at 1, but different QSOs now carry them.
TEST(RewriteLog, BandEditMovesCountersAndMultiplierMarks) {
  EditorBench b;
  b.LogAll({{Band::B14, Mode::Cw, "DL1AAA", "27"},
            {Band::B14, Mode::Cw, "OK1BBB", "27"},
            {Band::B21, Mode::Cw, "SP1CCC", "27"}});
  ASSERT_EQ(b.Score(Band::B14).multipliers, 1);
  // Only the entry's text changes here. The counters, the worked flags and the log still describe
  // the old band until the rewrite replays the list.
  SetBandText(b.model(), 0, "21 ");

  RewriteLog(b.lg());

  EXPECT_EQ(b.Score(Band::B14).cwQsos, 1);
  EXPECT_EQ(b.Score(Band::B21).cwQsos, 2);
  EXPECT_EQ(b.Score(Band::B14).multipliers, 1);
  EXPECT_EQ(b.Score(Band::B21).multipliers, 1);
  const std::vector<std::string> lines = b.QsoLines();
  ASSERT_EQ(lines.size(), 3u);
  // The mark goes to the first QSO in list order that carries 27 on each band.
  EXPECT_EQ(lines[0].substr(13, 3), "21 ");
  // In a log line the multiplier stands at 63-64 and the point at 69; in an entry the point stands
  // at 43 and the multiplier at 47-48. DL1AAA comes before SP1CCC in the list, so it takes the 27
  // on 21 MHz.
  EXPECT_EQ(lines[0].substr(63, 2), "27");
  EXPECT_EQ(lines[1].substr(63, 2), "27");  // OK1BBB, now the only 27 on 14 MHz
  EXPECT_EQ(lines[2].substr(63, 2), "  ");  // SP1CCC, 27 already counted on 21 MHz
  EXPECT_EQ(b.model().recentList[1].substr(47, 2), "27");
  // SP1CCC keeps its point but loses the number it had when it was logged, which shows that the
  // tails of entries nobody edited are refreshed too.
  EXPECT_EQ(b.model().recentList[2].substr(43, 6), "1     ");
  // The worked flags follow: DL1AAA worked on 21 CW only.
  const CallRecord* r = b.Record("DL1AAA");
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(IsWorkedIn(*r, BandModeColumn(Band::B21, Mode::Cw)));
  EXPECT_FALSE(IsWorkedIn(*r, BandModeColumn(Band::B14, Mode::Cw)));
}

// The first character alone decides, and its case matters: "CX" counts as CW, "cw" as SSB. The log
// line gets the standard "CW" or "SB" and the report that goes with it, whatever was typed.
TEST(RewriteLog, ModeTextIsCwOnlyWhenItBeginsWithC) {
  struct Case {
    const char* typed;
    Mode counted;
  };
  for (const Case c : {Case{"CW", Mode::Cw}, Case{"C ", Mode::Cw}, Case{"CX", Mode::Cw}, Case{"SB", Mode::Ssb},
                       Case{"XX", Mode::Ssb}, Case{"  ", Mode::Ssb}, Case{"cw", Mode::Ssb}}) {
    // Each case gets a bench of its own, since counters and log lines of an earlier case would add
    // up with this one's.
    EditorBench b;
    b.Log({Band::B14, Mode::Cw, "DL1ABC", "27"});
    SetModeText(b.model(), 0, c.typed);
    RewriteLog(b.lg());
    const std::string line = b.QsoLines().at(0);
    const bool ssb = c.counted == Mode::Ssb;
    EXPECT_EQ(line.substr(18, 2), ssb ? "SB" : "CW") << c.typed;
    // The report field is four characters wide, so "59" is followed by two blanks where "599" has
    // one; otherwise the sent number behind it would move.
    EXPECT_EQ(line.substr(42, 4), ssb ? "59  " : "599 ") << c.typed;
    EXPECT_EQ(b.Score(Band::B14).ssbQsos, ssb ? 1 : 0) << c.typed;
    EXPECT_EQ(b.Score(Band::B14).cwQsos, ssb ? 0 : 1) << c.typed;
    EXPECT_EQ(b.model().recentList[0].substr(10, 2), c.typed) << "the entry keeps what was typed";
  }
}

TEST(RewriteLog, BandTextsAreRecognisedByPrefixAndAnUnknownOneIsCountedNowhere) {
  struct Case {
    const char* typed;
    const char* written;
    Band counted;  // Band::None: no counter
  };
  for (const Case c : {Case{"160", "1.8", Band::B1_8}, Case{"1,8", "1.8", Band::B1_8}, Case{"80 ", "3.5", Band::B3_5},
                       Case{"40 ", "7  ", Band::B7}, Case{"15 ", "21 ", Band::B21}, Case{"10M", "28 ", Band::B28},
                       Case{"99 ", "?  ", Band::None}, Case{"   ", "?  ", Band::None}}) {
    EditorBench b;
    // The station is known with 33 before the QSO is logged with 27, so the record has both a
    // marker that must survive the rewrite and a number that can be told from the logged one.
    b.AddKnown({"DL1ABC    33"});
    b.Log({Band::B14, Mode::Cw, "DL1ABC", "27"});
    SetBandText(b.model(), 0, c.typed);
    RewriteLog(b.lg());
    const std::string line = b.QsoLines().at(0);
    EXPECT_EQ(line.substr(13, 3), c.written) << c.typed;
    EXPECT_EQ(b.model().recentList[0].substr(6, 3), c.typed);
    uint32_t counted = 0;
    // The bands are added up and compared with the total, so a QSO counted in the total but on no
    // band, or the reverse, is caught. The sum is 1 for a recognised band and 0 for an unknown
    // one.
    for (int band = 1; band <= kContestBands; ++band) counted += b.Score(static_cast<Band>(band)).cwQsos;
    EXPECT_EQ(b.model().score.total.cwQsos, counted) << c.typed;
    const CallRecord* r = b.Record("DL1ABC");
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(IsKnownStation(*r));
    // Band::None has no counter to look up, so this branch goes by the sum, the "-" in the log
    // line and the record's text: number at 10-11, twelve blank flag columns for six bands in two
    // modes, then the marker.
    if (c.counted == Band::None) {
      EXPECT_EQ(counted, 0u) << c.typed;
      EXPECT_EQ(b.model().score.total.points, 0u) << c.typed;
      EXPECT_EQ(line.substr(63, 7), "      -") << c.typed;
      EXPECT_EQ(RecordText(*r).substr(10, 15), "27            *") << "no flag, the number left alone";
    } else {
      EXPECT_EQ(b.Score(c.counted).cwQsos, 1) << c.typed;
      EXPECT_EQ(line.substr(63, 7), "27    1") << c.typed;
      EXPECT_TRUE(IsWorkedIn(*r, BandModeColumn(c.counted, Mode::Cw))) << c.typed;
    }
  }
}

TEST(RewriteLog, KnownStationKeepsItsMarkerAndOnlyTheFlagsOfTheQsosLeft) {
  EditorBench b;
  b.AddKnown({"DL1ABC    33"});
  b.LogAll({{Band::B14, Mode::Cw, "DL1ABC", "27"},
            {Band::B21, Mode::Cw, "DL1ABC", "28"},
            {Band::B21, Mode::Cw, "OK1XYZ", "05"}});
  // The QSOs with 28 and with OK1XYZ go, the one with 27 stays. In the record expected below the
  // number is therefore 27 again, and the single flag left, at position 18, is the one for 14 MHz
  // CW.
  RemoveFromAndRewrite(b, 1);

  const CallRecord* r = b.Record("DL1ABC");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(RecordText(*r), "DL1ABC    27      1     *");
  EXPECT_EQ(b.Record("OK1XYZ"), nullptr) << "a call of a removed QSO only is gone from the table";
  EXPECT_EQ(b.model().callTable.records.size(), 1u);
  EXPECT_EQ(b.QsoLines().size(), 1u);
}

TEST(RewriteLog, BandModeChangesStartAfreshInEveryHour) {
  EditorBench b;
  b.lg().clock.hourText = "10";
  b.LogAll({{Band::B14, Mode::Cw, "DL1AAA", "01", "10:01"},
            {Band::B14, Mode::Ssb, "DL1BBB", "02", "10:02"},
            {Band::B21, Mode::Ssb, "DL1CCC", "03", "10:03"}});
  const HourChanges live = b.model().bandModeChanges;
  RewriteLog(b.lg());
  EXPECT_TRUE(b.model().bandModeChanges == live);
  EXPECT_TRUE((b.model().bandModeChanges == HourChanges{10, 1, 2, Band::B21, Mode::Ssb}));
  EXPECT_EQ(b.lg().entry.lastQso.hour, "10");
  EXPECT_EQ(TextAt(b.platform.screen, 28, 10, 22), "  2 Band/Mode changes ");

  // The first QSO of hour 11 on another band than the QSO before it is a change of hour 11.
  b.lg().clock.hourText = "11";
  b.Log({Band::B28, Mode::Ssb, "DL1DDD", "04", "11:00"});
  RewriteLog(b.lg());
  EXPECT_TRUE((b.model().bandModeChanges == HourChanges{11, 1, 1, Band::B28, Mode::Ssb}));
  EXPECT_EQ(b.lg().entry.lastQso.hour, "11");
  EXPECT_EQ(b.lg().clock.shownHour, 11);
  EXPECT_EQ(b.lg().clock.shownMinute, 60) << "the next poll treats the minute as new";
  EXPECT_EQ(test::FileBytes(test::kEditorLog).find("Band/Mode"), std::string::npos);
  EXPECT_EQ(TextAt(b.platform.screen, 28, 10, 22), "  1 Band/Mode change  ");

  RemoveFromAndRewrite(b, 1);
  EXPECT_TRUE((b.model().bandModeChanges == HourChanges{10, 0, 0, Band::B14, Mode::Cw}))
      << "the first replayed QSO is no change";
  EXPECT_EQ(TextAt(b.platform.screen, 28, 10, 22), std::string(22, ' '));
}

// An entry holds "AUG.08" without a year, so the rewrite takes the year from the model. QSOs
// logged under 2025 come out with 2026 once yearText has changed.
TEST(RewriteLog, EveryLineCarriesTheClocksYear) {
  EditorBench b;
  b.model().yearText = "2025";
  b.LogAll({{Band::B14, Mode::Cw, "DL1AAA", "01"}, {Band::B7, Mode::Ssb, "DL1BBB", "02"}});
  b.model().yearText = "2026";
  RewriteLog(b.lg());
  for (const std::string& line : b.QsoLines()) EXPECT_EQ(line.substr(0, 11), "AUG.08.2026") << line;
}

TEST(RewriteLog, FirstQsoInListOrderScoresWhateverItsTime) {
  EditorBench b;
  // The second QSO is logged with an earlier time than the first, and the edit below moves it to
  // 11:59. If the replay sorted by time, this one would get the point and 27 would not be the
  // stored number.
  b.LogAll({{Band::B14, Mode::Cw, "DL1ABC", "27", "12:05"}, {Band::B14, Mode::Cw, "OK1XYZ", "31", "12:00"}});
  // The second QSO's call edited into the first's: now the later line in the list is the dupe,
  // although it was logged earlier in time.
  b.model().recentList[1].replace(19, 12, "DL1ABC      ");
  b.model().recentList[1].replace(13, 5, "11:59");
  RewriteLog(b.lg());
  const std::vector<std::string> lines = b.QsoLines();
  EXPECT_EQ(lines[0].substr(63, 7), "27    1");
  EXPECT_EQ(lines[1].substr(63, 7), "      -");
  EXPECT_EQ(b.model().recentList[1].substr(39, 10), "    -     ");
  // The dupe carries 31. Were its number taken into the record, 31 would stand here.
  EXPECT_EQ(RecordText(*b.Record("DL1ABC")).substr(10, 2), "27") << "a dupe leaves the stored number";
}

TEST(RewriteLog, EmptyListLeavesTheHeaderOnlyAndTheLastCallAsItWas) {
  EditorBench b;
  b.Log({Band::B14, Mode::Cw, "DL1ABC", "27"});
  // The call is set without a trailing blank, while a rewrite that finds a QSO stores "DL1ABC "
  // with one. The two can be told apart, so the check below proves that the value was left alone.
  b.lg().entry.lastQso.call = "DL1ABC";
  RemoveFromAndRewrite(b, 0);
  EXPECT_EQ(b.LogLines(), LogHeaderLines(test::kEditorCall));
  EXPECT_EQ(b.lg().entry.lastQso.call, "DL1ABC");
  EXPECT_EQ(b.lg().clock.shownHour, kNotShown);
  EXPECT_EQ(b.model().score.total.cwQsos, 0u);
  EXPECT_TRUE(b.model().callTable.records.empty());
}

// The last call is the twelve-character field up to and including its first blank. OE1234567890
// fills the field and has no blank, so the result is empty. The hour needs two digits: "09" gives
// 9, but " 9", "X9" and "1X" give kNotShown.
TEST(RewriteLog, LastCallAndClockMarkersComeFromTheNewestQso) {
  struct Case {
    const char* call;
    const char* time;
    const char* lastCall;
    int shownHour;
  };
  // Every hour of the day is read; an hour that is no number leaves no real hour shown.
  for (const Case c : {Case{"DL1ABC", "13:47", "DL1ABC ", 13}, Case{"DL1ABC/P", "09:05", "DL1ABC/P ", 9},
                       Case{"OE1234567890", "13:47", "", 13}, Case{"DL1ABC", "X3:47", "DL1ABC ", kNotShown},
                       Case{"DL1ABC", "00:05", "DL1ABC ", 0}, Case{"DL1ABC", "10:00", "DL1ABC ", 10},
                       Case{"DL1ABC", "19:30", "DL1ABC ", 19}, Case{"DL1ABC", "23:59", "DL1ABC ", 23},
                       Case{"DL1ABC", "X9:30", "DL1ABC ", kNotShown}, Case{"DL1ABC", "1X:30", "DL1ABC ", kNotShown},
                       Case{"DL1ABC", " 9:30", "DL1ABC ", kNotShown}}) {
    EditorBench b;
    // The older QSO has another call and the hour 8, which no case expects, so a marker taken from
    // the wrong entry would be noticed.
    b.Log({Band::B14, Mode::Cw, "OK1XYZ", "01", "08:00"});
    b.Log({Band::B14, Mode::Cw, c.call, "27", "08:00"});
    // The time is put into the entry after logging, so that texts such as "X3:47" reach the
    // rewrite without having to pass through the logging of a QSO.
    b.model().recentList[1].replace(13, 5, c.time);
    RewriteLog(b.lg());
    EXPECT_EQ(b.lg().entry.lastQso.call, c.lastCall) << c.call;
    EXPECT_EQ(b.lg().clock.shownHour, c.shownHour) << c.time;
    EXPECT_EQ(b.lg().clock.shownMinute, 60);
  }
}

TEST(RewriteLog, OperatorsBandModeAndHourTextStay) {
  EditorBench b;
  // Band, mode and hour text are chosen to differ from both QSOs logged below. If the replay left
  // its own values behind, 28 MHz, CW or "11" would show up in the checks.
  b.model().band = Band::B3_5;
  b.model().mode = Mode::Ssb;
  b.lg().clock.hourText = "14";
  b.LogAll({{Band::B14, Mode::Cw, "DL1ABC", "27", "10:00"}, {Band::B28, Mode::Cw, "OK1XYZ", "31", "11:00"}});
  RewriteLog(b.lg());
  EXPECT_EQ(b.model().band, Band::B3_5);
  EXPECT_EQ(b.model().mode, Mode::Ssb);
  EXPECT_EQ(b.lg().clock.hourText, "14");
}

TEST(RewriteLog, ShowsTheProgressLineWithTheCountInWhiteOnBlue) {
  EditorBench b;
  for (int i = 0; i < 12; ++i) b.Log({Band::B14, Mode::Cw, "DL" + std::to_string(i) + "ABC", "27"});
  Screen& s = b.platform.screen;
  TextBackground(s, 1);
  RewriteLog(b.lg());
  // The count is right-aligned in five columns behind the colon. With 12 QSOs its first digit
  // falls on column 34, which is why the colour is checked there as well as at the start of the
  // text.
  EXPECT_EQ(TextAt(s, 17, 16, 24), "Rewriting Log:   12 QSOs");
  EXPECT_EQ(TextColorAt(s, 17, 16), 15);
  EXPECT_EQ(BackColorAt(s, 17, 16), 1);
  EXPECT_EQ(TextColorAt(s, 34, 16), 15);
  EXPECT_EQ(TextAt(s, 3, 15, 48), std::string(48, ' '));
  EXPECT_EQ(TextAt(s, 32, 17, 5), "     ");
}

// The replay takes every call into the CallTable: a dupe of a call beyond the 3000th is still found,
// as at the next start.
TEST(RewriteLog, ReplayFindsTheDupeOfALateCall) {
  EditorBench b;
  std::vector<std::string> calls;
  // The calls are all different: i % 10 and i / 10 % 26 together fix i within a block of 260, and
  // i / 260 names the block, up to 11 here. Number 3050 becomes DL0LTI.
  for (int i = 0; i < 3100; ++i) {
    calls.push_back("DL" + std::to_string(i % 10) + static_cast<char>('A' + i / 260 % 26) +
                    static_cast<char>('A' + i / 10 % 26) + static_cast<char>('A' + i % 26));
  }
  std::vector<PlannedQso> qsos;
  for (const std::string& c : calls) qsos.push_back({Band::B14, Mode::Cw, c, "27"});
  qsos.push_back({Band::B14, Mode::Cw, calls[3050], "31"});
  b.LogMany(qsos);
  const std::string before = test::FileBytes(test::kEditorLog);
  // The dupe has to be recognised at logging already; otherwise the comparison after the rewrite
  // would only show that the same miss happened twice.
  ASSERT_EQ(b.QsoLines().back().substr(63, 7), "      -");

  RewriteLog(b.lg());

  EXPECT_EQ(b.model().callTable.records.size(), 3100u);
  EXPECT_EQ(b.QsoLines().back().substr(63, 7), "      -");
  EXPECT_EQ(test::FileBytes(test::kEditorLog), before);
  // One point for each of the 3100 different calls and none for the dupe, which adds no record
  // either.
  EXPECT_EQ(b.model().score.total.points, 3100u);
}

TEST(QsoRecord, EntryFieldsByPositionAndTheHeadTheRewriteKeeps) {
  const std::string entry = "AUG.0814  CW 13:47 DL1ABC       27   05    1   05";
  const QsoRecord q = QsoRecordFromEntry(entry);
  EXPECT_EQ(q.date, "AUG.08");
  EXPECT_EQ(q.bandText, "14 ");
  EXPECT_EQ(q.band, Band::B14);
  EXPECT_EQ(q.modeText, "CW");
  EXPECT_EQ(q.time, "13:47");
  EXPECT_EQ(q.call, "DL1ABC      ");
  EXPECT_EQ(q.sent, "27");
  EXPECT_EQ(q.received, "05");
  // The head is everything up to the received number, positions 0 to 38. Point and multiplier
  // behind it are left out because the replay works them out anew.
  EXPECT_EQ(EntryHead(q), entry.substr(0, 39));
  // A short entry (a saved editor line) reads as blanks where it ends.
  EXPECT_EQ(QsoRecordFromEntry("AUG.0814  CW").call, std::string(12, ' '));
}

TEST(QsoRecord, LogLinesReadBackAsTheRestoreReadsThem) {
  std::string lastTime;
  QsoRecord q;
  // Older spellings are normalised on reading: "160" becomes the band text "1.8" and "PH" becomes
  // "SB", each in the width an entry uses.
  ASSERT_TRUE(QsoRecordFromLogLine("AUG.08.2026  160  PH  13:47  DL1ABC/P     59  27    59  05     05    1", q,
                                   lastTime));
  EXPECT_EQ(q.date, "AUG.08");
  EXPECT_EQ(q.band, Band::B1_8);
  EXPECT_EQ(q.bandText, "1.8");
  EXPECT_EQ(q.mode, Mode::Ssb);
  EXPECT_EQ(q.modeText, "SB");
  EXPECT_EQ(q.time, "13:47");
  EXPECT_EQ(q.call, "DL1ABC/P    ");
  EXPECT_EQ(q.sent, "27");
  EXPECT_EQ(q.received, "05");
  ASSERT_TRUE(QsoRecordFromLogLine("AUG.08.2026  7    CW  13:48  OE1234567890 599 27    599 ?5           1", q,
                                   lastTime));
  EXPECT_EQ(q.bandText, "7  ");
  EXPECT_EQ(q.call, "OE1234567890");
  EXPECT_EQ(q.received, "?5");
  // The line ends within its call field and has no exchange, so it is refused with false.
  EXPECT_FALSE(QsoRecordFromLogLine("AUG.08.2026  7    CW  13:48  DL1", q, lastTime));
}

// A line in the LogLine's columns is read by them, as the restore reads it: a blank in a hand-edited
// call field moves neither the exchange nor the number. A line out of the columns is read by words.
TEST(QsoRecord, ALineInTheColumnsIsReadByThem) {
  std::string lastTime;
  QsoRecord q;
  ASSERT_TRUE(QsoRecordFromLogLine("AUG.08.2026  14   CW  13:47  DL1 ABC      599 27    599 05     05    1", q,
                                   lastTime));
  EXPECT_EQ(q.date, "AUG.08");
  EXPECT_EQ(q.band, Band::B14);
  EXPECT_EQ(q.mode, Mode::Cw);
  EXPECT_EQ(q.time, "13:47");
  EXPECT_EQ(lastTime, "13:47");
  EXPECT_EQ(q.call, "DL1 ABC     ");
  EXPECT_EQ(q.sent, "27");
  EXPECT_EQ(q.received, "05");
  // The same QSO a column to the right is no longer in the columns: its words are read.
  ASSERT_TRUE(QsoRecordFromLogLine(" AUG.08.2026  14   CW  13:48  DL1 ABC      599 27    599 05     05    1", q,
                                   lastTime));
  EXPECT_EQ(q.date, "AUG.08");
  EXPECT_EQ(q.time, "13:48");
  EXPECT_EQ(q.call, "DL1 ABC     ");
  // The blank in the call makes one word more, so the exchange is read one word early: "ABC"
  // stands in for the first report, "599" cut to two characters is the sent number, "27" passes
  // for the second report and the next "599" gives the received number.
  EXPECT_EQ(q.sent, "59");
  EXPECT_EQ(q.received, "59");
}

// The restore writes a line whose date it could not read with blanks in the date columns; its first
// word is the band. A dated line moved right past those columns still has its date first.
TEST(QsoRecord, ABlankDateLogLineKeepsItsOtherFields) {
  // The time starts with a value of its own, so that the check for 13:49 shows it was replaced by
  // the line's.
  std::string lastTime = "12:00";
  QsoRecord q;
  ASSERT_TRUE(QsoRecordFromLogLine("             21   SB  13:49  OK1ABC       59  31    59  05     05    1", q,
                                   lastTime));
  EXPECT_EQ(q.date, std::string(6, ' '));
  EXPECT_EQ(q.band, Band::B21);
  EXPECT_EQ(q.bandText, "21 ");
  EXPECT_EQ(q.mode, Mode::Ssb);
  EXPECT_EQ(q.time, "13:49");
  EXPECT_EQ(lastTime, "13:49");
  EXPECT_EQ(q.call, "OK1ABC      ");
  EXPECT_EQ(q.sent, "31");
  EXPECT_EQ(q.received, "05");
  // Here the date columns are blank too, yet the first word is a date and not a band. Blank
  // columns alone therefore don't mean that the date is missing. The received number ends the line
  // and is still read.
  ASSERT_TRUE(QsoRecordFromLogLine("            AUG.08.2026  7    CW  13:50  DL1ABC       599 27    599 44", q,
                                   lastTime));
  EXPECT_EQ(q.date, "AUG.08");
  EXPECT_EQ(q.band, Band::B7);
  EXPECT_EQ(q.mode, Mode::Cw);
  EXPECT_EQ(q.time, "13:50");
  EXPECT_EQ(q.call, "DL1ABC      ");
  EXPECT_EQ(q.sent, "27");
  EXPECT_EQ(q.received, "44");
}

}  // namespace
}  // namespace euhfc
