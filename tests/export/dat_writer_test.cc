// ConvertDatLine from a table of log lines: the logger's own lines, and lines whose words have
// shifted or hold other values than the logger writes.
#include "export/dat_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "core/log_file.h"

namespace euhfc {
namespace {

// The date is fixed at AUG.08.2000, which comes out as 08-Aug-00. The sent number is the last
// parameter, so a case that changes it also has to spell out multiplier, point and time.
std::string Logged(std::string_view band, Mode mode, std::string_view call, std::string_view number,
                   std::string_view mult = "", std::string_view point = "1", std::string_view time = "12:34",
                   std::string_view sent = "85") {
  QsoLine q;
  q.date = "AUG.08.2000";
  q.band = BandFromText(band);
  q.mode = mode;
  q.time = time;
  q.call = call;
  q.sentExchange = sent;
  q.number = number;
  q.multiplier = mult;
  q.point = point;
  return FormatLogLine(q);
}

// The logger's line with some of its separating blanks written as tabs, "*" and ">".
std::string WithSeparators(std::string line) {
  // The indexes are fixed places in the logger's line: 11 and 12 lie between date and band, 16 and
  // 17 between band and mode, 28 before the call and 41 right behind its twelve characters. The
  // line must hold at least 42 characters, as operator[] does not check.
  line[11] = '\t';
  line[12] = '*';
  line[16] = '>';
  line[17] = '\t';
  line[28] = '*';
  line[41] = '>';
  return line;
}

// The count changes from case to case while the expected records all carry 85, the number sent, so
// a count slipping into the QSO# column would show.
struct WholeLine {
  const char* name;
  std::string line;
  int count;
  std::string expected;  // without the line end; empty: no record
};

TEST(ConvertDatLine, WholeLines) {
  const WholeLine cases[] = {
      {"new multiplier, CW", Logged("14", Mode::Cw, "DL1ABC", "73", "73"), 1,
       " 20CW  08-Aug-00 12:34  85   DL1ABC         599  599  73            73       1"},
      {"dupe on SSB, received 05", Logged("7", Mode::Ssb, "OK1ABC", "05", "", "-", "09:05"), 2,
       " 40SSB 08-Aug-00 09:05  85   OK1ABC         59   59    5                     -"},
      {"12-character call fills the call column", Logged("28", Mode::Cw, "UA9ABCDEFGHI", "11", "11"), 3,
       " 10CW  08-Aug-00 12:34  85   UA9ABCDEFGHI   599  599  11            11       1"},
      // A line that ends at the received number: the tail fields are never reached and stay empty,
      // and the number is taken again as the QTH word.
      {"line ending at the received number", "AUG.08.2000  14   CW  12:34  DL1ABC       599 85    599 73", 4,
       std::string(" 20CW  08-Aug-00 12:34  85   DL1ABC         599  599 ") + " 73 " + "  " + "73" + std::string(7, ' ')},
      {"too short for the call", "AUG.08.2000                                  14  CW  12:34 DL1ABC", 5, ""},
      {"nothing after the mode", "AUG.08.2000  14   CW", 6, ""},
  };
  for (const auto& c : cases) {
    // A record ends in CR LF, but a line that gives no record must return an empty string and not
    // a bare line end, so the line end is added to the non-empty expectations alone.
    std::string expected = c.expected.empty() ? "" : c.expected + "\r\n";
    EXPECT_EQ(ConvertDatLine(c.line, c.count), expected) << c.name;
  }
}

// Compares a slice of the DAT line, so a case can pin one field. The expected texts put the band
// at column 1, mode 4, date 8, time 18, QSO# 24, call 30, reports 45 and 50, received number 54,
// QTH 60, multiplier 69 and points 78.
struct Columns {
  const char* name;
  std::string line;
  int count;
  int column;  // 1-based column of the DAT line
  std::string expected;
};

TEST(ConvertDatLine, Columns) {
  // Base for the shifted lines. Eleven blanks plus cw.substr(11) blank out the date and leave the
  // rest in place; twelve blanks before the whole line push the date itself to the right.
  const std::string cw = Logged("14", Mode::Cw, "DL1ABC", "73", "73");
  // Leading zeros turn into blanks and the other digits keep their places: a received 05 gives "
  // 5 " from column 54, 0012 gives "  12". A two-digit sent number fills columns 25 and 26,
  // whereas the QSO count used instead of letters is right-aligned to column 27.
  const Columns cases[] = {
      {"received 05: two blanks, 5, blank", Logged("14", Mode::Cw, "DL1ABC", "05"), 1, 54, "  5 "},
      {"received ?5 sorts after 9: a QTH", Logged("14", Mode::Cw, "DL1ABC", "?5"), 1, 54, "      ?5  "},
      {"received letters go to the QTH column",
       "AUG.08.2000  14   CW  12:34  DL1ABC       599 85    599 MO     MO    1", 1, 54, "      MO  "},
      // A QTH word is only seen after a received number of four characters (a serial number).
      {"a QTH word after a four-character number",
       "AUG.08.2000  14   CW  12:34  DL1ABC       599 85    599 0012 MSK  73    1", 1, 54,
       "  12  MSK      73       1"},
      {"sent number of letters: the QSO count", Logged("14", Mode::Cw, "DL1ABC", "73", "", "1", "12:34", "AB"), 7,
       24, "   7"},
      {"sent number of letters, count 1234", Logged("14", Mode::Cw, "DL1ABC", "73", "", "1", "12:34", "AB"),
       1234, 24, "1234"},
      {"sent number 05 loses its zero", Logged("14", Mode::Cw, "DL1ABC", "73", "", "1", "12:34", "05"), 1, 24,
       "  5 "},
      {"time 9:05 gives 09:05", "AUG.08.2000  14   CW  9:05  DL1ABC       599 85    599 73     73    1", 1, 17,
       " 09:05 "},
      {"time :05 gives 00:05", "AUG.08.2000  14   CW  :05   DL1ABC       599 85    599 73     73    1", 1, 17,
       " 00:05 "},
      {"time without a colon", "AUG.08.2000  14   CW  1234  DL1ABC       599 85    599 73     73    1", 1, 17,
       " ??:?? "},
      {"no date word", "08.08.2000  14   CW  12:34  DL1ABC       599 85    599 73     73    1", 1, 1,
       " 20CW    -   -   12:34"},
      {"unknown month", "XYZ.08.2000  14   CW  12:34  DL1ABC       599 85    599 73     73    1", 1, 8,
       "08-   -00"},
      {"tabs, stars and > are blanks", WithSeparators(cw), 1, 1,
       " 20CW  08-Aug-00 12:34  85   DL1ABC         599  599  73            73       1"},
      {"sent exchange of two words", "AUG.08.2000  14   CW  12:34  DL1ABC       599 85 A  599 73     73    1", 1, 24,
       std::string(" 85A") + "  " + "DL1ABC         " + "599 " + " " + "599 " + " 73 "},
      {"leading blanks are dropped", "   " + cw, 1, 1, " 20CW  08-Aug-00"},
      // A line the restore wrote with an empty date: its first word is the band.
      {"a blank date", std::string(11, ' ') + cw.substr(11), 1, 1,
       " 20CW    -   -   12:34  85   DL1ABC         599  599  73            73       1"},
      {"a blank date, SSB on 1.8", std::string(11, ' ') + Logged("1.8", Mode::Ssb, "OK1ABC", "05").substr(11), 1,
       1, "160SSB   -   -   12:34  85   OK1ABC         59   59    5"},
      {"a date word after eleven blanks is still the date", std::string(12, ' ') + cw, 1, 1,
       " 20CW  08-Aug-00 12:34  85   DL1ABC"},
      {"a line cut to 78 characters", cw + std::string(20, ' ') + "2", 1, 69, "73       1"},
  };
  for (const auto& c : cases) {
    std::string out = ConvertDatLine(c.line, c.count);
    // substr throws when it starts behind the end, so the length is checked first: column 69 with
    // ten expected characters needs 78. A short line ends the whole test here, and later cases do
    // not run.
    ASSERT_GE(out.size(), static_cast<size_t>(c.column - 1 + c.expected.size())) << c.name << ": " << out;
    EXPECT_EQ(out.substr(c.column - 1, c.expected.size()), c.expected) << c.name << ": " << out;
  }
}

TEST(ConvertDatLine, BandAndModeColumns) {
  // The texts are padded to three characters so that the words after the band keep their places.
  // Metres and MHz, with point or comma, must meet in one right-aligned column: 80 and 3,5 both
  // give " 80".
  const std::pair<const char*, const char*> bands[] = {
      {"160", "160"}, {"1.8", "160"}, {"1,8", "160"}, {"3.5", " 80"}, {"3,5", " 80"}, {"80 ", " 80"},
      {"7  ", " 40"}, {"40 ", " 40"}, {"14 ", " 20"}, {"20 ", " 20"}, {"21 ", " 15"}, {"15 ", " 15"},
      {"28 ", " 10"}, {"10 ", " 10"}, {"?  ", "  ?"}, {"50 ", "  ?"},
  };
  for (auto [text, column] : bands) {
    std::string line = "AUG.08.2000  " + std::string(text) + "  CW  12:34  DL1ABC       599 85    599 73     73    1";
    EXPECT_EQ(ConvertDatLine(line, 1).substr(0, 3), column) << text;
  }
  const std::pair<const char*, const char*> modes[] = {
      {"CW", "CW  599  599 "}, {"SB", "SSB 59   59  "}, {"SSB", "SSB 59   59  "},
      {"RY", "RTY 599  599 "}, {"FM", "?   599  599 "},
  };
  for (auto [text, fields] : modes) {
    std::string line = "AUG.08.2000  14   " + std::string(text) + "  12:34  DL1ABC       599 85    599 73     73    1";
    std::string out = ConvertDatLine(line, 1);
    // The mode field (columns 4 to 7) is joined with both report fields (columns 45 to 53) because
    // the mode decides the reports: SB and SSB give 59, the others 599, even the unknown FM. SSB
    // also moves the words behind it by one place.
    EXPECT_EQ(out.substr(3, 4) + out.substr(44, 9), fields) << text;
  }
}

TEST(DatFile, HeaderAndFooter) {
  // The header is compared byte for byte. The session tests rely on its eight lines when they
  // index the records that follow.
  EXPECT_EQ(DatHeader("dl1abc.log", "dl1abc"),
            "BELM Export from VARNEK format.\r\n"
            "   VARNEK software (c) 2026\r\n"
            "\r\n"
            "Sourse:     'dl1abc.log' in VARNEK format.\r\n"
            "Output file 'dl1abc.DAT' in BELM format:\r\n"
            "\r\n"
            " Band    Date    Time  QSO#  Call worked   Sent Rcvd Rcvd   Qth     Mults   Pts\r\n"
            " ----    ----    ----  ----  -----------   ---- ---- ----  -----    -----   ---\r\n");
  EXPECT_EQ(std::string_view("   VARNEK software (c) 2026").size(), 27u);
  EXPECT_EQ(DatFooter(), "\r\n* VARNEK software\r\n");
}

}  // namespace
}  // namespace euhfc
