// The start-up's report of the country file beside the call-file counts: what each line says, and
// that it keeps to its room (42 columns, left of the column the class list leaves blank).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/startup.h"

namespace euhfc {
namespace {

CountryFileReport Report(std::string source, std::string version, int entities, int unreadable = 0) {
  CountryFileReport r;
  r.source = std::move(source);
  r.version = std::move(version);
  r.entities = entities;
  r.unreadable = unreadable;
  return r;
}

struct ReportCase {
  const char* what;
  CountryFileReport report;
  std::vector<std::string> lines;
};

TEST(CountryFileLines, SourceVersionAndWhatWentWrong) {
  CountryFileReport skipped = Report("/usr/share/hamradio-files/cty.dat", "VER20230502", 346);
  skipped.skippedSources = {"cty.dat: no country in it"};
  CountryFileReport two = Report("built-in", "VER20230502", 80);
  two.skippedSources = {"cty.dat: larger than 8 MB", "/usr/share/hamradio-files/cty.dat: empty"};
  CountryFileReport damaged = Report("cty.dat", "20260801", 340, 3);
  damaged.unreadableSamples = {"Atlantis: 99: 99: XX: 0: 0: 0: ZZ9", "second"};
  CountryFileReport longName = Report("a_country_file_folder_named_at_length/cty.dat", "VER20230502", 346);
  const ReportCase cases[] = {
      {"the folder's file", Report("cty.dat", "VER20230502", 346), {"cty.dat: VER20230502, 346 countries"}},
      {"one country", Report("cty.dat", "VER20240115", 1), {"cty.dat: VER20240115, 1 country"}},
      {"no version: the file's date", Report("cty.dat", "20260801", 346), {"cty.dat: 20260801, 346 countries"}},
      {"nothing to tell the version", Report("cty.dat", "", 2), {"cty.dat: no version, 2 countries"}},
      {"the system's, its path cut at a folder",
       Report("/usr/share/hamradio-files/cty.dat", "VER20230502", 346),
       {".../hamradio-files/cty.dat: VER20230502"}},
      {"the built-in table", Report("built-in", "VER20230502", 80), {"Countries: built-in table: VER20230502"}},
      {"a file passed over", skipped,
       {".../hamradio-files/cty.dat: VER20230502", "Passed over cty.dat: no country in it"}},
      {"two passed over", two,
       {"Countries: built-in table: VER20230502", "Passed over cty.dat: larger than 8 MB (+1)"}},
      {"unreadable entries", damaged,
       // The country count gives way to the unreadable one; the sample is cut to the line.
       {"cty.dat: 20260801, 3 unreadable", "  unreadable: Atlantis: 99: 99: XX: 0: 0: "}},
      {"a long name", longName, {".../cty.dat: VER20230502"}},
  };
  for (const ReportCase& c : cases) {
    const std::vector<std::string> lines = CountryFileLines(c.report);
    EXPECT_EQ(lines, c.lines) << c.what;
    for (const std::string& line : lines) EXPECT_LE(line.size(), 42u) << c.what << ": " << line;
  }
}

// The call files take the rows the country lines leave: four beside one line, three beside two.
TEST(CallFileLines, RowsLeftByTheCountryLines) {
  KnownStationsLoad load;
  load.stationsFile = true;
  load.stationsFileCalls = 2;
  load.histories = {{"a.txt", 10, 0}, {"b.txt", 20, 1}, {"c.txt", 30, 0}};
  EXPECT_EQ(CallFileLines(load, "MASTER.SCP", 85455, 4),
            (std::vector<std::string>{"Stns.lst: 2 calls", "a.txt: 10 calls", "2 more files: 50 calls, 1 line skipped",
                                      "MASTER.SCP: 85455 calls"}));
  EXPECT_EQ(CallFileLines(load, "MASTER.SCP", 85455, 3),
            (std::vector<std::string>{"Stns.lst: 2 calls", "3 more files: 60 calls, 1 line skipped",
                                      "MASTER.SCP: 85455 calls"}));
}

// The system's MASTER.SCP is named by its path cut at a folder, as the system's country file; a note
// on it keeps the file's name and what went wrong.
TEST(CallFileLines, SystemScpNamedByItsPath) {
  const KnownStationsLoad none;
  EXPECT_EQ(CallFileLines(none, "/usr/share/hamradio-files/MASTER.SCP", 85455),
            std::vector<std::string>{".../hamradio-files/MASTER.SCP: 85455 calls"});
  // The whole path where it fits.
  EXPECT_EQ(CallFileLines(none, "/usr/share/hamradio-files/MASTER.SCP", 1),
            std::vector<std::string>{"/usr/share/hamradio-files/MASTER.SCP: 1 call"});
  EXPECT_EQ(CallFileLines(none, "", 0), std::vector<std::string>{});
  const std::vector<std::string> notes = {"MASTER.SCP is a FIFO: not read",
                                          "/usr/share/hamradio-files/MASTER.SCP is a FIFO: not read",
                                          "/usr/share/hamradio-files/MASTER.SCP line 7 is over 4 KB: not taken"};
  const std::vector<std::string> lines = CallFileLines(none, "/usr/share/hamradio-files/MASTER.SCP", 85455, 4, notes);
  EXPECT_EQ(lines, (std::vector<std::string>{".../hamradio-files/MASTER.SCP: 85455 calls",
                                             "MASTER.SCP is a FIFO: not read",
                                             ".../MASTER.SCP is a FIFO: not read",
                                             "...MASTER.SCP line 7 is over 4 KB: not taken"}));
  for (const std::string& line : lines) EXPECT_LE(line.size(), 44u) << line;
}

}  // namespace
}  // namespace euhfc
