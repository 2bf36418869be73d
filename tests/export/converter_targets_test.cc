// Whole conversions on the headless platform in a contest folder beside a folder "outside": where
// each converter writes (-o), which files it takes for a log, and two names that give one output.
// Each case checks the status, the line said, and what changed in both folders.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <map>
#include <thread>

#include "core/log_file.h"
#include "export/converters.h"
#include "export_session.h"

namespace euhfc::test {
namespace {

namespace fs = std::filesystem;

struct Converter {
  const char* name;
  const ExportFormat& format;
  ExportProgram program;
  const char* extension;
};
const Converter kConverters[] = {
    {"DAT", kDatFormat, RunExportDat, ".dat"},
    {"ADIF", kAdifFormat, RunExportAdif, ".adi"},
    {"Cabrillo", kCabrilloFormat, RunExportCabrillo, ".cbr"},
};

constexpr const char* kSummary =
    "Contest     : EUROPEAN HF CHAMPIONSHIP\r\nStation     : DL1ABC\r\nCountry team: GERMANY\r\n"
    "Class       : SO-CW-LP\r\nE-mail      : dl1abc@example.org\r\n";
constexpr const char* kOldExport = "an older export\r\n";

std::string Fixture(const char* name) { return ReadFile(std::string(EUHFC_FIXTURES) + "/" + name); }

// What stands in a folder: each entry with its kind and, for a file, its bytes; a link's target.
using Snapshot = std::map<std::string, std::string>;
Snapshot SnapshotOf(const std::string& folder) {
  Snapshot s;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (e.is_symlink())
      s[name] = "link to " + fs::read_symlink(e.path()).string();
    else if (e.is_regular_file())
      s[name] = ReadFile(e.path().string());
    else
      s[name] = e.is_directory() ? "folder" : e.is_fifo() ? "FIFO" : "other";
  }
  return s;
}

struct NamedRun {
  int status = -1;
  std::vector<std::string> said;
  std::string report;  // an I/O failure's
};
NamedRun RunNamed(const ExportFormat& f, const std::vector<std::string>& names, const std::string& output = "") {
  Headless h;
  Platform p;
  InstallHeadless(p, h);
  NamedRun r;
  try {
    r.status = ConvertNamedLogs(p, f, names, BatchOutput{output}, [&](const std::string& l) { r.said.push_back(l); });
  } catch (const HeadlessEnd& e) {
    r.status = e.exitCode;
    r.report = e.report;
  }
  return r;
}

// A contest folder "contest" (the current folder while the object lives) and "outside" beside it.
struct ContestFolders {
  TempFolder root;
  ContestFolders() {
    fs::create_directory("outside");
    WriteFile("outside/victim.txt", "not yours\r\n");
    fs::create_directory("contest");
    fs::current_path("contest");
    WriteFile("DL1ABC.log", Fixture("export_golden.log"));
    WriteFile("DL1ABC.bak", Fixture("export_golden.log"));
    WriteFile("DL1ABC.log.1", Fixture("export_golden.log"));
    WriteFile("DL1ABC.sum", kSummary);
    WriteFile("DL1ABC.frq", "AUG.08.2026 12:34 DL1ABC 14033000\r\n");
    WriteFile("KORLA.ini", "DL1ABC\r\n4\r\n1\r\n");
  }
  std::string Outside() const { return root.path() + "/outside"; }
};

// The output of a plain conversion of the same folder, for the bytes a target must receive.
std::string PlainOutput(const Converter& c) {
  ContestFolders folders;
  NamedRun r = RunNamed(c.format, {"DL1ABC"});
  EXPECT_EQ(r.status, 0) << c.name;
  return ReadFile(std::string("DL1ABC") + c.extension);
}

// The bytes that reach a FIFO while the run writes to it: read by a thread that opened it first.
struct FifoReader {
  int fd = -1;
  std::atomic<bool> runDone{false};
  std::string got;
  std::thread thread;
  explicit FifoReader(const char* path) {
    fd = ::open(path, O_RDONLY | O_NONBLOCK);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    thread = std::thread([this] {
      char buffer[4096];
      for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) got.append(buffer, static_cast<size_t>(n));
        if (n > 0) continue;
        if (runDone) break;  // no writer yet, or the writer is gone
        ::usleep(1000);
      }
    });
  }
  std::string Finish() {
    runDone = true;
    thread.join();
    ::close(fd);
    return got;
  }
};

// Standard output into a file for the length of a run.
struct StandardOutputToFile {
  int saved;
  explicit StandardOutputToFile(const std::string& path) {
    std::fflush(stdout);
    saved = ::dup(STDOUT_FILENO);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, STDOUT_FILENO);
    ::close(fd);
  }
  ~StandardOutputToFile() {
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
  }
};

std::string Refused(const std::string& output, const std::string& reason) {
  return "DL1ABC: the output " + output + " is " + reason + ": nothing converted";
}

TEST(ConverterTargets, RefusedTargetsChangeNothingAnywhere) {
  struct Case {
    const char* output;
    void (*make)(const std::string& outside);
    const char* reason;
  };
  const Case cases[] = {
      {"link.cbr", [](const std::string& o) { fs::create_symlink(o + "/victim.txt", "link.cbr"); }, "a link"},
      {"dead.cbr", [](const std::string& o) { fs::create_symlink(o + "/made.cbr", "dead.cbr"); }, "a link to nothing"},
      {"out.lnk", [](const std::string& o) { fs::create_symlink(o, "out.lnk"); }, "a link to a folder"},
      {"DL1ABC.log", [](const std::string&) {}, "the log to convert"},
      {"dl1abc.LOG", [](const std::string&) {}, "named like a log of the logger"},
      {"DL1ABC.sum", [](const std::string&) {}, "the summary of the log"},
      {"DL1ABC.bak", [](const std::string&) {}, "named like a backup of the logger"},
      {"DL1ABC.log.1", [](const std::string&) {}, "named like a kept copy of a log"},
      {"DL1ABC.log.2", [](const std::string&) {}, "named like a kept copy of a log"},
      {"DL1ABC.frq", [](const std::string&) {}, "the frequency file of the log"},
      {"KORLA.ini", [](const std::string&) {}, "named like the logger's configuration"},
      {"Texts.lst", [](const std::string&) {}, "named like the logger's CW texts"},
      {"sub", [](const std::string&) { fs::create_directory("sub"); }, "a folder"},
      {"copy.txt", [](const std::string&) { fs::copy_file("DL1ABC.log", "copy.txt"); }, "a log of the logger"},
      {"same.txt", [](const std::string&) { fs::create_hard_link("DL1ABC.log", "same.txt"); }, "the log to convert"},
      {"lonely.fifo", [](const std::string&) { ASSERT_EQ(::mkfifo("lonely.fifo", 0644), 0); }, "a FIFO nobody reads"},
  };
  for (const Converter& c : kConverters) {
    for (const Case& k : cases) {
      ContestFolders folders;
      k.make(folders.Outside());
      const Snapshot contest = SnapshotOf("."), outside = SnapshotOf(folders.Outside());
      const NamedRun r = RunNamed(c.format, {"DL1ABC"}, k.output);
      const std::string what = std::string(c.name) + " -o " + k.output;
      EXPECT_EQ(r.status, 2) << what;
      EXPECT_EQ(r.said, std::vector<std::string>{Refused(k.output, k.reason)}) << what;
      EXPECT_EQ(SnapshotOf("."), contest) << what;
      EXPECT_EQ(SnapshotOf(folders.Outside()), outside) << what;
    }
  }
}

// The null device for a target. Where the test may make device nodes (as root) it is a node of its
// own in the contest folder: a converter that wrongly renamed a file over its target would otherwise
// replace the machine's /dev/null, which root may do. Without that right /dev/null itself is safe.
// Empty where a node can be made but not opened (a folder on a nodev mount): no case then.
std::string NullDevice() {
  if (::mknod("null.dev", S_IFCHR | 0666, ::makedev(1, 3)) != 0) return errno == EPERM ? "/dev/null" : "";
  const int fd = ::open("null.dev", O_WRONLY);
  if (fd >= 0) {
    ::close(fd);
    return "null.dev";
  }
  ::unlink("null.dev");
  return "";
}

// Files, standard output, a FIFO with a reader and the null device get the output; only the file
// named changes in the folder, nothing outside, a FIFO stays a FIFO and the device a device.
TEST(ConverterTargets, WrittenTargetsGetTheWholeOutput) {
  for (const Converter& c : kConverters) {
    const std::string plain = PlainOutput(c);
    ASSERT_GT(plain.size(), 300u) << c.name;
    for (const char* output : {"new.out", "old.out", "-", "out.fifo", "null device"}) {
      ContestFolders folders;
      std::string target = output;
      if (target == "old.out") WriteFile("old.out", kOldExport);
      if (target == "out.fifo") {
        ASSERT_EQ(::mkfifo("out.fifo", 0644), 0);
      }
      if (target == "null device") target = NullDevice();
      if (target.empty()) continue;
      Snapshot contest = SnapshotOf(".");
      const Snapshot outside = SnapshotOf(folders.Outside());
      std::optional<FifoReader> reader;
      if (target == "out.fifo") reader.emplace("out.fifo");
      NamedRun r;
      {
        std::optional<StandardOutputToFile> redirect;
        if (target == "-") redirect.emplace(folders.root.path() + "/stdout.txt");
        r = RunNamed(c.format, {"DL1ABC"}, target);
      }
      const std::string fromFifo = reader ? reader->Finish() : "";
      const std::string what = std::string(c.name) + " -o " + target;
      EXPECT_EQ(r.status, 0) << what << ": " << r.report;
      const std::string shown = target == "-" ? "standard output" : target;
      ASSERT_FALSE(r.said.empty()) << what;
      EXPECT_EQ(r.said[0], "DL1ABC: 12 QSOs written to " + shown) << what;
      if (target == "-") {
        EXPECT_EQ(ReadFile(folders.root.path() + "/stdout.txt"), plain) << what;
      }
      if (target == "out.fifo") {
        EXPECT_EQ(fromFifo, plain) << what;
      }
      if (target == "new.out" || target == "old.out") {
        EXPECT_EQ(ReadFile(target), plain) << what;
        contest[target] = plain;
      }
      EXPECT_EQ(SnapshotOf("."), contest) << what;  // the FIFO still a FIFO, no temporary left
      EXPECT_EQ(SnapshotOf(folders.Outside()), outside) << what;
      struct stat st {};
      if (target.ends_with("null.dev") || target == "/dev/null") {
        ASSERT_EQ(::stat(target.c_str(), &st), 0) << what;
        EXPECT_TRUE(S_ISCHR(st.st_mode)) << what;
      }
    }
  }
}

// At the prompt the output beside the log follows the same rules: a link there is refused with the
// reason on the screen and status 2, a FIFO is written straight and stays a FIFO.
TEST(ConverterTargets, TheOutputBesideTheLogAtThePrompt) {
  for (const Converter& c : kConverters) {
    const std::string plain = PlainOutput(c);
    const std::string output = std::string("DL1ABC") + c.extension;
    {
      ContestFolders folders;
      fs::create_symlink(folders.Outside() + "/victim.txt", output);
      const Snapshot contest = SnapshotOf("."), outside = SnapshotOf(folders.Outside());
      ExportSession s;
      const HeadlessEnd end = s.Run(c.program, R"("DL1ABC" ENTER)");
      EXPECT_EQ(end.exitCode, 2) << c.name;
      EXPECT_EQ(end.report, "the output " + output + " is a link: nothing converted") << c.name;
      ASSERT_FALSE(s.screens.empty()) << c.name;
      EXPECT_EQ(TextAt(s.screens.back(), 28, 14, 27), ("The output " + output).append(27, ' ').substr(0, 27)) << c.name;
      EXPECT_EQ(TextAt(s.screens.back(), 28, 15, 27), std::string("is a link").append(18, ' ')) << c.name;
      EXPECT_EQ(SnapshotOf("."), contest) << c.name;
      EXPECT_EQ(SnapshotOf(folders.Outside()), outside) << c.name;
    }
    {
      ContestFolders folders;
      ASSERT_EQ(::mkfifo(output.c_str(), 0644), 0);
      FifoReader reader(output.c_str());
      ExportSession s;
      const HeadlessEnd end = s.Run(c.program, R"("DL1ABC" ENTER WAIT 6000 "X")");
      EXPECT_EQ(reader.Finish(), plain) << c.name;
      EXPECT_EQ(end.exitCode, 0) << c.name << ": " << end.report;
      EXPECT_TRUE(fs::is_fifo(output)) << c.name;
    }
  }
}

// A file that is no log of the logger is never converted: the older output stays, on the command
// line and at the prompt alike.
TEST(ConverterInputs, FilesThatAreNoLogOfTheLogger) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string binary;
  for (int i = 0; i < 3000; ++i) binary += static_cast<char>((i * 7919 + 13) % 256);
  std::string qsoLinesOnly;
  for (const std::string& line : DosLines(Fixture("export_golden.log")))
    if (IsQsoLine(line)) qsoLinesOnly += line + "\r\n";
  const Case cases[] = {
      {"ADIF", Fixture("export_golden.adi")}, {"Cabrillo", Fixture("export_golden.cbr")},
      {"DAT", Fixture("export_golden.dat")},  {"empty", ""},
      {"binary", binary},                     {"QSO lines without the header", qsoLinesOnly},
  };
  for (const Converter& c : kConverters) {
    for (const Case& k : cases) {
      const std::string what = std::string(c.name) + ", " + k.what;
      const std::string older = std::string("OK1XYZ") + c.extension;
      {
        TempFolder folder;
        WriteFile("OK1XYZ.in", k.bytes);
        WriteFile(older, kOldExport);
        const NamedRun r = RunNamed(c.format, {"OK1XYZ.in"});
        EXPECT_EQ(r.status, 1) << what;
        EXPECT_EQ(r.said, std::vector<std::string>{"OK1XYZ.in: OK1XYZ.in is not a log of the logger: nothing converted"})
            << what;
        EXPECT_EQ(FolderFiles(), (std::vector<std::string>{older, "OK1XYZ.in"})) << what;
        EXPECT_EQ(ReadFile(older), kOldExport) << what;
      }
      {
        TempFolder folder;
        WriteFile("OK1XYZ.in", k.bytes);
        WriteFile(older, kOldExport);
        ExportSession s;
        const HeadlessEnd end = s.Run(c.program, R"("OK1XYZ.IN" ENTER)");
        EXPECT_EQ(end.exitCode, 1) << what;
        EXPECT_FALSE(end.scriptExhausted) << what;
        EXPECT_EQ(end.report, "OK1XYZ.in is not a log of the logger: nothing converted") << what;
        ASSERT_FALSE(s.screens.empty()) << what;
        EXPECT_EQ(TextAt(s.screens.back(), 28, 14, 27), "OK1XYZ.in" + std::string(18, ' ')) << what;
        EXPECT_EQ(TextAt(s.screens.back(), 28, 15, 27), "is not a log of the logger ") << what;
        EXPECT_EQ(BackColorAt(s.screens.back(), 28, 15), 1) << what;
        EXPECT_EQ(FolderFiles(), (std::vector<std::string>{older, "OK1XYZ.in"})) << what;
        EXPECT_EQ(ReadFile(older), kOldExport) << what;
      }
    }
  }
}

// The conversion of a file that stands alone in a folder, for the bytes it must give elsewhere.
std::string AloneOutput(const Converter& c, const std::string& name, const std::string& bytes) {
  TempFolder folder;
  WriteFile(name, bytes);
  WriteFile("DL1ABC.sum", kSummary);
  NamedRun r = RunNamed(c.format, {name});
  EXPECT_EQ(r.status, 0) << c.name << " " << name;
  return ReadFile(std::string("DL1ABC") + c.extension);
}

// What an operator still converts: the backup when the log is gone (the earlier outputs beside it
// come first in name order), a kept copy, a header touched up in an editor.
TEST(ConverterInputs, TheBackupAKeptCopyAndAnEditedHeaderStillConvert) {
  const std::string log = Fixture("export_golden.log");
  std::string edited = "Sent in on AUG.09.2026\n";
  for (const std::string& line : DosLines(log))
    edited += (line.starts_with("Contest :") ? "  " + line + "  " : line) + "\n";
  struct Case {
    const char* what;
    const char* input;
    std::string bytes;
    const char* typed;
  };
  const Case cases[] = {
      {"the backup found by the call", "DL1ABC.bak", log, "DL1ABC"},
      {"a kept copy named in full", "DL1ABC.log.1", log, "DL1ABC.log.1"},
      {"an edited header", "DL1ABC.log", edited, "dl1abc"},
  };
  for (const Converter& c : kConverters) {
    for (const Case& k : cases) {
      const std::string what = std::string(c.name) + ", " + k.what;
      const std::string expected = AloneOutput(c, k.input, k.bytes);
      TempFolder folder;
      WriteFile(k.input, k.bytes);
      WriteFile("DL1ABC.sum", kSummary);
      WriteFile("DL1ABC.adi", Fixture("export_golden.adi"));
      WriteFile("DL1ABC.cbr", Fixture("export_golden.cbr"));
      WriteFile("DL1ABC.dat", Fixture("export_golden.dat"));
      const NamedRun r = RunNamed(c.format, {k.typed});
      EXPECT_EQ(r.status, 0) << what;
      ASSERT_FALSE(r.said.empty()) << what;
      EXPECT_EQ(r.said[0], std::string(k.typed) + ": 12 QSOs written to DL1ABC" + c.extension) << what;
      EXPECT_EQ(ReadFile(std::string("DL1ABC") + c.extension), expected) << what;
    }
  }
}

// An ADIF file named to the Cabrillo converter leaves the good Cabrillo file.
TEST(ConverterInputs, AnAdifFileNeverReplacesTheGoodCabrilloFile) {
  TempFolder folder;
  WriteFile("DL1ABC.adi", Fixture("export_golden.adi"));
  WriteFile("DL1ABC.cbr", Fixture("export_golden.cbr"));
  const NamedRun r = RunNamed(kCabrilloFormat, {"DL1ABC.adi"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(ReadFile("DL1ABC.cbr"), Fixture("export_golden.cbr"));
}

// Two names that give one output are refused before anything is written; names in two folders
// give two outputs.
TEST(ConverterInputs, TwoNamesThatGiveOneOutput) {
  struct Case {
    std::vector<std::string> names;
    const char* said;
  };
  const Case cases[] = {
      {{"DL1ABC", "DL1ABC.bak"}, "DL1ABC.bak: gives DL1ABC.cbr as DL1ABC does: nothing converted"},
      {{"DL1ABC", "dl1abc"}, "dl1abc: gives DL1ABC.cbr as DL1ABC does: nothing converted"},
      {{"DL1ABC.bak", "OK1XYZ", "./DL1ABC.log"}, "./DL1ABC.log: gives DL1ABC.cbr as DL1ABC.bak does: nothing converted"},
  };
  for (const Case& k : cases) {
    ContestFolders folders;
    WriteFile("OK1XYZ.log", Fixture("export_golden.log"));
    WriteFile("DL1ABC.cbr", kOldExport);
    const Snapshot contest = SnapshotOf(".");
    const NamedRun r = RunNamed(kCabrilloFormat, k.names);
    EXPECT_EQ(r.status, 2) << k.said;
    EXPECT_EQ(r.said, std::vector<std::string>{k.said});
    EXPECT_EQ(SnapshotOf("."), contest) << k.said;
  }
  ContestFolders folders;
  fs::create_directory("2025");
  WriteFile("2025/DL1ABC.log", Fixture("export_golden.log"));
  const NamedRun r = RunNamed(kCabrilloFormat, {"DL1ABC", "2025/DL1ABC.log"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(FileExists("DL1ABC.cbr"));
  EXPECT_TRUE(FileExists("2025/DL1ABC.cbr"));
}

}  // namespace
}  // namespace euhfc::test

namespace euhfc::test {
namespace {

// A name on the command line that finds no log is named as given, folders and "/" kept; a path to a
// log given without its extension is found in its folder as a name at the prompt.
TEST(NamedLogs, NotFoundNamedAsGivenAndAPathWithoutExtensionFound) {
  TempFolder root;
  std::filesystem::create_directories("home/op/contest");
  const std::string contest = root.path() + "/home/op/contest";
  struct Case {
    std::string name, line;
  };
  const Case cases[] = {
      {contest + "/DL7TRL", contest + "/DL7TRL: " + contest + "/DL7TRL log is not found"},
      {contest + "/DL7TRL.log", contest + "/DL7TRL.log: " + contest + "/DL7TRL log is not found"},
      {"home/op/contest/../contest/DL7TRL", "home/op/contest/../contest/DL7TRL: home/op/contest/../contest/DL7TRL log is not found"},
      {"S57AW/P", "S57AW/P: S57AW/P log is not found"},
      {"DL7TRL", "DL7TRL: DL7TRL log is not found"},
  };
  for (const Case& c : cases) {
    NamedRun r = RunNamed(kCabrilloFormat, {c.name});
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.said, std::vector<std::string>{c.line}) << c.name;
  }
  WriteFile(contest + "/DL7TRL.log", ReadFile(std::string(EUHFC_FIXTURES) + "/export_golden.log"));
  NamedRun r = RunNamed(kCabrilloFormat, {contest + "/DL7TRL"});
  EXPECT_EQ(r.status, 0);
  ASSERT_FALSE(r.said.empty());
  EXPECT_NE(r.said.front().find("written to " + contest + "/DL7TRL.cbr"), std::string::npos) << r.said.front();
  EXPECT_TRUE(std::filesystem::exists(contest + "/DL7TRL.cbr"));
}

}  // namespace
}  // namespace euhfc::test
