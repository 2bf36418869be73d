// A replayed QSO line written as it stands: only when it is byte for byte the LogLine the
// accounting gives the QSO now; every other line is formatted anew. Each case replays one old line
// after the same QSO in two models, once offering the old line and once not: the new logs agree.
#include <gtest/gtest.h>

#include <string>

#include "core/accounting.h"
#include "core/log_line.h"
#include "core_test_util.h"

namespace euhfc {
namespace {

// The line of 14 MHz CW, DL1AAA sending 05 and giving 27 at 12:00, as the accounting writes it.
std::string Written(std::string_view date = "AUG.08.2026", Mode mode = Mode::Cw, std::string_view mult = "27",
                    std::string_view point = "1") {
  return FormatLogLine(QsoLine{std::string(date), Band::B14, mode, "12:00", "DL1AAA", "05", "27",
                               std::string(mult), std::string(point)});
}

std::string With(std::string line, size_t at, std::string_view text) { return line.replace(at, text.size(), text); }

struct OldLineCase {
  const char* what;
  std::string line;
  bool asItStands;
};

// What the replay writes for line into file, and whether it wrote the line as it stands.
bool Replay(Platform& p, std::string_view line, const char* file, bool offerOldLine) {
  ContestModel m;
  TextWriter w;
  CreateForWriting(p, w, file);
  const RestoredQso q = ParseRestoreLine(line, "");
  m.band = BandFromText(q.bandText);
  m.mode = q.mode;
  QsoFields f{q.call, q.number, q.date, q.time, q.sentExchange};
  const AccountedQso done =
      AccountQso(p, m, f, AccountStyle::Restore, LogTarget{"", &w, offerOldLine ? line : std::string_view()});
  Close(p, w);
  return done.logLine.empty();
}

TEST(OldLine, WrittenAsItStandsOnlyWhenItIsTheLogLineOfTheQso) {
  const OldLineCase cases[] = {
      {"the program's own line", Written(), true},
      {"a blank date", Written(""), true},
      {"an SSB line", Written("AUG.08.2026", Mode::Ssb), true},
      {"a point the accounting now denies", Written("AUG.08.2026", Mode::Cw, "27", "-"), false},
      {"a multiplier it did not mark", Written("AUG.08.2026", Mode::Cw, "  ", "1"), false},
      {"a blank after the point", Written() + " ", false},
      {"an SSB line with the CW report", With(Written("AUG.08.2026", Mode::Ssb), 42, "599"), false},
      {"a mark between number and multiplier", With(Written(), 60, "x"), false},
      {"a date that is no date", With(Written(), 0, "1"), false},
  };
  for (const OldLineCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::CoreFolder folder;
    EXPECT_EQ(Replay(folder.platform, c.line, "offered.log", true), c.asItStands);
    EXPECT_FALSE(Replay(folder.platform, c.line, "formatted.log", false));
    EXPECT_EQ(test::ReadBytes("offered.log"), test::ReadBytes("formatted.log"));
    if (c.asItStands) {
      EXPECT_EQ(test::ReadBytes("offered.log"), c.line + "\r\n");
    }
  }
}

}  // namespace
}  // namespace euhfc
