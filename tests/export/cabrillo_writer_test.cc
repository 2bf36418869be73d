// The Cabrillo writer from tables: QSO lines, the claimed score, the summary facts and categories, the
// header tags.
#include "core/log_line.h"
#include "export/cabrillo_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "core/call_table.h"
#include "core/log_file.h"

namespace euhfc {
namespace {

// Builds the log line with FormatLogLine, the logger's formatter, so the cases follow its column
// layout without spelling it out. An empty date or Band::None goes through unchecked, which is how
// the cases make lines the converter has to refuse. The sent exchange is fixed at 85 and no report
// is set, yet the expected lines below show 599 for CW and 59 for SSB.
std::string Logged(Band band, Mode mode, std::string_view call, std::string_view number,
                   std::string_view date = "AUG.08.2026", std::string_view time = "12:34") {
  QsoLine q;
  q.date = date;
  q.band = band;
  q.mode = mode;
  q.time = time;
  q.call = call;
  q.sentExchange = "85";
  q.number = number;
  // The received number doubles as the multiplier here, so a line from this helper has a filled
  // multiplier column. SplitLogWords is tested below with such a line and with one whose column is
  // blank.
  q.multiplier = number;
  q.point = "1";
  return FormatLogLine(q);
}

// One input line beside the one Cabrillo line it must give; the name is printed when the
// comparison fails.
struct QsoCase {
  const char* name;
  std::string line;
  std::string expected;  // without the line end; empty: not written
};

TEST(ConvertCabrilloQso, Lines) {
  // Lines are typed out by hand where Logged is not enough: a one-digit hour, tabs between the
  // words, band 50, mode FM, a missing received number. A single unreadable word is enough to
  // refuse the line: AUG.0X.2026 gives nothing although its band, mode, time and call are good.
  // The hour is padded, so 9:05 becomes 0905.
  const QsoCase cases[] = {
      {"CW on 14 MHz", Logged(Band::B14, Mode::Cw, "OK1XYZ", "73"),
       "QSO: 14000 CW 2026-08-08 1234 DL1ABC        599 85     OK1XYZ        599 73"},
      {"SSB is PH", Logged(Band::B7, Mode::Ssb, "G4ABC", "05", "DEC.31.2026", "23:59"),
       "QSO:  7000 PH 2026-12-31 2359 DL1ABC        59  85     G4ABC         59  05"},
      {"12-character call", Logged(Band::B1_8, Mode::Cw, "UA9ABCDEFGHI", "44", "JAN.01.2027", "00:00"),
       "QSO:  1800 CW 2027-01-01 0000 DL1ABC        599 85     UA9ABCDEFGHI  599 44"},
      {"? in the received number", Logged(Band::B3_5, Mode::Ssb, "HA8QQ", "?1"),
       "QSO:  3500 PH 2026-08-08 1234 DL1ABC        59  85     HA8QQ         59  ?1"},
      {"21 MHz", Logged(Band::B21, Mode::Cw, "EA3XX", "12"),
       "QSO: 21000 CW 2026-08-08 1234 DL1ABC        599 85     EA3XX         599 12"},
      {"28 MHz", Logged(Band::B28, Mode::Cw, "F5AAA", "12"),
       "QSO: 28000 CW 2026-08-08 1234 DL1ABC        599 85     F5AAA         599 12"},
      {"one-digit hour", "AUG.08.2026  14   CW  9:05   OK1XYZ       599 85    599 73     73    1",
       "QSO: 14000 CW 2026-08-08 0905 DL1ABC        599 85     OK1XYZ        599 73"},
      {"tabs are blanks", "AUG.08.2026\t14\tCW\t12:34\tOK1XYZ\t599\t85\t599\t73\t1",
       "QSO: 14000 CW 2026-08-08 1234 DL1ABC        599 85     OK1XYZ        599 73"},
      {"unknown band", Logged(Band::None, Mode::Cw, "OK1XYZ", "73"), ""},
      {"band 50", "AUG.08.2026  50   CW  12:34  OK1XYZ       599 85    599 73     73    1", ""},
      {"unknown month", Logged(Band::B14, Mode::Cw, "OK1XYZ", "73", "XYZ.08.2026"), ""},
      {"date of digits", "08.08.2026   14   CW  12:34  OK1XYZ       599 85    599 73     73    1", ""},
      {"day not a number", Logged(Band::B14, Mode::Cw, "OK1XYZ", "73", "AUG.0X.2026"), ""},
      {"time without a colon", Logged(Band::B14, Mode::Cw, "OK1XYZ", "73", "AUG.08.2026", "12.34"), ""},
      {"unknown mode", "AUG.08.2026  14   FM  12:34  OK1XYZ       599 85    599 73     73    1", ""},
      {"no received number", "AUG.08.2026  14   CW  12:34  OK1XYZ       599 85    599", ""},
      {"a blank date", Logged(Band::B14, Mode::Cw, "OK1XYZ", "73", ""), ""},
      {"a date word after eleven blanks is still the date",
       "            AUG.08.2026  14   CW  12:34  OK1XYZ       599 85    599 73",
       "QSO: 14000 CW 2026-08-08 1234 DL1ABC        599 85     OK1XYZ        599 73"},
  };
  for (const auto& c : cases) {
    // The line end is added to filled expectations alone. A refused line must give an empty
    // string, since a bare CR LF would put a blank line among the QSO lines.
    std::string expected = c.expected.empty() ? "" : c.expected + "\r\n";
    EXPECT_EQ(ConvertCabrilloQso(c.line, "DL1ABC"), expected) << c.name;
  }
}

// A line the restore wrote with an empty date: no date word, and every other word in its place (such
// a line is not converted, but must not be read as a date "14", band "CW" and so on).
TEST(SplitLogWords, ABlankDateLeavesOnlyTheDateEmpty) {
  // The two lines differ in the multiplier column. In the second it is blank, so the word after
  // the received number is the point: the "1" must land in point and leave multiplier empty.
  // Counting words from the left would put it one field too early.
  const std::pair<std::string, std::string_view> lines[] = {
      {Logged(Band::B14, Mode::Cw, "OK1XYZ", "73", ""), "73"},
      {std::string(11, ' ') + "  14   CW  12:34  OK1XYZ       599 85    599 73           1", ""},
  };
  for (const auto& [line, multiplier] : lines) {
    // With the date blank, the first word on the line is the band. The reader has to notice the
    // missing date, or the fields after it would each take their neighbour's word.
    LoggedQso w = SplitLogWords(line);
    EXPECT_EQ(w.date, "") << line;
    EXPECT_EQ(w.band, "14") << line;
    EXPECT_EQ(w.mode, "CW") << line;
    EXPECT_EQ(w.time, "12:34") << line;
    EXPECT_EQ(w.call, "OK1XYZ") << line;
    EXPECT_EQ(w.sentReport, "599") << line;
    EXPECT_EQ(w.sentNumber, "85") << line;
    EXPECT_EQ(w.receivedReport, "599") << line;
    EXPECT_EQ(w.receivedNumber, "73") << line;
    EXPECT_EQ(w.multiplier, multiplier) << line;
    EXPECT_EQ(w.point, "1") << line;
  }
}

TEST(ConvertCabrilloQso, TemplateColumns) {
  // The template counts columns from 1 and substr from 0, so a field of columns a to b is read as
  // substr(a - 1, b - a + 1): the sent call in 31-43 is substr(30, 13).
  std::string out = ConvertCabrilloQso(Logged(Band::B14, Mode::Cw, "OK1XYZ", "73"), "OK1ABC/P");
  // Columns of the QSO template: freq 6-10, mode 12-13, date 15-24, time 26-29, sent call 31-43,
  // sent report 45-47, sent exchange 49-54, call 56-68, report 70-72, exchange 74-79.
  EXPECT_EQ(out.substr(5, 5), "14000");
  EXPECT_EQ(out.substr(11, 2), "CW");
  EXPECT_EQ(out.substr(14, 10), "2026-08-08");
  EXPECT_EQ(out.substr(25, 4), "1234");
  // The comparison includes the padding: OK1ABC/P has 8 characters, and 5 blanks fill the 13
  // columns. A field that is too short would move the columns after it.
  EXPECT_EQ(out.substr(30, 13), "OK1ABC/P     ");
  EXPECT_EQ(out.substr(44, 3), "599");
  EXPECT_EQ(out.substr(48, 6), "85    ");
  EXPECT_EQ(out.substr(55, 13), "OK1XYZ       ");
  EXPECT_EQ(out.substr(69, 3), "599");
  // No length is given, so this takes the rest of the line. The received exchange is the last
  // field and is followed directly by CR LF, without blanks up to column 79.
  EXPECT_EQ(out.substr(73), "73\r\n");
}

// The claimed score is the logger's rules over the QSOs, not the log's columns: every point and
// multiplier column below is wrong on purpose.
TEST(ClaimedScore, RecomputedByTheCountryTable) {
  struct Qso {
    Band band;
    Mode mode;
    const char* call;
    const char* number;
  };
  // The order of the rows matters, as a QSO is a dupe or brings a new multiplier only by what came
  // before it. The second row, for example, brings neither a point nor its 31, so 31 is still new
  // when the SSB row logs it.
  constexpr Qso kQsos[] = {
      {Band::B14, Mode::Cw, "E73A", "27"},      // 1 point, multiplier 27 on 14
      {Band::B14, Mode::Cw, "E73A", "31"},      // dupe: nothing
      {Band::B14, Mode::Ssb, "E73A", "31"},     // another mode: 1 point, multiplier 31
      {Band::B14, Mode::Cw, "CT9ABC", "44"},    // Madeira, Africa: nothing
      {Band::B14, Mode::Cw, "OX3XR", "45"},     // Greenland, North America: nothing
      {Band::B14, Mode::Cw, "F/DL8LR", "27"},   // France: 1 point, 27 counted already
      {Band::B21, Mode::Cw, "R7AA", "27"},      // European Russia: 1 point, 27 new on 21
      {Band::B21, Mode::Cw, "UA9ABC", "50"},    // Asiatic Russia: nothing
      {Band::B21, Mode::Cw, "RM9M/6", "?5"},    // European Russia: 1 point, no plain number
      {Band::B21, Mode::Cw, "DL1ABC/MM", "60"}, // in no country: nothing
      {Band::B21, Mode::Cw, "1A0KM", "60"},     // Order of Malta: 1 point, multiplier 60
  };
  // One tally lives through the whole loop: it remembers the calls worked and the numbers counted
  // as well as the score. A fresh tally for each QSO would never see a dupe.
  ClaimedTally tally;
  for (const Qso& x : kQsos) {
    // Each line claims multiplier 99 and one point. Adding up the point column would give 11 for
    // the eleven rows instead of 6.
    QsoLine q{"AUG.08.2026", x.band, x.mode, "12:34", x.call, "85", x.number, "99", "1"};
    ClaimedQso c;
    // True means that the line was read as a QSO, not that it scores: CT9ABC and DL1ABC/MM pass
    // here as well and bring nothing in the tally.
    ASSERT_TRUE(ReadClaimedQso(FormatLogLine(q), BuiltInCountries(), c)) << x.call;
    TallyClaimedQso(tally, c);
  }
  // The points come from E73A on CW and on SSB, F/DL8LR, R7AA, RM9M/6 and 1A0KM. The multipliers
  // are 27 and 31 on 14 MHz, and 27 and 60 on 21 MHz. RM9M/6 adds a point but no multiplier
  // because of its "?5".
  EXPECT_EQ(tally.score.points, 6u);
  EXPECT_EQ(tally.score.multipliers, 4u);
}

// A non-European QSO makes its call worked: the same call key logged again is a dupe, as in the
// logger, even when the longer call behind it is European.
TEST(ClaimedScore, ANonScoringQsoStillMakesTheNextADupe) {
  ClaimedTally tally;
  // The call key is the first ten characters, here DL1ABCDE/E for all three calls. The first one,
  // in the Canary Islands, scores nothing but takes the key, so both Spanish calls after it are
  // dupes. If only scoring QSOs were remembered, the second call would earn a point.
  for (const char* call : {"DL1ABCDE/EA8", "DL1ABCDE/EA1", "DL1ABCDE/EA1"}) {
    QsoLine q{"AUG.08.2026", Band::B7, Mode::Cw, "12:34", call, "85", "11", "", "-"};
    ClaimedQso c;
    ASSERT_TRUE(ReadClaimedQso(FormatLogLine(q), BuiltInCountries(), c));
    TallyClaimedQso(tally, c);
  }
  EXPECT_EQ(tally.score.points, 0u);
  ClaimedQso none;
  // A line that is no QSO gives false, so a caller must look at the result before it tallies the
  // record.
  EXPECT_FALSE(ReadClaimedQso("no QSO line at all", BuiltInCountries(), none));
}

// The worked table answers as a set of the first ten characters of the call and the column does:
// keys of every length (longer ones cut, a NUL byte inside), many columns, enough keys to grow often.
TEST(WorkedSet, AsASetOfKeyAndColumn) {
  // The seed is fixed, so each run draws the same keys and the n printed on a failure leads back
  // to the same insertion.
  std::mt19937 rng(31);
  WorkedSet worked;
  std::set<std::pair<std::string, int>> reference;
  // An array of single characters has no terminator, so sizeof gives exactly the seven choices.
  // The NUL is appended to the key as an ordinary character; a table that treated keys as C
  // strings would confuse keys that differ only behind it.
  const char kCharacters[] = {'D', 'L', '1', 'A', '/', '\0', 'P'};
  for (int n = 0; n < 60000; ++n) {
    std::string key;
    // The length runs from 0 to 12, so the empty key occurs, and so do keys of 11 and 12
    // characters that are longer than the table keeps.
    for (size_t i = rng() % 13; i > 0; --i) key += kCharacters[rng() % sizeof kCharacters];
    const int column = static_cast<int>(rng() % 12);
    // The reference cuts the key itself, as std::set would otherwise hold two long keys with the
    // same first ten characters apart. The second member of insert's result is true when the pair
    // was new, the same answer InsertWorked has to give.
    const bool fresh = reference.insert({key.substr(0, kCallKeyLength), column}).second;
    ASSERT_EQ(InsertWorked(worked, key, column), fresh) << n;
  }
  EXPECT_EQ(worked.size, reference.size());
  // Guards the test itself: if the random keys repeated too often, the table would stay small and
  // its growth would hardly be tried.
  EXPECT_GT(reference.size(), 10000u);
}

TEST(SummaryFacts, FromTheHeadersTheLoggerWrites) {
  const std::vector<std::string> dialog = {"Contest     : EUROPEAN HF CHAMPIONSHIP",
                                           "Station     : DL1ABC",
                                           "Country team: Germany",
                                           "Class       : SO-CW-LP",
                                           "E-mail      : dl1abc@example.org",
                                           "Address     : Hans Muster",
                                           "              Hauptstrasse 1",
                                           "              ",
                                           "",
                                           "                SCORE TABLE",
                                           "---------------------------------",
                                           "Class  : not read past the dashes"};
  // Reading must stop at the row of dashes, or the "Class" line behind it would replace SO-CW-LP.
  SummaryFacts f = ReadSummaryFacts(dialog);
  EXPECT_TRUE(f.found);
  EXPECT_EQ(f.className, "SO-CW-LP");
  EXPECT_EQ(f.email, "dl1abc@example.org");
  // The indented lines continue the address. The one with nothing but blanks is dropped, and the
  // SCORE TABLE title, indented too, must not become a third address line.
  EXPECT_EQ(f.address, (std::vector<std::string>{"Hans Muster", "Hauptstrasse 1"}));

  // A class changed over a taken-over header, and the fallback header of a quit without a summary.
  SummaryFacts changed = ReadSummaryFacts({"Station     : DL1ABC", "Class   : SO-SSB-HP", "E-mail      : "});
  // The label is padded differently here ("Class   :"), so the match cannot depend on the column
  // of the colon.
  EXPECT_EQ(changed.className, "SO-SSB-HP");
  EXPECT_EQ(changed.email, "");
  SummaryFacts fallback = ReadSummaryFacts({"Contest       : EUROPEAN HF CHAMPIONSHIP", "Station       : DL1ABC",
                                            "National entry: ", "Category      : CHECK-LOG", "E-mail        : ",
                                            "Address       : ", "", "", "", "        SCORE TABLE"});
  // This header names the class under "Category" instead of "Class", and both labels must fill
  // className.
  EXPECT_EQ(fallback.className, "CHECK-LOG");
  EXPECT_TRUE(fallback.address.empty());
  EXPECT_TRUE(fallback.email.empty());
}

TEST(CabrilloCategory, ByClass) {
  // Each class's tags are the words of its designation (operator, band, power, mode); "" is a tag
  // the designation has no word for.
  struct Case {
    const char* className;
    const char* op;
    const char* band;
    const char* power;
    const char* mode;
    // Tells whether a note is expected, not how it reads.
    bool note;
  };
  // The class has to match as a whole: SO-QRP-X gets the defaults and a note although it begins
  // with SO-QRP. ONE-BAND is no final band but a mark that FitCategoryToLog replaces once the QSOs
  // are counted.
  const Case cases[] = {
      {"SO-MIX-HP", "SINGLE-OP", "ALL", "HIGH", "MIXED", false},
      {"SO-MIX-LP", "SINGLE-OP", "ALL", "LOW", "MIXED", false},
      {"SO-CW-HP", "SINGLE-OP", "ALL", "HIGH", "CW", false},
      {"SO-CW-LP", "SINGLE-OP", "ALL", "LOW", "CW", false},
      {"SO-SSB-HP", "SINGLE-OP", "ALL", "HIGH", "SSB", false},
      {"SO-SSB-LP", "SINGLE-OP", "ALL", "LOW", "SSB", false},
      {"SWL", "CHECKLOG", "ALL", "HIGH", "MIXED", true},
      {"CHECK-LOG", "CHECKLOG", "ALL", "HIGH", "MIXED", false},
      {"SO-UNLIMITED", "SINGLE-OP-UNLIMITED", "", "", "", false},
      {"SO-QRP", "SINGLE-OP", "ALL", "QRP", "", false},
      {"SO-ONE-BAND", "SINGLE-OP", "ONE-BAND", "", "", false},
      {"MULTI", "SINGLE-OP", "ALL", "HIGH", "MIXED", true},
      {"SO-QRP-X", "SINGLE-OP", "ALL", "HIGH", "MIXED", true},
  };
  for (const auto& c : cases) {
    SummaryFacts f;
    f.found = true;
    f.className = c.className;
    CabrilloCategory got = CategoryFor(f);
    EXPECT_EQ(got.op, c.op) << c.className;
    EXPECT_EQ(got.band, c.band) << c.className;
    EXPECT_EQ(got.power, c.power) << c.className;
    EXPECT_EQ(got.mode, c.mode) << c.className;
    EXPECT_EQ(!got.note.empty(), c.note) << c.className;
  }
  // Default facts stand for a log without a summary. The tags are those of an unknown class, and
  // the note must be there so that the operator learns of the assumption.
  CabrilloCategory none = CategoryFor(SummaryFacts{});
  EXPECT_EQ(none.op, "SINGLE-OP");
  EXPECT_EQ(none.band, "ALL");
  EXPECT_EQ(none.mode, "MIXED");
  EXPECT_EQ(none.power, "HIGH");
  EXPECT_FALSE(none.note.empty());
}

TEST(LogQsoCounts, ByBandAndModeOfTheLinesThatConvert) {
  LogQsoCounts counts;
  AddLineCounts(counts, Logged(Band::B14, Mode::Cw, "OK1XYZ", "73"));
  AddLineCounts(counts, Logged(Band::B14, Mode::Ssb, "OK1XYZ", "73"));
  AddLineCounts(counts, Logged(Band::B1_8, Mode::Cw, "G4ABC", "12"));
  AddLineCounts(counts, "AUG.08.2026  21   RY  12:34  OK1XYZ       599 85    599 73     73    1");
  AddLineCounts(counts, Logged(Band::None, Mode::Cw, "OK1XYZ", "73"));               // not written
  AddLineCounts(counts, Logged(Band::B28, Mode::Cw, "OK1XYZ", "73", "XYZ.08.2026"));  // not written
  // The bands run from 1.8 to 28 MHz. The RY line counts under 21 MHz and as RTTY, and the two
  // refused lines add nothing, so bands and modes both add up to 4.
  EXPECT_EQ(counts.bands, (std::array<uint32_t, 6>{1, 0, 0, 2, 1, 0}));
  EXPECT_EQ(counts.cw, 2u);
  EXPECT_EQ(counts.phone, 1u);
  EXPECT_EQ(counts.rtty, 1u);
}

TEST(FitCategoryToLog, OneBandAndSingleModeAgainstTheQsos) {
  struct Case {
    const char* className;
    LogQsoCounts counts;
    const char* band;  // CATEGORY-BAND as written ("" left out)
    std::vector<std::string> notes;
  };
  // Takes the band counts from 160 m up to 10 m, then CW, phone and RTTY.
  auto bands = [](std::array<uint32_t, 6> b, uint32_t cw, uint32_t phone, uint32_t rtty = 0) {
    LogQsoCounts c;
    c.bands = b;
    c.cw = cw;
    c.phone = phone;
    c.rtty = rtty;
    return c;
  };
  // The band with the most QSOs wins, and on a tie the lower one: 3 on 80 m and 3 on 20 m give
  // 80M. For a single-mode class the QSOs of the other modes are counted together, RTTY included,
  // so 8 CW and 1 RTTY give "1 QSO not in CW". SO-QRP names no mode and gets no such note.
  const Case cases[] = {
      {"SO-ONE-BAND", bands({0, 0, 5, 0, 0, 0}, 3, 2), "40M", {}},
      {"SO-ONE-BAND", bands({1, 0, 0, 0, 0, 0}, 1, 0), "160M", {}},
      {"SO-ONE-BAND", bands({0, 0, 0, 0, 0, 9}, 9, 0), "10M", {}},
      {"SO-ONE-BAND", bands({0, 1, 0, 7, 0, 0}, 8, 0), "20M", {"QSOs on 2 bands for a one-band entry: CATEGORY-BAND 20M"}},
      {"SO-ONE-BAND", bands({0, 3, 0, 3, 0, 1}, 7, 0), "80M", {"QSOs on 3 bands for a one-band entry: CATEGORY-BAND 80M"}},
      {"SO-ONE-BAND", bands({0, 0, 0, 0, 0, 0}, 0, 0), "", {"No QSO in the log: CATEGORY-BAND left out"}},
      {"SO-MIX-HP", bands({1, 1, 1, 1, 1, 1}, 3, 3), "ALL", {}},
      {"SO-CW-LP", bands({0, 0, 0, 9, 0, 0}, 9, 0), "ALL", {}},
      {"SO-CW-LP", bands({0, 0, 0, 9, 0, 0}, 7, 2), "ALL", {"2 QSOs not in CW: sent as CATEGORY-MODE CW"}},
      {"SO-CW-HP", bands({0, 0, 0, 9, 0, 0}, 8, 0, 1), "ALL", {"1 QSO not in CW: sent as CATEGORY-MODE CW"}},
      {"SO-SSB-HP", bands({0, 0, 0, 9, 0, 0}, 1, 8), "ALL", {"1 QSO not in SSB: sent as CATEGORY-MODE SSB"}},
      {"SO-SSB-LP", bands({0, 0, 0, 9, 0, 0}, 0, 9), "ALL", {}},
      {"SO-QRP", bands({0, 0, 0, 9, 0, 0}, 4, 5), "ALL", {}},
      {"SO-UNLIMITED", bands({9, 0, 0, 9, 0, 0}, 4, 14), "", {}},
  };
  for (const auto& c : cases) {
    SummaryFacts f;
    f.found = true;
    f.className = c.className;
    std::vector<std::string> notes;
    CabrilloCategory got = FitCategoryToLog(CategoryFor(f), c.counts, notes);
    EXPECT_EQ(got.band, c.band) << c.className;
    EXPECT_EQ(notes, c.notes) << c.className;
    EXPECT_EQ(got.mode, CategoryFor(f).mode) << c.className;  // the class's mode is what is sent
    // Columns 13 to 80 of a screen row leave room for 68 characters.
    for (const std::string& n : notes) EXPECT_LE(n.size(), 68u) << n;  // one screen row from column 13
  }
}

TEST(CabrilloHeader, TagsInOrderEmptyOnesLeftOut) {
  CabrilloHeaderFacts f;
  f.ownCall = "DL1ABC";
  f.category = CategoryFor(SummaryFacts{});
  // Points and multipliers; the header writes their product, 150 * 40 = 6000.
  f.score = {150, 40};
  f.createdBy = "euhfc-export-cabrillo 9.9";
  EXPECT_EQ(CabrilloHeader(f),
            "START-OF-LOG: 3.0\r\nCONTEST: EUHFC\r\nCALLSIGN: DL1ABC\r\nCATEGORY-OPERATOR: SINGLE-OP\r\n"
            "CATEGORY-BAND: ALL\r\nCATEGORY-MODE: MIXED\r\nCATEGORY-POWER: HIGH\r\nCLAIMED-SCORE: 6000\r\n"
            "OPERATORS: DL1ABC\r\nCREATED-BY: euhfc-export-cabrillo 9.9\r\n");
  f.summary.email = "dl1abc@example.org";
  // \x81 is the u umlaut of code page 437, and the header spells it "ue". The "l" behind the
  // escape ends it; a hex digit there would be taken into it.
  f.summary.address = {"Hans M\x81ller", "Hauptstrasse 1"};
  std::string h = CabrilloHeader(f);
  EXPECT_NE(h.find("CLAIMED-SCORE: 6000\r\nOPERATORS: DL1ABC\r\nEMAIL: dl1abc@example.org\r\nADDRESS: Hans Mueller\r\n"
                   "ADDRESS: Hauptstrasse 1\r\nCREATED-BY: "),
            std::string::npos)
      << h;
  EXPECT_EQ(CabrilloFooter(), "END-OF-LOG:\r\n");

  // The tags a designation has no word for are not written.
  SummaryFacts unlimited;
  unlimited.found = true;
  unlimited.className = "SO-UNLIMITED";
  f.category = CategoryFor(unlimited);
  // The facts are reused from above, so the summary is emptied or the EMAIL and ADDRESS lines
  // would appear again. The category stays, as the header takes it from its own field.
  f.summary = {};
  EXPECT_EQ(CabrilloHeader(f),
            "START-OF-LOG: 3.0\r\nCONTEST: EUHFC\r\nCALLSIGN: DL1ABC\r\nCATEGORY-OPERATOR: SINGLE-OP-UNLIMITED\r\n"
            "CLAIMED-SCORE: 6000\r\nOPERATORS: DL1ABC\r\nCREATED-BY: euhfc-export-cabrillo 9.9\r\n");
  SummaryFacts qrp = unlimited;
  qrp.className = "SO-QRP";
  f.category = CategoryFor(qrp);
  // BAND, POWER and CLAIMED-SCORE are compared as one piece, which also shows that no
  // CATEGORY-MODE line stands between them.
  EXPECT_NE(CabrilloHeader(f).find("CATEGORY-OPERATOR: SINGLE-OP\r\nCATEGORY-BAND: ALL\r\nCATEGORY-POWER: QRP\r\n"
                                   "CLAIMED-SCORE: "),
            std::string::npos);
}

TEST(StationOfLogLine, HeaderLineTwo) {
  EXPECT_EQ(StationOfLogLine("Station : OK1ABC/P"), "OK1ABC/P");
  // An empty station counts as none, so a caller is never handed an empty call as the log's own.
  EXPECT_EQ(StationOfLogLine("Station : "), std::nullopt);
  EXPECT_EQ(StationOfLogLine("Contest : EUROPEAN HF CHAMPIONSHIP"), std::nullopt);
}

}  // namespace
}  // namespace euhfc

namespace euhfc {
namespace {

// OPERATORS holds the operator's own call: no portable or maritime designator, no visited country.
TEST(OperatorOfCall, TheOwnCallOfACallAsSigned) {
  // Neither position nor length alone finds the own call: S57AW is found on both sides of 9A, and
  // VP2E is as long as W1AW. When nothing would be left, as with "/P", the input comes back
  // unchanged.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"DL1ABC", "DL1ABC"},        {"DL1ABC/P", "DL1ABC"},   {"DL1ABC/M", "DL1ABC"},
      {"DL1ABC/MM", "DL1ABC"},     {"DL1ABC/AM", "DL1ABC"},  {"DL1ABC/QRP", "DL1ABC"},
      {"EA8/DL1ABC", "DL1ABC"},    {"DL1ABC/EA8", "DL1ABC"}, {"OH0/DL1ABC/P", "DL1ABC"},
      {"PA/DL1ABC", "DL1ABC"},     {"F/DL1ABC/P", "DL1ABC"}, {"DL1ABC/1", "DL1ABC"},
      {"9A/S57AW", "S57AW"},       {"S57AW/9A", "S57AW"},    {"VP2E/W1AW", "W1AW"},
      {"3DA0/DL1ABC", "DL1ABC"},   {"/P", "/P"},             {"", ""},
  };
  for (const auto& [call, own] : cases) EXPECT_EQ(OperatorOfCall(call), own) << call;
  CabrilloHeaderFacts f;
  // The same call goes into two tags: CALLSIGN keeps it as signed, OPERATORS gets it without the
  // country and the /P.
  f.ownCall = "EA8/DL1ABC/P";
  f.category = CategoryFor(SummaryFacts{});
  const std::string h = CabrilloHeader(f);
  EXPECT_NE(h.find("CALLSIGN: EA8/DL1ABC/P\r\n"), std::string::npos) << h;
  EXPECT_NE(h.find("OPERATORS: DL1ABC\r\n"), std::string::npos) << h;
}

}  // namespace
}  // namespace euhfc
