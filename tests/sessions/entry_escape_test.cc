// Esc and a letter typed after it, through the terminal's key decoder: an Alt key only when the
// terminal sent both in one write, two keys however fast a person types them.
#include "entry_harness.h"

namespace euhfc::test {
namespace {

struct EscapeCase {
  const char* keys;  // after DL1ABC logged at 1.8 CW and DL1 typed
  Mode mode;
  Band band;
  const char* call;      // the call field at the end
  bool asked;            // Alt+Y's question on the entry line
  size_t qsos;           // QSO lines of the log
  bool editorRan;        // Alt+E opened the log editor (its cursor on the QSO's row 20)
};

}  // namespace

TEST(EntryEscape, EscThenALetterTypedAfterItIsTwoKeys) {
  const EscapeCase cases[] = {
      // A person's Esc and M, B, Y, E: the call cleared, the letter starts the next one.
      {R"(BYTES "^[" WAIT 60 BYTES "m" "ABC")", Mode::Cw, Band::B1_8, "MABC", false, 1, false},
      {R"(BYTES "^[" WAIT 60 BYTES "b")", Mode::Cw, Band::B1_8, "B", false, 1, false},
      {R"(BYTES "^[" WAIT 60 BYTES "y")", Mode::Cw, Band::B1_8, "Y", false, 1, false},
      {R"(BYTES "^[" WAIT 60 BYTES "e")", Mode::Cw, Band::B1_8, "E", false, 1, false},
      {R"(BYTES "^[" WAIT 20 BYTES "m")", Mode::Cw, Band::B1_8, "M", false, 1, false},
      {R"(BYTES "^[" WAIT 20 BYTES "b")", Mode::Cw, Band::B1_8, "B", false, 1, false},
      {R"(BYTES "^[" WAIT 150 BYTES "y" BYTES "u")", Mode::Cw, Band::B1_8, "YU", false, 1, false},
      // The terminal's Alt keys, one write each.
      {R"(BYTES "^[m")", Mode::Ssb, Band::B1_8, "DL1", false, 1, false},
      {R"(BYTES "^[b")", Mode::Cw, Band::B3_5, "DL1", false, 1, false},
      {R"(BYTES "^[y")", Mode::Cw, Band::B1_8, "DL1", true, 1, false},
      {R"(BYTES "^[y" BYTES "y")", Mode::Cw, Band::B1_8, "DL1", false, 0, false},
      {R"(BYTES "^[e")", Mode::Cw, Band::B1_8, "DL1", false, 1, true},
  };
  for (const EscapeCase& c : cases) {
    TempFolder folder;
    EntrySession s;
    s.Run(std::string(R"("DL1ABC" TAB "11" ENTER "DL1" )") + c.keys);
    const Logger& lg = *s.logger;
    EXPECT_EQ(lg.model.mode, c.mode) << c.keys;
    EXPECT_EQ(lg.model.band, c.band) << c.keys;
    EXPECT_EQ(lg.entry.callField, c.call) << c.keys;
    EXPECT_EQ(s.Row(21).find("Delete") != std::string::npos, c.asked) << c.keys << "\n" << s.Row(21);
    EXPECT_EQ(s.QsoLines().size(), c.qsos) << c.keys;
    EXPECT_EQ(s.screen().cursorRow, c.editorRan ? 20 : 21) << c.keys;
  }
}

}  // namespace euhfc::test
