/*
 * Turns the command line into a run of log checks. Each name is resolved to a log from the current
 * folder, its files are loaded with the log's own folder as the current one, and the findings and
 * summary go to stdout while reasons for not checking go to stderr. The current folder is shared
 * state: it must be back in place before the next name is resolved.
 */
#include "check/check_program.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "check/check_files.h"
#include "check/check_report.h"
#include "platform/command_line.h"
#include "platform/machine.h"

namespace euhfc {
namespace {

constexpr ProgramOption kCheckOptions[] = {
    {'C', "directory", "DIR", "check the logs of the contest folder DIR"},
};
constexpr ProgramInfo kCheckProgram = {
    "euhfc-check", "[NAME...]",
    "Checks logs of the logger as the organiser's robot will: one finding a line, FILE:LINE: kind: text,\n"
    "then the score as claimed and after the QSOs the robot removes. Each NAME is the own call (\"/\"\n"
    "allowed), a log's file name or a path to a log in another folder; no NAME: the log of KORLA.ini's call.",
    kCheckOptions};

// Ordered by severity, because CheckMain keeps the largest: logs ending in 1, 2 and 0 exit with 2.
constexpr int kFindings = 1;
constexpr int kNotChecked = 2;

void Say(const std::string& line) { std::fprintf(stderr, "euhfc-check: %s\n", line.c_str()); }

// Reads the log's files in its own folder and comes back; false with the reason.
bool LoadInItsFolder(Platform& p, const LogToCheck& log, CheckSources& s, std::string& error) {
  if (log.folder.empty()) return LoadCheckSources(p, log, s, error);
  // An open descriptor leads back by fchdir without needing the starting folder's path.
  const int home = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (home < 0 || ::chdir(log.folder.c_str()) != 0) {
    // The text is built before close, which may overwrite errno.
    error = log.folder + ": cannot enter the folder: " + std::strerror(errno);
    if (home >= 0) ::close(home);
    return false;
  }
  const bool loaded = LoadCheckSources(p, log, s, error);
  // Goes back after a failed load too, since later relative names start from here.
  const bool back = ::fchdir(home) == 0;
  ::close(home);
  if (!back) {
    error = std::string("cannot go back to the folder the check started in: ") + std::strerror(errno);
    return false;
  }
  return loaded;
}

int CheckOneLog(Platform& p, const std::string& name) {
  const LogToCheck log = FindLogToCheck(p, name);
  if (!log.error.empty()) {
    Say(log.error);
    return kNotChecked;
  }
  CheckSources sources;
  std::string error;
  if (!LoadInItsFolder(p, log, sources, error)) {
    Say(error);
    return kNotChecked;
  }
  const CheckReport report = CheckLog(sources);
  for (const Finding& f : report.findings) std::printf("%s\n", FindingLine(f).c_str());
  for (const std::string& line : SummaryLines(report, sources.logName)) std::printf("%s\n", line.c_str());
  // Keeps this log's output ahead of a later name's stderr message when both streams share a
  // destination.
  std::fflush(stdout);
  return FindingCount(report) > 0 ? kFindings : 0;
}

}  // namespace

int CheckMain(int argc, char** argv) {
  const ParsedCommandLine parsed = ParseCommandLine(kCheckProgram, ArgumentsOf(argc, argv));
  if (int status = AnswerStandardOptions(kCheckProgram, parsed); status >= 0) return status;
  // Comes before any name is resolved, so relative names and KORLA.ini are looked up in DIR.
  if (const std::string* dir = OptionValue(parsed, "directory"); dir != nullptr && ::chdir(dir->c_str()) != 0) {
    Say("cannot use the contest folder " + *dir + ": " + std::strerror(errno));
    return kNotChecked;
  }
  static Platform platform;
  InstallNoTerminal(platform);
  // One empty name makes the loop run once, for the log of KORLA.ini's call.
  const std::vector<std::string> names = parsed.operands.empty() ? std::vector<std::string>{""} : parsed.operands;
  int status = 0;
  for (const std::string& name : names) status = std::max(status, CheckOneLog(platform, name));
  return status;
}

}  // namespace euhfc
