// Command keys of the entry line checked against what the operator types next.
#include "entry_harness.h"

namespace euhfc::test {

TEST(EntryFieldReturn, ShiftTabAndCtrlTReturnToTheFieldTheyLeft) {
  // WriteLog mode: the number half typed, the time corrected, then the second digit of the number.
  for (const char* timeKey : {"SHIFT_TAB", "CTRL_T"}) {
    TempFolder folder;
    EntrySession s;
    s.writeLog = true;
    s.Run(std::string(R"("0815" "DL1ABC" TAB "1" )") + timeKey + R"( BACKSPACE BACKSPACE "20" "2" ENTER)");
    const std::vector<std::string> lines = s.QsoLines();
    ASSERT_EQ(lines.size(), 1u) << timeKey;
    EXPECT_EQ(lines[0].substr(22, 5), "08:20") << timeKey;
    EXPECT_EQ(lines[0].substr(29, 13), "DL1ABC       ") << timeKey;
    EXPECT_EQ(lines[0].substr(56, 2), "12") << timeKey;
  }
}

}  // namespace euhfc::test
