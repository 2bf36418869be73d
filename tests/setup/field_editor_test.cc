// The field editor of the set-up dialogs, the date prompt of WriteLog mode and the memory check.
#include <gtest/gtest.h>

#include "operating/logger.h"
#include "platform/headless.h"
#include "setup/date_prompt.h"
#include "setup/field_editor.h"
#include "setup/startup.h"

namespace euhfc::test {
namespace {

constexpr FieldLayout kCall{32, 45, 8, 33, 12, Accepts::CallSign, true, false};
constexpr FieldLayout kExchange{32, 40, 9, 33, 2, Accepts::Digits, true, false};
constexpr FieldLayout kCountry{32, 64, 10, 33, 30, Accepts::Country, true, false};
constexpr FieldLayout kEmail{18, 77, 12, 19, 45, Accepts::Email, false, true};
constexpr FieldLayout kAddress{18, 77, 13, 19, 60, Accepts::Address, false, true};

FieldEdit Type(const FieldLayout& layout, FieldEdit e, std::initializer_list<Key> keys) {
  for (Key k : keys) ApplyEditKey(e, layout, k);
  return e;
}

}  // namespace

TEST(FieldEditor, InsertsAtTheCursorInEveryUpperCaseField) {
  // A, B, the cursor on B, X: AXB with the cursor still on B.
  for (const FieldLayout* layout : {&kCall, &kCountry}) {
    FieldEdit e = Type(*layout, {}, {'a', 'b', key::kLeft, 'x'});
    EXPECT_EQ(e.text, "AXB");
    EXPECT_EQ(e.cursor, 3);
  }
  FieldEdit d = Type(kExchange, {}, {'7', key::kLeft, '3'});
  EXPECT_EQ(d.text, "37");
  EXPECT_EQ(d.cursor, 2);
  FieldEdit m = Type(kEmail, {}, {'o', 'p', '@'});
  EXPECT_EQ(m.text, "op@");  // the e-mail keeps its case
}

TEST(FieldEditor, RefusesCharactersOutsideTheSetAndBeyondTheRoom) {
  EXPECT_EQ(Type(kCall, {}, {'d', '-', 'l', '.', '1', '/', ' ', '\t', 1}).text, "DL1/");  // no blank in a call
  EXPECT_EQ(Type(kCountry, {}, {'s', '/', '5'}).text, "S5");
  EXPECT_EQ(Type(kExchange, {}, {'1', 'a', '2', '3'}).text, "12");  // a digit only while fewer than 2
  EXPECT_EQ(Type(kEmail, {}, {' ', 'a', 200}).text, "a");
  EXPECT_EQ(Type(kAddress, {}, {' ', 200, 'a'}).text, std::string(" \xC8" "a"));

  FieldEdit full{"ABCDEFGHIJKL", 13};
  EXPECT_EQ(Type(kCall, full, {'M'}).text, "ABCDEFGHIJKL");  // cursor past the maximum: refused
  FieldEdit inside{"ABCDEFGHIJKL", 5};
  FieldEdit grown = Type(kCall, inside, {'X'});
  EXPECT_EQ(grown.text, "ABCDXEFGHIJK");  // the text loses its last character
  EXPECT_EQ(grown.cursor, 6);
  FieldEdit line{std::string(60, 'a'), 61};
  EXPECT_EQ(Type(kAddress, line, {'b'}).text, std::string(60, 'a'));  // typed into a full line: lost
}

TEST(FieldEditor, CursorKeysBackspaceDelAndEsc) {
  FieldEdit e{"DL1ABC", 7};
  e = Type(kCall, e, {key::kBackspace});
  EXPECT_EQ(e.text, "DL1AB");
  e = Type(kCall, e, {key::kHome, key::kBackspace, key::kDel});
  EXPECT_EQ(e.text, "L1AB");
  EXPECT_EQ(e.cursor, 1);
  e = Type(kCall, e, {key::kLeft, key::kEnd, key::kRight, key::kDel});
  EXPECT_EQ(e.text, "L1AB");
  EXPECT_EQ(e.cursor, 5);
  e = Type(kCall, e, {key::kEsc});
  EXPECT_EQ(e.text, "");
  EXPECT_EQ(e.cursor, 1);
  FieldEdit f;
  EXPECT_FALSE(ApplyEditKey(f, kCall, key::kEnter));
  EXPECT_FALSE(ApplyEditKey(f, kCall, key::kShiftTab));
  EXPECT_FALSE(ApplyEditKey(f, kCall, key::kF1));
}

TEST(DatePrompt, PositionsTakeOnlyTheirKindOfCharacter) {
  DateEdit e{"AUG.08.2026", 12, false};
  for (int i = 0; i < 11; ++i) ApplyDateKey(e, key::kBackspace);
  EXPECT_EQ(e.text, "..");  // the dots stay
  EXPECT_EQ(e.cursor, 1);
  for (Key k : {Key{'9'}, Key{'s'}, Key{'e'}, Key{'p'}, Key{'x'}, key::kRight, Key{'5'}, Key{'a'}}) {
    ApplyDateKey(e, k);
  }
  EXPECT_EQ(e.text, "SEP.5.");  // a digit refused on the month, letters off it
  DateEdit year{"AUG.08.2026", 12, false};
  for (Key k : {key::kBackspace, key::kBackspace, key::kBackspace, key::kBackspace, Key{'2'}, Key{'0'},
                Key{'2'}, Key{'7'}, Key{'1'}}) {
    ApplyDateKey(year, k);
  }
  EXPECT_EQ(year.text, "AUG.08.2027");  // a twelfth character has no place
  DateEdit day{"AUG.08.2026", 12, false};
  for (Key k : {key::kHome, key::kRight, key::kRight, key::kRight, key::kRight, key::kDel, key::kLeft, key::kDel}) {
    ApplyDateKey(day, k);
  }
  EXPECT_EQ(day.text, "AUG.8.2026");  // Del takes the digit, not the dot
  EXPECT_EQ(NormalisedDate(day.text), "AUG.08.2026");
  DateEdit comma{"AUG08", 4, false};
  ApplyDateKey(comma, ',');  // a comma at position 4 or 7 is a dot
  EXPECT_EQ(comma.text, "AUG.08");
  ApplyDateKey(comma, ',');
  EXPECT_EQ(comma.text, "AUG.08");  // nowhere else
  ApplyDateKey(e, key::kEnter);
  EXPECT_TRUE(e.done);
}

TEST(DatePrompt, NormalisesTheDayAndFillsUpWithDots) {
  const std::pair<const char*, const char*> cases[] = {
      {"SEP.5.2026", "SEP.05.2026"}, {"AUG.08.2026", "AUG.08.2026"}, {"AUG.08", "AUG.08....."}, {"", "..........."},
      {"MAY.0.2026", "MAY.0.2026."}};
  for (auto [in, out] : cases) EXPECT_EQ(NormalisedDate(in), out) << in;
}

// A drawing that leaves a window behind moves neither a set-up field's cursor nor the date prompt's.
TEST(FieldEditor, CursorInTheFieldWhateverWindowADrawingLeft) {
  Headless h;
  Platform p;
  InstallHeadless(p, h);
  Logger lg(p);
  Window(lg.screen, 2, 2, 20, 5);
  GotoXY(lg.screen, 2, 2);
  DrawField(lg, kCall, {"DL1ABC", 4});
  EXPECT_EQ(lg.screen.cursorCol, 36);  // on the A
  EXPECT_EQ(lg.screen.cursorRow, 8);
  DrawField(lg, kAddress, {std::string(60, 'A'), 61});
  EXPECT_EQ(lg.screen.cursorCol, 79) << "behind a full line";
  EXPECT_EQ(lg.screen.cursorRow, 13);
}

TEST(DatePrompt, CursorInTheFieldWhateverWindowADrawingLeft) {
  Headless h;
  h.script = *ParseKeyScript("LEFT LEFT");
  Platform p;
  InstallHeadless(p, h);
  Logger lg(p);
  lg.model.dateText = "AUG.08";
  lg.model.yearText = "2026";
  Window(lg.screen, 2, 2, 20, 5);
  GotoXY(lg.screen, 2, 2);
  try {
    DatePrompt(lg);
  } catch (const HeadlessEnd&) {
  }
  EXPECT_EQ(TextAt(lg.screen, 65, 21, 11), "AUG.08.2026");
  EXPECT_EQ(lg.screen.cursorCol, 74);  // on the 2 of 26
  EXPECT_EQ(lg.screen.cursorRow, 21);
}

TEST(MemoryCheck, CapacityFromTheLargestFreeBlock) {
  EXPECT_EQ(QsoCapacity(160000 + 999 * 56), 999);
  EXPECT_EQ(MemoryCheckLines(160000 + 999 * 56, 999)[1], " for more than 900 QSOs!");
  EXPECT_EQ(QsoCapacity(160000), 0);
  EXPECT_EQ(MemoryCheckLines(160000, 0)[1], " for more than 0 QSOs!");
  EXPECT_EQ(QsoCapacity(159999), -1);
  EXPECT_EQ(QsoCapacity(160000 + 4000 * 56), 4000);
  EXPECT_EQ(QsoCapacity(1LL << 40), 4000);
  EXPECT_EQ(MemoryCheckLines(640 * 1024, 4000)[0], "  655 kB of free memory");
  EXPECT_EQ(MemoryCheckLines(999'999'999, 4000)[0], "  999999 kB of free memory");
  EXPECT_EQ(MemoryCheckLines(9'999'999'999, 4000)[0], "  9999 MB of free memory");  // a full row would wrap
  EXPECT_EQ(MemoryCheckLines(16'000'000'000, 4000)[0], "  16000 MB of free memory");  // fits the window
}

}  // namespace euhfc::test
