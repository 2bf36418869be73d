/*
 * Exercises the file layer through a Platform whose ends and faults are under the test's control,
 * against real files in a throwaway folder. Cases plant files, links or FIFOs with plain library
 * calls, run the operation under test, then read the disk back past the layer. Two shared pieces
 * steer it: the process's current folder, which makes the short relative names work, and the fault
 * hook of the headless object, asked before an operation with its kind and path. The hook injects
 * an errno, or just records the order of operations. Failures come back as false, as an optional
 * or as a thrown end, depending on the call.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <fstream>
#include <sstream>

#include "platform/headless.h"
#include "temporaries.h"

namespace euhfc {
namespace {

using test::TemporaryLeft;

// Each test works in a fresh folder of its own, as the logger works in its current folder.
class TempFolder {
 public:
  // mkdtemp fills in the X's of the local array and returns a pointer to it, so the name is copied
  // into path_. The current folder belongs to the whole process: two of these objects alive on
  // different threads would pull it from under each other.
  TempFolder() {
    char name[] = "/tmp/euhfc-files-XXXXXX";
    path_ = ::mkdtemp(name);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  // The old folder is entered again before the tree goes, so the process never stands in a deleted
  // folder. The error_code overload keeps a failed removal from throwing out of the destructor.
  ~TempFolder() {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }

 private:
  std::string path_;
  std::filesystem::path old_;
};

// The temporary stream is closed at the end of the statement, so the bytes can be read by whatever
// comes next. Binary mode and plain bytes: no line ends are added here, unlike in the layer under
// test.
void WriteFile(const std::string& name, const std::string& bytes) { std::ofstream(name, std::ios::binary) << bytes; }
// A missing file gives an empty string, the same as an empty one, so tests that care about
// existence ask FileExists or NameTaken.
std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Members are built in this order and destroyed in reverse, so the folder outlives the headless
// object and the platform. Faults set on headless after SetUp still take effect on p.
struct FilesTest : ::testing::Test {
  TempFolder folder;
  Headless headless;
  Platform p;
  void SetUp() override { InstallHeadless(p, headless); }

  // Runs an operation that must end the program through the I/O check; returns its end.
  template <typename F>
  HeadlessEnd ExpectEnd(F op) {
    // The headless end arrives as an exception, which lets the test go on after an operation that
    // would stop the real program. Other exceptions pass through and fail the test.
    try {
      op();
    } catch (const HeadlessEnd& e) {
      return e;
    }
    ADD_FAILURE() << "the operation did not end the program";
    return HeadlessEnd{0, "", false};
  }
};

// An unreadable file is recorded as a failure but yields an empty list, so the caller's comparison
// still runs.
std::vector<std::string> Lines(Platform& p, const std::string& path, size_t limit = 255) {
  auto lines = ReadAllLines(p, path, limit);
  EXPECT_TRUE(lines.has_value()) << path;
  return lines.value_or(std::vector<std::string>{});
}

// Each case: the bytes of a file, its lines, and whether the last line had its line end.
struct LineEndCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;
  // False as well for a file that gives no line at all, as the empty file does.
  bool lastEnded;
};

TEST_F(FilesTest, ReadsCrLfLoneLfAndLoneCrAsLineEnds) {
  // Only CR followed by LF is one end. In "a\r\r\nb\r" the first CR ends "a", the CR LF ends an
  // empty line, and the last CR ends "b"; in "a\n\rb\n" the LF and the CR each end a line. Text
  // after the last end is a line of its own, but an end at the very end of the file starts no
  // further empty line.
  const std::vector<LineEndCase> cases = {
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}, true},
      {"LF", "one\ntwo\n", {"one", "two"}, true},
      {"CR", "one\rtwo\r", {"one", "two"}, true},
      {"mixed", "one\r\ntwo\nthree\rfour\r\n\r\nlast", {"one", "two", "three", "four", "", "last"}, false},
      {"LF CR is two ends", "a\n\rb\n", {"a", "", "b"}, true},
      {"CR CR LF", "a\r\r\nb\r", {"a", "", "b"}, true},
      {"CR only, empty lines", "\r\r\rx", {"", "", "", "x"}, false},
      {"empty file", "", {}, false},
      {"no line end at all", "DL1ABC", {"DL1ABC"}, false},
      {"a lone CR", "\r", {""}, true},
  };
  for (const LineEndCase& c : cases) {
    WriteFile("case.txt", c.bytes);
    TextReader r;
    ASSERT_TRUE(OpenForReading(p, r, "case.txt"));
    std::vector<std::string> lines;
    std::string line;
    bool lastEnded = false;
    // The flag is copied inside the loop, so it belongs to the last line handed out and not to the
    // call that found nothing more.
    while (ReadLine(p, r, line)) {
      lines.push_back(line);
      lastEnded = r.lineEnded;
    }
    Close(p, r);
    EXPECT_EQ(lines, c.lines) << c.what;
    EXPECT_EQ(lastEnded, c.lastEnded) << c.what;
  }
}

// The reader takes the file in chunks of 64 KiB: a line end that a chunk boundary splits is still one.
TEST_F(FilesTest, ALineEndSplitByTheReadBufferIsOneLineEnd) {
  constexpr size_t kChunk = 1 << 16;
  // 65535 characters fill all but the last byte of the first chunk: in "CR | LF" the CR is byte
  // 65535 (counted from 0) and the LF byte 65536, the first of the next chunk.
  const std::string first(kChunk - 1, 'a');
  // The reader has to remember a CR over the refill: a following LF is swallowed, while text or
  // another CR is kept. The last two cases guard the opposite mistake: after an LF, or after a
  // complete CR LF that ends the chunk, nothing may be swallowed. With 65534 d's the CR LF fills
  // bytes 65534 and 65535, and the next LF ends an empty line.
  const std::vector<LineEndCase> cases = {
      {"CR | LF", first + "\r\nnext\r\n", {first, "next"}, true},
      {"CR | text", first + "\rnext", {first, "next"}, false},
      {"CR | CR", first + "\r\rnext\r", {first, "", "next"}, true},
      {"CR at the end of the file on the boundary", first + "\r", {first}, true},
      {"LF | CR LF", std::string(kChunk - 1, 'b') + "\n\r\nc", {std::string(kChunk - 1, 'b'), "", "c"}, false},
      {"CR LF | LF", std::string(kChunk - 2, 'd') + "\r\n\ne", {std::string(kChunk - 2, 'd'), "", "e"}, false},
  };
  for (const LineEndCase& c : cases) {
    WriteFile("case.txt", c.bytes);
    TextReader r;
    ASSERT_TRUE(OpenForReading(p, r, "case.txt"));
    std::vector<std::string> lines;
    std::string line;
    bool lastEnded = false;
    // The limit is one above the longest line here (65535), so nothing is cut and only the line
    // ends are tested.
    while (ReadLine(p, r, line, kChunk)) {
      lines.push_back(line);
      lastEnded = r.lineEnded;
    }
    Close(p, r);
    EXPECT_EQ(lines, c.lines) << c.what;
    EXPECT_EQ(lastEnded, c.lastEnded) << c.what;
  }
  // The limit cuts a line, and its CR LF split by the boundary is still one end.
  WriteFile("cut.txt", first + "\r\nx\r");
  // The 65457 characters over the limit are dropped up to the line end, not handed out as further
  // lines, so "x" comes second.
  EXPECT_EQ(Lines(p, "cut.txt", 78), (std::vector<std::string>{std::string(78, 'a'), "x"}));
}

TEST_F(FilesTest, LongLinesAreCutToTheLimit) {
  // Longer than one 64 KiB chunk, so the skipping of the surplus has to go on after a refill.
  std::string big(100000, 'x');
  WriteFile("long.txt", "12345678\r\n" + big + "\r\nabc\n123456789\r\n");
  // A line of exactly 8 characters stays whole, and one of 9 loses its last. Each cut line still
  // takes one place in the list, so line numbers stay true.
  EXPECT_EQ(Lines(p, "long.txt", 8), (std::vector<std::string>{"12345678", "xxxxxxxx", "abc", "12345678"}));
  WriteFile("long_cr.txt", "12345678\r" + big + "\rabc\r");
  EXPECT_EQ(Lines(p, "long_cr.txt", 8), (std::vector<std::string>{"12345678", "xxxxxxxx", "abc"}));
  EXPECT_EQ(Lines(p, "long.txt")[1], std::string(255, 'x'));
}

TEST_F(FilesTest, WritesDosLinesAndReadsThemBack) {
  TextWriter w;
  ASSERT_TRUE(CreateForWriting(p, w, "out.txt"));
  WriteLine(p, w, "DL1ABC 599 05");
  WriteLine(p, w, "");
  ASSERT_TRUE(Close(p, w));
  // Read back as raw bytes, since the reader would take a lone LF just as well and hide a wrong
  // line end. An empty line is written as a bare CR LF.
  EXPECT_EQ(ReadFile("out.txt"), "DL1ABC 599 05\r\n\r\n");
}

TEST_F(FilesTest, TheIoCheckEndsTheProgramNamingTheError) {
  TextReader r;
  HeadlessEnd end = ExpectEnd([&] { OpenForReading(p, r, "missing.log"); });
  // Tells an end made by the I/O check from one made by a headless script that ran out.
  EXPECT_FALSE(end.scriptExhausted);
  EXPECT_NE(end.exitCode, 0);
  EXPECT_NE(end.report.find(std::to_string(ENOENT)), std::string::npos) << end.report;
  EXPECT_NE(end.report.find(std::strerror(ENOENT)), std::string::npos) << end.report;
  EXPECT_NE(end.report.find("missing.log"), std::string::npos) << end.report;
}

TEST_F(FilesTest, ProbesWithTheCheckOffReportFalse) {
  TextReader r;
  EXPECT_FALSE(OpenForReading(p, r, "Stns.lst", Check::Off));
  // No Check argument here: a file that can't be read is an empty optional, which a caller can
  // tell from an empty file's empty list.
  EXPECT_FALSE(ReadAllLines(p, "Texts.lst").has_value());
  // On Linux a plain read-only open of a folder succeeds, so the refusal has to come from the
  // layer's own look at what it opened.
  std::filesystem::create_directory("KORLA.ini");
  EXPECT_FALSE(OpenForReading(p, r, "KORLA.ini", Check::Off)) << "a folder is no file";
  EXPECT_FALSE(DeleteFile(p, "nothing", Check::Off));
  EXPECT_FALSE(RenameFile(p, "nothing", "other", Check::Off));
}

// A FIFO, a folder, a device or a socket under the name of an input is no file to read: the probe
// says false at once and never waits for a writer. (Should the open wait all the same, the test
// opens the FIFO's other end itself after two seconds, so that it fails instead of hanging.)
TEST_F(FilesTest, OnlyRegularFilesAreOpenedAndNothingWaits) {
  ASSERT_EQ(::mkfifo("Stns.lst", 0644), 0);
  std::filesystem::create_directory("Texts.lst");
  ASSERT_EQ(::symlink("/dev/null", "KORLA.ini"), 0);
  ASSERT_EQ(::symlink("Stns.lst", "DL1ABC.sum"), 0);  // a link to the FIFO
  struct Case {
    const char* name;
    int error;
  };
  // Links are followed and the target decides: the link to the FIFO gives the FIFO's error, and
  // the link to /dev/null the device's. A folder has an error of its own, so the report can say
  // which it was.
  const Case cases[] = {{"Stns.lst", ENXIO}, {"Texts.lst", EISDIR}, {"KORLA.ini", ENXIO}, {"DL1ABC.sum", ENXIO}};
  for (const auto& c : cases) {
    // The probe runs on a second thread so that this one can time it.
    auto probe = std::async(std::launch::async, [&] {
      TextReader r;
      bool opened = OpenForReading(p, r, c.name, Check::Off);
      // errno belongs to the thread that made the call, and Close may change it, so it is taken
      // here at once and carried back in the pair.
      int error = errno;
      Close(p, r);
      return std::make_pair(opened, error);
    });
    if (probe.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
      ADD_FAILURE() << c.name << ": the open waits";
      // With O_NONBLOCK this open can't hang either: it succeeds when a reader is waiting, which
      // frees that reader, and fails otherwise. It comes before probe.wait(), which would block
      // for good on a stuck probe; the writer's end is closed only once the probe is through.
      int writer = ::open("Stns.lst", O_WRONLY | O_NONBLOCK);
      probe.wait();
      if (writer >= 0) ::close(writer);
      continue;
    }
    auto [opened, error] = probe.get();
    EXPECT_FALSE(opened) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
    EXPECT_FALSE(ReadAllLines(p, c.name).has_value()) << c.name;
  }
  // With the check on, the report names the file and why.
  HeadlessEnd end = ExpectEnd([&] {
    TextReader r;
    OpenForReading(p, r, "Texts.lst");
  });
  EXPECT_NE(end.report.find("open Texts.lst"), std::string::npos) << end.report;
  EXPECT_NE(end.report.find(std::strerror(EISDIR)), std::string::npos) << end.report;
}

TEST_F(FilesTest, WhatStandsUnderANameThatIsNoFile) {
  WriteFile("DL1ABC.log", "x");
  ASSERT_EQ(::symlink("DL1ABC.log", "LINKED.log"), 0);
  ASSERT_EQ(::mkfifo("FIFO.log", 0644), 0);
  std::filesystem::create_directory("FOLDER.log");
  ASSERT_EQ(::symlink("/dev/null", "DEVICE.log"), 0);
  ASSERT_EQ(::symlink("/no/such/stick/DL1ABC.log", "DEAD.log"), 0);
  ASSERT_EQ(::symlink("FOLDER.log", "TOFOLDER.log"), 0);
  // An empty kind covers two cases, a regular file (also through a link) and a name that isn't
  // there. A link whose target is missing is told apart from a missing name.
  const std::pair<const char*, const char*> cases[] = {
      {"DL1ABC.log", ""},           {"LINKED.log", ""},         {"MISSING.log", ""},
      {"FIFO.log", "a FIFO"},       {"FOLDER.log", "a folder"}, {"DEVICE.log", "a device"},
      {"DEAD.log", "a link to nothing"}, {"TOFOLDER.log", "a folder"}};
  for (const auto& [name, kind] : cases) EXPECT_EQ(NotAFileKind(name), kind) << name;
}

TEST_F(FilesTest, SearchIsCaseInsensitiveAndSkipsFolders) {
  WriteFile("DL1ABC.log", "x");
  WriteFile("OK1XYZ.LOG", "x");
  WriteFile("notes.txt", "x");
  std::filesystem::create_directory("DIR.LOG");
  // The answer is the name as it stands on disk, not as it was asked for; on a case-sensitive file
  // system only that spelling opens the file.
  EXPECT_EQ(FindFirstFile(".", "DL1ABC.LOG"), std::optional<std::string>("DL1ABC.log"));
  EXPECT_EQ(FindFirstFile(".", "dl1abc.log"), std::optional<std::string>("DL1ABC.log"));
  // DIR.LOG matches the pattern too and is left out as a folder. The comparison is of whole lists,
  // so the order of the names counts.
  EXPECT_EQ(FindMatchingFiles(".", "*.LOG"), (std::vector<std::string>{"DL1ABC.log", "OK1XYZ.LOG"}));
  // Each ? takes exactly one character: "DL" and "OK" fill the two, then the 1 must follow.
  // notes.txt fails on both the 1 and the ending.
  EXPECT_EQ(FindMatchingFiles(".", "??1*.log").size(), 2u);
  EXPECT_FALSE(FindFirstFile(".", "DIR.LOG").has_value());
  // The pattern must cover the whole name, so a name without its extension finds nothing. A folder
  // that doesn't exist gives the same empty answer, not an error.
  EXPECT_FALSE(FindFirstFile(".", "DL1ABC").has_value());
  EXPECT_FALSE(FindFirstFile("no-such-folder", "*").has_value());
  std::filesystem::create_directory("sub");
  WriteFile("sub/G4ABC.Log", "x");
  // The result is without its folder: the caller has to put "sub/" in front again.
  EXPECT_EQ(FindFirstFile("sub", "g4abc.LOG"), std::optional<std::string>("G4ABC.Log"));
}

TEST_F(FilesTest, AtomicReplaceLeavesTheOldFileUntilTheNewOneIsComplete) {
  WriteFile("DL1ABC.sum", "old\r\n");
  // The hook's result is the errno the operation fails with, and 0 lets it run. Matching ".tmp-"
  // strikes only writes to the temporary, as on a disk that fills up while the new content is
  // written.
  headless.faults.before = [](FileOp op, const std::string& path) {
    return op == FileOp::Write && path.find(".tmp-") != std::string::npos ? ENOSPC : 0;
  };
  HeadlessEnd end = ExpectEnd([&] { ReplaceFile(p, "DL1ABC.sum", {"new", std::string(100000, 'y')}); });
  EXPECT_NE(end.report.find(std::strerror(ENOSPC)), std::string::npos) << end.report;
  EXPECT_EQ(ReadFile("DL1ABC.sum"), "old\r\n");

  headless.faults.before = nullptr;
  ReplaceFile(p, "DL1ABC.sum", {"new", "lines"});
  EXPECT_EQ(ReadFile("DL1ABC.sum"), "new\r\nlines\r\n");
  EXPECT_FALSE(TemporaryLeft("DL1ABC.sum"));
}

TEST_F(FilesTest, AtomicReplaceFlushesBeforeTheRename) {
  std::vector<std::pair<FileOp, std::string>> ops;
  headless.faults.before = [&](FileOp op, const std::string& path) {
    ops.emplace_back(op, path);
    return 0;
  };
  ReplaceFile(p, "KORLA.ini", {"a"});
  // Gives the index of the first operation of that kind, or ops.size() when there was none; hence
  // the check first that a Sync happened at all.
  auto at = [&](FileOp op) {
    for (size_t i = 0; i < ops.size(); ++i)
      if (ops[i].first == op) return i;
    return ops.size();
  };
  ASSERT_LT(at(FileOp::Sync), ops.size());
  // If the rename came first, a power cut could leave the final name on a file whose bytes never
  // reached the disk, with the old content already gone.
  EXPECT_LT(at(FileOp::Sync), at(FileOp::Rename));
  // The rename changes the folder, not the file, so it is lasting only once the folder itself is
  // flushed. The relative name's folder is ".".
  EXPECT_EQ(ops.back().first, FileOp::Sync) << "the folder is flushed last";
  EXPECT_EQ(ops.back().second, ".");
}

TEST_F(FilesTest, DurableAppendAddsLinesAndSyncsEachTime) {
  int syncs = 0;
  headless.faults.before = [&](FileOp op, const std::string&) {
    syncs += op == FileOp::Sync;
    return 0;
  };
  AppendLineDurable(p, "DL1ABC.log", "first");
  AppendLinesDurable(p, "DL1ABC.log", {"second", "third"});
  EXPECT_EQ(ReadFile("DL1ABC.log"), "first\r\nsecond\r\nthird\r\n");
  // Three lines but two calls: the flush is per call, so lines appended together cost one.
  EXPECT_EQ(syncs, 2);

  headless.faults.before = [](FileOp op, const std::string&) { return op == FileOp::Sync ? EIO : 0; };
  HeadlessEnd end = ExpectEnd([&] { AppendLineDurable(p, "DL1ABC.log", "fourth"); });
  EXPECT_NE(end.report.find("flush"), std::string::npos) << end.report;
  EXPECT_NE(end.report.find(std::to_string(EIO)), std::string::npos) << end.report;
}

TEST_F(FilesTest, FaultInjectionReachesEveryOperation) {
  WriteFile("a.txt", "x\r\n");
  const FileOp ops[] = {FileOp::Open, FileOp::Rename, FileOp::Remove, FileOp::Attributes};
  for (FileOp failing : ops) {
    // The fault is captured by value and stays installed through the checks below, so FileExists
    // has to work while Open or Attributes is refused.
    headless.faults.before = [failing](FileOp op, const std::string&) { return op == failing ? EACCES : 0; };
    // Starts true, so a branch that left it alone would fail the test.
    bool ok = true;
    switch (failing) {
      case FileOp::Open: { TextReader r; ok = OpenForReading(p, r, "a.txt", Check::Off); break; }
      case FileOp::Rename: ok = RenameFile(p, "a.txt", "b.txt", Check::Off); break;
      case FileOp::Remove: ok = DeleteFile(p, "a.txt", Check::Off); break;
      default: ok = MakeWritable(p, "a.txt", Check::Off); break;
    }
    EXPECT_FALSE(ok) << FileOpName(failing);
    // The hook is asked before the operation, so a refused rename or removal must leave a.txt in
    // place; that also lets the next round use it.
    EXPECT_TRUE(FileExists("a.txt")) << FileOpName(failing);
  }
}

TEST_F(FilesTest, MakeWritableClearsTheReadOnlyAttribute) {
  WriteFile("DL1ABC.bak", "x");
  ::chmod("DL1ABC.bak", 0444);
  EXPECT_TRUE(MakeWritable(p, "DL1ABC.bak"));
  struct stat st {};
  ASSERT_EQ(::stat("DL1ABC.bak", &st), 0);
  // The mode is checked by itself because the rename and the removal below prove nothing about it:
  // on Linux they need write permission on the folder, not on the file.
  EXPECT_TRUE(st.st_mode & S_IWUSR);
  EXPECT_TRUE(RenameFile(p, "DL1ABC.bak", "DL1ABC.old"));
  EXPECT_TRUE(DeleteFile(p, "DL1ABC.old"));
  EXPECT_FALSE(FileExists("DL1ABC.old"));
}

// The bytes under a second name: a hard link where it can, else a copy (the link refused as a file
// system without links refuses it); the copy's bytes and the name on disk before it returns.
TEST_F(FilesTest, ASecondNameIsALinkOrAFlushedCopy) {
  const std::string bytes = "QSO\r\n" + std::string(200000, 'x');  // more than one read of the copy
  WriteFile("DL1ABC.log", bytes);
  // The result is an optional error, so false means success here.
  EXPECT_FALSE(TrySecondNameDurable(p, "DL1ABC.log", "DL1ABC.log.1"));
  EXPECT_EQ(ReadFile("DL1ABC.log.1"), bytes);
  struct stat log {}, kept {};
  ASSERT_EQ(::stat("DL1ABC.log", &log), 0);
  ASSERT_EQ(::stat("DL1ABC.log.1", &kept), 0);
  EXPECT_EQ(log.st_ino, kept.st_ino) << "a hard link";

  std::vector<std::pair<FileOp, std::string>> ops;
  headless.faults.before = [&](FileOp op, const std::string& path) {
    ops.emplace_back(op, path);
    // The making of a hard link is announced to the hook as a Rename, so refusing Rename is what
    // forces the copy.
    return op == FileOp::Rename ? EPERM : 0;  // no hard links here
  };
  EXPECT_FALSE(TrySecondNameDurable(p, "DL1ABC.log", "DL1ABC.log.2"));
  EXPECT_EQ(ReadFile("DL1ABC.log.2"), bytes);
  ASSERT_EQ(::stat("DL1ABC.log.2", &kept), 0);
  EXPECT_NE(log.st_ino, kept.st_ino) << "a copy";
  // Guards the index ops.size() - 2 below.
  ASSERT_GE(ops.size(), 3u);
  // Content first, then the folder entry: in the other order a crash could leave a lasting name on
  // an incomplete copy.
  EXPECT_EQ(ops[ops.size() - 2], std::make_pair(FileOp::Sync, std::string("DL1ABC.log.2"))) << "the copy flushed";
  EXPECT_EQ(ops.back(), std::make_pair(FileOp::Sync, std::string("."))) << "then its name";
}

TEST_F(FilesTest, ASecondNameNeverTakesANameThatIsThere) {
  WriteFile("DL1ABC.log", "new");
  WriteFile("DL1ABC.log.1", "kept before");
  ::symlink("nowhere", "DL1ABC.log.2");
  for (const char* name : {"DL1ABC.log.1", "DL1ABC.log.2"}) {
    std::optional<IoError> e = TrySecondNameDurable(p, "DL1ABC.log", name);
    ASSERT_TRUE(e) << name;
    // An existing name is an error and not replaced, even when it is a link to nothing.
    EXPECT_EQ(e->error, EEXIST) << name;
  }
  EXPECT_EQ(ReadFile("DL1ABC.log.1"), "kept before");
  // The link's target "nowhere" doesn't exist, so a check that followed links would call this name
  // free.
  EXPECT_TRUE(NameTaken("DL1ABC.log.2"));
  EXPECT_FALSE(NameTaken("DL1ABC.log.3"));
}

// A copy that fails leaves no part of itself: on a full disk a part would stand as the old log. A
// link whose flush fails stays: it holds the whole file.
TEST_F(FilesTest, ASecondNameThatFailsLeavesNoPartOfACopy) {
  WriteFile("DL1ABC.log", std::string(200000, 'x'));
  struct Case {
    bool linked;
    // failing is the operation the hook refuses, reported the one named in the error. Whatever
    // step of a copy fails is reported as Write, while the flush after a link keeps its own kind.
    FileOp failing, reported;
  };
  const Case cases[] = {{false, FileOp::Open, FileOp::Write},
                        {false, FileOp::Read, FileOp::Write},
                        {false, FileOp::Write, FileOp::Write},
                        {false, FileOp::Sync, FileOp::Write},
                        {true, FileOp::Sync, FileOp::Sync}};
  for (const Case& c : cases) {
    const std::string what = std::string(c.linked ? "link, " : "copy, ") + FileOpName(c.failing);
    headless.faults.before = [c](FileOp op, const std::string&) {
      // For a copy, Rename is refused with EPERM first, which leads into the copy, and the chosen
      // step then gets ENOSPC. For the link, Rename passes and only the flush fails.
      return op == FileOp::Rename && !c.linked ? EPERM : op == c.failing ? ENOSPC : 0;
    };
    std::optional<IoError> e = TrySecondNameDurable(p, "DL1ABC.log", "DL1ABC.log.1");
    ASSERT_TRUE(e) << what;
    EXPECT_EQ(e->op, c.reported) << what;
    EXPECT_EQ(e->path, "DL1ABC.log.1") << what;
    EXPECT_EQ(e->error, ENOSPC) << what;
    // One check for both rules: the name is gone after a failed copy and still there after a
    // failed flush of a link.
    EXPECT_EQ(NameTaken("DL1ABC.log.1"), c.linked) << what;
    ::unlink("DL1ABC.log.1");
  }
}

TEST_F(FilesTest, ReplaceWithSecondNameSwapsTheTargetWhole) {
  WriteFile("DL1ABC.log", "this start");
  WriteFile("DL1ABC.bak", "last start");
  // Here true is success, the opposite sense of the optional error from TrySecondNameDurable.
  EXPECT_TRUE(ReplaceWithSecondName(p, "DL1ABC.log", "DL1ABC.bak"));
  EXPECT_EQ(ReadFile("DL1ABC.bak"), "this start");
  EXPECT_EQ(ReadFile("DL1ABC.log"), "this start");
  EXPECT_FALSE(TemporaryLeft("DL1ABC.bak"));

  // No links, and the copy fails: the old target stays, no temporary is left. (The next log is a new
  // file, as the restore's atomic replace makes it.)
  ::unlink("DL1ABC.log");
  // Written only after the unlink: log and backup can share one inode after the link above, and
  // rewriting the log in place would then change the backup too.
  WriteFile("DL1ABC.log", "next start");
  headless.faults.before = [](FileOp op, const std::string&) {
    // Both ways are closed: the link is refused, and the copy that takes its place can't write.
    return op == FileOp::Rename ? EPERM : op == FileOp::Write ? ENOSPC : 0;
  };
  EXPECT_FALSE(ReplaceWithSecondName(p, "DL1ABC.log", "DL1ABC.bak"));
  EXPECT_EQ(ReadFile("DL1ABC.bak"), "this start");
  EXPECT_FALSE(TemporaryLeft("DL1ABC.bak"));

  // No links (the link from the log refused), and the copy works.
  headless.faults.before = [](FileOp op, const std::string& path) {
    // Refused only for the log's own path. The later rename of the temporary over DL1ABC.bak is
    // also a Rename and has to go through, or the swap could not finish.
    return op == FileOp::Rename && path == "DL1ABC.log" ? EPERM : 0;
  };
  EXPECT_TRUE(ReplaceWithSecondName(p, "DL1ABC.log", "DL1ABC.bak"));
  EXPECT_EQ(ReadFile("DL1ABC.bak"), "next start");
  struct stat log {}, bak {};
  ASSERT_EQ(::stat("DL1ABC.log", &log), 0);
  ASSERT_EQ(::stat("DL1ABC.bak", &bak), 0);
  EXPECT_NE(log.st_ino, bak.st_ino) << "a copy";
  EXPECT_FALSE(TemporaryLeft("DL1ABC.bak"));
}

// An append lands in the folder's own file or nowhere: a link is not followed, a FIFO not waited on,
// a folder not written, a file with a second name (a hard link) refused.
TEST_F(FilesTest, AnAppendRefusesLinksFifosFoldersAndHardLinks) {
  WriteFile("outside", "keep");
  struct Case {
    const char* kind;
    int error;
    std::function<void()> plant;
  };
  // Opening a file with several hard links is no error to the system, so EMLINK has to come from a
  // look at the link count. ENXIO is what a non-blocking open for writing gives on a FIFO without
  // a reader.
  const Case cases[] = {
      {"link", ELOOP, [] { std::filesystem::create_symlink("outside", "DL1ABC.frq"); }},
      {"dangling link", ELOOP, [] { std::filesystem::create_symlink("absent", "DL1ABC.frq"); }},
      {"hard link", EMLINK, [] { std::filesystem::create_hard_link("outside", "DL1ABC.frq"); }},
      {"FIFO", ENXIO, [] { ASSERT_EQ(::mkfifo("DL1ABC.frq", 0644), 0); }},
      {"folder", EISDIR, [] { std::filesystem::create_directory("DL1ABC.frq"); }},
  };
  for (const Case& c : cases) {
    // Removes the planted name itself and doesn't follow a link, so "outside" lives through all
    // rounds.
    std::filesystem::remove_all("DL1ABC.frq");
    c.plant();
    std::optional<IoError> e = TryAppendLinesDurable(p, "DL1ABC.frq", {"AUG.08.2026 12:00 DL1ABC 14025000"});
    ASSERT_TRUE(e) << c.kind;
    EXPECT_EQ(e->error, c.error) << c.kind << ": " << IoReport(*e);
    EXPECT_EQ(ReadFile("outside"), "keep") << c.kind;
    // An append that followed the dangling link would have created this file.
    EXPECT_FALSE(NameTaken("absent")) << c.kind;
  }
}

// A replace never writes through a name planted where its temporary goes, and leaves it as it was.
TEST_F(FilesTest, AReplaceUsesAFreshTemporaryWhateverIsPlantedBesideIt) {
  WriteFile("outside", "keep");
  // The planted names end in plain ".tmp", a name easy to foresee. The temporaries made here carry
  // a further part after ".tmp-", so the two don't meet.
  std::filesystem::create_symlink("outside", "Texts.lst.tmp");
  std::filesystem::create_symlink("absent", "KORLA.ini.tmp");
  ReplaceFile(p, "Texts.lst", {"F1:  CQ"});
  ReplaceFile(p, "KORLA.ini", {"DL1ABC"});
  EXPECT_EQ(ReadFile("outside"), "keep");
  EXPECT_FALSE(NameTaken("absent"));
  EXPECT_EQ(ReadFile("Texts.lst"), "F1:  CQ\r\n");
  EXPECT_TRUE(std::filesystem::is_symlink("Texts.lst.tmp")) << "a planted name is left alone";
  std::string tmp;
  // The caller gets an open descriptor and, through tmp, the name. Closing the descriptor leaves
  // the file on disk until it is renamed or removed.
  const int fd = CreateTemporaryFile(p, "DL1ABC.log", tmp);
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_TRUE(IsTemporaryOf(tmp, "DL1ABC.log")) << tmp;
  std::string second;
  const int fd2 = CreateTemporaryFile(p, "DL1ABC.log", second);
  ASSERT_GE(fd2, 0);
  ::close(fd2);
  EXPECT_NE(tmp, second) << "a name is never used twice";
  // Both temporaries are still there at this point, so one call has to clear more than one
  // leftover.
  RemoveTemporariesOf(p, "DL1ABC.log");
  EXPECT_FALSE(TemporaryLeft("DL1ABC.log"));
  // The prefix alone is not enough: the tails "abc" and "abc.de" don't have the form of a made
  // name, so such files don't count as temporaries.
  EXPECT_FALSE(IsTemporaryOf("DL1ABC.log.tmp-abc", "DL1ABC.log"));
  EXPECT_FALSE(IsTemporaryOf("DL1ABC.log.tmp-abc.de", "DL1ABC.log"));
}

// A settings line longer than the limit is not taken and named; a FIFO is named, never waited on.
TEST_F(FilesTest, SettingLinesRefuseLongLinesAndOddFiles) {
  // The limit is for the whole line: "COM2 = " adds 7 characters to a value that already fills it.
  // The lines before and after must still be taken.
  WriteFile("Keylines.ini", "COM1 = /dev/ttyUSB0\r\nCOM2 = " + std::string(kSettingLineLimit, 'x') +
                                "\r\nCOM3 = /dev/ttyUSB1\r\n");
  SettingLines s = ReadSettingLines(p, "Keylines.ini", 100);
  EXPECT_EQ(s.lines, (std::vector<std::string>{"COM1 = /dev/ttyUSB0", "COM3 = /dev/ttyUSB1"}));
  // Counted from 1 over the lines of the file, refused ones included, so the message points to the
  // right place in an editor.
  EXPECT_EQ(s.firstTooLong, 2);
  EXPECT_EQ(SettingLinesProblem(s, "Keylines.ini"), "Keylines.ini line 2 is over 4 KB: not taken");
  WriteFile("Rig.ini", std::string(kSettingLineLimit, 'y'));
  EXPECT_EQ(ReadSettingLines(p, "Rig.ini", 100).lines.size(), 1u) << "exactly the limit is taken";
  std::filesystem::remove("Rig.ini");
  ASSERT_EQ(::mkfifo("Rig.ini", 0644), 0);
  s = ReadSettingLines(p, "Rig.ini", 100);
  EXPECT_FALSE(s.read);
  EXPECT_EQ(SettingLinesProblem(s, "Rig.ini"), "Rig.ini is a FIFO: not read");
  // A missing file is normal and gives no message; only something present but unreadable is a
  // problem.
  EXPECT_EQ(SettingLinesProblem(ReadSettingLines(p, "absent.ini", 100), "absent.ini"), "");
}

// A side file streams: each line handed out cut to the caller's limit, a line over 4 KB handed out
// empty in its place and its number kept, whatever the line ends; exactly 4 KB is taken.
TEST_F(FilesTest, SideLinesRefuseLinesOver4KbInTheirPlace) {
  // One character apart, so the test fixes the exact edge: the first is the longest line taken,
  // the second the shortest refused.
  const std::string atLimit(kSettingLineLimit, 'a'), over(kSettingLineLimit + 1, 'b');
  struct Case {
    const char* ends;
    std::string text;
  } const cases[] = {
      {"CR LF", "G4ZZZ\r\n" + over + "\r\n" + atLimit + "\r\nSP9AAA\r\n"},
      {"LF", "G4ZZZ\n" + over + "\n" + atLimit + "\nSP9AAA"},
      {"CR", "G4ZZZ\r" + over + "\r" + atLimit + "\rSP9AAA\r"},
  };
  for (const Case& c : cases) {
    WriteFile("MASTER.SCP", c.text);
    SideFile f;
    ASSERT_TRUE(OpenSideFile(p, f, "MASTER.SCP")) << c.ends;
    std::vector<std::string> lines;
    std::vector<bool> refused;
    for (std::string line; ReadSideLine(p, f, line, 12);) {
      lines.push_back(line);
      // Describes the line just handed out, so it is noted each time round. A line cut to 12 is
      // not a refused one: atLimit comes back as 12 a's with the flag false.
      refused.push_back(f.refused);
    }
    Close(p, f);
    // The refused line keeps its place as an empty one, so a caller that counts lines, or gives
    // them meaning by position, isn't shifted.
    EXPECT_EQ(lines, (std::vector<std::string>{"G4ZZZ", "", std::string(12, 'a'), "SP9AAA"})) << c.ends;
    EXPECT_EQ(refused, (std::vector<bool>{false, true, false, false})) << c.ends;
    EXPECT_EQ(f.firstTooLong, 2) << c.ends;
    EXPECT_EQ(SideFileProblemOf(f, "MASTER.SCP"), "MASTER.SCP line 2 is over 4 KB: not taken") << c.ends;
  }
  // A limit above 4 KB is the caller's own: nothing over 4 KB is taken all the same.
  WriteFile("Texts.lst", atLimit + "\r\n" + over + "\r\n");
  SideFile f;
  ASSERT_TRUE(OpenSideFile(p, f, "Texts.lst"));
  std::string line;
  ASSERT_TRUE(ReadSideLine(p, f, line, 100'000));
  EXPECT_EQ(line, atLimit);
  ASSERT_TRUE(ReadSideLine(p, f, line, 100'000));
  // An empty line and a refused one look the same in line, so the flag is the only way to tell
  // them apart.
  EXPECT_TRUE(f.refused);
  EXPECT_EQ(line, "");
  EXPECT_FALSE(ReadSideLine(p, f, line, 100'000));
  Close(p, f);
  std::filesystem::remove("Texts.lst");
  std::filesystem::create_directory("Texts.lst");
  EXPECT_FALSE(OpenSideFile(p, f, "Texts.lst"));
  EXPECT_EQ(SideFileProblemOf(f, "Texts.lst"), "Texts.lst is a folder: not read");
  // The same SideFile is opened again after a refused line and after a folder. The empty message
  // below shows that neither problem is carried over into the next open.
  EXPECT_FALSE(OpenSideFile(p, f, "absent.lst"));
  EXPECT_EQ(SideFileProblemOf(f, "absent.lst"), "");
}

}  // namespace
}  // namespace euhfc
