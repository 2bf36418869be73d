#include "platform/keying_lines.h"

#include "platform/terminal_restore.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/ppdev.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/files.h"
#include "platform/machine.h"

namespace euhfc {

namespace {

constexpr std::array<std::string_view, kPortChoices + 1> kDefaultDevice = {
    "", "/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3", "/dev/parport0", "/dev/parport1", ""};
constexpr std::string_view kKeysThrough = "keys through ";
// /dev/tty is whatever terminal the logger runs on, /dev/console the system console (Linux's fixed
// numbers, major 5).
constexpr unsigned kTtyAliasMajor = 5, kControllingTtyMinor = 0, kConsoleMinor = 1;

// Text of nothing but white space comes back empty. The casts matter because isspace is undefined
// for negative char values, which bytes above 127 can be.
std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

// Only the given name is folded to upper case, since the table is already in capitals: "com1"
// gives 1. An unknown name gives 0, which ParseDeviceNames skips.
int ChoiceFromName(std::string_view name) {
  for (int c = 1; c <= kPortChoices; ++c) {
    std::string_view want = kPortChoiceNames[c];
    if (name.size() != want.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size(); ++i)
      same = same && std::toupper(static_cast<unsigned char>(name[i])) == want[i];
    if (same) return c;
  }
  return 0;
}

// Through the file layer's rule for settings: a FIFO or device under the name is never waited on, a
// long line never held whole. The key lines are looked up outside the logger's file operations, so
// no fault injection applies.
SettingLines ReadKeyLinesFile(const std::string& folder) {
  Platform plain;
  return ReadSettingLines(plain, folder + "/" + std::string(kKeyLinesFileName), 100);
}

LineKind KindOfChoice(int choice) { return IsParallelChoice(choice) ? LineKind::Parallel : LineKind::Serial; }

// NONE needs a register of its own when a device is named for it: its table entry is 0, and
// address 0 means no line, so reads and writes would be ignored.
uint16_t RegisterOfChoice(int choice) { return choice == kPortChoices ? kNamedNoneRegister : kPortRegister[choice]; }

std::string GroupOf(const std::string& device) {
  struct stat st{};
  if (::stat(device.c_str(), &st) != 0) return "";
  if (const group* g = ::getgrgid(st.st_gid)) return g->gr_name;
  return "";
}

// The device is the terminal the logger itself runs on (standard input, output or error): its
// modem lines are not a key line. A standard stream sent to /dev/null or a file is no terminal.
bool IsOwnTerminal(const std::string& device) {
  struct stat dev{};
  if (::stat(device.c_str(), &dev) != 0 || !S_ISCHR(dev.st_mode)) return false;
  if (dev.st_rdev == makedev(kTtyAliasMajor, kControllingTtyMinor)) return true;
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    struct stat st{};
    if (::isatty(fd) && ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == dev.st_rdev) return true;
  }
  return false;
}

// The device named within a reason, its start cut so that the reason fits the note line: what is
// wrong must stay readable even for a long /dev/serial/by-id name.
std::string Reason(std::string_view before, const std::string& device, std::string_view after) {
  // With " has no modem lines" (19 characters) as the ending, 25 of the 44 remain for the device;
  // a longer name is shown as "..." and its last 22 characters.
  const size_t room = kReasonWidth > before.size() + after.size() ? kReasonWidth - before.size() - after.size() : 0;
  std::string shown = device;
  if (shown.size() > room && room > 3) shown = "..." + device.substr(device.size() - (room - 3));
  return std::string(before) + shown + std::string(after);
}

// A small sysfs file's text (at most 256 bytes), "" when it is no regular file or cannot be read:
// opened without waiting, so that nothing under the name holds the port screen.
std::string ReadSmallFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "";
  struct stat st{};
  char buffer[256];
  ssize_t got = 0;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) got = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  return got > 0 ? std::string(buffer, static_cast<size_t>(got)) : "";
}

// A sysfs "dev" file ("4:64\n") names exactly this device number.
bool NamesDevice(std::string_view text, dev_t device) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  unsigned major = 0, minor = 0;
  const char* end = text.data() + text.size();
  const auto [afterMajor, e1] = std::from_chars(text.data(), text.data() + colon, major);
  const auto [afterMinor, e2] = std::from_chars(text.data() + colon + 1, end, minor);
  if (e1 != std::errc() || e2 != std::errc() || afterMajor != text.data() + colon || afterMinor != end) return false;
  return makedev(major, minor) == device;
}

// Keeps text's first keep characters and cuts the rest at its start so that the whole fits width.
std::string CutStartAfter(const std::string& text, size_t keep, size_t width) {
  if (text.size() <= width) return text;
  if (keep + 3 >= width) return text.substr(0, width);
  const size_t tail = width - keep - 3;
  return text.substr(0, keep) + "..." + text.substr(text.size() - tail);
}

// Opens and checks a serial line: a terminal device whose modem lines can be read. why says what
// is wrong when it is not one.
int OpenSerial(const std::string& device, std::string* why) {
  // O_NONBLOCK keeps the open from waiting for a carrier signal, which a keying interface may
  // never raise. O_NOCTTY keeps the line from becoming the controlling terminal, whose hang-up
  // would signal the process.
  int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *why = OpenFailureText(device, errno, LineKind::Serial);
    return -1;
  }
  int bits = 0;
  if (!::isatty(fd)) *why = Reason("", device, " is not a serial line");
  else if (::ioctl(fd, TIOCMGET, &bits) != 0) *why = Reason("", device, " has no modem lines");
  else return fd;
  ::close(fd);
  return -1;
}

int OpenParallel(const std::string& device, std::string* why) {
  int fd = ::open(device.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    *why = OpenFailureText(device, errno, LineKind::Parallel);
    return -1;
  }
  unsigned char ctrl = 0;
  if (::ioctl(fd, PPCLAIM) != 0 || ::ioctl(fd, PPRCONTROL, &ctrl) != 0) {
    // Saved at once, because the calls that build the text may change errno. ENOTTY and EINVAL
    // mean the device does not know these requests; other errors are reported as a failed open.
    const int error = errno;
    *why = error == ENOTTY || error == EINVAL ? Reason("", device, " is not a parallel port")
                                              : OpenFailureText(device, error, LineKind::Parallel);
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

// The first '=' splits a line, so the device part may contain more of them. When a choice is named
// twice the later line wins, but a line with an empty device does not erase an earlier name.
std::array<std::string, kPortChoices + 1> ParseDeviceNames(const std::vector<std::string>& lines) {
  std::array<std::string, kPortChoices + 1> names{};
  for (const std::string& raw : lines) {
    std::string line = Trim(raw);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    int choice = ChoiceFromName(Trim(std::string_view(line).substr(0, eq)));
    std::string device = Trim(std::string_view(line).substr(eq + 1));
    if (choice != 0 && !device.empty()) names[choice] = device;
  }
  return names;
}

KeyerName ParseKeyerName(std::string_view name) {
  auto startsWith = [&](std::string_view word) {
    if (name.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(name[i])) != word[i]) return false;
    return name.size() == word.size() || name[word.size()] == ':';
  };
  for (const KeyerBackEnd& row : kKeyerBackEnds) {
    if (!startsWith(row.name)) continue;
    std::string where = name.size() > row.name.size() ? Trim(name.substr(row.name.size() + 1)) : std::string();
    return {&row, where.empty() ? std::string(row.defaultWhere) : where};
  }
  return {nullptr, std::string(name)};
}

std::string ThroughShownWhere(const KeyerBackEnd& row, const KeyingLines&, const std::string& where) {
  return std::string(kKeysThrough) + std::string(row.shown) + " " + where;
}

bool OpenRigHook(const KeyingLines& lines, const std::string&, CwDevice& d, std::string* why) {
  if (lines.openRig) return lines.openRig(d, why);
  *why = std::string(kRigNotReady);
  return false;
}

std::string RigThrough(const KeyerBackEnd&, const KeyingLines& lines, const std::string&) {
  const std::string where = lines.rigWhere ? lines.rigWhere() : "";
  return std::string(kKeysThrough) + (where.empty() ? "rig (needs Rig.ini)" : "rig (" + where + ")");
}

std::string KeyerThrough(const KeyingLines& lines, int choice) {
  const KeyerName k = ParseKeyerName(DeviceForChoice(lines, choice));
  return k.backEnd ? k.backEnd->through(*k.backEnd, lines, k.where) : "";
}

std::string PortDevice(const KeyingLines& lines, int choice, size_t width) {
  const KeyerName k = ParseKeyerName(DeviceForChoice(lines, choice));
  if (!k.backEnd) return CutStartAfter(k.where.empty() ? std::string(kNoKeyLine) : k.where, 0, width);
  const std::string shown(k.backEnd->shown);
  if (k.backEnd->isDevice && k.where.empty()) return CutStartAfter(shown + " (needs a device)", 0, width);
  // What the port screen's note says it keys through, the keyer's name kept whole.
  const std::string through = k.backEnd->through(*k.backEnd, lines, k.where).substr(kKeysThrough.size());
  return CutStartAfter(through, shown.size() + 1, width);
}

std::string ConsoleTtyOf(dev_t device, const std::string& sysRoot) {
  if (device == makedev(kTtyAliasMajor, kConsoleMinor)) return "console";
  const std::string active = ReadSmallFile(sysRoot + "/class/tty/console/active");
  size_t at = 0;
  while (at < active.size()) {
    const size_t begin = active.find_first_not_of(" \t\n", at);
    if (begin == std::string::npos) break;
    const size_t end = std::min(active.find_first_of(" \t\n", begin), active.size());
    const std::string name = active.substr(begin, end - begin);
    at = end;
    // A name is one entry of class/tty, never a way out of it.
    if (name.find('/') != std::string::npos || name == "." || name == "..") continue;
    if (NamesDevice(ReadSmallFile(sysRoot + "/class/tty/" + name + "/dev"), device)) return name;
  }
  return "";
}

std::string ConsoleRefusal(const KeyingLines& lines, const std::string& device) {
  struct stat st{};
  if (device.empty() || ::stat(device.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return "";
  if (ConsoleTtyOf(st.st_rdev, lines.sysRoot).empty()) return "";
  return Reason("", device, " is the system console");
}

namespace {
std::string DeviceOfChoiceIn(const SettingLines& file, int choice) {
  if (choice < 1 || choice > kPortChoices) return "";
  std::string named = ParseDeviceNames(file.lines)[choice];
  return named.empty() ? std::string(kDefaultDevice[choice]) : named;
}
}  // namespace

std::string DeviceForChoice(const KeyingLines& lines, int choice) {
  return DeviceOfChoiceIn(ReadKeyLinesFile(lines.folder), choice);
}

std::string OpenFailureText(const std::string& device, int error, LineKind kind) {
  if (error == EACCES || error == EPERM) {
    std::string group = GroupOf(device);
    if (group.empty()) group = kind == LineKind::Parallel ? "lp" : "dialout";
    // The longer wording is kept only if it fits: with group dialout, /dev/ttyS0 gives 43
    // characters and stays, while /dev/ttyUSB0 would give 45 and takes the shorter form.
    std::string text = "No access to " + device + ": join group " + group;
    return text.size() <= kReasonWidth ? text : Reason("", device, ": no access, join group " + group);
  }
  return Reason("", device, std::string(": ") + std::strerror(error));
}

std::string KeyingLineNote(const KeyingLines& lines, int choice) {
  const SettingLines file = ReadKeyLinesFile(lines.folder);
  if (std::string problem = SettingLinesProblem(file, std::string(kKeyLinesFileName)); !problem.empty())
    return problem.substr(0, kReasonWidth);
  const KeyerName keyer = ParseKeyerName(DeviceOfChoiceIn(file, choice));
  if (keyer.backEnd && !keyer.backEnd->isDevice) return "";
  const std::string device = keyer.where;
  if (std::string console = ConsoleRefusal(lines, device); !console.empty()) return console;
  if (device.empty() || ::access(device.c_str(), F_OK) != 0) return "";
  if (::access(device.c_str(), R_OK | W_OK) == 0) return "";
  return OpenFailureText(device, errno, KindOfChoice(choice));
}

namespace {

// Opens the keyer device a choice names; the reason in why when it does not answer. A device file
// must be named and must be neither the logger's own terminal nor the system console, whichever
// back end keys through it.
void OpenKeyerDevice(KeyingLines& lines, const KeyerName& name, std::string* why) {
  const KeyerBackEnd& row = *name.backEnd;
  std::string failure;
  if (row.isDevice && name.where.empty())
    failure = std::string(row.name) + ": needs a device (" + std::string(row.name) + ":/dev/ttyUSB0)";
  else if (row.isDevice && IsOwnTerminal(name.where))
    failure = Reason("", name.where, " is the logger's own terminal");
  else if (row.isDevice)
    failure = ConsoleRefusal(lines, name.where);
  CwDevice opened;
  if (failure.empty() && row.open(lines, name.where, opened, &failure)) {
    lines.keyer = std::move(opened);
    lines.keyerDevice = &lines.keyer;
    return;
  }
  if (why) *why = failure.substr(0, kReasonWidth);
}

}  // namespace

uint16_t ResolveKeyingLine(KeyingLines& lines, int choice, std::string* why) {
  std::string device = DeviceForChoice(lines, choice);
  const KeyerName keyer = ParseKeyerName(device);
  if (keyer.backEnd) {
    CloseKeyingLine(lines);
    OpenKeyerDevice(lines, keyer, why);
    return 0;
  }
  LineKind kind = KindOfChoice(choice);
  // The device in use stays open: opening a serial device again would raise DTR and RTS again.
  if (lines.fd >= 0 && !device.empty() && device == lines.device && kind == lines.kind) {
    lines.address = RegisterOfChoice(choice);
    return lines.address;
  }
  CloseKeyingLine(lines);
  if (device.empty()) return 0;
  if (IsOwnTerminal(device)) {
    if (why) *why = Reason("", device, " is the logger's own terminal");
    return 0;
  }
  // Checked before the open: the kernel raises DTR and RTS as it opens a serial device.
  if (std::string console = ConsoleRefusal(lines, device); !console.empty()) {
    if (why) *why = console;
    return 0;
  }
  std::string failure;
  int fd = kind == LineKind::Parallel ? OpenParallel(device, &failure) : OpenSerial(device, &failure);
  if (fd < 0) {
    if (why) *why = failure;
    return 0;
  }
  lines.fd = fd;
  lines.kind = kind;
  lines.address = RegisterOfChoice(choice);
  lines.device = device;
  return lines.address;
}

uint8_t ModemBitsToRegister(int tiocm) {
  return static_cast<uint8_t>(((tiocm & TIOCM_DTR) ? 0x01 : 0) | ((tiocm & TIOCM_RTS) ? 0x02 : 0));
}

// Both lines are cleared first, so a 0 bit in value really drops its line. The other modem bits
// pass through unchanged, and value bits above 0x02 are ignored: 0x0B raises DTR and RTS only.
int RegisterToModemBits(int tiocm, uint8_t value) {
  tiocm &= ~(TIOCM_DTR | TIOCM_RTS);
  if (value & 0x01) tiocm |= TIOCM_DTR;
  if (value & 0x02) tiocm |= TIOCM_RTS;
  return tiocm;
}

uint8_t ReadKeyingRegister(KeyingLines& lines, uint16_t address) {
  // A closed line has address 0, so the test for 0 keeps a caller without a port from matching it.
  if (lines.fd < 0 || address == 0 || address != lines.address) return 0;
  if (lines.kind == LineKind::Parallel) {
    unsigned char ctrl = 0;
    return ::ioctl(lines.fd, PPRCONTROL, &ctrl) == 0 ? ctrl : 0;
  }
  int bits = 0;
  return ::ioctl(lines.fd, TIOCMGET, &bits) == 0 ? ModemBitsToRegister(bits) : 0;
}

namespace {

void WriteOpenLine(KeyingLines& lines, uint8_t value) {
  if (lines.kind == LineKind::Parallel) {
    unsigned char ctrl = value;
    (void)::ioctl(lines.fd, PPWCONTROL, &ctrl);
    return;
  }
  int bits = 0;
  // The current bits are needed because TIOCMSET sets the modem lines as a whole; if they cannot
  // be read, nothing is written.
  if (::ioctl(lines.fd, TIOCMGET, &bits) != 0) return;
  bits = RegisterToModemBits(bits, value);
  (void)::ioctl(lines.fd, TIOCMSET, &bits);
}

}  // namespace

void WriteKeyingRegister(KeyingLines& lines, uint16_t address, uint8_t value) {
  if (lines.fd < 0 || address == 0 || address != lines.address) return;
  if (!BeginKeyLineWrite()) return;  // an ending signal has released the line
  // The last idle value is what an end by signal or crash writes back (terminal_restore).
  if (!TransmitterKeyed(lines.kind, value)) ArmKeyLineRelease(lines.fd, lines.kind == LineKind::Parallel, value);
  WriteOpenLine(lines, value);
  EndKeyLineWrite();
}

void CloseKeyingLine(KeyingLines& lines) {
  DisarmKeyLineRelease();
  if (lines.keyerDevice) lines.keyerDevice->close();
  lines.keyerDevice = nullptr;
  if (lines.fd >= 0) {
    if (lines.kind == LineKind::Parallel) (void)::ioctl(lines.fd, PPRELEASE);
    ::close(lines.fd);
  }
  if (lines.realTime) ReleaseRealTimeScheduling();
  lines.realTime = false;
  lines.fd = -1;
  lines.kind = LineKind::None;
  lines.address = 0;
  lines.device.clear();
}

void InstallPreciseDelay(Platform& p) {
  (void)::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  // The earlier delay is wrapped, not replaced: for a deadline of 10000 it is asked to return at
  // 9700 and the loop spins the rest. Without one, the whole wait is spun.
  auto coarse = p.delayUntil;
  p.delayUntil = [coarse](int64_t deadline) {
    if (coarse) coarse(deadline - kSpinMicros);
    while (MonotonicMicros() < deadline) {
    }
  };
}

bool RequestRealTimeScheduling() {
  sched_param param{};
  // The lowest real-time priority is enough to run ahead of ordinary programs. The 0 in the call
  // below means the calling thread.
  param.sched_priority = sched_get_priority_min(SCHED_FIFO);
  return sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &param) == 0;
}

void ReleaseRealTimeScheduling() {
  sched_param param{};
  (void)sched_setscheduler(0, SCHED_OTHER, &param);
}

// PTT alone counts as keyed: a serial value of 0x02 is true. The real-time class therefore stays
// held between elements while PTT is on, and such a value is never armed as the idle one.
bool TransmitterKeyed(LineKind kind, uint8_t value) {
  if (kind == LineKind::Parallel) return (value & 0x01) != 0;
  return kind == LineKind::Serial && (value & 0x03) != 0;
}

void FollowTransmitter(KeyingLines& lines, uint16_t address, uint8_t value) {
  if (address == 0 || address != lines.address) return;
  const bool keyed = TransmitterKeyed(lines.kind, value);
  // The class is requested on the change to keyed, not on each element, and never again after a
  // refusal. For serial values 0x03, 0x02, 0x00 it is taken at the first, kept at the second and
  // given up at the third.
  if (keyed && !lines.realTime && !lines.realTimeRefused) {
    lines.realTime = RequestRealTimeScheduling();
    lines.realTimeRefused = !lines.realTime;
  } else if (!keyed && lines.realTime) {
    ReleaseRealTimeScheduling();
    lines.realTime = false;
  }
}

void FollowKeyerDevice(Platform& p, KeyingLines& lines) {
  // The old entry is found by the descriptor remembered from last time, so this must run before
  // watchedFd is overwritten.
  std::erase_if(p.watched, [&](const WatchedDescriptor& w) { return w.fd == lines.watchedFd; });
  lines.watchedFd = -1;
  p.keyerDevice = lines.keyerDevice;
  // A keyer without a descriptor of its own is still put on the platform, but there is nothing to
  // watch for it.
  if (lines.keyerDevice == nullptr || lines.keyerDevice->fd < 0) return;
  lines.watchedFd = lines.keyerDevice->fd;
  // The callback keeps a pointer into lines, which is one reason why lines must outlive the
  // platform record.
  CwDevice* d = lines.keyerDevice;
  p.watched.push_back({lines.watchedFd, [d] { d->serve(); }});
}

void InstallKeyingLines(Platform& p, KeyingLines& lines) {
  p.portRead = [&lines](uint16_t a) { return ReadKeyingRegister(lines, a); };
  p.portWrite = [&lines](uint16_t a, uint8_t v) {
    WriteKeyingRegister(lines, a, v);
    FollowTransmitter(lines, a, v);
  };
  p.resolvePort = [&p, &lines](int choice, std::string* why) {
    const uint16_t address = ResolveKeyingLine(lines, choice, why);
    FollowKeyerDevice(p, lines);
    return address;
  };
  p.portNote = [&lines](int choice) { return KeyingLineNote(lines, choice); };
  p.portThrough = [&lines](int choice) { return KeyerThrough(lines, choice); };
  p.portDevice = [&lines](int choice, size_t width) { return PortDevice(lines, choice, width); };
}

}  // namespace euhfc
