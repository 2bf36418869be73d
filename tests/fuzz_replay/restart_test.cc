// The restart: the log a restore wrote, read again by the next start, gives the same QSOs, also for
// lines an operator edited by hand before the first start.
#include <gtest/gtest.h>

#include "core/log_file.h"
#include "setup/restore.h"

namespace euhfc {
namespace {

// The LogLine a restore writes for a parsed line (points and multipliers aside).
std::string Rewritten(const RestoredQso& q) {
  return FormatLogLine({q.date, BandFromText(q.bandText), q.mode, q.time, q.call, q.sentExchange, q.number, "  ", "-"});
}

TEST(Restart, ALineReadBackAsItWasWrittenGivesTheSameQso) {
  struct Case {
    const char* line;
    const char* band;  // as the first start reads it
    const char* call;
  };
  const Case cases[] = {
      // The logger's own line.
      {"AUG.08.2026  14   CW  12:01  DL1ABC       599 27    599 05     05    1", "14 ", "DL1ABC      "},
      // No date: the first word is the band.
      {"            14   CW  12:00  DL1ABC       599 27    599 05     05    1", "14 ", "DL1ABC      "},
      // Words too close for the 12 characters of the call: the call keeps them, once and for all.
      {"AUG.08.2026 14 CW 12:01 DL1ABC 599 27 599 05 05 1 hand-edited", "14 ", "DL1ABC 599 2"},
      {"AUG.08.2026  3.5  SB  1:05  K1AR ####### 59  27    59  33     33    1", "3.5", "K1AR #######"},
  };
  for (const Case& c : cases) {
    RestoredQso first = ParseRestoreLine(c.line, "11:11");
    ASSERT_TRUE(first.complete) << c.line;
    EXPECT_EQ(first.bandText, c.band) << c.line;
    EXPECT_EQ(first.call, c.call) << c.line;
    std::string written = Rewritten(first);
    ASSERT_TRUE(IsQsoLine(written)) << written;
    RestoredQso second = ParseRestoreLine(written, "11:11");
    EXPECT_EQ(Rewritten(second), written) << c.line;
    EXPECT_EQ(second.date, first.date) << c.line;
    EXPECT_EQ(second.call, first.call) << c.line;
    EXPECT_EQ(second.sentExchange, first.sentExchange) << c.line;
    EXPECT_EQ(second.number, first.number) << c.line;
  }
}

}  // namespace
}  // namespace euhfc
