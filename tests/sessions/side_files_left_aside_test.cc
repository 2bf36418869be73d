// Side files the logger reads at the start that it cannot take whole: a FIFO or folder under the
// name of MASTER.SCP, a call history, Stns.lst or Texts.lst, and a line over 4 KB in any of them or
// in KORLA.ini. Each is named once beside the set-up dialogs (or in the Texts.lst window), the rest
// is taken, and the logger goes on to the operating screen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/call_table.h"
#include "setup_fixture.h"

namespace euhfc::test {
namespace {

constexpr const char* kHistory = "!!Order!!,Call,Name,Exch1\r\nOK1ABC,Jan,87\r\n";
constexpr const char* kStations = "DL2XYZ    91\r\n";
constexpr const char* kScp = "G4ZZZ\r\nSP9AAA\r\n";

// The report rows 17-20, columns 3-46, as one text of lines.
std::string ReportRows(const Session& s) {
  std::string rows;
  for (int row = 17; row <= 20; ++row) rows += s.Text(3, row, 44) + "\n";
  return rows;
}

int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

enum class Odd { Fifo, Folder };

void Plant(const std::string& name, Odd odd) {
  std::filesystem::remove(name);
  if (odd == Odd::Fifo) {
    ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0) << name;
  } else {
    std::filesystem::create_directory(name);
  }
}

// Every side file there and readable, but for the one the case makes odd.
void WriteSideFiles() {
  WriteFile("Stns.lst", kStations);
  WriteFile("calls.txt", kHistory);
  WriteFile("MASTER.SCP", kScp);
}

TEST(SideFilesLeftAside, ANameThatIsNoFileIsNamedOnceAndTheRestIsTaken) {
  struct Case {
    const char* name;
    const char* shown;
  } const cases[] = {
      {"MASTER.SCP", "MASTER.SCP is {}: not read"},
      {"calls.txt", "calls.txt is {}: not read"},
      {"Stns.lst", "Stns.lst is {}: not read"},
  };
  for (const Case& c : cases) {
    for (Odd odd : {Odd::Fifo, Odd::Folder}) {
      const std::string kind = odd == Odd::Fifo ? "a FIFO" : "a folder";
      std::string shown = c.shown;
      shown.replace(shown.find("{}"), 2, kind);
      SCOPED_TRACE(shown);
      TempFolder folder;
      PreviousSetup().Write();
      WriteSideFiles();
      Plant(c.name, odd);
      Session s;
      s.Run("ENTER WAIT 1");
      const std::string rows = ReportRows(s);
      EXPECT_EQ(CountOf(rows, shown), 1) << rows;
      // The other files are counted as ever.
      for (const char* other : {"Stns.lst: 1 call", "calls.txt: 1 call", "MASTER.SCP: 2 calls"})
        if (!std::string(other).starts_with(c.name)) {
          EXPECT_EQ(CountOf(rows, other), 1) << other << "\n" << rows;
        }
      // And the logger goes on: the previous set-up taken, the operating screen up.
      Session on;
      const HeadlessEnd end = on.Run(std::string(kToOperatingScreen) + "\"DL1ABC\" TAB \"27\" ENTER ALT_Q \"y\"");
      EXPECT_EQ(end.exitCode, 0) << end.report;
      EXPECT_NE(ReadFile("DL1TST.log").find("DL1ABC"), std::string::npos);
    }
  }
}

TEST(SideFilesLeftAside, TextsLstThatIsNoFileIsNamedInItsWindowAndTheLoggerGoesOn) {
  for (Odd odd : {Odd::Fifo, Odd::Folder}) {
    TempFolder folder;
    PreviousSetup prev;
    prev.writeMessages = false;
    prev.Write();
    Plant("Texts.lst", odd);
    Session s;
    s.Run("ENTER WAIT 1");
    const std::string named = odd == Odd::Fifo ? "\"Texts.lst\" is a FIFO" : "\"Texts.lst\" is a folder";
    EXPECT_EQ(s.Text(11, 8, 30), named + std::string(30 - named.size(), ' ')) << "in place of \"not found\"";
    Session on;
    const HeadlessEnd end =
        on.Run(std::string("ENTER ") + kToOperatingScreen + "\"DL1ABC\" TAB \"27\" ENTER ALT_Q \"y\"");
    EXPECT_EQ(end.exitCode, 0) << end.report;
    EXPECT_NE(ReadFile("DL1TST.log").find("DL1ABC"), std::string::npos);
  }
}

// A line of 5 KB, as a file saved from a broken download or a binary renamed might hold.
const std::string kLongLine(5000, 'X');

TEST(SideFilesLeftAside, ALineOver4KbIsRefusedAndNamedAndTheOtherLinesAreTaken) {
  struct Case {
    const char* name;
    std::string text;  // line 2 is the long one
    const char* shown;
    const char* counted;  // the count line of the lines taken
  } const cases[] = {
      {"Stns.lst", "DL2XYZ    91\r\n" + kLongLine + "\r\nOK1ABC    87\r\n", "Stns.lst line 2 is over 4 KB: not taken",
       "Stns.lst: 2 calls"},
      {"calls.txt", "!!Order!!,Call,Name,Exch1\r\n" + kLongLine + "\r\nOK1ABC,Jan,87\r\n",
       "calls.txt line 2 is over 4 KB: not taken", "calls.txt: 1 call"},
      {"MASTER.SCP", "G4ZZZ\r\n" + kLongLine + "\r\nSP9AAA\r\n", "MASTER.SCP line 2 is over 4 KB: not taken",
       "MASTER.SCP: 2 calls"},
      {"Texts.lst", "F1:  CQ TEST $\r\n" + kLongLine + "\r\nF3:  TU\r\n", "Texts.lst line 2 is over 4 KB: not taken",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    PreviousSetup().Write();
    WriteFile(c.name, c.text);
    Session s;
    s.Run("ENTER WAIT 1");
    const std::string rows = ReportRows(s);
    EXPECT_EQ(CountOf(rows, c.shown), 1) << rows;
    if (c.counted != nullptr) {
      EXPECT_EQ(CountOf(rows, c.counted), 1) << rows;
    }
    if (std::string(c.name) == "Stns.lst") {
      EXPECT_EQ(s.logger->model.callTable.records.size(), 2u) << "the long line is no station";
    }
    if (std::string(c.name) == "Texts.lst") {
      // The message after the long line keeps its key.
      EXPECT_EQ(s.logger->keyer.messages.text[1], "CQ TEST $");
      EXPECT_EQ(s.logger->keyer.messages.text[2], "");
      EXPECT_EQ(s.logger->keyer.messages.text[3], "TU");
    }
  }
}

TEST(SideFilesLeftAside, AKorlaIniLineOver4KbIsNamedAndTheSetUpStartsAsOnAFirstRun) {
  TempFolder folder;
  PreviousSetup().Write();
  WriteFile("KORLA.ini", kLongLine + "\r\n1174\r\n05\r\n13\r\n");
  Session s;
  s.Run("ENTER WAIT 1");
  const std::string rows = ReportRows(s);
  EXPECT_EQ(CountOf(rows, "KORLA.ini line 1 is over 4 KB: not taken"), 1) << rows;
  EXPECT_EQ(s.logger->station.ownCall, "") << "no call taken from the refused line";
}

TEST(SideFilesLeftAside, MoreNotesThanRowsEndInACount) {
  TempFolder folder;
  PreviousSetup().Write();
  WriteSideFiles();
  Plant("a.txt", Odd::Fifo);
  Plant("b.txt", Odd::Folder);
  WriteFile("MASTER.SCP", "G4ZZZ\r\n" + kLongLine + "\r\n");
  Session s;
  s.Run("ENTER WAIT 1");
  const std::string rows = ReportRows(s);
  // Stns.lst, calls.txt and MASTER.SCP counted; one row left for three notes.
  EXPECT_EQ(CountOf(rows, "Stns.lst: 1 call"), 1) << rows;
  EXPECT_EQ(CountOf(rows, "calls.txt: 1 call"), 1) << rows;
  EXPECT_EQ(CountOf(rows, "MASTER.SCP: 1 call"), 1) << rows;
  EXPECT_EQ(CountOf(rows, "3 side files left aside: not read whole"), 1) << rows;
}

}  // namespace
}  // namespace euhfc::test
