// A contest folder unpacked from someone else's archive: under every name the logger reads or writes
// stands a link to a file outside, a link to nothing outside, a hard link of a file outside, a FIFO
// or a folder. A whole run (restore, a QSO, Alt+Y, the quit) must never write, create or truncate
// anything outside the folder, never leave the log a link, and never wait: each run is a child
// process the test ends when it has not finished in time.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "setup_fixture.h"

namespace euhfc::test {
namespace {

namespace fs = std::filesystem;

enum class Planted { LinkOut, DanglingOut, HardLinkOut, Fifo, Folder };

constexpr struct {
  Planted kind;
  const char* name;
} kKinds[] = {{Planted::LinkOut, "a link to a file outside"},
              {Planted::DanglingOut, "a link to nothing outside"},
              {Planted::HardLinkOut, "a hard link of a file outside"},
              {Planted::Fifo, "a FIFO"},
              {Planted::Folder, "a folder"}};

// Every name the logger opens, and the fixed or guessable names a replace once wrote to.
constexpr const char* kNames[] = {
    "DL1TST.log", "DL1TST.log.tmp", "DL1TST.log.tmp-AAAAAA", "DL1TST.bak", "DL1TST.bak.tmp", "DL1TST.sum",
    "DL1TST.sum.tmp", "DL1TST.frq", "DL1TST.frq.tmp", "KORLA.ini", "KORLA.ini.tmp", "Texts.lst", "Texts.lst.tmp",
    "Keylines.ini", "Rig.ini", "Stns.lst", "calls.txt", "MASTER.SCP", ".euhfc.lock", "DL1TST.log.1"};

constexpr const char* kVictimText = "a file outside the contest folder\n";
constexpr int kSecondsAllowed = 30;

// The folder "outside" beside the contest folder: one file to be left alone, one name not to be made.
struct Outside {
  std::string folder, victim, absent;
  explicit Outside(const std::string& contest) {
    folder = fs::path(contest).parent_path().string() + "/outside-" + std::to_string(::getpid());
    fs::create_directories(folder);
    victim = folder + "/victim";
    absent = folder + "/absent";
    WriteFile(victim, kVictimText);
    fs::remove(absent);
  }
  ~Outside() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

void Plant(Planted kind, const std::string& name, const Outside& out) {
  fs::remove_all(name);
  switch (kind) {
    case Planted::LinkOut: fs::create_symlink(out.victim, name); break;
    case Planted::DanglingOut: fs::create_symlink(out.absent, name); break;
    case Planted::HardLinkOut: fs::create_hard_link(out.victim, name); break;
    case Planted::Fifo: ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0); break;
    case Planted::Folder: fs::create_directory(name); break;
  }
}

// The run in a child: restore, a QSO, Alt+Y, the QSO again, the quit. False when it had to be ended.
bool RunEndsInTime() {
  const pid_t child = ::fork();
  if (child == 0) {
    Session s;
    s.Run(std::string(kToOperatingScreen) +
          R"("DL1ABC" TAB "27" ENTER ALT_Y "Y" "DL1ABC" TAB "27" ENTER ALT_Q "y" ENTER ENTER)");
    ::_exit(0);
  }
  for (int tenth = 0; tenth < kSecondsAllowed * 10; ++tenth) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) return true;
    ::usleep(100'000);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return false;
}

TEST(PlantedFiles, NothingOutsideTheFolderChangesAndNothingWaits) {
  for (const char* name : kNames) {
    for (const auto& kind : kKinds) {
      const std::string what = std::string(name) + " as " + kind.name;
      TempFolder folder;
      Outside out(fs::current_path().string());
      PreviousSetup().Write();
      WriteFile("DL1TST.frq", "");  // so that the restore rebuilds it
      Plant(kind.kind, name, out);
      EXPECT_TRUE(RunEndsInTime()) << what << ": the logger waited";
      EXPECT_EQ(ReadFile(out.victim), kVictimText) << what << ": the file outside was written";
      EXPECT_FALSE(fs::exists(fs::symlink_status(out.absent))) << what << ": a file outside was made";
      size_t outsideNames = 0;
      for (const auto& e : fs::directory_iterator(out.folder)) outsideNames += e.path().empty() ? 0 : 1;
      EXPECT_EQ(outsideNames, 1u) << what;
      // The log is the folder's own file, whatever stood under its name before.
      if (std::string(name) != "DL1TST.log") {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("DL1TST.log"))) << what;
      } else if (kind.kind != Planted::Fifo && kind.kind != Planted::Folder && kind.kind != Planted::DanglingOut) {
        EXPECT_FALSE(fs::is_symlink(fs::symlink_status("DL1TST.log"))) << what << ": the log is a link";
      }
    }
  }
}

}  // namespace
}  // namespace euhfc::test
