// The country file through the real start-up: a log of real calls restored with Debian's cty.dat in
// the contest folder gets the file's points and says how many changed; the entry line names the
// country of a complete call and marks a non-European one; a portable form finds the call data of its
// home call.
#include <filesystem>

#include "setup_fixture.h"

namespace euhfc::test {
namespace {

constexpr const char* kDebianCty = "/usr/share/hamradio-files/cty.dat";

std::string PadRight(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

std::vector<std::string> QsoLinesOf(const std::string& log) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < log.size();) {
    const size_t end = log.find("\r\n", at);
    const std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (IsQsoLine(line)) lines.push_back(line);
    at = end == std::string::npos ? log.size() : end + 2;
  }
  return lines;
}

void CopyDebianCountryFile() {
  std::filesystem::copy_file(kDebianCty, "cty.dat", std::filesystem::copy_options::overwrite_existing);
}

// A QSO line of an earlier version, whose point column the fixed prefix table gave.
struct OldQso {
  const char* call;
  const char* number;
  const char* oldPoint;
  const char* filePoint;  // what Debian's cty.dat gives (read by hand from its entity lines)
};
constexpr OldQso kOldQsos[] = {
    {"E73A", "11", "-", "1"},     // Bosnia-Herzegovina
    {"R7AA", "12", "-", "1"},     // European Russia
    {"Z61A", "13", "-", "1"},     // Kosovo
    {"CU3AB", "14", "-", "1"},    // Azores
    {"CT9ABC", "15", "1", "-"},   // Madeira: Africa
    {"OX3XR", "16", "1", "-"},    // Greenland: North America
    {"TA1ABC", "17", "1", "1"},   // European Turkey
    {"F/DL8LR", "18", "-", "1"},  // France
    {"1A0KM", "19", "-", "1"},    // Order of Malta
    {"UA9ABC", "20", "-", "-"},   // Asiatic Russia
    {"DL1ABC", "21", "1", "1"},   // Germany
    {"E73A", "22", "-", "-"},     // a dupe
};
constexpr int kChangedPoints = 8;

std::vector<std::string> OldLogLines(bool filePoints) {
  std::vector<std::string> lines;
  for (const OldQso& q : kOldQsos) {
    const std::string point = filePoints ? q.filePoint : q.oldPoint;
    lines.push_back(FormatLogLine(QsoLine{"AUG.08.2026", Band::B14, Mode::Cw, "13:40", q.call, "05", q.number,
                                          point == "1" ? q.number : "  ", point}));
  }
  return lines;
}

}  // namespace

TEST(CountryFileSession, RestoreGivesTheFilesPointsAndSaysHowManyChanged) {
  TempFolder folder;
  CopyDebianCountryFile();
  PreviousSetup prev;
  prev.band = Band::B14;
  prev.qsoLines = OldLogLines(false);
  prev.Write();
  Session s;
  s.Run(kToOperatingScreen);
  const std::vector<std::string> expected = OldLogLines(true);
  EXPECT_EQ(QsoLinesOf(ReadFile("DL1TST.log")), expected);
  EXPECT_EQ(s.Text(28, 11, 21), " Total score:      64");  // 8 points, 8 numbers on 14 MHz
  EXPECT_EQ(s.Text(54, 19, 20), PadRight(" " + std::to_string(kChangedPoints) + " QSOs rescored", 20));
  EXPECT_EQ(s.Text(54, 20, 20), " by the country file");
  EXPECT_EQ(s.logger->model.score.total.points, 8u);

  // Gone once a call is typed; a log whose points stand as the file gives them says nothing. The
  // folder's empty MASTER.SCP keeps the system's calls off the partial panel below the note.
  WriteFile("MASTER.SCP", "");
  Session typed;
  typed.Run(std::string(kToOperatingScreen) + "\"DL\"");
  EXPECT_EQ(typed.Text(54, 19, 20), std::string(20, ' '));
  Session again;
  again.Run(kToOperatingScreen);
  EXPECT_EQ(again.Text(54, 19, 20), std::string(20, ' '));
}

// The start-up names the country file in force and its version above the call-file counts.
TEST(CountryFileSession, StartUpReportNamesTheFileAndItsVersion) {
  TempFolder folder;
  PreviousSetup prev;
  prev.Write();
  WriteFile("MASTER.SCP", "DL1ABC\r\nVER20230502\r\n");
  CopyDebianCountryFile();
  Session own;
  own.Run("ENTER");
  EXPECT_EQ(own.Text(3, 16, 44), PadRight("cty.dat: VER20230502, 346 countries", 44));
  EXPECT_EQ(own.Text(3, 17, 44), PadRight("MASTER.SCP: 1 call", 44));

  std::filesystem::remove("cty.dat");
  Session system;
  system.Run("ENTER");
  EXPECT_EQ(system.Text(3, 16, 44), PadRight(".../hamradio-files/cty.dat: VER20230502", 44));

  // A file that yields no country is passed over and named; the next source decides.
  WriteFile("cty.dat", "this is not a country file\r\n");
  Session damaged;
  damaged.Run("ENTER");
  EXPECT_EQ(damaged.Text(3, 16, 44), PadRight(".../hamradio-files/cty.dat: VER20230502", 44));
  EXPECT_EQ(damaged.Text(3, 17, 44), PadRight("Passed over cty.dat: no country in it", 44));
  EXPECT_EQ(damaged.Text(3, 18, 44), PadRight("MASTER.SCP: 1 call", 44));
}

// Under the call field, in the log box's bottom edge: the country of a complete call, and under the
// indicator " NOT EU " for a call that gives no point; DUPE and UNKNOWN stay on the row above.
TEST(CountryFileSession, EntryLineNamesTheCountryAndMarksNotEu) {
  TempFolder folder;
  CopyDebianCountryFile();
  WriteFile("MASTER.SCP", "DL1ABC\r\nE73A\r\n");
  PreviousSetup prev;
  prev.band = Band::B14;
  prev.Write();
  const std::string edge(33, static_cast<char>(196));
  struct Case {
    const char* typed;
    const char* country;  // empty: the edge stays
    bool notEu;
  };
  const Case cases[] = {
      {"\"E73A\"", "Bosnia-Herzegovina", false},
      {"\"OX3XR\"", "Greenland", true},
      {"\"DL1\"", "", false},  // no letter after the digit: not complete
      {"\"DL1A\"", "Fed. Rep. of Germany", false},
      {"\"RM9M/6\"", "European Russia", false},
      {"\"UA1ABC/9\"", "Asiatic Russia", true},
      {"\"DL1ABC/EA8\"", "Canary Islands", true},
      {"\"JA1ABC/MM\"", "in no country", true},
      {"\"OX3XR\" ESC", "", false},  // Esc empties the call: the edge again
  };
  for (const Case& c : cases) {
    Session s;
    s.Run(std::string(kToOperatingScreen) + c.typed);
    const std::string name = c.country;
    if (name.empty()) {
      EXPECT_EQ(s.Text(19, 22, 33), edge) << c.typed;
      continue;
    }
    EXPECT_EQ(s.Text(19, 22, name.size() + 2), " " + name + " ") << c.typed;
    EXPECT_EQ(TextColorAt(s.screen(), 20, 22), 15) << c.typed;
    EXPECT_EQ(BackColorAt(s.screen(), 20, 22), 1) << c.typed;
    EXPECT_EQ(s.Text(44, 22, 8), c.notEu ? " NOT EU " : edge.substr(0, 8)) << c.typed;
    if (c.notEu) {
      EXPECT_EQ(TextColorAt(s.screen(), 45, 22), 14) << c.typed;
      EXPECT_EQ(BackColorAt(s.screen(), 45, 22), 4) << c.typed;
    }
    EXPECT_EQ(s.Text(52, 22, 1), std::string(1, static_cast<char>(217))) << "the box's corner stays";
  }
  // A non-European dupe: DUPE on the entry row, NOT EU below it; an unknown one: UNKNOWN above NOT EU.
  Session dupe;
  dupe.Run(std::string(kToOperatingScreen) + "\"OX3XR\" TAB \"16\" ENTER WAIT 1 \"OX3XR\"");
  EXPECT_EQ(dupe.Text(44, 21, 6), " DUPE ");
  EXPECT_EQ(dupe.Text(44, 22, 8), " NOT EU ");
  EXPECT_EQ(dupe.Text(19, 22, 11), " Greenland ");
  Session unknown;
  unknown.Run(std::string(kToOperatingScreen) + "\"CT9ABC\"");
  EXPECT_EQ(unknown.Text(44, 21, 9), " UNKNOWN ");
  EXPECT_EQ(unknown.Text(44, 22, 8), " NOT EU ");
}

// "DL1ABC/EA", "OK/S57AW", "DL1ABC/P": the known station's line is listed, its number offered, and
// the call is not UNKNOWN when its home call is known.
TEST(CountryFileSession, PortableFormsFindTheHomeCallsData) {
  TempFolder folder;
  WriteFile("Stns.lst", "DL1ABC    85\r\n");
  WriteFile("EUHFC.txt", "!!Order!!,Call,Name,Exch1,\r\nS57AW,JOZE,87,\r\n");
  WriteFile("MASTER.SCP", "DL1ABC\r\nS57AW\r\nS50A\r\n");
  PreviousSetup prev;
  prev.Write();
  struct Case {
    const char* typed;
    const char* listed;
    const char* number;
  };
  const Case cases[] = {
      {"DL1ABC/EA", "DL1ABC    85", "85"},
      {"DL1ABC/P", "DL1ABC    85", "85"},
      {"OK/S57AW", "S57AW     87", "87"},
  };
  for (const Case& c : cases) {
    Session s;
    s.Run(std::string(kToOperatingScreen) + "\"" + c.typed + "\" TAB");
    EXPECT_EQ(s.Text(54, 2, 12), c.listed) << c.typed;
    EXPECT_EQ(s.Text(44, 21, 9), std::string(9, ' ')) << c.typed << ": not UNKNOWN";
    EXPECT_EQ(s.Text(38, 21, 2), c.number) << c.typed;
  }
  // An SCP call as home call is known too; a home call nobody knows is still UNKNOWN.
  Session scp;
  scp.Run(std::string(kToOperatingScreen) + "\"S50A/P\"");
  EXPECT_EQ(scp.Text(54, 2, 12), "S50A        ");
  EXPECT_EQ(scp.Text(44, 21, 9), std::string(9, ' '));
  Session nobody;
  nobody.Run(std::string(kToOperatingScreen) + "\"DL9XYZ/P\"");
  EXPECT_EQ(nobody.Text(44, 21, 9), " UNKNOWN ");
}

}  // namespace euhfc::test
