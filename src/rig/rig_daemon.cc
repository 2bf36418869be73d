#include "rig/rig_daemon.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "platform/platform.h"
#include "screen/screen_map.h"

namespace euhfc {

namespace {

constexpr int64_t kDaemonStartMicros = 500'000;  // rigctld's time to open the radio and listen

std::string Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return std::string(text);
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.size() <= 9 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Starts rigctld with argv as it stands; the child ends with the logger even if the logger is killed.
pid_t SpawnDaemon(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  // The death signal covers a parent that dies after prctl; one that died between fork and prctl
  // shows as a changed parent pid.
  if (getppid() != parent) _exit(127);
  int null = ::open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
  }
  setpgid(0, 0);  // a Ctrl+C meant for the logger's terminal does not reach it
  execvp(argv[0], argv.data());
  _exit(127);
}

constexpr size_t kStatusWidth = static_cast<size_t>(AreaWidth(area::kRigStatus));

// The device and what is wrong with it, or "Device" and that when the path is too long to show.
std::string DeviceSays(const std::string& device, const std::string& what) {
  const std::string named = device + what;
  return kRigFileName.size() + 2 + named.size() <= kStatusWidth ? named : "Device" + what;
}

constexpr size_t kRigFileLines = 100;  // a Rig.ini holds a handful; more is no Rig.ini

}  // namespace

RigFile ParseRigFile(const std::vector<std::string>& lines) {
  RigFile f;
  for (const std::string& raw : lines) {
    std::string line = Trimmed(raw);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) {
      f.problem = "a line without \"=\"";
      continue;
    }
    // The first "=" splits the line, so a value may hold more of them; keys match in any case, and
    // a repeated key overwrites the earlier value.
    const std::string key = Lower(Trimmed(line.substr(0, eq))), value = Trimmed(line.substr(eq + 1));
    if (key == "address") f.address = value;
    else if (key == "model") f.model = value;
    else if (key == "device") f.device = value;
    else if (key == "speed") f.speed = value;
    else f.problem = "unknown key " + key;
  }
  std::string host;
  int port = 0;
  // Address wins: with one given, Model, Device and Speed go unchecked. A problem found in the
  // loop above stays even when the address is good.
  if (!f.address.empty()) {
    if (!ParseRigAddress(f.address, host, port)) f.problem = "Address is no HOST:PORT";
  } else if (!f.model.empty() || !f.device.empty()) {
    // An empty Model fails here too. A Device that starts with "-" is refused because rigctld
    // could read it as an option.
    if (!AllDigits(f.model)) f.problem = "Model is no number";
    else if (f.device.empty() || f.device[0] == '-') f.problem = "Device is no device name";
    else if (!f.speed.empty() && !AllDigits(f.speed)) f.problem = "Speed is no number";
  } else if (f.problem.empty()) {
    f.problem = "names no Address and no Model";
  }
  return f;
}

std::string RigDeviceProblem(const std::string& device) {
  // Only a path is checked: some backends take a network address or a USB id as their device. The
  // device is not opened here, since opening a serial line raises DTR and RTS, which may key a radio.
  if (device.empty() || device[0] != '/') return "";
  struct stat st{};
  if (::stat(device.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return DeviceSays(device, " is missing");
    return DeviceSays(device, std::string(": ") + std::strerror(errno));
  }
  if (S_ISDIR(st.st_mode)) return DeviceSays(device, " is a folder");
  if (::faccessat(AT_FDCWD, device.c_str(), R_OK | W_OK, AT_EACCESS) != 0)
    return DeviceSays(device, ": no permission");
  return "";
}

std::vector<std::string> RigDaemonArguments(const RigFile& file, int port) {
  std::vector<std::string> args = {"rigctld", "-m", file.model, "-r", file.device};
  if (!file.speed.empty()) args.insert(args.end(), {"-s", file.speed});
  args.insert(args.end(), {"-T", "127.0.0.1", "-t", std::to_string(port)});
  return args;
}

int FreeLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  // The port stays 0 in the zeroed address, which makes bind pick a free one; getsockname then
  // reads it back.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0)
    port = ntohs(a.sin_port);
  ::close(fd);
  return port;
}

void StopRigDaemon(RigState& rig) {
  // kill with 0 or -1 would signal a whole group of processes, so both mean no daemon here.
  if (rig.daemon <= 0) return;
  CloseLink(rig.link);
  ::kill(rig.daemon, SIGTERM);
  int status = 0;
  for (int i = 0; i < 100 && waitpid(rig.daemon, &status, WNOHANG) == 0; ++i) usleep(10'000);
  // The loop waits up to 100 times 10 ms, one second. A daemon reaped there makes this call return
  // -1, not 0, so SIGKILL goes to one still running.
  if (waitpid(rig.daemon, &status, WNOHANG) == 0) {
    ::kill(rig.daemon, SIGKILL);
    waitpid(rig.daemon, &status, 0);
  }
  rig.daemon = -1;
}

std::string StartRigFromFile(RigState& rig, Platform& platform) {
  const SettingLines lines = ReadSettingLines(platform, std::string(kRigFileName), kRigFileLines);
  if (!lines.notAFile.empty()) return "is " + lines.notAFile + ", not read";
  if (!lines.read) return NameTaken(std::string(kRigFileName)) ? "cannot be read" : "";
  if (lines.firstTooLong > 0) return "line " + std::to_string(lines.firstTooLong) + " over 4 KB";
  const RigFile file = ParseRigFile(lines.lines);
  if (!file.problem.empty()) return file.problem;
  if (!file.address.empty()) {
    SetRigAddress(rig, file.address);
    return "";
  }
  if (std::string problem = RigDeviceProblem(file.device); !problem.empty()) return problem;
  const int port = FreeLoopbackPort();
  if (port == 0) return "no free loopback port";
  const pid_t pid = SpawnDaemon(RigDaemonArguments(file, port));
  if (pid < 0) return "rigctld could not be started";
  rig.daemon = pid;
  SetRigAddress(rig, "127.0.0.1:" + std::to_string(port));
  rig.link.deadline = platform.monotonicMicros() + kDaemonStartMicros;  // first connect then
  // The daemon ends with the logger, however the logger ends.
  auto end = platform.endProgram;
  platform.endProgram = [&rig, end](int code, const std::string& report) {
    StopRigDaemon(rig);
    end(code, report);
  };
  return "";
}

}  // namespace euhfc
