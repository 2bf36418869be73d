#include "export/converter_main.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/machine.h"
#include "platform/terminal.h"

namespace euhfc {
namespace {

constexpr ProgramOption kConverterOptions[] = {
    {'C', "directory", "DIR", "work in the contest folder DIR (it must exist)"},
    {'o', "output", "FILE", "write to FILE (\"-\": standard output); one NAME only"},
};

// The output named relative to where the converter started, before a log in another folder moves it.
std::string AbsoluteOutput(const std::string& path) {
  // With the start folder /home/op, "out.adi" becomes "/home/op/out.adi"; if getcwd fails, the
  // relative path is kept.
  if (path.empty() || path == "-" || path.front() == '/') return path;
  std::vector<char> cwd(4096);
  if (::getcwd(cwd.data(), cwd.size()) == nullptr) return path;
  return std::string(cwd.data()) + "/" + path;
}

}  // namespace

int ConverterMain(std::string_view name, std::string_view summary, const ExportFormat& format,
                  void (*run)(Platform& p), int argc, char** argv) {
  const ProgramInfo info{name, "[NAME...]", summary, kConverterOptions};
  ParsedCommandLine parsed = ParseCommandLine(info, ArgumentsOf(argc, argv));
  const std::string* output = OptionValue(parsed, "output");
  if (parsed.action == CommandLineAction::Run && output != nullptr && (output->empty() || parsed.operands.size() != 1)) {
    parsed.action = CommandLineAction::BadUsage;
    // An empty FILE (a script's unset variable) would quietly write the log's own output instead.
    parsed.error = output->empty()             ? "-o needs a FILE name"
                   : parsed.operands.empty() ? "-o needs the NAME of the log to convert"
                                             : "-o takes one NAME only";
  }
  if (int status = AnswerStandardOptions(info, parsed); status >= 0) return status;
  const std::string program(name);
  // As if started in DIR: the NAMEs and -o FILE are taken from there. A missing folder is a file
  // operation that failed (status 2), and nothing is made in its place.
  std::string folderError;
  if (const std::string* dir = OptionValue(parsed, "directory");
      dir != nullptr && !EnterExistingFolder(*dir, &folderError)) {
    std::fprintf(stderr, "%s: cannot use the contest folder %s\n", program.c_str(), folderError.c_str());
    return 2;
  }
  static Platform platform;
  if (!parsed.operands.empty()) {
    InstallNoTerminal(platform);
    BatchOutput to{output != nullptr ? AbsoluteOutput(*output) : ""};
    return ConvertNamedLogs(platform, format, parsed.operands, to, [&](const std::string& line) {
      std::fprintf(stderr, "%s: %s\n", program.c_str(), line.c_str());
    });
  }
  std::string error;
  if (!InstallTerminal(platform, &error)) {
    std::fprintf(stderr, "%s: %s (name a log on the command line to convert it without a screen)\n",
                 program.c_str(), error.c_str());
    return 1;
  }
  run(platform);
  return 0;
}

}  // namespace euhfc
