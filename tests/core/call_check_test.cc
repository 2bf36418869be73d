// The call-sign check: which calls score, and which prefix text decides.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/call_check.h"
#include "core/fixed_text.h"

namespace euhfc {
namespace {

struct CallCase {
  const char* call;
  bool scores;
};

// gtest names a failing case by its call.
void PrintTo(const CallCase& c, std::ostream* os) { *os << '"' << c.call << '"'; }

class IsScoringCallTest : public testing::TestWithParam<CallCase> {};

TEST_P(IsScoringCallTest, AsTypedAndPadded) {
  const CallCase& c = GetParam();
  EXPECT_EQ(IsScoringCall(c.call), c.scores) << c.call;
  EXPECT_EQ(IsScoringCall(FitText(c.call, 12)), c.scores) << c.call << " padded to 12";
}

INSTANTIATE_TEST_SUITE_P(
    Prefixes, IsScoringCallTest,
    testing::Values(
        // U: European Russia by district digit, Ukraine and the UR-UZ block whatever the digit.
        CallCase{"UA3ABC", true}, CallCase{"UA9ABC", false}, CallCase{"UA0ABC", false},
        CallCase{"UA1A", true}, CallCase{"UR5XX", true}, CallCase{"UZ9ZZ", true}, CallCase{"UT0U", true},
        CallCase{"U5AB", true}, CallCase{"U8AB", false}, CallCase{"UJ3AB", false},
        // E: EA8/EA9 are Africa, EI, EA1 Europe.
        CallCase{"EA8ABC", false}, CallCase{"EA9XY", false}, CallCase{"EA1ABC", true}, CallCase{"EI7M", true},
        CallCase{"EK6AA", false}, CallCase{"ES5Q", true},
        // I: Italy except IH9/IG9 anywhere.
        CallCase{"I2ABC", true}, CallCase{"IH9GPI", false}, CallCase{"IG9A", false}, CallCase{"IK2IH9", false},
        // Outside Europe.
        CallCase{"K1AR", false}, CallCase{"W1AW", false}, CallCase{"N2IC", false}, CallCase{"VE3XX", false},
        CallCase{"JA1ABC", false}, CallCase{"JW5E", true}, CallCase{"JX9A", true}, CallCase{"J42A", true},
        // T: TA1 is European Turkey; T9, TK and the rest of the set.
        CallCase{"TA1ABC", true}, CallCase{"TA2ABC", false}, CallCase{"T93Y", true}, CallCase{"TK5A", true},
        CallCase{"TF3A", true}, CallCase{"TZ6A", false},
        // Always-European first characters and a few two-character sets.
        CallCase{"G4ABC", true}, CallCase{"M0ABC", true}, CallCase{"2E0ABC", true}, CallCase{"DL1ABC", true},
        CallCase{"DS5AB", false}, CallCase{"F5AB", true}, CallCase{"FY5AB", false}, CallCase{"HA5X", true},
        CallCase{"HK3A", false}, CallCase{"OH2AB", true}, CallCase{"OD5A", false}, CallCase{"LZ1A", true},
        CallCase{"LU1A", false}, CallCase{"9A1A", true}, CallCase{"9K2A", false}, CallCase{"YU1A", true},
        CallCase{"YB0A", false}, CallCase{"Z35A", true}, CallCase{"ZS6A", false}, CallCase{"CT1A", true},
        CallCase{"CT3A", false}, CallCase{"C31A", true}, CallCase{"XP3A", false}, CallCase{"XX9A", true},
        CallCase{"SV1A", true}, CallCase{"ST2A", false}, CallCase{"S51A", true}, CallCase{"PA3A", true},
        CallCase{"PY1A", false}, CallCase{"3A2A", true}, CallCase{"3B8A", false}, CallCase{"4O3A", true},
        CallCase{"4X1A", false}, CallCase{"5P1A", true}, CallCase{"7S5A", true}, CallCase{"8S0A", true},
        CallCase{"AM1A", true}, CallCase{"AA1A", false}, CallCase{"HV0A", true},
        // R: the last digit anywhere in the call.
        CallCase{"RA3AB", true}, CallCase{"RA9AB", false}, CallCase{"R3A", true}, CallCase{"RK0A", false},
        // Unknown first characters never score.
        CallCase{"BY1AA", false}, CallCase{"VK2A", false}, CallCase{"QQ1A", false}, CallCase{"?", false},
        CallCase{"", false}));

INSTANTIATE_TEST_SUITE_P(
    Portables, IsScoringCallTest,
    testing::Values(
        // Designators that look like a country prefix replace the call's own.
        CallCase{"DL1ABC/EA8", false}, CallCase{"DL1ABC/EA1", true}, CallCase{"K1AR/9A", true},
        CallCase{"DL1ABC/W", false}, CallCase{"W1AW/F", false}, CallCase{"W1AW/G", true}, CallCase{"DL1ABC/K", false},
        CallCase{"JA1ABC/MM", true}, CallCase{"K1AR/OH", true}, CallCase{"DL1ABC/FY5", false},
        CallCase{"DL1ABC/F123", true}, CallCase{"K1ABC/F123", true},
        // P, M, A, QRP, single digits and four-character designators leave the call's prefix.
        CallCase{"DL1ABC/P", true}, CallCase{"DL1ABC/QRP", true}, CallCase{"DL1ABC/M", true},
        CallCase{"K1AR/P", false}, CallCase{"K1AR/QRP", false}, CallCase{"DL1ABC/ABCD", true},
        CallCase{"K1AR/ABCD", false}, CallCase{"DL1ABC/", true},
        // A single portable digit is the last digit the R and U rules see.
        CallCase{"UA3ABC/9", false}, CallCase{"UA9ABC/3", true}, CallCase{"RA3AB/0", false},
        // "/" in position 3 or 4: the country prefix is written in front; the call's start decides.
        CallCase{"EA/DL1ABC", true}, CallCase{"OH/K1AR", true}, CallCase{"KH6/DL1A", false},
        CallCase{"EA8/DL1ABC", false}, CallCase{"DL/K1AR/P", true},
        // Designators shorter than a rule reads: a missing character fails a positive test (so "/F"
        // alone, whose rule reads c2, is false; "/G" needs no second character).
        CallCase{"K1AR/R", false}, CallCase{"DL1ABC/UA", false}, CallCase{"DL1ABC/OE", true},
        CallCase{"DL1ABC/I", true},
        // The designator ends at the first character that is no letter or digit.
        CallCase{"DL1ABC/EA8?", false}, CallCase{"DL1ABC/P/EA8", true}));

// Two-character designators whose rule reads a third character. A missing c3 is none of the
// characters a rule names: it passes "c3 is not 3" and "c3 is neither 8 nor 9" (so a station
// portable in Spain, Portugal or the Azores scores) and fails "c3 is 1" (/TA says nothing of European
// Turkey). Every such designator, with the calls around them whose answers stay as they were.
INSTANTIATE_TEST_SUITE_P(
    MissingThirdCharacter, IsScoringCallTest,
    testing::Values(
        // C: c2 "Q" to "U" and c3 not "3".
        CallCase{"DL1ABC/CQ", true}, CallCase{"DL1ABC/CR", true}, CallCase{"DL1ABC/CS", true},
        CallCase{"DL1ABC/CT", true}, CallCase{"DL1ABC/CU", true},
        // E: c2 "A" to "H" and c3 neither "8" nor "9".
        CallCase{"DL1ABC/EA", true}, CallCase{"OD6GCS/EA", true}, CallCase{"DJ0Q/EA", true},
        CallCase{"DL1ABC/EB", true}, CallCase{"DL1ABC/EC", true}, CallCase{"DL1ABC/ED", true},
        CallCase{"DL1ABC/EE", true}, CallCase{"DL1ABC/EF", true}, CallCase{"DL1ABC/EG", true},
        CallCase{"DL1ABC/EH", true},
        // X: c2 "P" or "X" and c3 not "3".
        CallCase{"DL1ABC/XP", true}, CallCase{"DL1ABC/XX", true},
        // T: c2 "A" to "C" and c3 "1".
        CallCase{"DL1ABC/TA", false}, CallCase{"DL1ABC/TB", false}, CallCase{"DL1ABC/TC", false},
        // A call from outside Europe portable in Spain or Portugal scores; one from Europe portable in
        // the Canaries, Ceuta, Madeira or Asiatic Turkey does not.
        CallCase{"K1AR/EA", true}, CallCase{"K1AR/CT", true}, CallCase{"DL1ABC/EA8", false},
        CallCase{"DL1ABC/EA9", false}, CallCase{"DL1ABC/CT3", false}, CallCase{"DL1ABC/TA2", false},
        CallCase{"DL1ABC/TA1", true}, CallCase{"DL1ABC/XX3", false},
        // The calls every rule names, whose own third character decides as before.
        CallCase{"UA3ABC", true}, CallCase{"UA9ABC", false}, CallCase{"UA0ABC", false}, CallCase{"UR5XX", true},
        CallCase{"UZ0ZZ", true}, CallCase{"EA8ABC", false}, CallCase{"EA1ABC", true}, CallCase{"EI7M", true},
        CallCase{"IH9GPI", false}, CallCase{"IK2IG9", false}, CallCase{"DL1ABC/P", true},
        CallCase{"DL1ABC/QRP", true}, CallCase{"K1AR", false}, CallCase{"W1AW", false}, CallCase{"N2IC", false},
        CallCase{"VE3XX", false}, CallCase{"JA1ABC", false}, CallCase{"JW5E", true}, CallCase{"JX9A", true},
        CallCase{"TA1ABC", true}, CallCase{"TA2ABC", false}, CallCase{"T93Y", true}, CallCase{"TK5A", true},
        CallCase{"EA/DL1ABC", true}, CallCase{"EA8/DL1A", false}, CallCase{"CT/DL1ABC", true},
        CallCase{"CT3/DL1A", false}));

// Every letter of every set and both ends of every range, each with its nearest neighbour outside:
// a letter dropped from a set or a range narrowed or widened by one changes an answer here.
INSTANTIATE_TEST_SUITE_P(
    SetAndRangeEdges, IsScoringCallTest,
    testing::Values(
        // "2", "G", "M": always, whatever follows.
        CallCase{"2E0ABC", true}, CallCase{"2I0XYZ", true}, CallCase{"G4ABC", true}, CallCase{"GZ4ABC", true},
        CallCase{"M0ABC", true}, CallCase{"MM0ABC", true}, CallCase{"G?", true},
        // First characters without a rule.
        CallCase{"1A0KM", false}, CallCase{"6Y5XX", false}, CallCase{"BY1AA", false}, CallCase{"K1AR", false},
        CallCase{"N2IC", false}, CallCase{"QQ1A", false}, CallCase{"VK2A", false}, CallCase{"W1AW", false},
        // "3": "AYZ".
        CallCase{"3A2ABC", true}, CallCase{"3Y0X", true}, CallCase{"3Z1A", true}, CallCase{"3B8A", false},
        CallCase{"3X1A", false},
        // "4": "NOU".
        CallCase{"4N1A", true}, CallCase{"4O3A", true}, CallCase{"4U1ITU", true}, CallCase{"4M5A", false},
        CallCase{"4P1A", false}, CallCase{"4T1A", false}, CallCase{"4V1A", false},
        // "5": "PQ".
        CallCase{"5P1A", true}, CallCase{"5Q7X", true}, CallCase{"5O1A", false}, CallCase{"5R8A", false},
        // "7", "8": "S".
        CallCase{"7S5A", true}, CallCase{"8S0A", true}, CallCase{"7R1A", false}, CallCase{"7T1A", false},
        CallCase{"8R1A", false}, CallCase{"8T2A", false},
        // "9": "A" or "H".
        CallCase{"9A1A", true}, CallCase{"9H1A", true}, CallCase{"9B1A", false}, CallCase{"9G1A", false},
        CallCase{"9I2A", false},
        // "A": "M" to "O".
        CallCase{"AM1A", true}, CallCase{"AN1A", true}, CallCase{"AO1A", true}, CallCase{"AL7A", false},
        CallCase{"AP2A", false},
        // "C": "3"; or "Q" to "U" with c3 not "3".
        CallCase{"C31A", true}, CallCase{"C21A", false}, CallCase{"C41A", false}, CallCase{"CQ2A", true},
        CallCase{"CR5A", true}, CallCase{"CS2A", true}, CallCase{"CT1A", true}, CallCase{"CU2A", true},
        CallCase{"CT4A", true}, CallCase{"CP1A", false}, CallCase{"CV1A", false}, CallCase{"CQ3A", false},
        CallCase{"CT3A", false}, CallCase{"CU3A", false},
        // "D": "A" to "R".
        CallCase{"DA1A", true}, CallCase{"DR1A", true}, CallCase{"DS1A", false}, CallCase{"D2A", false},
        // "E": "A" to "H" with c3 neither "8" nor "9"; or "IJMNORSUVW".
        CallCase{"EA1A", true}, CallCase{"EB1A", true}, CallCase{"EC1A", true}, CallCase{"ED1A", true},
        CallCase{"EE1A", true}, CallCase{"EF1A", true}, CallCase{"EG1A", true}, CallCase{"EH1A", true},
        CallCase{"EA7A", true}, CallCase{"EA0A", true}, CallCase{"EA8A", false}, CallCase{"EA9A", false},
        CallCase{"EH8A", false}, CallCase{"EH9A", false}, CallCase{"EI8A", true}, CallCase{"EJ9A", true},
        CallCase{"EM1A", true}, CallCase{"EN1A", true}, CallCase{"EO1A", true}, CallCase{"ER1A", true},
        CallCase{"ES1A", true}, CallCase{"EU1A", true}, CallCase{"EV1A", true}, CallCase{"EW1A", true},
        CallCase{"EK1A", false}, CallCase{"EL2A", false}, CallCase{"EP2A", false}, CallCase{"EQ2A", false},
        CallCase{"ET3A", false}, CallCase{"EX8A", false}, CallCase{"EY8A", false}, CallCase{"EZ8A", false},
        // "F": "0" to "F", the signs between them included.
        CallCase{"F0ABC", true}, CallCase{"F9ABC", true}, CallCase{"F?ABC", true}, CallCase{"FA1A", true},
        CallCase{"FF1A", true}, CallCase{"FG5A", false}, CallCase{"FY5A", false},
        // "H": "ABEGVWXY".
        CallCase{"HA5X", true}, CallCase{"HB9A", true}, CallCase{"HE9A", true}, CallCase{"HG5A", true},
        CallCase{"HV0A", true}, CallCase{"HW1A", true}, CallCase{"HX1A", true}, CallCase{"HY1A", true},
        CallCase{"HC1A", false}, CallCase{"HD1A", false}, CallCase{"HF0A", false}, CallCase{"HH2A", false},
        CallCase{"HU1A", false}, CallCase{"HZ1A", false},
        // "I": neither "IH9" nor "IG9" anywhere.
        CallCase{"IT9ABC", true}, CallCase{"IH8A", true}, CallCase{"IG8A", true}, CallCase{"IH9A", false},
        CallCase{"IG9A", false}, CallCase{"IZ0IH9", false},
        // "J": "4", "W", "X".
        CallCase{"J41A", true}, CallCase{"JW5E", true}, CallCase{"JX9A", true}, CallCase{"J31A", false},
        CallCase{"J51A", false}, CallCase{"JV1A", false}, CallCase{"JY1A", false},
        // "L": "A" to "N" or "X" to "Z".
        CallCase{"LA1A", true}, CallCase{"LN1A", true}, CallCase{"LX1A", true}, CallCase{"LZ1A", true},
        CallCase{"LO1A", false}, CallCase{"LW1A", false}, CallCase{"L21A", false},
        // "O": "E" to "Z".
        CallCase{"OE1A", true}, CallCase{"OZ1A", true}, CallCase{"OD5A", false},
        // "P": "A" to "I".
        CallCase{"PA3A", true}, CallCase{"PI4A", true}, CallCase{"PJ2A", false}, CallCase{"P29A", false},
        // "R": the last digit "1" to "6".
        CallCase{"RA1AB", true}, CallCase{"RA6AB", true}, CallCase{"RA0AB", false}, CallCase{"RA7AB", false},
        // "S": "5", "A" to "R", "V" to "Z".
        CallCase{"S51A", true}, CallCase{"SA1A", true}, CallCase{"SR1A", true}, CallCase{"SV1A", true},
        CallCase{"SZ1A", true}, CallCase{"S41A", false}, CallCase{"S61A", false}, CallCase{"SS1A", false},
        CallCase{"SU1A", false},
        // "T": "A" to "C" with c3 "1"; or "79FHKMOVWX".
        CallCase{"TA1A", true}, CallCase{"TB1A", true}, CallCase{"TC1A", true}, CallCase{"TD1A", false},
        CallCase{"TA0A", false}, CallCase{"TA2A", false}, CallCase{"T70A", true}, CallCase{"T93Y", true},
        CallCase{"TF3A", true}, CallCase{"TH5A", true}, CallCase{"TK5A", true}, CallCase{"TM2A", true},
        CallCase{"TO5A", true}, CallCase{"TV6A", true}, CallCase{"TW2A", true}, CallCase{"TX5A", true},
        CallCase{"T6AA", false}, CallCase{"T88A", false}, CallCase{"TE1A", false}, CallCase{"TG9A", false},
        CallCase{"TI2A", false}, CallCase{"TJ1A", false}, CallCase{"TL8A", false}, CallCase{"TN5A", false},
        CallCase{"TP2A", false}, CallCase{"TU5A", false}, CallCase{"TY1A", false},
        // "U": "1" to "7" or "A" to "I" with the district "1" to "6" from c2 on; or "R" to "Z".
        CallCase{"U1AB", true}, CallCase{"U7A3", true}, CallCase{"U0A3", false}, CallCase{"U8A3", false},
        CallCase{"UA3A", true}, CallCase{"UI3A", true}, CallCase{"UJ3A", false}, CallCase{"UA1A", true},
        CallCase{"UA6A", true}, CallCase{"UA0A", false}, CallCase{"UA7A", false}, CallCase{"UR0A", true},
        CallCase{"UZ9A", true}, CallCase{"UQ3A", false},
        // "X": "P" or "X" with c3 not "3".
        CallCase{"XP1A", true}, CallCase{"XX9A", true}, CallCase{"XP3A", false}, CallCase{"XX3A", false},
        CallCase{"XO1A", false}, CallCase{"XQ1A", false}, CallCase{"XW1A", false}, CallCase{"XY1A", false},
        // "Y": "23456789LOQPRTUZ".
        CallCase{"Y21A", true}, CallCase{"Y31A", true}, CallCase{"Y41A", true}, CallCase{"Y51A", true},
        CallCase{"Y61A", true}, CallCase{"Y71A", true}, CallCase{"Y81A", true}, CallCase{"Y91A", true},
        CallCase{"YL2A", true}, CallCase{"YO3A", true}, CallCase{"YP0A", true}, CallCase{"YQ2A", true},
        CallCase{"YR1A", true}, CallCase{"YT1A", true}, CallCase{"YU1A", true}, CallCase{"YZ1A", true},
        CallCase{"Y11A", false}, CallCase{"YK1A", false}, CallCase{"YM3A", false}, CallCase{"YN2A", false},
        CallCase{"YS1A", false}, CallCase{"YV5A", false}, CallCase{"YY1A", false},
        // "Z": "3", "A", "B", "D".
        CallCase{"Z35A", true}, CallCase{"ZA1A", true}, CallCase{"ZB2A", true}, CallCase{"ZD7A", true},
        CallCase{"Z21A", false}, CallCase{"Z41A", false}, CallCase{"ZC4A", false}, CallCase{"ZE1A", false}));

// No digit at all in the part the R and U rules search: false.
TEST(IsScoringCall, RAndUWithoutDigitAreFalse) {
  EXPECT_FALSE(IsScoringCall("RABC"));
  EXPECT_FALSE(IsScoringCall("UABC"));
  EXPECT_FALSE(IsScoringCall("UA/P"));
  EXPECT_TRUE(IsScoringCall("U1ABC"));  // the U rule searches from the second character: "1" counts
}

TEST(IsScoringCall, OnlyTheFirstTwelveCharactersCount) {
  EXPECT_FALSE(IsScoringCall("DL1ABCDE/EA8"));
  // Cut to 12 the designator is "E" alone, which leaves the call's prefix in force.
  EXPECT_TRUE(IsScoringCall("DL1ABCDEFG/EA8"));
  // The designator begins after column 12: the whole call is the prefix text.
  EXPECT_TRUE(IsScoringCall("DL1ABCDEFGHI/EA8"));
}

struct PrefixCase {
  const char* call;
  const char* prefix;
};

TEST(ScoringPrefixText, DesignatorOrCall) {
  const PrefixCase cases[] = {
      {"DL1ABC", "DL1ABC"},         {"DL1ABC/EA8", "EA8"},   {"DL1ABC/P", "DL1ABC/P"},
      {"DL1ABC/QRP", "DL1ABC/QRP"}, {"DL1ABC/F", "F"},       {"DL1ABC/FR5X", "FR5X"},
      {"DL1ABC/ABCDE", "DL1ABC/ABCDE"}, {"DL1ABC/FR5XY", "FR5X"}, {"DL1ABC/EA", "EA"},
      {"EA/DL1ABC", "EA/DL1ABC"}, {"DL1A/9A", "9A"},
      {"DL1/9A", "DL1/9A"},         {"DL1ABC/9A?", "9A"},
  };
  for (const PrefixCase& c : cases) EXPECT_EQ(ScoringPrefixText(c.call), c.prefix) << c.call;
}

}  // namespace
}  // namespace euhfc
