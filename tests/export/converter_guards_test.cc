// What a converter takes for a log of the logger, the names it never writes to, and what it makes of
// each kind of output target, read here from literal texts and real files.
#include "export/converter_guards.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "session.h"

namespace euhfc::test {
namespace {

// This header leads with the contest line that IsLoggerLogHead looks for and holds no QSO line, so
// it counts as a log alone, while kQso + kHeader does not: there a QSO line comes first.
constexpr const char* kHeader =
    "Contest : EUROPEAN HF CHAMPIONSHIP\r\nStation : DL1ABC\r\nLog for all the bands\r\n\r\n"
    "------------------------------------------------------------------------\r\n"
    "DATE        BAND MODE  UT    STATION      SENT      RCVD      MULT POINT\r\n"
    "------------------------------------------------------------------------\r\n\r\n";
constexpr const char* kQso = "AUG.08.2026  14   CW  12:34  OK1XYZ       599 85    599 73     73    1\r\n";

// The tests call this after a TempFolder has changed the current folder, so EUHFC_FIXTURES has to
// be a path that still resolves from there.
std::string Fixture(const char* name) { return ReadFile(std::string(EUHFC_FIXTURES) + "/" + name); }

TEST(LoggerLogHead, TheContestLineBeforeTheFirstQsoLine) {
  struct Case {
    const char* what;
    // A std::string rather than a const char*, because the binary case holds zero bytes that would
    // cut a C string short.
    std::string head;
    bool log;
  };
  // The contest line must match as a whole once blanks and tabs at its ends are dropped, in upper
  // or lower case. "CHAMPIONSHIP 2026" fails for the extra word, and the summary's "Contest     :"
  // fails because blanks inside the line count. Foreign lines above it do no harm as long as none
  // is a QSO line.
  const Case cases[] = {
      {"the logger's header and a QSO", std::string(kHeader) + kQso, true},
      {"the header alone", kHeader, true},
      {"LF line ends", "Contest : EUROPEAN HF CHAMPIONSHIP\nStation : DL1ABC\n", true},
      {"CR line ends", "Contest : EUROPEAN HF CHAMPIONSHIP\rStation : DL1ABC\r", true},
      {"blanks and a tab at the ends", "  Contest : EUROPEAN HF CHAMPIONSHIP \t\r\n", true},
      {"lower case", "contest : european hf championship\r\n", true},
      {"a line added on top", std::string("Sent in on AUG.09.2026\r\n") + kHeader + kQso, true},
      {"the station line edited", "Contest : EUROPEAN HF CHAMPIONSHIP\r\nStation : DL1ABC/P\r\n", true},
      {"no line end at all", "Contest : EUROPEAN HF CHAMPIONSHIP", true},
      {"empty", "", false},
      {"QSO lines without the header", std::string(kQso) + kQso, false},
      {"the contest line only after a QSO line", std::string(kQso) + kHeader, false},
      {"another contest", "Contest : EUROPEAN VHF CHAMPIONSHIP\r\n", false},
      {"the contest line with more in it", "Contest : EUROPEAN HF CHAMPIONSHIP 2026\r\n", false},
      {"the summary's contest line", "Contest     : EUROPEAN HF CHAMPIONSHIP\r\nStation     : DL1ABC\r\n", false},
      {"binary bytes", std::string("\x7f" "ELF\x02\x01\x01\0\0\0\xff\xfe:\r\n", 16) + std::string(300, '\xaa'), false},
      {"an ADIF file", Fixture("export_golden.adi"), false},
      {"a Cabrillo file", Fixture("export_golden.cbr"), false},
      {"a DAT file", Fixture("export_golden.dat"), false},
      {"the golden log", Fixture("export_golden.log"), true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsLoggerLogHead(c.head), c.log) << c.what;
}

// A file by name, and an open file read from its start without moving its offset.
TEST(LoggerLogHead, FilesByNameAndOpen) {
  TempFolder folder;
  WriteFile("DL1ABC.log", std::string(kHeader) + kQso);
  WriteFile("DL1ABC.adi", Fixture("export_golden.adi"));
  // ASSERT, because without the FIFO the check on it below would pass merely for a missing file.
  ASSERT_EQ(::mkfifo("DL1ABC.fifo", 0644), 0);
  std::filesystem::create_directory("DL1ABC.dir");
  EXPECT_TRUE(HoldsLoggerLog("DL1ABC.log"));
  EXPECT_FALSE(HoldsLoggerLog("DL1ABC.adi"));
  EXPECT_FALSE(HoldsLoggerLog("DL1ABC.fifo"));  // and does not wait for a writer
  EXPECT_FALSE(HoldsLoggerLog("DL1ABC.dir"));
  EXPECT_FALSE(HoldsLoggerLog("nothing.log"));
  const int fd = ::open("DL1ABC.log", O_RDONLY);
  ASSERT_GE(fd, 0);
  // Offset 20 lies inside the 34 characters of the contest line. A read from the current offset
  // would start at "F CHAMPIONSHIP" and find no log; a read that rewinds and stays there would
  // show in the last check.
  ASSERT_EQ(::lseek(fd, 20, SEEK_SET), 20);
  // Starts at -1 so that the 0 expected below proves the call stored a result.
  int error = -1;
  EXPECT_TRUE(OpenFileIsLoggerLog(fd, &error));
  EXPECT_EQ(error, 0);
  // A seek by 0 from SEEK_CUR moves nothing and returns the present offset.
  EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 20);
  ::close(fd);
}

// Every entry of the table of names the logger uses, and the names next to them that are free.
TEST(LoggerFileNames, EachNameTheLoggerUsesAndTheNamesBesideThem) {
  struct Case {
    const char* name;
    const char* what;
  };
  // Case does not matter, and fixed names must match whole: "MyKORLA.ini" and "Texts.lst.txt" are
  // free. A kept copy needs digits after ".log.", so "DL1ABC.log.12" would be one, but
  // "DL1ABC.log." and "DL1ABC.log.x" are not. An empty text means the name is free.
  const Case cases[] = {
      {"DL1ABC.log", "a log of the logger"},
      {"dl1abc.LOG", "a log of the logger"},
      {"DL1ABC.bak", "a backup of the logger"},
      {"DL1ABC.sum", "a summary of the logger"},
      {"DL1ABC.frq", "a frequency file of the logger"},
      {"DL1ABC.log.1", "a kept copy of a log"},
      {"S57AW-P.LOG.12", "a kept copy of a log"},
      {"KORLA.ini", "the logger's configuration"},
      {"korla.INI", "the logger's configuration"},
      {"Texts.lst", "the logger's CW texts"},
      {"Stns.lst", "the logger's station list"},
      {"Keylines.ini", "the logger's key lines"},
      {"Rig.ini", "the logger's radio set-up"},
      {"MASTER.SCP", "the logger's SCP file"},
      {".euhfc.lock", "the logger's folder lock"},
      {"DL1ABC.cbr", ""},
      {"DL1ABC.adi", ""},
      {"DL1ABC.dat", ""},
      {"DL1ABC.log.x", ""},
      {"DL1ABC.log.", ""},
      {"DL1ABC.logs", ""},
      {"DL1ABC.summary", ""},
      {"MyKORLA.ini", ""},
      {"Texts.lst.txt", ""},
      {"null", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LoggerFileNameOf(c.name), c.what) << c.name;
}

// Each kind of target in a folder of its own; the log, its summary and CALL.frq as the inputs read.
TEST(OutputTargets, EachKindOfTarget) {
  TempFolder folder;
  std::filesystem::create_directory("outside");
  WriteFile("outside/victim.txt", "not yours\r\n");
  WriteFile("DL1ABC.log", std::string(kHeader) + kQso);
  WriteFile("DL1ABC.sum", "Contest     : EUROPEAN HF CHAMPIONSHIP\r\n");
  WriteFile("DL1ABC.frq", "AUG.08.2026 12:34 OK1XYZ 14033000\r\n");
  WriteFile("old.cbr", "an older export\r\n");
  // The name is free and the file is no input, so only its content can get it refused.
  WriteFile("copy.txt", std::string(kHeader));
  // Hard links give the three inputs second names that look harmless; they can be recognised only
  // as the same file, not by name.
  ASSERT_EQ(::link("DL1ABC.log", "hard.txt"), 0);
  ASSERT_EQ(::link("DL1ABC.sum", "sum.txt"), 0);
  ASSERT_EQ(::link("DL1ABC.frq", "frq.txt"), 0);
  // Nobody reads this FIFO, yet it classifies as Stream. The refusal "a FIFO nobody reads" belongs
  // to a whole conversion, not to ClassifyTarget.
  ASSERT_EQ(::mkfifo("out.fifo", 0644), 0);
  std::filesystem::create_directory("sub");
  std::filesystem::create_symlink("outside/victim.txt", "link.cbr");
  // The target does not exist, which create_symlink accepts.
  std::filesystem::create_symlink("outside/none.cbr", "dead.cbr");
  std::filesystem::create_symlink("outside", "folder.lnk");
  std::filesystem::create_symlink("out.fifo", "fifo.lnk");
  const int log = ::open("DL1ABC.log", O_RDONLY);
  ASSERT_GE(log, 0);
  // The log comes in as an open descriptor, its companions by the base name. The three entries are
  // the log, the .sum and the .frq, and ClassifyTarget compares each target with them.
  const std::vector<InputFile> reads = FilesReadBeside(log, "DL1ABC");
  EXPECT_EQ(reads.size(), 3u);
  struct Case {
    const char* path;
    TargetKind kind;
    const char* reason;
  };
  // The order of the rules shows in the reasons: DL1ABC.sum is "the summary of the log", not
  // "named like a summary", so being an input wins over the name. DL1ABC.bak and OTHER.log do not
  // exist and are refused by name alone. A link is followed to see what it leads to: one to a FIFO
  // is a Stream, one to a file, a folder or nothing is Refused.
  const Case cases[] = {
      {"-", TargetKind::StandardOutput, ""},
      {"new.cbr", TargetKind::Replace, ""},
      {"old.cbr", TargetKind::Replace, ""},
      {"no/such/folder/x.cbr", TargetKind::Replace, ""},  // the replace reports it
      {"out.fifo", TargetKind::Stream, ""},
      {"/dev/null", TargetKind::Stream, ""},
      {"fifo.lnk", TargetKind::Stream, ""},
      {"link.cbr", TargetKind::Refused, "a link"},
      {"dead.cbr", TargetKind::Refused, "a link to nothing"},
      {"folder.lnk", TargetKind::Refused, "a link to a folder"},
      {"sub", TargetKind::Refused, "a folder"},
      {"sub/", TargetKind::Refused, "a folder"},
      {"DL1ABC.log", TargetKind::Refused, "the log to convert"},
      {"hard.txt", TargetKind::Refused, "the log to convert"},
      {"sum.txt", TargetKind::Refused, "the summary of the log"},
      {"frq.txt", TargetKind::Refused, "the frequency file of the log"},
      {"DL1ABC.sum", TargetKind::Refused, "the summary of the log"},
      {"DL1ABC.bak", TargetKind::Refused, "named like a backup of the logger"},
      {"OTHER.log", TargetKind::Refused, "named like a log of the logger"},
      {"KORLA.ini", TargetKind::Refused, "named like the logger's configuration"},
      {"copy.txt", TargetKind::Refused, "a log of the logger"},
  };
  // All cases share one folder, so the expectations hold only while classifying creates and
  // changes nothing; new.cbr, for one, must stay absent.
  for (const Case& c : cases) {
    const OutputTarget t = ClassifyTarget(c.path, reads);
    EXPECT_EQ(t.kind, c.kind) << c.path;
    EXPECT_EQ(t.reason, c.reason) << c.path;
  }
  ::close(log);
  // link.cbr leads to this file, so its bytes would show a write through the link.
  EXPECT_EQ(ReadFile("outside/victim.txt"), "not yours\r\n");
}

}  // namespace
}  // namespace euhfc::test
