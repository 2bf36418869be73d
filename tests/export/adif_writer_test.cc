// ConvertAdifRecord from a table of log lines; each record is five lines of tagged fields.
#include "export/adif_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace euhfc {
namespace {

// The QSL fields, the standard exchange fields and the contest, and the record's end.
std::string Tail(const std::string& received) {
  // An empty number drops the whole SRX_STRING field, tag and trailing blank included, so no tag
  // of length 0 is expected. "73" gives "<SRX_STRING:2>73 ".
  std::string srx = received.empty() ? "" : "<SRX_STRING:" + std::to_string(received.size()) + ">" + received + " ";
  // The leading blank comes on top of the one that ends NR_RCVD, so two blanks stand before
  // QSL_SENT. The sent number is fixed at 85, so a log line used with this tail has to send 85.
  return " <QSL_SENT:1>N <QSL_RCVD:1>N \r\n<STX_STRING:2>85 " + srx + "<CONTEST_ID:5>EU-HF \r\n<EOR>\r\n";
}

// One log line and the whole record it must become, compared byte for byte, with its blanks and CR
// LF line ends.
struct AdifCase {
  const char* name;
  std::string line;
  std::string expected;  // empty: no record
};

TEST(ConvertAdifRecord, Records) {
  // The reports expected follow the mode, not the line: the FM case holds 599 in its text but
  // expects 59 under UNKNOWN_MODE, while CW and RTTY expect 599 and SSB 59. A date or time that
  // can't be read costs only its own fields, and the rest of the record still comes out. TIME_ON
  // and TIME_OFF both take the line's single time.
  const AdifCase cases[] = {
      {"the logger's CW line", "AUG.08.2000  14   CW  12:34  DL1ABC       599 85    599 73     73    1",
       std::string("<CALL:6>DL1ABC <QSO_DATE:8>20000808 <TIME_ON:4>1234 <TIME_OFF:4>1234 \r\n"
                   "<FREQ:2>14 <BAND:3>20M <MODE:2>CW <RST_SENT:3>599 <RST_RCVD:3>599 \r\n"
                   "<NR_SENT:2>85 <NR_RCVD:2>73 ") + Tail("73")},
      {"SSB, received 05 unchanged", "DEC.31.2026  7    SB  23:59  OK1ABC       59  85    59  05           -",
       std::string("<CALL:6>OK1ABC <QSO_DATE:8>20261231 <TIME_ON:4>2359 <TIME_OFF:4>2359 \r\n"
                   "<FREQ:1>7 <BAND:3>40M <MODE:3>SSB <RST_SENT:2>59 <RST_RCVD:2>59 \r\n"
                   "<NR_SENT:2>85 <NR_RCVD:2>05 ") + Tail("05")},
      {"12-character call", "JAN.01.2027  1.8  CW  00:00  UA9ABCDEFGHI 599 85    599 ?5           1",
       std::string("<CALL:12>UA9ABCDEFGHI <QSO_DATE:8>20270101 <TIME_ON:4>0000 <TIME_OFF:4>0000 \r\n"
                   "<FREQ:3>1.8 <BAND:4>160M <MODE:2>CW <RST_SENT:3>599 <RST_RCVD:3>599 \r\n"
                   "<NR_SENT:2>85 <NR_RCVD:2>?5 ") + Tail("?5")},
      {"no date word, unknown band and mode", "08.08.2000  50   FM  12:34  DL1ABC       599 85    599 73     73    1",
       std::string("<CALL:6>DL1ABC <TIME_ON:4>1234 <TIME_OFF:4>1234 \r\n"
                   "<FREQ:1>? <BAND:1>? <MODE:12>UNKNOWN_MODE <RST_SENT:2>59 <RST_RCVD:2>59 \r\n"
                   "<NR_SENT:2>85 <NR_RCVD:2>73 ") + Tail("73")},
      {"unknown month leaves the date out, RTTY",
       "XYZ.08.2000  21   RY  12:34  DL1ABC       599 85    599 73     73    1",
       std::string("<CALL:6>DL1ABC <TIME_ON:4>1234 <TIME_OFF:4>1234 \r\n"
                   "<FREQ:2>21 <BAND:3>15M <MODE:4>RTTY <RST_SENT:3>599 <RST_RCVD:3>599 \r\n"
                   "<NR_SENT:2>85 <NR_RCVD:2>73 ") + Tail("73")},
      {"tabs and stars are blanks, > stays",
       "AUG.08.2000\t*28\t*CW**12:34**DL>ABC       599 85    599 7>     73    1",
       std::string("<CALL:6>DL>ABC <QSO_DATE:8>20000808 <TIME_ON:4>1234 <TIME_OFF:4>1234 \r\n"
                   "<FREQ:2>28 <BAND:3>10M <MODE:2>CW <RST_SENT:3>599 <RST_RCVD:3>599 \r\n"
                   "<NR_SENT:2>85 <NR_RCVD:2>7> ") + Tail("7>")},
      {"received number at the end of the line",
       "AUG.08.2000  3.5  CW  12:34  DL1ABC       599 85    599 7",
       std::string("<CALL:6>DL1ABC <QSO_DATE:8>20000808 <TIME_ON:4>1234 <TIME_OFF:4>1234 \r\n"
                   "<FREQ:3>3.5 <BAND:3>80M <MODE:2>CW <RST_SENT:3>599 <RST_RCVD:3>599 \r\n"
                   "<NR_SENT:2>85 <NR_RCVD:1>7 ") + Tail("7")},
      {"time 9:05 of a shifted line, a day out of place",
       "AUG.8.2000  14   CW  9:05  DL1ABC       599 85    599 73     73    1",
       std::string("<CALL:6>DL1ABC <TIME_ON:4>0905 <TIME_OFF:4>0905 \r\n"
                   "<FREQ:2>14 <BAND:3>20M <MODE:2>CW <RST_SENT:3>599 <RST_RCVD:3>599 \r\n"
                   "<NR_SENT:2>85 <NR_RCVD:2>73 ") + Tail("73")},
      {"time without a colon is left out", "AUG.08.2000  14   CW  1234  DL1ABC       599 85    599 73     73    1",
       std::string("<CALL:6>DL1ABC <QSO_DATE:8>20000808 \r\n"
                   "<FREQ:2>14 <BAND:3>20M <MODE:2>CW <RST_SENT:3>599 <RST_RCVD:3>599 \r\n"
                   "<NR_SENT:2>85 <NR_RCVD:2>73 ") + Tail("73")},
      {"a blank date is left out, the band read as the band",
       "             14   CW  12:34  DL1ABC       599 85    599 73     73    1",
       std::string("<CALL:6>DL1ABC <TIME_ON:4>1234 <TIME_OFF:4>1234 \r\n"
                   "<FREQ:2>14 <BAND:3>20M <MODE:2>CW <RST_SENT:3>599 <RST_RCVD:3>599 \r\n"
                   "<NR_SENT:2>85 <NR_RCVD:2>73 ") + Tail("73")},
      {"a blank date, SSB on 1.8", "             1.8  SB  23:59  OK1ABC       59  85    59  05           -",
       std::string("<CALL:6>OK1ABC <TIME_ON:4>2359 <TIME_OFF:4>2359 \r\n"
                   "<FREQ:3>1.8 <BAND:4>160M <MODE:3>SSB <RST_SENT:2>59 <RST_RCVD:2>59 \r\n"
                   "<NR_SENT:2>85 <NR_RCVD:2>05 ") + Tail("05")},
      {"a date word after eleven blanks is still the date",
       "            AUG.08.2000  14   CW  12:34  DL1ABC       599 85    599 73",
       std::string("<CALL:6>DL1ABC <QSO_DATE:8>20000808 <TIME_ON:4>1234 <TIME_OFF:4>1234 \r\n"
                   "<FREQ:2>14 <BAND:3>20M <MODE:2>CW <RST_SENT:3>599 <RST_RCVD:3>599 \r\n"
                   "<NR_SENT:2>85 <NR_RCVD:2>73 ") + Tail("73")},
      {"too short for the call", "AUG.08.2000                                  14  CW  12:34 DL1ABC", ""},
  };
  // EXPECT rather than ASSERT, so a failing case does not hide those after it; the name tells
  // which one failed.
  for (const auto& c : cases) EXPECT_EQ(ConvertAdifRecord(c.line), c.expected) << c.name;
}

TEST(ConvertAdifRecord, BandsByNumber) {
  // The band texts are padded to three characters, while the expected values are trimmed: "7  "
  // must give "<FREQ:1>7", with the length counted after trimming.
  const std::pair<const char*, const char*> bands[] = {
      {"1.8", "<FREQ:3>1.8 <BAND:4>160M "}, {"3.5", "<FREQ:3>3.5 <BAND:3>80M "}, {"7  ", "<FREQ:1>7 <BAND:3>40M "},
      {"14 ", "<FREQ:2>14 <BAND:3>20M "},   {"21 ", "<FREQ:2>21 <BAND:3>15M "},  {"28 ", "<FREQ:2>28 <BAND:3>10M "},
      {"?  ", "<FREQ:1>? <BAND:1>? "},
  };
  for (auto [text, fields] : bands) {
    // Three characters of band plus two blanks keep the mode and all that follows in the same
    // columns for each band.
    std::string line = "AUG.08.2000  " + std::string(text) + "  CW  12:34  DL1ABC       599 85    599 73     73    1";
    std::string record = ConvertAdifRecord(line);
    // FREQ and BAND open the record's second line, so the search skips past the first CR LF, which
    // is two characters.
    size_t second = record.find("\r\n") + 2;
    // Only as many characters as the expected text has are compared, so MODE and the reports after
    // it play no part here.
    EXPECT_EQ(record.substr(second, std::string_view(fields).size()), fields) << text;
  }
}

// Each tag's length is the length of the value after it, for every length a field takes: calls of 1
// to 12 characters, frequencies of 1 to 10, the received number as a word of 1 to 4. Read back by
// walking the record tag by tag.
TEST(ConvertAdifRecord, EveryLengthOfEveryField) {
  const std::string calls = "ABCDEFGHIJKL";
  for (size_t n = 1; n <= calls.size(); ++n) {
    for (long long hz : {0LL, 14'000'000LL, 14'012'500LL, 14'012'345LL, 28'999'999LL}) {
      // The padding makes call and blanks 13 characters together, so the reports keep their
      // column: 12 blanks after a call of 1, one blank after a call of 12. The received number's
      // length cycles with n: n = 1 gives "X1", n = 3 gives "X1YZ", n = 4 gives "X".
      std::string line = "AUG.08.2026  14   CW  12:34  " + calls.substr(0, n) + std::string(13 - n, ' ') +
                         "599 85    599 " + std::string("X1YZ").substr(0, 1 + n % 4);
      const std::string record = ConvertAdifRecord(line, hz);
      ASSERT_FALSE(record.empty()) << line;
      int fields = 0;
      // Each pass ends with `at` on the blank behind the value, so the next search starts after
      // that value and not inside it.
      for (size_t at = record.find('<'); at != std::string::npos; at = record.find('<', at + 1)) {
        const size_t colon = record.find(':', at), close = record.find('>', at);
        // This check must come before the colon is tested: <EOR> carries no length, and the
        // assertion below would fail on it.
        if (record.compare(at, 5, "<EOR>") == 0) break;
        // A tag without a length of its own would find a later tag's colon or none at all, and
        // both lie beyond its ">".
        ASSERT_LT(colon, close) << record;
        const size_t length = std::stoul(record.substr(colon + 1, close - colon - 1));
        // The value is measured up to the next blank, independently of the prefix. This holds
        // because no value in these records contains a blank.
        const size_t end = record.find(' ', close);
        // For "<CALL:6>DL1ABC " at position 0, close is 7 and end is 14, so the value measures 14
        // - 7 - 1 = 6.
        EXPECT_EQ(end - close - 1, length) << record.substr(at, end - at);
        at = end;
        ++fields;
      }
      // Four fields on the first line, five on the second, four on the third and three on the
      // fourth; <EOR> is not counted. The count catches a field left out, which the length check
      // alone would pass over.
      EXPECT_EQ(fields, 16) << record;
      // The walk compares lengths only, so the call's text is checked here as well.
      EXPECT_NE(record.find("<CALL:" + std::to_string(n) + ">" + calls.substr(0, n) + " "), std::string::npos);
    }
  }
}

TEST(AdifFile, HeaderAndFields) {
  // The length of PROGRAMVERSION is computed from EUHFC_VERSION, so the test holds when the
  // version text grows or shrinks. The timestamp's 15 is 8 digits, a blank and 6 digits.
  EXPECT_EQ(AdifHeader("DL1ABC.log", "20260808 120000"),
            "ADIF Export from VARNEK format.\r\n   VARNEK software (c) 2026\r\n\r\nSourse: DL1ABC.log\r\n"
            "<ADIF_VER:5>3.1.4 <PROGRAMID:17>euhfc-export-adif <PROGRAMVERSION:" +
                std::to_string(std::string_view(EUHFC_VERSION).size()) + ">" EUHFC_VERSION
            " <CREATED_TIMESTAMP:15>20260808 120000 \r\n<EOH>\r\n");
  // Single digits are filled up to two places, and the last member, 99, leaves no trace in the
  // text.
  EXPECT_EQ(AdifTimestamp(DateTime{2026, 8, 8, 23, 5, 9, 99}), "20260808 230509");
  EXPECT_EQ(AdifTimestamp(DateTime{2027, 1, 1, 0, 0, 0, 0}), "20270101 000000");
  // An empty value yields no field at all, not a tag of length 0.
  EXPECT_EQ(AdifField("<CALL:", ""), "");
  // The value is text: leading zeros stay and are counted, so "0012" has length 4.
  EXPECT_EQ(AdifField("<NR_RCVD:", "0012"), "<NR_RCVD:4>0012 ");
  EXPECT_EQ(AdifField("<MODE:", "UNKNOWN_MODE"), "<MODE:12>UNKNOWN_MODE ");
  // The length prefix may itself run to three digits.
  EXPECT_EQ(AdifField("<X:", std::string(100, 'A')), "<X:100>" + std::string(100, 'A') + " ");
}

}  // namespace
}  // namespace euhfc
