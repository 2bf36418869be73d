// The whole logger on a pseudo-terminal, as an operator meets it: the start with a log of 4000 and of
// 64,000 QSOs, and with 4000 and Debian's country file and MASTER.SCP in the folder or the system's
// (CPU time of the process up to the settled operating screen, and the wall time from the Ctrl+Enter
// of the previous set-up to it), the bytes the terminal receives per typed call character over a
// scripted contest, and the idle logger (CPU share, wake-ups and bytes a second).
//
//   bench_whole_process [--logger PATH] [--runs N] [--calls N] [--idle SECONDS]
//   bench_whole_process --folder DIR [--qsos N]   (only writes a contest folder, to try by hand)
//   bench_whole_process --start-only 1             (only the start figures)
//   bench_whole_process --typing-only DUMP         (only the typed contest; its bytes per character,
//                                                   one record a key, written to DUMP for study)
//
// CPU time is the scheduler's own count (/proc/PID/task/*/schedstat, nanoseconds), wake-ups are the
// context switches of /proc/PID/status. Each start figure is the median of the runs.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/log_file.h"

#ifndef EUHFC_LOGGER
#define EUHFC_LOGGER "euhfc-logger"
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// ---- Calls that look like a European contest's ----

constexpr const char* kPrefixes[] = {"DL", "DK", "DJ", "DF", "OK", "OL", "SP", "SQ", "G",  "M",  "F",  "I",
                                     "IK", "IZ", "EA", "S5", "9A", "YU", "HA", "OM", "LZ", "YO", "UR", "UT",
                                     "RA", "RW", "ON", "PA", "OH", "SM", "LY", "YL", "ES", "OE", "HB9", "E7",
                                     "Z3", "4O", "T9", "EI", "GW", "CT", "SV", "OZ", "LA", "EW", "ER", "4X"};

std::string RandomCall(std::mt19937& rng) {
  std::string call = kPrefixes[rng() % std::size(kPrefixes)];
  if (!std::isdigit(static_cast<unsigned char>(call.back()))) call += static_cast<char>('0' + rng() % 10);
  const int letters = 1 + static_cast<int>(rng() % 100 < 15 ? 0 : rng() % 100 < 60 ? 2 : 1);
  for (int i = 0; i < letters; ++i) call += static_cast<char>('A' + rng() % 26);
  return call;
}

constexpr euhfc::Band kBands[] = {euhfc::Band::B1_8, euhfc::Band::B3_5, euhfc::Band::B7,
                                  euhfc::Band::B14,  euhfc::Band::B21,  euhfc::Band::B28};

std::vector<std::string> LogCalls(int qsos) {
  std::mt19937 rng(18);
  std::vector<std::string> calls;
  for (int i = 0; i < qsos; ++i) calls.push_back(RandomCall(rng));
  return calls;
}

void WriteContestFolder(const fs::path& folder, const std::vector<std::string>& calls) {
  auto lines = [&](const char* name, const std::vector<std::string>& text) {
    std::ofstream out(folder / name, std::ios::binary);
    for (const std::string& l : text) out << l << "\r\n";
  };
  lines("KORLA.ini", {"DL1TST", "4217", "05", "13"});
  lines("DL1TST.sum", {"Contest     : EUROPEAN HF CHAMPIONSHIP", "Station     : DL1TST", "Country team: GERMANY",
                       "Class       : SO-MIX-HP", "E-mail      : ", "Address     : Hauptstrasse 1",
                       "              12345 Musterstadt", "              ", "", "                SCORE TABLE"});
  lines("Texts.lst", {"F1:  CQ TEST $ TEST", "F2:  5NN#", "F3:  TU", "F4:  $", "F5:  ", "F6:  ", "F7:  ", "F8:  ",
                      "F9:  ", "F10: ", " + : TU $", " - : ", " \\ : ", "Ins = F5 + F2"});
  std::vector<std::string> log = euhfc::LogHeaderLines("DL1TST");
  for (size_t i = 0; i < calls.size(); ++i) {
    char time[8], number[8];
    const int minute = static_cast<int>(i * 720 / std::max<size_t>(calls.size(), 1));  // a 12-hour contest
    std::snprintf(time, sizeof time, "%02d:%02d", (12 + minute / 60) % 24, minute % 60);
    std::snprintf(number, sizeof number, "%02d", static_cast<int>(i * 7 % 60) + 1);
    log.push_back(euhfc::FormatLogLine(
        {"AUG.08.2026", kBands[i % 6], euhfc::Mode::Ssb, time, calls[i], "05", number, "  ", "1"}));
  }
  lines("DL1TST.log", log);
}

// ---- The logger on a pseudo-terminal ----

struct Child {
  pid_t pid = -1;
  int master = -1;
  std::string output;  // everything the terminal received
  Clock::time_point lastByte = Clock::now();
};

bool StartLogger(Child& c, const std::string& logger, const fs::path& folder) {
  c.master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (c.master < 0 || grantpt(c.master) != 0 || unlockpt(c.master) != 0) return false;
  winsize ws{25, 80, 0, 0};
  ioctl(c.master, TIOCSWINSZ, &ws);
  const std::string slave = ptsname(c.master);
  c.pid = fork();
  if (c.pid < 0) return false;
  if (c.pid == 0) {
    setsid();
    int fd = open(slave.c_str(), O_RDWR);
    if (fd < 0) _exit(127);
    ioctl(fd, TIOCSCTTY, 0);
    dup2(fd, 0);
    dup2(fd, 1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    if (chdir(folder.c_str()) != 0) _exit(127);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    execl(logger.c_str(), logger.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return true;
}

// Reads what arrives until, once something came, the terminal has been quiet for quietMs, or until
// maxMs passed; the bytes read. With quietMs 0 it reads for maxMs whatever comes.
size_t ReadUntilQuiet(Child& c, int quietMs, int maxMs) {
  const auto start = Clock::now();
  auto last = start;
  size_t got = 0;
  char buffer[65536];
  for (;;) {
    const double total = MsSince(start);
    if (total >= maxMs) break;
    double wait = maxMs - total;
    if (got > 0 && quietMs > 0) {
      const double quietLeft = quietMs - MsSince(last);
      if (quietLeft <= 0) break;
      wait = std::min(wait, quietLeft);
    }
    pollfd fd{c.master, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(std::max(1.0, wait))) <= 0) continue;
    ssize_t n = read(c.master, buffer, sizeof buffer);
    if (n <= 0) break;
    c.output.append(buffer, static_cast<size_t>(n));
    got += static_cast<size_t>(n);
    last = c.lastByte = Clock::now();
  }
  return got;
}

// Reads until nothing has come for quietMs (counted from the last byte, also one read before).
void Settle(Child& c, int quietMs) {
  while (MsSince(c.lastByte) < quietMs) ReadUntilQuiet(c, 0, std::max(1, quietMs - static_cast<int>(MsSince(c.lastByte))));
}

// Reads until the output since mark contains text; false after maxMs.
bool ReadUntilText(Child& c, size_t mark, const std::string& text, int maxMs) {
  const auto start = Clock::now();
  while (c.output.find(text, mark) == std::string::npos) {
    if (MsSince(start) > maxMs) return false;
    ReadUntilQuiet(c, 5, 50);
  }
  return true;
}

void Type(Child& c, const std::string& keys) {
  if (write(c.master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) std::perror("write");
}

void StopLogger(Child& c) {
  if (c.pid > 0) {
    kill(c.pid, SIGTERM);
    int status;
    waitpid(c.pid, &status, 0);
  }
  if (c.master >= 0) close(c.master);
  c = Child{};
}

// CPU time of the whole process so far, all threads, in nanoseconds.
double CpuNs(pid_t pid) {
  double total = 0;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    std::ifstream in(task.path() / "schedstat");
    double ns = 0;
    if (in >> ns) total += ns;
  }
  return total;
}

long ContextSwitches(pid_t pid, const char* kind) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.starts_with(kind)) return std::atol(line.c_str() + std::strlen(kind) + 1);
  return 0;
}

// Up to the operating screen with the previous set-up: the banner's key, then Ctrl+Enter (Ctrl+J).
// Wall is counted from the Ctrl+Enter to the last byte of the settled screen.
bool StartToOperatingScreen(Child& c, double* wallMs) {
  if (!ReadUntilText(c, 0, "continue", 5000)) return false;
  Settle(c, 100);
  Type(c, "\r");
  if (!ReadUntilText(c, 0, "previous", 5000)) return false;
  Settle(c, 100);
  const size_t mark = c.output.size();
  const auto sent = Clock::now();
  Type(c, "\n");
  if (!ReadUntilText(c, mark, "score", 60000)) return false;
  Settle(c, 150);
  *wallMs = std::chrono::duration<double, std::milli>(c.lastByte - sent).count();
  return true;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Options {
  std::string logger = EUHFC_LOGGER;
  int runs = 5, calls = 300, idleSeconds = 10;
  std::string folder;  // --folder DIR [--qsos N]: writes a contest folder and ends
  int qsos = 4000;
  std::string dump;  // --typing-only DUMP: the typed contest alone, each key's bytes written to DUMP
  bool startOnly = false;
};

// The call data beside the log. The system's cty.dat and MASTER.SCP are read whenever the folder has
// none, so "none" is a country file of one entity in the folder (read in no time) and an empty
// MASTER.SCP (no list); "Debian" is Debian's cty.dat (about 330 KB) and its 85,000-call MASTER.SCP
// in the folder, "CountryFile" the cty.dat alone, "System" a folder without either: both read from
// /usr/share/hamradio-files, as on a fresh folder.
enum class CallData { None, CountryFile, Debian, System };
constexpr const char* kDebianFiles = "/usr/share/hamradio-files";

bool WriteCallData(const fs::path& folder, CallData data) {
  if (data == CallData::System) return fs::exists(fs::path(kDebianFiles) / "MASTER.SCP");
  if (data != CallData::Debian) std::ofstream(folder / "MASTER.SCP", std::ios::binary);
  if (data == CallData::None) {
    std::ofstream(folder / "cty.dat", std::ios::binary)
        << "Fed. Rep. of Germany: 14: 28: EU: 51.0: -10.0: -1.0: DL:\r\n    DL;\r\n";
    return true;
  }
  std::error_code ec;
  for (const char* name : {"cty.dat", "MASTER.SCP"}) {
    if (data == CallData::CountryFile && name == std::string("MASTER.SCP")) continue;
    fs::copy_file(fs::path(kDebianFiles) / name, folder / name, fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
  }
  return true;
}

void StartFigures(const Options& o, int qsos, CallData data = CallData::None) {
  const std::vector<std::string> calls = LogCalls(qsos);
  std::vector<double> cpu, wall;
  for (int run = 0; run < o.runs; ++run) {
    char tmpl[] = "/tmp/euhfc-bench-pty-XXXXXX";
    const fs::path folder = mkdtemp(tmpl);
    WriteContestFolder(folder, calls);
    if (!WriteCallData(folder, data)) {
      std::fprintf(stderr, "no %s/cty.dat and MASTER.SCP (package hamradio-files)\n", kDebianFiles);
      fs::remove_all(folder);
      return;
    }
    Child c;
    double w = 0;
    if (!StartLogger(c, o.logger, folder) || !StartToOperatingScreen(c, &w)) {
      std::fprintf(stderr, "the logger did not reach the operating screen (%d QSOs)\n", qsos);
      StopLogger(c);
      fs::remove_all(folder);
      return;
    }
    cpu.push_back(CpuNs(c.pid) / 1e6);
    wall.push_back(w);
    StopLogger(c);
    fs::remove_all(folder);
  }
  const char* beside = data == CallData::Debian        ? " + Debian cty.dat and MASTER.SCP"
                       : data == CallData::CountryFile ? " + Debian cty.dat"
                       : data == CallData::System      ? " + the system's cty.dat and MASTER.SCP"
                                                       : "";
  std::printf("start with %6d QSOs%s: CPU %7.1f ms, wall %7.1f ms (Ctrl+Enter to settled screen), median of %d\n",
              qsos, beside, Median(cpu), Median(wall), o.runs);
}

// The contest goes on from a 4000-QSO log: calls typed letter by letter (a third of them worked
// before, so the partial-call list and the dupe display change as the call grows), then the number
// and Enter. Keys are typed after a clock second has been drawn, so its bytes are not counted as the
// key's.
void TypingFigures(const Options& o) {
  const std::vector<std::string> logged = LogCalls(4000);
  char tmpl[] = "/tmp/euhfc-bench-pty-XXXXXX";
  const fs::path folder = mkdtemp(tmpl);
  WriteContestFolder(folder, logged);
  Child c;
  double w = 0;
  if (!StartLogger(c, o.logger, folder) || !StartToOperatingScreen(c, &w)) {
    std::fprintf(stderr, "the logger did not reach the operating screen\n");
    StopLogger(c);
    fs::remove_all(folder);
    return;
  }
  std::FILE* dump = o.dump.empty() ? nullptr : std::fopen(o.dump.c_str(), "wb");
  std::mt19937 rng(1804);
  std::vector<double> perChar;
  std::vector<std::vector<double>> byPosition(12);
  auto sinceTick = Clock::now() - std::chrono::seconds(10);
  auto awaitTick = [&] {
    // The next clock second: output with no key typed.
    ReadUntilQuiet(c, 10, 1500);
    sinceTick = Clock::now();
  };
  for (int n = 0; n < o.calls; ++n) {
    const std::string call = rng() % 3 == 0 ? logged[rng() % logged.size()] : RandomCall(rng);
    for (size_t i = 0; i < call.size(); ++i) {
      if (MsSince(sinceTick) > 700) awaitTick();
      Type(c, std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(call[i])))));
      const size_t mark = c.output.size();
      perChar.push_back(static_cast<double>(ReadUntilQuiet(c, 15, 500)));
      if (dump) {
        // One record a key: place in the call, byte count, newline, the bytes, newline.
        std::fprintf(dump, "%zu %zu\n", i, c.output.size() - mark);
        std::fwrite(c.output.data() + mark, 1, c.output.size() - mark, dump);
        std::fputc('\n', dump);
      }
      byPosition[std::min<size_t>(i, 11)].push_back(perChar.back());
    }
    if (MsSince(sinceTick) > 700) awaitTick();
    Type(c, "\t" + std::to_string(10 + n % 80) + "\r");
    ReadUntilQuiet(c, 15, 500);
  }
  double sum = 0;
  for (double b : perChar) sum += b;
  std::printf("typing %zu call characters (%d calls on a 4000-QSO log): bytes per character mean %.1f, median %.1f\n",
              perChar.size(), o.calls, sum / static_cast<double>(perChar.size()), Median(perChar));
  std::printf("  median by place in the call:");
  for (const auto& place : byPosition)
    if (!place.empty()) std::printf(" %.0f", Median(place));
  std::printf("\n");
  if (dump) std::fclose(dump);
  StopLogger(c);
  fs::remove_all(folder);
}

void IdleFigures(const Options& o) {
  char tmpl[] = "/tmp/euhfc-bench-pty-XXXXXX";
  const fs::path folder = mkdtemp(tmpl);
  WriteContestFolder(folder, LogCalls(4000));
  Child c;
  double w = 0;
  if (!StartLogger(c, o.logger, folder) || !StartToOperatingScreen(c, &w)) {
    std::fprintf(stderr, "the logger did not reach the operating screen\n");
    StopLogger(c);
    fs::remove_all(folder);
    return;
  }
  ReadUntilQuiet(c, 0, 1000);
  const double cpu0 = CpuNs(c.pid);
  const long vol0 = ContextSwitches(c.pid, "voluntary_ctxt_switches:");
  const long invol0 = ContextSwitches(c.pid, "nonvoluntary_ctxt_switches:");
  const size_t bytes0 = c.output.size();
  const auto t0 = Clock::now();
  ReadUntilQuiet(c, 0, o.idleSeconds * 1000);
  const double seconds = MsSince(t0) / 1000;
  const double cpu = CpuNs(c.pid) - cpu0;
  const long vol = ContextSwitches(c.pid, "voluntary_ctxt_switches:") - vol0;
  const long invol = ContextSwitches(c.pid, "nonvoluntary_ctxt_switches:") - invol0;
  std::printf("idle %.1f s: CPU %.3f %%, wake-ups %.1f a second (voluntary switches; %.1f forced), %.1f bytes a second\n",
              seconds, cpu / (seconds * 1e7), static_cast<double>(vol) / seconds,
              static_cast<double>(invol) / seconds, static_cast<double>(c.output.size() - bytes0) / seconds);
  StopLogger(c);
  fs::remove_all(folder);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    if (name == "--logger") o.logger = argv[i + 1];
    else if (name == "--runs") o.runs = std::max(1, std::atoi(argv[i + 1]));
    else if (name == "--calls") o.calls = std::max(1, std::atoi(argv[i + 1]));
    else if (name == "--idle") o.idleSeconds = std::max(1, std::atoi(argv[i + 1]));
    else if (name == "--folder") o.folder = argv[i + 1];
    else if (name == "--qsos") o.qsos = std::max(0, std::atoi(argv[i + 1]));
    else if (name == "--typing-only") o.dump = argv[i + 1];
    else if (name == "--start-only") o.startOnly = std::atoi(argv[i + 1]) != 0;
  }
  if (!o.folder.empty()) {  // only the contest folder, to try the logger by hand
    fs::create_directories(o.folder);
    WriteContestFolder(o.folder, LogCalls(o.qsos));
    return 0;
  }
  signal(SIGPIPE, SIG_IGN);
  std::printf("logger: %s\n", o.logger.c_str());
  if (!o.dump.empty()) {
    TypingFigures(o);
    return 0;
  }
  StartFigures(o, 4000);
  StartFigures(o, 4000, CallData::CountryFile);
  StartFigures(o, 4000, CallData::Debian);
  StartFigures(o, 4000, CallData::System);
  StartFigures(o, 64000);
  if (o.startOnly) return 0;
  TypingFigures(o);
  IdleFigures(o);
  return 0;
}
