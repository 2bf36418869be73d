// The converters' command-line form: each name found, refused and protected as at the prompt,
// converted in its own folder, one line per name for standard error.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "export/converter_guards.h"
#include "export/export_steps.h"
#include "export/front_end.h"

namespace euhfc {
namespace {

// The command-line form's line for a name that gave nothing.
std::string RefusalLine(const ExportFormat& f, const Refused& r) {
  switch (r.why) {
    case Refusal::None: break;
    case Refusal::NotALog: return r.name + " is " + r.kind + ", not a log: nothing converted";
    case Refusal::NotFound: return r.name + " log is not found";
    case Refusal::NotOpened: return r.name + " log cannot be opened: " + std::strerror(errno);
    case Refusal::OwnInput:
      return "the output " + r.name + std::string(f.extension) + " is the file to convert: rename or delete it";
    case Refusal::NotLoggerLog: return NotLoggerLogLine(r.name);
    case Refusal::TargetRefused: return RefusedTargetLine(r.name, r.kind);
  }
  return "";
}

// Letters, digits and "/" between them: what an own call typed with "/" is.
bool IsCallShaped(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  for (char c : name)
    if (!(c == '/' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

// A name with a folder in it ("../2025/S57AW.log") is a log in that folder: the conversion runs
// there, where the summary beside the log is, and the output goes beside it.
std::string FolderOf(const std::string& name) {
  size_t slash = name.rfind('/');
  if (slash == std::string::npos) return "";
  std::string folder = slash == 0 ? "/" : name.substr(0, slash);
  struct stat st {};
  struct stat self {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "";
  // An own call with "/" ("S57AW/P") is a name in this folder unless it names an entry there; a name
  // no call can be ("/home/op/contest/DL7TRL", "../2025/S57AW") is a log in its folder, found there
  // with any extension as at the prompt.
  if (::lstat(name.c_str(), &self) != 0 && IsCallShaped(name)) return "";
  return folder;
}

// The name as given for the not-found line, its folders kept, without the extension of its last part.
std::string ShownName(const std::string& name) {
  const size_t slash = name.rfind('/');
  const size_t base = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = name.find('.', base);
  return dot == base ? name : name.substr(0, dot);
}

bool IsSearchSafe(std::string_view name) { return name.find_first_of("*?") == std::string_view::npos && !name.empty(); }

// The output a name gives, found as its conversion will find it: as a path from the root, and as
// the operator would name it (beside the name's folder). Nothing when the name finds no file (its
// conversion then says why).
struct PlannedOutput {
  std::string path;
  std::string shown;
};
std::optional<PlannedOutput> PlanOutput(const ExportFormat& f, const std::string& name) {
  const std::string folder = FolderOf(name);
  const std::string typed = folder.empty() ? name : name.substr(name.rfind('/') + 1);
  if (!IsSearchSafe(typed)) return std::nullopt;
  const std::string where = folder.empty() ? "." : folder;
  const LogSearch search = PlanLogSearch(typed, f.baseFallback, false);
  if (NotALogReason(where, search)) return std::nullopt;
  const std::optional<std::string> found = FindLogFile(where, search, HoldsLoggerLog);
  char* real = found ? ::realpath(where.c_str(), nullptr) : nullptr;
  if (real == nullptr) return std::nullopt;
  const std::string output = BaseNameOf(*found) + std::string(f.extension);
  PlannedOutput planned{std::string(real) + "/" + output, folder.empty() ? output : folder + "/" + output};
  std::free(real);
  return planned;
}

// Two names that give one output ("CALL CALL.bak", a shell's "*"): the second would write over the
// first one's output in silence. The line that says so, or empty.
std::string OutputClash(const ExportFormat& f, const std::vector<std::string>& names) {
  std::vector<std::pair<PlannedOutput, std::string>> planned;  // and the name
  for (const std::string& name : names) {
    const std::optional<PlannedOutput> output = PlanOutput(f, name);
    if (!output) continue;
    for (const auto& [earlier, first] : planned)
      if (earlier.path == output->path)
        return name + ": gives " + earlier.shown + " as " + first + " does: nothing converted";
    planned.emplace_back(*output, name);
  }
  return "";
}

}  // namespace

namespace {

// One name of the command line, converted in its folder: the exit status it gives, or -1 when the
// converter cannot go back to the folder it started in.
int ConvertNamedLog(Platform& p, const ExportFormat& f, const std::string& name, const BatchOutput& output,
                    const std::function<void(const std::string&)>& say, int home) {
  auto tell = [&](const std::string& line) { say(name + ": " + line); };
  std::string typed = name;
  const std::string folder = FolderOf(name);
  if (!folder.empty()) {
    if (::chdir(folder.c_str()) != 0) {
      tell(std::string("cannot enter its folder: ") + std::strerror(errno));
      return 1;
    }
    typed = name.substr(name.rfind('/') + 1);
  }
  ExportRun run;
  run.outputName = output.path;
  run.toStandardOutput = output.path == "-";
  run.outputNamed = !output.path.empty();
  TextReader in;
  Refused refused = IsSearchSafe(typed) ? OpenMeantLog(p, f, typed, false, run, in)
                                        : Refused{Refusal::NotFound, typed, ""};
  int status = 0;
  if (refused.why == Refusal::NotFound) refused.name = ShownName(name);
  if (refused.why != Refusal::None) {
    tell(RefusalLine(f, refused));
    status = StatusOf(refused.why);
  } else if (!ConvertOpenedLog(p, f, in, run)) {
    tell("no QSO lines in " + run.foundName + ": nothing converted");
    status = 1;
  } else {
    std::string where = run.toStandardOutput ? "standard output" : run.outputName;
    if (!folder.empty() && where.front() != '/' && !run.toStandardOutput) where = folder + "/" + where;
    tell(std::to_string(run.qsoCount) + (run.qsoCount == 1 ? " QSO" : " QSOs") + " written to " + where);
    for (const std::string& note : OutcomeNotes(f, run)) tell(note);
  }
  if (!folder.empty() && home >= 0 && ::fchdir(home) != 0) {
    say(std::string("cannot go back to the folder it started in: ") + std::strerror(errno));
    return -1;
  }
  return status;
}

}  // namespace

int ConvertNamedLogs(Platform& p, const ExportFormat& f, const std::vector<std::string>& names,
                     const BatchOutput& output, const std::function<void(const std::string&)>& say) {
  if (output.path.empty())
    if (const std::string clash = OutputClash(f, names); !clash.empty()) {
      say(clash);
      return 2;
    }
  int status = 0;
  const int home = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (const std::string& name : names) {
    const int one = ConvertNamedLog(p, f, name, output, say, home);
    if (one < 0) {
      status = 2;
      break;
    }
    status = std::max(status, one);
  }
  if (home >= 0) ::close(home);
  return status;
}

}  // namespace euhfc
