// euhfc-logger: the contest logger on the operator's terminal.
#include <cstdio>
#include <string>

#include "operating/logger.h"
#include "operating/rig_follow.h"
#include "platform/command_line.h"
#include "platform/folder_lock.h"
#include "platform/key_line_timer.h"
#include "platform/keying_lines.h"
#include "platform/sidetone.h"
#include "platform/terminal.h"
#include "rig/rig.h"
#include "setup/startup.h"

namespace {

constexpr euhfc::ProgramOption kOptions[] = {
    {'C', "directory", "DIR", "work in the contest folder DIR (created when missing)"},
    {0, "rig", "HOST:PORT", "follow the radio through the rigctld at HOST:PORT (wins over Rig.ini)"},
};

constexpr euhfc::ProgramInfo kProgram = {
    "euhfc-logger", "",
    "The contest logger for the EUROPEAN HF CHAMPIONSHIP, full screen on an 80x25 terminal,\n"
    "in the current folder (the contest folder) unless -C names another.",
    kOptions};

}  // namespace

int main(int argc, char** argv) {
  euhfc::ParsedCommandLine parsed = euhfc::ParseCommandLine(kProgram, euhfc::ArgumentsOf(argc, argv));
  const std::string* rigOption = euhfc::OptionValue(parsed, "rig");
  std::string host;
  int port = 0;
  if (parsed.action == euhfc::CommandLineAction::Run && rigOption != nullptr &&
      !euhfc::ParseRigAddress(*rigOption, host, port)) {
    parsed.action = euhfc::CommandLineAction::BadUsage;
    parsed.error = "--rig needs HOST:PORT, not '" + *rigOption + "'";
  }
  if (int status = euhfc::AnswerStandardOptions(kProgram, parsed); status >= 0) return status;
  const std::string rig = rigOption != nullptr ? *rigOption : "";
  std::string error;
  if (const std::string* dir = euhfc::OptionValue(parsed, "directory");
      dir != nullptr && !euhfc::EnterFolder(*dir, &error)) {
    std::fprintf(stderr, "euhfc-logger: cannot use the contest folder %s\n", error.c_str());
    return 1;
  }
  static euhfc::Platform platform;
  if (!euhfc::InstallTerminal(platform, &error)) {
    std::fprintf(stderr, "euhfc-logger: %s\n", error.c_str());
    return 1;
  }
  // One logger per contest folder: a second one would append to the same log, and a rewrite by either
  // would drop the QSOs the other logged meanwhile. It ends before it touches any file.
  static euhfc::FolderLock folderLock;
  switch (euhfc::LockContestFolder(".", folderLock)) {
    case euhfc::LockOutcome::Taken: break;
    case euhfc::LockOutcome::HeldByAnother:
      euhfc::EndProgram(platform, 3,
                        "euhfc-logger: another logger is running in this contest folder" +
                            (folderLock.holder.empty() ? std::string() : " (" + folderLock.holder + ")") +
                            ": end it first, or start in another folder");
    case euhfc::LockOutcome::Failed:
      // A name that is no lock file of this user's is refused as the log's name is (status 1); a
      // failing system call is a file operation that failed (status 2).
      euhfc::EndProgram(platform, folderLock.refused ? 1 : 2, "euhfc-logger: " + folderLock.error);
  }
  // The key lines on the serial and parallel devices, and the sidetone, in place of the PC's ports
  // and speaker.
  static euhfc::KeyingLines keyLines;
  static euhfc::Sidetone sidetone;
  euhfc::InstallKeyingLines(platform, keyLines);
  euhfc::InstallSidetone(platform, sidetone);
  // The key line and the sidetone keyed from a thread of their own, away from the screen's output.
  static euhfc::KeyLineTimer keyLineTimer;
  euhfc::InstallKeyLineTimer(platform, keyLineTimer);
  static euhfc::Logger logger(platform);
  if (!rig.empty()) euhfc::SetRigAddress(logger, rig);
  keyLines.rigWhere = [] { return euhfc::RigKeyerWhere(logger); };
  keyLines.openRig = [](euhfc::CwDevice& d, std::string* why) { return euhfc::OpenRigKeyer(logger, d, why); };
  euhfc::RunLogger(logger);
}
