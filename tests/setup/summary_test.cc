// The summary file: the header as written, the reading back that offers the previous set-up, the
// ScoreBlock and the fallback header.
#include <gtest/gtest.h>

#include "setup/summary.h"

namespace euhfc::test {
namespace {

// Builds a ten-line header in which only the e-mail, address, country and class vary, so each
// read-back test can spoil one field and leave the rest valid. The order matters: country sits at
// index 2, class at 3 and e-mail at 4, and later tests index or insert by those positions. It
// holds no dash line, so a test that needs the score block adds one itself.
std::vector<std::string> Header(const std::string& email, const std::string& address, const std::string& country,
                                const std::string& cls) {
  return {"Contest     : EUROPEAN HF CHAMPIONSHIP",
          "Station     : DL1ABC",
          "Country team: " + country,
          "Class       : " + cls,
          "E-mail      : " + email,
          "Address     : " + address,
          "              ",
          "              ",
          "",
          "                SCORE TABLE"};
}

}  // namespace

TEST(SummaryReadBack, CompleteWhenEmailOfFiveOrClassCountryAndAddress) {
  struct Case {
    std::vector<std::string> lines;
    bool complete;
    const char* why;
  };
  // The first two rows leave the other fields empty, so the e-mail alone decides. The third row
  // passes without an e-mail, and the three after it each spoil one of its fields, so a failure
  // points to that field.
  const Case cases[] = {
      {Header("a@b.", "", "", ""), false, "an e-mail of 4 characters is not enough"},
      {Header("a@b.c", "", "", ""), true, "an e-mail of 5 characters is"},
      {Header("", "Main St 1", "GERMANY", "SO-CW-LP"), true, "class, country and address, empty e-mail"},
      {Header("", "Main", "GERMANY", "SO-CW-LP"), false, "an address of 4 characters is not found"},
      {Header("", "Main St 1", "", "SO-CW-LP"), false, "no country"},
      {Header("", "Main St 1", "GERMANY", ""), false, "no class"},
      {FallbackHeaderLines("DL1ABC", "SWL"), false, "the fallback header has no usable line"},
      {{}, false, "no file"},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh session: the reader does not clear previousComplete, so the true
    // from the second row would otherwise carry over into the later false rows.
    SetupSession s;
    ReadPreviousSummaryLines(s, c.lines);
    EXPECT_EQ(s.previousComplete, c.complete) << c.why;
  }
}

TEST(SummaryReadBack, SavesUpToTenLinesBeforeTheDashLineAndTakesTheCountry) {
  std::vector<std::string> lines = Header("", "Main St 1", "SLOVENIA", "SWL");
  // Header() already fills the ten places, so this line tests the cap rather than the stop at the
  // dashes.
  lines.push_back("an eleventh line that is no dash line");
  SetupSession s;
  ReadPreviousSummaryLines(s, lines);
  EXPECT_EQ(s.savedSummaryLines.size(), 10u);
  EXPECT_EQ(s.country, " SLOVENIA");  // the blank after the colon belongs to it

  std::vector<std::string> withBlock = Header("x@y.org", "", "", "");
  // Inserting at index 4 puts the dashes just ahead of the e-mail line, so only contest, station,
  // country and class are saved.
  withBlock.insert(withBlock.begin() + 4, std::string(33, '-'));
  SetupSession t;
  ReadPreviousSummaryLines(t, withBlock);
  EXPECT_EQ(t.savedSummaryLines.size(), 4u);
  EXPECT_FALSE(t.previousComplete);  // the e-mail line came after the dashes

  SetupSession u;
  u.previousComplete = true;  // never cleared by the reader
  ReadPreviousSummaryLines(u, {});
  EXPECT_TRUE(u.previousComplete);
}

TEST(SummaryReadBack, ChangedClassReplacesTheFirstClassLine) {
  SetupSession s;
  ReadPreviousSummaryLines(s, Header("", "Main St 1", "GERMANY", "SO-MIX-HP"));
  ReplaceSavedClassLine(s, "SO-CW-LP");
  // The replacement is expected with three blanks before the colon, where the header line read in
  // had seven.
  EXPECT_EQ(s.savedSummaryLines[3], "Class   : SO-CW-LP");
  EXPECT_EQ(s.savedSummaryLines[2], "Country team: GERMANY");
}

TEST(SummaryHeader, TenLinesFromTheDialogs) {
  SetupSession s;
  s.country = "CROATIA";
  s.email = "op@example.org";
  // The empty third part must still give a line: 14 blanks, the width of the "Address     : "
  // label, which keeps the header at ten lines.
  s.address = {"Ulica 1", "10000 Zagreb", ""};
  std::vector<std::string> lines = SummaryHeaderLines("9A/DL1ABC", s, "SO-SSB-LP");
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[1], "Station     : 9A/DL1ABC");
  EXPECT_EQ(lines[2], "Country team: CROATIA");
  EXPECT_EQ(lines[3], "Class       : SO-SSB-LP");
  EXPECT_EQ(lines[4], "E-mail      : op@example.org");
  EXPECT_EQ(lines[5], "Address     : Ulica 1");
  EXPECT_EQ(lines[6], "              10000 Zagreb");
  EXPECT_EQ(lines[7], std::string(14, ' '));
  EXPECT_EQ(lines[9], "                SCORE TABLE");
}

TEST(ScoreBlock, ZerosAndTheFinalScoreLine) {
  ScoreTable zero;
  std::vector<std::string> block = ScoreBlockLines(zero, "AUG.08", "2026");
  // Stops the test here on a wrong count, since the checks below index up to 30.
  ASSERT_EQ(block.size(), 31u);
  EXPECT_EQ(block[0], std::string(33, '-'));
  EXPECT_EQ(block[4], "1.8         0     0     0      0");
  EXPECT_EQ(block[11], "TOTAL:      0     0     0      0");
  EXPECT_EQ(block[14], "TOTAL  QSOs:      0");
  EXPECT_EQ(block[15], "       Points:    0");
  EXPECT_EQ(block[16], "       Mults:     0");
  EXPECT_EQ(block[18], "FINAL SCORE:     0 * 0 = 0");
  EXPECT_EQ(block[29], "Date: AUG.08.2026");
  EXPECT_EQ(block[30], "* VARNEK software");

  ScoreTable s;
  // The 14 band is fourth after 1.8, 3.5 and 7, so its row is block[4 + 3]. The QSO total is the
  // sum of the first two numbers, 120 + 40 = 160, and the final score is 150 * 40 = 6000.
  s.bands[BandIndex(Band::B14)] = BandScore{120, 40, 150, 40};
  s.total = TotalScore{120, 40, 150, 40};
  block = ScoreBlockLines(s, "AUG.08", "2026");
  EXPECT_EQ(block[18], "FINAL SCORE:   150 * 40 = 6000");
  EXPECT_EQ(block[7], "14        120    40   150     40");  // ends in columns 13, 19, 25 and 32
  EXPECT_EQ(block[14], "TOTAL  QSOs:    160");

  ScoreTable wide;
  // The bands stay zero, so the TOTAL row must come from total and not from adding up the bands.
  // The first 1234567 just fills its 7 places, but the points column has 6, so the second one runs
  // over by one and pushes the last number's end from column 32 to 33.
  wide.total = TotalScore{1234567, 0, 1234567, 3};
  EXPECT_EQ(ScoreBlockLines(wide, "", "")[11], "TOTAL:1234567     01234567      3");  // wider numbers in full
}

// The labels differ from the normal header ("National entry", "Category") and are padded to 16
// characters instead of 14. The country is left blank, and the read-back test above expects such a
// header not to count as complete.
TEST(ScoreBlock, FallbackHeaderCarriesCallAndCategoryOnly) {
  std::vector<std::string> lines = FallbackHeaderLines("S57AW", "SO-CW-LP");
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[1], "Station       : S57AW");
  EXPECT_EQ(lines[2], "National entry: ");
  EXPECT_EQ(lines[3], "Category      : SO-CW-LP");
  EXPECT_EQ(lines[9], "        SCORE TABLE");
}

}  // namespace euhfc::test
