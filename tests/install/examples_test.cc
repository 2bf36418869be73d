// The example "Texts.lst" and "Stns.lst" of examples/ in the whole logger: read at start without a
// complaint, every message kept whole and keyed as an operator expects, every known station loaded
// and offering its number.
#include <string>
#include <vector>

#include "sessions/keyer_session.h"

namespace euhfc::test {
namespace {

const std::string kExamples = std::string(EUHFC_FIXTURES) + "/../../examples/";

// The lines of a file, without their CR LF.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// A logger started in a folder holding the two example files (own call DL1TST, exchange 09, CW).
struct ExampleSession : KeyerSession {
  HeadlessEnd StartWithExamples(const std::string& keys, const char* start = kToOperatingScreen) {
    texts = ReadFile(kExamples + "Texts.lst");
    EXPECT_FALSE(texts.empty()) << "no " << kExamples << "Texts.lst";
    previous.writeMessages = false;
    previous.Write();
    WriteFile("Stns.lst", ReadFile(kExamples + "Stns.lst"));
    return Start(std::string(start) + keys);
  }
};

TEST(ExampleFiles, TextsLstHasThirteenMessagesThatFitAndTheClosingLine) {
  std::vector<std::string> lines = Lines(ReadFile(kExamples + "Texts.lst"));
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[13], "Ins = F5 + F2");
  ExampleSession s;
  s.StartWithExamples("");
  for (size_t k = 1; k <= 13; ++k) {
    const std::string& line = lines[k - 1];
    size_t colon = line.find(':');
    ASSERT_NE(colon, std::string::npos) << line;
    std::string text = line.substr(line.find_first_not_of(' ', colon + 1));
    EXPECT_LE(text.size(), 20u) << line;
    EXPECT_EQ(s.logger->keyer.messages.text[k], text) << "message " << k;
  }
  EXPECT_EQ(s.logger->keyer.messages.text[15], "@ 5NN #");

  ExampleSession banner;  // past the banner, where a missing or unreadable file is reported
  banner.StartWithExamples("", "ENTER");
  std::string shown;
  for (int row = 1; row <= 25; ++row) shown += banner.Row(row) + "\n";
  EXPECT_EQ(shown.find("Texts.lst"), std::string::npos) << shown;
  EXPECT_NE(shown.find("CTRL+ENTER for previous setup"), std::string::npos) << "not at the own-call dialog:\n" << shown;
}

TEST(ExampleFiles, EveryMessageKeysWhatTheOperatorMeans) {
  struct Case {
    const char* keys;
    const char* keyed;
  };
  const Case cases[] = {
      {"F1", "CQ TEST DL1TST DL1TST TEST"},
      {"F2", "5NN T9"},
      {"F3", "TU"},
      {"F4", "DL1TST"},
      {"\"OK1XYZ\" F5", "OK1XYZ"},
      {"F6", "CL?"},
      {"F7", "NR?"},
      {"F8", "QSO B4 TU DL1TST"},
      {"F9", "TEST DL1TST"},
      {"F10 WAIT 7500 \"D\"", "CQ TEST DL1TST TEST"},  // one call, then the letter in the pause stops it
      {"\"+\"", "TU DL1TST TEST"},
      {"\"-\"", "TU 5NN T9"},
      {"\"\\\"", "?"},
      {"\"OK1XYZ\" INS", "OK1XYZ 5NN T9"},
      {"\"DL1ABC\" TAB \"85\" F12 \"DL1ABC\" INS", "DL1ABC QSO B4 TU DL1TST"},  // a dupe
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ExampleSession s;
    s.StartWithExamples(c.keys);
    EXPECT_EQ(s.Keyed(), c.keyed);
  }
}

// Message 11 of the example holds TEST, which starts a new count of the QSO's sends: Enter on a
// complete entry after the exchange went out still keys the thanks and logs.
TEST(ExampleFiles, EnterStyleSecondEnterKeysTheThanksAndLogs) {
  struct Case {
    const char* name;
    const char* keys;
    const char* keyed;
    size_t logged;
  };
  const Case cases[] = {
      {"CQ: Enter keys the exchange, Enter the thanks",
       R"(CTRL_INS F1 WAIT 20000 "HA5XY" ENTER WAIT 20000 ENTER)", "CQ TEST DL1TST DL1TST TEST HA5XY 5NN T9 TU DL1TST TEST",
       1},
      {"CQ: Ins keys the exchange, Enter the thanks", R"(CTRL_INS F1 WAIT 20000 "HA5XY" INS WAIT 20000 ENTER)",
       "CQ TEST DL1TST DL1TST TEST HA5XY 5NN T9 TU DL1TST TEST", 1},
      {"search and pounce: Enter keys the own call, Enter the exchange",
       R"(CTRL_INS "HA5XY" ENTER WAIT 20000 ENTER)", "DL1TST 5NN T9", 1},
      // A new CQ after the exchange: the next Enter gives the caller the exchange again.
      {"a CQ between exchange and Enter", R"(CTRL_INS F1 WAIT 20000 "HA5XY" ENTER WAIT 20000 F1 WAIT 20000 ENTER)",
       "CQ TEST DL1TST DL1TST TEST HA5XY 5NN T9 CQ TEST DL1TST DL1TST TEST HA5XY 5NN T9", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExampleSession s;
    s.StartWithExamples(std::string(c.keys) + " WAIT 20000 HOME");
    EXPECT_EQ(s.Keyed(), c.keyed);
    EXPECT_EQ(s.Qsos().size(), c.logged);
    if (s.Qsos().size() != 1) continue;
    EXPECT_EQ(s.Qsos()[0].substr(29, 13), "HA5XY        ") << s.Qsos()[0];
    EXPECT_NE(s.Qsos()[0].find(" 66 "), std::string::npos) << s.Qsos()[0];
    EXPECT_EQ(s.logger->entry.callField, "");
  }
}

TEST(ExampleFiles, StnsLstLoadsEveryStationAndOffersItsNumber) {
  std::vector<std::string> lines = Lines(ReadFile(kExamples + "Stns.lst"));
  ExampleSession s;
  s.StartWithExamples("\"ABC\"");
  const CallTable& table = s.logger->model.callTable;
  ASSERT_EQ(table.records.size(), lines.size()) << "a station was dropped as a duplicate";
  for (const CallRecord& r : table.records) EXPECT_EQ(RecordColumn(r, 25), '*');
  // The partial-call list shows every known call holding ABC.
  std::string panel;
  for (int row = 2; row <= 20; ++row) panel += s.Text(54, row, 27) + "\n";
  for (const std::string& line : lines) {
    std::string call = line.substr(0, line.find(' '));
    bool holds = call.find("ABC") != std::string::npos;
    EXPECT_EQ(panel.find(call) != std::string::npos, holds) << call << " in\n" << panel;
  }

  for (const std::string& line : lines) {
    std::string call = line.substr(0, line.find(' '));
    ExampleSession offered;
    offered.StartWithExamples("\"" + call + "\" TAB");
    EXPECT_EQ(offered.Text(38, 21, 2), line.substr(10, 2)) << call;
  }
}

}  // namespace
}  // namespace euhfc::test
