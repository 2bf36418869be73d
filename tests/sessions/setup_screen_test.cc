// The set-up screen as the operator reads it: the start-up report never mixed with a list, the
// prompts standing while their answers are given, and a refused key saying why in row 7.
#include <string>
#include <vector>

#include "setup_fixture.h"

namespace euhfc::test {
namespace {

// A run in a folder of its own with a "Texts.lst"; a Stns.lst and a MASTER.SCP fill the report.
struct ScreenRun : Session {
  TempFolder folder;
};
std::unique_ptr<ScreenRun> RunFresh(const std::string& script, bool callFiles = false) {
  auto r = std::make_unique<ScreenRun>();
  WriteFile("Texts.lst", "F1: CQ\r\n");
  if (callFiles) {
    WriteFile("Stns.lst", "DL1AAA 27\r\nOK1BBB 31\r\n");
    WriteFile("MASTER.SCP", "DL1AAA\r\nOK1BBB\r\nS51A\r\n");
  }
  r->Run(script);
  return r;
}

constexpr const char* kToClass = "ENTER \"DL1ABC\" ENTER \"Y\" \"05\" ENTER \"SLOVENIA\" ENTER ";
constexpr const char* kToEmail = "ENTER \"DL1ABC\" ENTER \"Y\" \"05\" ENTER \"SLOVENIA\" ENTER ENTER ";
constexpr int kRefusalRow = 7;

std::string Blank(int n) { return std::string(static_cast<size_t>(n), ' '); }

// The report's rows 16-20 hold either the report or a list, never pieces of both.
TEST(SetupScreen, TheReportGivesWayToTheClassListAndComesBack) {
  auto before = RunFresh("ENTER \"DL1ABC\" ENTER \"Y\" \"05\" ENTER", true);  // the country dialog
  std::vector<std::string> report;
  for (int row = 16; row <= 20; ++row) report.push_back(before->Text(3, row, 44));
  ASSERT_NE(report[0], Blank(44)) << "a report to read";
  ASSERT_NE(report[1], Blank(44));
  ASSERT_NE(report[2], Blank(44));

  auto open = RunFresh(std::string(kToClass) + "DOWN", true);
  for (int row = 16; row <= 20; ++row) {
    EXPECT_EQ(open->Text(3, row, 29), Blank(29)) << "row " << row << " left of the list";
    EXPECT_EQ(open->Text(45, row, 2), Blank(2)) << "row " << row << " right of the list";
  }
  EXPECT_EQ(open->Text(32, 16, 10), " SO-SSB-LP");

  auto left = RunFresh(std::string(kToClass) + "DOWN ENTER", true);
  for (int row = 16; row <= 20; ++row) EXPECT_EQ(left->Text(3, row, 44), report[row - 16]) << "row " << row;
}

TEST(SetupScreen, ThePortListDoesNotMixWithTheReport) {
  auto port = RunFresh(std::string(kToEmail) + "ENTER \"Main St 1\" ENTER ENTER ENTER", true);
  ASSERT_EQ(port->Text(19, 12, 12), "CW port \x18\x19 :");
  for (int row = 16; row <= 18; ++row) {
    EXPECT_EQ(port->Text(3, row, 29), Blank(29)) << "row " << row;
    EXPECT_EQ(port->Text(39, row, 8), Blank(8)) << "row " << row;
  }
}

// An empty e-mail is an answer: its prompt stays while the address is typed, the empty answer said.
TEST(SetupScreen, TheEmailPromptStaysAfterAnEmptyAnswer) {
  auto address = RunFresh(std::string(kToEmail) + "ENTER");
  EXPECT_EQ(address->Text(5, 13, 8), "Address:");
  EXPECT_EQ(address->Text(5, 12, 7), "E-mail:");
  EXPECT_EQ(address->Text(19, 12, 6), "(none)");
  EXPECT_EQ(BackColorAt(address->screen(), 19, 12), 0) << "no field left open in row 12";
  auto given = RunFresh(std::string(kToEmail) + "\"op@s5.example\" ENTER");
  EXPECT_EQ(given->Text(5, 12, 7), "E-mail:");
  EXPECT_EQ(given->Text(19, 12, 13), "op@s5.example");
  // Back from the address to the e-mail: the prompt and an empty field again.
  auto back = RunFresh(std::string(kToEmail) + "ENTER SHIFT_TAB");
  EXPECT_EQ(back->Text(5, 12, 7), "E-mail:");
  EXPECT_EQ(back->Text(19, 12, 6), Blank(6));
  EXPECT_EQ(BackColorAt(back->screen(), 19, 12), 7);
}

// Every key a dialog refuses says why in row 7; the dialog stays where it was.
TEST(SetupScreen, ARefusedKeySaysWhy) {
  struct Case {
    std::string keys;  // after the memory check's key
    const char* why;
  };
  const std::string toExchange = "\"DL1ABC\" ENTER \"Y\" BACKSPACE BACKSPACE ";
  const std::string toCountry = "\"DL1ABC\" ENTER \"Y\" \"05\" ENTER ";
  const std::string toAddress = std::string(kToEmail).substr(6) + "ENTER ";
  const std::vector<Case> cases = {
      {"\"DL\" ENTER", "A call sign has at least 3 characters"},
      {"\"DL\" TAB", "A call sign has at least 3 characters"},
      {"ENTER", "A call sign has at least 3 characters"},
      {"\"DL\" SPACE", "A call sign takes letters, digits and / only"},
      {"\"DL-\"", "A call sign takes letters, digits and / only"},
      {"\"DL1ABCDEFGHIJ\"", "At most 12 characters"},
      {toExchange + "ENTER", "The number sent has two digits"},
      {toExchange + "\"7\" ENTER", "The number sent has two digits: type the second"},
      {toExchange + "\"A\"", "Digits only"},
      {toExchange + "\"123\"", "At most 2 digits"},
      {toCountry + "ENTER", "The country is needed"},
      {toCountry + "\"S-\"", "A country takes letters, digits and blanks only"},
      {toCountry + "CTRL_ENTER", "The country is needed"},
      {std::string(kToClass).substr(6) + "\"S\"", "Choose with \x18\x19, then Enter"},
      {std::string(kToEmail).substr(6) + "\"op \"", "An e-mail address takes no blanks"},
      {std::string(kToEmail).substr(6) + "\"op\xfc\"", "An e-mail address takes no accented letters"},
      {std::string(kToEmail).substr(6) + "CTRL_ENTER", "No complete previous set-up: go on with Enter"},
      {toAddress + "ENTER", "An address line or an e-mail is needed"},
      {toAddress + std::string(61, 'x').insert(0, "\"").append("\""), "At most 60 characters a line"},
      {toAddress + "\"Main St 1\" ENTER ENTER \"w\"", "Choose with \x18\x19, then Enter"},
  };
  for (const Case& c : cases) {
    auto s = RunFresh("ENTER " + c.keys);
    const std::string why = c.why;
    EXPECT_EQ(s->Text(3, kRefusalRow, static_cast<int>(why.size()) + 1), why + " ") << c.keys;
    EXPECT_EQ(TextColorAt(s->screen(), 3, kRefusalRow), 12) << c.keys;
  }
}

// The previous set-up offered, but its summary cannot be taken as it stands: CTRL+ENTER says so.
TEST(SetupScreen, CtrlEnterOnAnIncompletePreviousSetupSaysWhy) {
  TempFolder folder;
  PreviousSetup prev;
  prev.Write();
  WriteFile("DL1TST.sum", "Contest     : EUROPEAN HF CHAMPIONSHIP\r\n");
  Session s;
  s.Run("ENTER CTRL_ENTER");
  EXPECT_EQ(s.Text(17, 8, 14), "Own CallSign :") << "still the own-call dialog";
  EXPECT_EQ(s.Text(3, kRefusalRow, 46), "No complete previous set-up: go on with Enter ");
}

// A refusal stands until the next key; keys that are taken say nothing.
TEST(SetupScreen, TheReasonGoesWithTheNextKey) {
  struct Case {
    const char* keys;
  };
  for (const Case c : {Case{"\"DL\" ENTER \"1\""}, Case{"\"DL\" ENTER BACKSPACE"}, Case{"\"DL1ABC\""},
                       Case{"\"DL1ABC\" ENTER \"Y\" BACKSPACE BACKSPACE \"A\" \"0\""}, Case{"\"DL\" ENTER LEFT"}}) {
    auto s = RunFresh(std::string("ENTER ") + c.keys);
    EXPECT_EQ(s->Text(3, kRefusalRow, 76), Blank(76)) << c.keys;
  }
}

}  // namespace
}  // namespace euhfc::test
