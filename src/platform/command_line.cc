/*
 * Turns a program's arguments into a ParsedCommandLine and answers help, version and usage errors.
 * ParseCommandLine walks the words once and gives each option word to ParseLong or ParseShort,
 * which look it up in the program's table and then the standard one, and report through Record or
 * Fail. The parser prints nothing: AnswerStandardOptions does that afterwards from the resulting
 * action, and OptionValue reads the recorded values. The folder functions stand apart; they change
 * the current folder of the whole process, so relative paths used later start from there.
 */
#include "platform/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace euhfc {
namespace {

// Record knows these two by their long names, so a name changed here must be changed there too.
constexpr ProgramOption kStandardOptions[] = {
    {'h', "help", "", "show this help and exit"},
    {'V', "version", "", "show the program's name and version and exit"},
};

// The program's table comes first and wins: if it gives 'h' to an option of its own, -h means that
// one while --help still finds the standard entry. Names must match in full; a shortened form is
// unknown.
const ProgramOption* FindLong(const ProgramInfo& info, std::string_view name) {
  for (const ProgramOption& o : info.options)
    if (o.longName == name) return &o;
  for (const ProgramOption& o : kStandardOptions)
    if (o.longName == name) return &o;
  return nullptr;
}

const ProgramOption* FindShort(const ProgramInfo& info, char name) {
  for (const ProgramOption& o : info.options)
    if (o.shortName != 0 && o.shortName == name) return &o;
  for (const ProgramOption& o : kStandardOptions)
    if (o.shortName == name) return &o;
  return nullptr;
}

// Help and Version replace only Run, so the first of them wins ("-hV" shows the help) and an
// earlier error stands. Other options are appended even when repeated; OptionValue picks the last.
void Record(ParsedCommandLine& parsed, const ProgramOption& o, std::string value) {
  if (o.longName == "help") {
    if (parsed.action == CommandLineAction::Run) parsed.action = CommandLineAction::Help;
  } else if (o.longName == "version") {
    if (parsed.action == CommandLineAction::Run) parsed.action = CommandLineAction::Version;
  } else {
    parsed.values.emplace_back(std::string(o.longName), std::move(value));
  }
}

// The first error is the one reported. It also overrides Help and Version, and parsing goes on
// after it, so callers need not stop.
void Fail(ParsedCommandLine& parsed, std::string error) {
  if (parsed.action == CommandLineAction::BadUsage) return;
  parsed.action = CommandLineAction::BadUsage;
  parsed.error = std::move(error);
}

// "--name", "--name=value" or "--name value"; returns the index of the last argument used.
size_t ParseLong(const ProgramInfo& info, const std::vector<std::string>& args, size_t i,
                 ParsedCommandLine& parsed) {
  std::string_view word = std::string_view(args[i]).substr(2);
  size_t eq = word.find('=');
  // Without "=" eq is npos and the whole word is the name. The first "=" divides, so a value may
  // hold more of them: "--out=a=b" gives "out" and "a=b".
  std::string_view name = word.substr(0, eq);
  const ProgramOption* o = FindLong(info, name);
  if (o == nullptr) {
    Fail(parsed, "unknown option --" + std::string(name));
    return i;
  }
  if (o->argument.empty()) {
    if (eq != std::string_view::npos) Fail(parsed, "option --" + std::string(name) + " takes no value");
    else Record(parsed, *o, "");
    return i;
  }
  if (eq != std::string_view::npos) {
    Record(parsed, *o, std::string(word.substr(eq + 1)));
    return i;
  }
  // The next word is taken as the value whatever it looks like, even with a leading "-"; only the
  // end of the arguments is an error.
  if (i + 1 >= args.size()) {
    Fail(parsed, "option --" + std::string(name) + " needs " + std::string(o->argument));
    return i;
  }
  Record(parsed, *o, args[i + 1]);
  return i + 1;
}

// "-x", "-xVALUE", "-x VALUE" and grouped flags ("-hV").
size_t ParseShort(const ProgramInfo& info, const std::vector<std::string>& args, size_t i,
                  ParsedCommandLine& parsed) {
  const std::string& word = args[i];
  // Flags are recorded letter by letter until one takes a value; that one uses up the rest of the
  // word, or the next word if nothing is left. With a flag v and an option o taking a value,
  // "-vofile" records v, then o as "file".
  for (size_t k = 1; k < word.size(); ++k) {
    const ProgramOption* o = FindShort(info, word[k]);
    if (o == nullptr) {
      Fail(parsed, std::string("unknown option -") + word[k]);
      return i;
    }
    if (o->argument.empty()) {
      Record(parsed, *o, "");
      continue;
    }
    if (k + 1 < word.size()) {
      Record(parsed, *o, word.substr(k + 1));
      return i;
    }
    if (i + 1 >= args.size()) {
      Fail(parsed, std::string("option -") + word[k] + " needs " + std::string(o->argument));
      return i;
    }
    Record(parsed, *o, args[i + 1]);
    return i + 1;
  }
  return i;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const ProgramInfo& info, const std::vector<std::string>& args) {
  ParsedCommandLine parsed;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Tested before "--", so that a second "--" after the first is an operand. The size test lets
    // an empty word and "-" through as operands.
    if (optionsEnded || a.size() < 2 || a[0] != '-') {
      parsed.operands.push_back(a);  // "-" alone is an operand (standard output / input)
    } else if (a == "--") {
      optionsEnded = true;
    } else if (a[1] == '-') {
      // The parser returns the last word it used and the loop's ++i steps past it, so a value
      // taken from the next word is not read again as an option.
      i = ParseLong(info, args, i, parsed);
    } else {
      i = ParseShort(info, args, i, parsed);
    }
  }
  // Only for Run: help or version asked for along with a stray argument is still answered, and an
  // earlier error keeps its text.
  if (parsed.action == CommandLineAction::Run && info.operands.empty() && !parsed.operands.empty())
    Fail(parsed, "unexpected argument " + parsed.operands.front());
  return parsed;
}

std::string UsageText(const ProgramInfo& info) {
  std::string text = "Usage: " + std::string(info.name) + " [OPTION]...";
  if (!info.operands.empty()) text += " " + std::string(info.operands);
  text += "\n" + std::string(info.summary) + "\n\nOptions:\n";
  auto line = [&](const ProgramOption& o) {
    // The six blanks are as wide as "  -h, ", which keeps the long names in one column.
    std::string left = o.shortName != 0 ? std::string("  -") + o.shortName + ", " : std::string("      ");
    left += "--" + std::string(o.longName);
    if (!o.argument.empty()) left += " " + std::string(o.argument);
    // The help text starts in column 26: "  -h, --help" has 12 characters and gets 14 blanks. A
    // longer left side gets two blanks instead and pushes its help to the right.
    if (left.size() < 26) left.resize(26, ' ');
    else left += "  ";
    text += left + std::string(o.help) + "\n";
  };
  for (const ProgramOption& o : info.options) line(o);
  for (const ProgramOption& o : kStandardOptions) line(o);
  return text;
}

std::string VersionText(const ProgramInfo& info) {
  return std::string(info.name) + " " + EUHFC_VERSION + "\n";
}

// The pointer leads into parsed.values: it holds only while parsed lives and its values are not
// changed.
const std::string* OptionValue(const ParsedCommandLine& parsed, std::string_view longName) {
  const std::string* found = nullptr;
  for (const auto& [name, value] : parsed.values)
    if (name == longName) found = &value;
  return found;
}

int AnswerStandardOptions(const ProgramInfo& info, const ParsedCommandLine& parsed) {
  switch (parsed.action) {
    case CommandLineAction::Run:
      return -1;
    case CommandLineAction::Help:
      std::fputs(UsageText(info).c_str(), stdout);
      return 0;
    case CommandLineAction::Version:
      std::fputs(VersionText(info).c_str(), stdout);
      return 0;
    case CommandLineAction::BadUsage:
      break;
  }
  std::string usage = UsageText(info);
  // The name is a string_view, which need not end in a NUL, hence the length given with "%.*s".
  // Only the first line of the usage text is printed.
  std::fprintf(stderr, "%.*s: %s\n%s", static_cast<int>(info.name.size()), info.name.data(),
               parsed.error.c_str(), usage.substr(0, usage.find('\n') + 1).c_str());
  std::fprintf(stderr, "Try '%.*s --help' for the options.\n", static_cast<int>(info.name.size()),
               info.name.data());
  return 2;
}

bool EnterFolder(const std::string& path, std::string* error) {
  if (path.empty()) {
    *error = "empty folder name";
    return false;
  }
  // Makes each prefix in turn: "/a/b" gives "/a", then "/a/b". The search starts at 1 so that a
  // leading "/" is not taken for an empty name. EEXIST is passed over even where the name is a
  // file; entering it then reports the error. Folders already made stay when a later one fails.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string part = path.substr(0, slash);
    if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
      *error = part + ": " + std::strerror(errno);
      return false;
    }
    if (slash == std::string::npos) break;
  }
  return EnterExistingFolder(path, error);
}

bool EnterExistingFolder(const std::string& path, std::string* error) {
  if (path.empty()) {
    *error = "empty folder name";
    return false;
  }
  if (::chdir(path.c_str()) != 0) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

}  // namespace euhfc
