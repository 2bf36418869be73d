// The independent reader refuses what a robot would refuse, so that its acceptance of the converter's
// files means something.
#include "cabrillo_reader.h"

#include <gtest/gtest.h>

namespace euhfc::test {
namespace {

// Each case below changes one place in this log. It holds no band, mode or power category, so it
// also shows that these tags may be absent.
const std::string kGood =
    "START-OF-LOG: 3.0\r\nCONTEST: EUHFC\r\nCALLSIGN: DL1ABC\r\nCATEGORY-OPERATOR: SINGLE-OP\r\n"
    "QSO: 14000 CW 2026-08-08 1234 DL1ABC        599 85     OK1XYZ        599 73\r\nEND-OF-LOG:\r\n";

// Only the first match is replaced, and from must occur in the text: otherwise find gives npos and
// replace throws std::out_of_range.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

TEST(CabrilloReader, AcceptsAPlainLog) {
  CabrilloLog log = ReadCabrillo(kGood);
  // The message is evaluated only when the check fails, and then errors has a first entry.
  EXPECT_TRUE(log.Valid()) << log.errors.front();
  ASSERT_EQ(log.qsos.size(), 1u);
  EXPECT_EQ(log.qsos[0].call, "OK1XYZ");
  EXPECT_EQ(log.qsos[0].exch, "73");
}

TEST(CabrilloReader, AcceptsTheContestsUnlimitedDesignation) {
  EXPECT_TRUE(ReadCabrillo(Replaced(kGood, "SINGLE-OP", "SINGLE-OP-UNLIMITED")).Valid());
  // One letter short of the designation: the value must match as a whole, not by its beginning.
  EXPECT_FALSE(ReadCabrillo(Replaced(kGood, "SINGLE-OP", "SINGLE-OP-UNLIMITE")).Valid());
}

TEST(CabrilloReader, RefusesBrokenLogs) {
  const std::pair<const char*, std::string> cases[] = {
      {"LF line ends", Replaced(kGood, "CONTEST: EUHFC\r\n", "CONTEST: EUHFC\n")},
      {"no END-OF-LOG", Replaced(kGood, "END-OF-LOG:\r\n", "")},
      {"version 2.0", Replaced(kGood, "3.0", "2.0")},
      {"unknown tag", Replaced(kGood, "CONTEST:", "CONTST:")},
      {"frequency off the bands", Replaced(kGood, "14000", "14500")},
      {"mode SSB is PH", Replaced(kGood, " CW 2026", " SSB 2026")},
      {"impossible date", Replaced(kGood, "2026-08-08", "2026-13-08")},
      {"time with a colon", Replaced(kGood, "1234", "12:3")},
      {"a field missing", Replaced(kGood, " 599 73", " 73")},
      {"another sent call", Replaced(kGood, "1234 DL1ABC", "1234 DL2ABC")},
      {"bad category", Replaced(kGood, "SINGLE-OP", "SOLO")},
      {"not ASCII", Replaced(kGood, "OK1XYZ", "OK1X\xC4Z")},
  };
  // Only the refusal is checked, not which error caused it.
  for (const auto& [name, text] : cases) EXPECT_FALSE(ReadCabrillo(text).Valid()) << name;
}

}  // namespace
}  // namespace euhfc::test
