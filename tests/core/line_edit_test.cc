// The one-line editor and each prompt's layout: keys in, text, cursor and offer out.
#include "core/line_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/line_layouts.h"
#include "setup/keyer_message_editor.h"

namespace euhfc {
namespace {

using namespace key;

struct Case {
  const char* layoutName;
  const LineLayout* layout;
  LineEdit start;
  std::vector<Key> keys;
  std::string text;
  int cursor;
  bool offered = false;
};

const std::string kFullLog(50, '9');

// Every entry of every layout: changing one makes a row here fail.
const Case kCases[] = {
    // The call: any character the key handler table lets through, upper-cased, twelve at most.
    {"call", &kCallLine, {}, {'d', 'l', '1', '?', 'a'}, "DL1?A", 6},
    {"call", &kCallLine, {"DL1ABCDEFGHI", 5}, {'x'}, "DL1AXBCDEFGH", 6},  // the last one falls off
    {"call", &kCallLine, {"DL1ABCDEFGHI", 13}, {'x'}, "DL1ABCDEFGHI", 13},
    {"call", &kCallLine, {"DL1ABC", 7}, {kRight, kEsc}, "DL1ABC", 7},  // Esc is the entry line's own
    {"call", &kCallLine, {"DL1ABC", 3}, {kEnd, kLeft, kBackspace, kHome, kDel}, "L1AC", 1},
    {"call", &kCallLine, {"D", 2}, {kBackspace}, "", 1},
    {"call", &kCallLine, {"A.B", 2}, {kDel}, "AB", 2},
    // The number: the offered one goes at the first digit typed.
    {"number", &kNumberLine, {"59", 3, true}, {'1'}, "1", 2},
    {"number", &kNumberLine, {"59", 3, true}, {kLeft}, "59", 2},
    {"number", &kNumberLine, {"12", 1}, {'3'}, "31", 2},
    {"number", &kNumberLine, {"12", 3}, {kRight, kEsc, '3'}, "12", 3},
    {"number", &kNumberLine, {}, {'a', kBackspace, '?'}, "?", 2},
    // The sent exchange: a digit typed into a full one pushes its last digit out.
    {"exchange", &kExchangeLine, {"59", 3, true}, {'5', '7'}, "57", 3},
    {"exchange", &kExchangeLine, {"57", 1}, {'3'}, "35", 2},
    {"exchange", &kExchangeLine, {"57", 3}, {'9'}, "57", 3},
    {"exchange", &kExchangeLine, {"5", 2, true}, {'a', '/', kEsc}, "5", 2, true},
    {"exchange", &kExchangeLine, {"57", 2}, {kHome, kDel, kEnd, kBackspace}, "", 1},
    // The hour and minute: as the exchange, Esc empties.
    {"time", &kTimeLine, {"07", 3, true}, {kEsc}, "", 1},
    {"time", &kTimeLine, {"07", 1}, {'1'}, "10", 2},
    {"time", &kTimeLine, {}, {'1', 'a', '2', kRight}, "12", 3},
    {"time", &kTimeLine, {"4", 2}, {kBackspace, kDel}, "", 1},
    // The speed: the cursor typed onto the second digit stays there.
    {"speed", &kSpeedLine, {}, {'2', '4'}, "24", 2},
    {"speed", &kSpeedLine, {"24", 1}, {'3'}, "32", 2},
    {"speed", &kSpeedLine, {"24", 3}, {'6', kEsc}, "24", 3},
    {"speed", &kSpeedLine, {"24", 1, true}, {'a', kEnd}, "24", 3},
    {"speed", &kSpeedLine, {"2", 2}, {kBackspace}, "", 1},
    // The PTT delay: a third digit is refused.
    {"ptt", &kPttLine, {"50", 1}, {'3'}, "50", 1},
    {"ptt", &kPttLine, {"5", 2}, {'0'}, "50", 3},
    {"ptt", &kPttLine, {"50", 3, true}, {'1', 'a', kEsc}, "1", 2},
    {"ptt", &kPttLine, {"5", 2}, {kBackspace}, "", 1},
    // A CW message line: twenty characters of its set, a character typed into a full line refused.
    {"message", &kMessageLine, {}, {'c', 'q', ' ', '$', '#', '@', '+', '-', '/', '?', '!', '.', '*'}, "CQ $#@+-/?", 11},
    {"message", &kMessageLine, {std::string(20, 'E'), 1}, {'T'}, std::string(20, 'E'), 1},
    {"message", &kMessageLine, {std::string(19, 'E'), 1}, {'T', kEsc}, "T" + std::string(19, 'E'), 2},
    {"message", &kMessageLine, {"T", 2}, {kBackspace}, "", 1},
    // The date: each position takes its kind, the dots stay.
    {"date", &kDateLine, {}, {'s', 'e', 'p', ',', '0', '9', '.', '2', '0', '2', '6'}, "SEP.09.2026", 12},
    {"date", &kDateLine, {}, {'1', kRight, 'a'}, "A", 2},
    {"date", &kDateLine, {"SEP.09.2026", 8}, {'1'}, "SEP.09.1202", 9},
    {"date", &kDateLine, {"AUG.08.2026", 5}, {kDel, kLeft, kDel}, "AUG.8.2026", 4},
    {"date", &kDateLine, {"AUG.08.2026", 8}, {kBackspace, kBackspace, kEsc}, "AUG.0.2026", 6},
    {"date", &kDateLine, {"AUG", 1}, {kEnd, kRight}, "AUG", 4},
    {"date", &kDateLine, {"SEP", 4}, {'A', '5', ',', '.', 'A'}, "SEP.", 5},
    {"date", &kDateLine, {"SEP.09", 7}, {'1', 'A', ',', '1'}, "SEP.09.1", 9},
    {"date", &kDateLine, {"SEP.09.2026", 12}, {'1', '.'}, "SEP.09.2026", 12},
    // A log line: the cursor roams its columns past the text, each character within its columns.
    {"log", &kLogLine, {}, {kEnd}, "", 38},
    {"log", &kLogLine, {"", 38}, {kRight, kRight}, "", 39},
    {"log", &kLogLine, {"14", 3}, {kRight, kRight, '5'}, "145", 6},
    {"log", &kLogLine, {"1", 2}, {kBackspace}, "1", 2},
    {"log", &kLogLine, {"14", 3}, {kBackspace, kEsc}, "1", 2},
    {"log", &kLogLine, {"", 29}, {'a', '1', ':'}, "1", 30},
    {"log", &kLogLine, {"", 28}, {'a'}, "A", 29},
    {"log", &kLogLine, {"", 36}, {'9', '9'}, "9", 37},
    {"log", &kLogLine, {"1", 2}, {'.', '.', kLeft, kLeft, kLeft, kDel}, ".", 1},
    {"log", &kLogLine, {"1.8", 2}, {kDel}, "18", 2},
    {"log", &kLogLine, {"", 36}, {'/'}, "/", 37},
    {"log", &kLogLine, {"", 36}, {' ', '?'}, " ", 37},
    {"log", &kLogLine, {"", 36}, {'?'}, "?", 37},
    {"log", &kLogLine, {"", 37}, {' ', '/', '?', '0'}, "", 37},
    {"log", &kLogLine, {"", 9}, {':', kRight, kRight, ':'}, "", 11},
    {"log", &kLogLine, {}, {'.'}, "", 1},
    {"log", &kLogLine, {"14:", 10}, {':', ':'}, "14::", 11},
    {"log", &kLogLine, {kFullLog, 1}, {'1'}, "1" + std::string(49, '9'), 2},
    // A converter's log name: twelve characters of its set, Esc empties.
    {"name", &kNameLine, {}, {'e', 'u', '1', '.', 'l', 'o', 'g', '/', '-', ' ', '_'}, "EU1.LOG/", 9},
    {"name", &kNameLine, {"ABCDEFGHIJKL", 1}, {'X'}, "ABCDEFGHIJKL", 1},
    {"name", &kNameLine, {"ABCDEFGHIJK", 12}, {'L'}, "ABCDEFGHIJKL", 13},
    {"name", &kNameLine, {"A.B", 2}, {kDel}, "AB", 2},
    {"name", &kNameLine, {"AB", 2}, {kEsc}, "", 1},
    {"name", &kNameLine, {"A", 2}, {kBackspace, kEnd, kRight}, "", 1},
};

TEST(LineEditor, KeysGiveTextCursorAndOfferPerLayout) {
  for (const Case& c : kCases) {
    LineEdit e = c.start;
    for (Key k : c.keys) ApplyLineKey(e, *c.layout, k);
    SCOPED_TRACE(std::string(c.layoutName) + " from \"" + c.start.text + "\" at " + std::to_string(c.start.cursor));
    EXPECT_EQ(e.text, c.text);
    EXPECT_EQ(e.cursor, c.cursor);
    EXPECT_EQ(e.offered, c.offered);
  }
}

TEST(LineEditor, SaysWhichKeysAreItsOwn) {
  LineEdit e{"12", 2};
  for (Key k : {kEnter, kTab, kF1, kUp, kIns, kShiftTab, AltLetter('X')}) EXPECT_FALSE(ApplyLineKey(e, kTimeLine, k));
  EXPECT_FALSE(ApplyLineKey(e, kExchangeLine, kEsc));
  EXPECT_FALSE(ApplyLineKey(e, kExchangeLine, 'a'));
  for (Key k : {kBackspace, kDel, kHome, kEnd, kLeft, kRight, Key{'5'}}) EXPECT_TRUE(ApplyLineKey(e, kExchangeLine, k));
  EXPECT_TRUE(ApplyLineKey(e, kTimeLine, kEsc));
}

// Whether a character goes into a field at its maximum length decides whether the entry line
// redraws and checks the call again.
TEST(LineEditor, FullFieldTakesOrRefusesByLayout) {
  struct Full {
    const char* layoutName;
    const LineLayout* layout;
    LineEdit start;
    bool taken;
  };
  const Full cases[] = {
      {"call past the end", &kCallLine, {"DL1ABCDEFGHI", 13}, false},
      {"call inside", &kCallLine, {"DL1ABCDEFGHI", 12}, true},
      {"number past the end", &kNumberLine, {"12", 3}, false},
      {"number inside", &kNumberLine, {"12", 1}, true},
      {"exchange at the end", &kExchangeLine, {"12", 3}, true},
      {"time at the end", &kTimeLine, {"12", 3}, true},
      {"speed at the end", &kSpeedLine, {"12", 3}, true},
      {"ptt inside", &kPttLine, {"12", 1}, false},
      {"ptt offered", &kPttLine, {"12", 3, true}, true},
      {"message inside", &kMessageLine, {std::string(20, 'E'), 1}, false},
      {"date at the end", &kDateLine, {"SEP.09.2026", 12}, true},
      {"log at the end", &kLogLine, {kFullLog, 39}, true},
      {"name inside", &kNameLine, {"ABCDEFGHIJKL", 1}, false},
  };
  for (const Full& c : cases) {
    LineEdit e = c.start;
    EXPECT_EQ(InsertCharacter(e, *c.layout, '1'), c.taken) << c.layoutName;
  }
}

}  // namespace
}  // namespace euhfc
