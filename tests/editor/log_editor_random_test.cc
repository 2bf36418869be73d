// The log editor under random key sequences on lists of every small size and a long one: it never
// reads outside the list (the sanitizer build watches), and whatever was typed, the rewritten log
// and the RecentList agree line by line when it is left.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/log_editor.h"
#include "editor_test_util.h"

namespace euhfc {
namespace {

using test::EditorBench;
using test::PlannedQso;

constexpr const char* kKeys[] = {"UP",    "DOWN",  "PGUP",   "PGDN",      "CTRL_HOME", "CTRL_END", "CTRL_PGUP",
                                 "CTRL_PGDN", "LEFT", "RIGHT", "HOME",   "END",       "BACKSPACE", "DEL",
                                 "CTRL_Y", "ALT_Y", "\"A\"", "\"z\"",  "\"5\"",     "\" \"",     "\".\"",
                                 "\":\"",  "\"/\"", "\"?\"", "\"0\"", "TAB",       "F1",        "INS"};

std::string RandomScript(std::mt19937& rng, int length) {
  std::uniform_int_distribution<size_t> pick(0, std::size(kKeys) - 1);
  std::string script;
  for (int i = 0; i < length; ++i) script += std::string(kKeys[pick(rng)]) + " ";
  return script + "ENTER";
}

TEST(LogEditorRandom, ListAndLogAgreeAfterAnyKeys) {
  std::mt19937 rng(20260808);
  for (int count : {1, 2, 5, 6, 7, 8, 13, 14, 30}) {
    for (int round = 0; round < 30; ++round) {
      EditorBench b;
      std::vector<PlannedQso> qsos;
      for (int i = 0; i < count; ++i)
        qsos.push_back({static_cast<Band>(1 + i % 6), i % 2 ? Mode::Ssb : Mode::Cw,
                        "DL" + std::to_string(i % 10) + static_cast<char>('A' + i / 10) + "X", "1" + std::to_string(i % 10)});
      b.LogMany(qsos);
      const std::string script = RandomScript(rng, 60);
      b.headless.script = *ParseKeyScript(script);
      try {
        RunLogEditor(b.lg());
      } catch (const HeadlessEnd& e) {
        FAIL() << count << " QSOs, " << script << ": " << e.report;
      }
      const std::vector<std::string> lines = b.QsoLines();
      const std::vector<RecentEntry>& list = b.model().recentList;
      ASSERT_EQ(lines.size(), list.size()) << script;
      for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].size(), 49u) << script;
        EXPECT_EQ(lines[i].substr(29, 12), list[i].substr(19, 12)) << script;
        EXPECT_EQ(lines[i].substr(69, 1), list[i].substr(43, 1)) << script;
      }
    }
  }
}

// With a capacity of five, QSOs 6-12 are in the log file only: whatever the editor does to the
// list, they stay in the log, in order, after the list's QSOs.
TEST(LogEditorRandom, QsosBeyondTheListSurviveAnyKeys) {
  std::mt19937 rng(4000);
  for (int round = 0; round < 60; ++round) {
    EditorBench b;
    b.model().recentCapacity = 5;
    std::vector<PlannedQso> qsos;
    for (int i = 0; i < 12; ++i) qsos.push_back({Band::B14, Mode::Cw, "OK1" + std::string(1, static_cast<char>('A' + i)) + "X", "27"});
    b.LogMany(qsos);
    const std::vector<std::string> before = b.QsoLines();
    const std::string script = RandomScript(rng, 40);
    b.headless.script = *ParseKeyScript(script);
    RunLogEditor(b.lg());
    const std::vector<std::string> lines = b.QsoLines();
    const std::vector<RecentEntry>& list = b.model().recentList;
    ASSERT_GE(lines.size(), 7u) << script;
    for (size_t i = 0; i < 7; ++i)
      EXPECT_EQ(lines[lines.size() - 7 + i].substr(29, 12), before[5 + i].substr(29, 12)) << script;
    ASSERT_EQ(list.size(), 5u) << script << ": the list is filled up from the QSOs beyond it";
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(lines[i].substr(29, 12), list[i].substr(19, 12)) << script;
  }
}

}  // namespace
}  // namespace euhfc
