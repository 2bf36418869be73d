// The programs' command lines: one table of options per program, the usage and version texts, and a
// parser that never touches the screen (it runs before the terminal is set up).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace euhfc {

struct ProgramOption {
  char shortName;             // 0: long form only
  std::string_view longName;  // without the leading "--"
  std::string_view argument;  // empty: a flag
  std::string_view help;
};

struct ProgramInfo {
  std::string_view name;
  std::string_view operands;  // as in the usage line ("[NAME...]"), empty: none taken
  std::string_view summary;
  std::span<const ProgramOption> options;
};

enum class CommandLineAction { Run, Help, Version, BadUsage };

struct ParsedCommandLine {
  CommandLineAction action = CommandLineAction::Run;
  // Options given, in order, by their long name; a flag's value is empty.
  std::vector<std::pair<std::string, std::string>> values;
  std::vector<std::string> operands;
  std::string error;  // for BadUsage: what was wrong
};

// --help and --version (-h, -V) are added to every program's table.
ParsedCommandLine ParseCommandLine(const ProgramInfo& info, const std::vector<std::string>& args);
std::string UsageText(const ProgramInfo& info);
std::string VersionText(const ProgramInfo& info);

// The last value given for an option, or nullptr.
const std::string* OptionValue(const ParsedCommandLine& parsed, std::string_view longName);

// Handles Help, Version and BadUsage: prints on standard output (help, version) or standard error
// (usage after an error) and returns the exit status; returns -1 when the program is to run.
int AnswerStandardOptions(const ProgramInfo& info, const ParsedCommandLine& parsed);

// Creates the folder and the folders above it where missing (as `mkdir -p`) and makes it the
// current folder; false with the reason when that fails.
bool EnterFolder(const std::string& path, std::string* error);
// Makes an existing folder the current one (a converter's -C: it never makes a folder); false with
// the reason when it is missing or cannot be entered.
bool EnterExistingFolder(const std::string& path, std::string* error);

// argv without the program name.
std::vector<std::string> ArgumentsOf(int argc, char** argv);

}  // namespace euhfc
