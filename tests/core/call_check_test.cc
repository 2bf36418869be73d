// The call-sign check: which calls score, and which prefix text decides.
#include <gtest/gtest.h>

#include <string>

#include "core/call_check.h"
#include "core/fixed_text.h"

namespace euhfc {
namespace {

struct CallCase {
  const char* call;
  bool scores;
};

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
        // Designators shorter than a rule reads: a missing character matches no test (so "/F" alone,
        // whose rule reads c2, is false; "/G" needs no second character).
        CallCase{"DL1ABC/EA", false}, CallCase{"DL1ABC/CT", false}, CallCase{"DL1ABC/TA", false},
        CallCase{"DL1ABC/XX", false}, CallCase{"K1AR/R", false}, CallCase{"DL1ABC/UA", false},
        CallCase{"DL1ABC/OE", true}, CallCase{"DL1ABC/I", true},
        // The designator ends at the first character that is no letter or digit.
        CallCase{"DL1ABC/EA8?", false}, CallCase{"DL1ABC/P/EA8", true}));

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
      {"DL1ABC/ABCDE", "DL1ABC/ABCDE"}, {"EA/DL1ABC", "EA/DL1ABC"}, {"DL1A/9A", "9A"},
      {"DL1/9A", "DL1/9A"},         {"DL1ABC/9A?", "9A"},
  };
  for (const PrefixCase& c : cases) EXPECT_EQ(ScoringPrefixText(c.call), c.prefix) << c.call;
}

}  // namespace
}  // namespace euhfc
