#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/signalfd.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/machine.h"
#include "platform/renderer.h"
#include "platform/terminal_output.h"
#include "platform/terminal_restore.h"

namespace euhfc {

namespace {

constexpr std::string_view kModifyOtherKeysOn = "\x1b[>4;1m";
constexpr std::string_view kModifyOtherKeysReset = "\x1b[>4m";
// xterm itself types accented letters for Alt+key unless told to send ESC first (metaSendsEscape, mode
// 1036); its own setting is saved and put back at the end.
constexpr std::string_view kMetaSendsEscapeOn = "\x1b[?1036s\x1b[?1036h";
constexpr std::string_view kMetaSendsEscapeRestore = "\x1b[?1036r";
constexpr const char* kTooSmall = "Please enlarge the terminal to 80 x 25.";
// Tab stops of our own: the columns of the partial-call list (each column's call and number), where
// a typed call moves the cursor most; a tab there is one byte instead of a move of four.
constexpr int kTabStops[] = {54, 64, 68, 78};

// Terminals that take xterm's modifyOtherKeys request; the Linux console and real VTs are not asked.
// tmux takes it with extended-keys on, and passes it on to the outer terminal only where a
// terminal-features extkeys pattern matches that terminal's TERM. "screen" is here for tmux panes run
// as TERM=screen: GNU screen itself ignores the request and never passes it on.
constexpr std::string_view kXtermLike[] = {"xterm", "tmux", "screen", "rxvt", "alacritty", "foot", "kitty",
                                           "wezterm", "vte", "gnome", "konsole", "st-", "putty", "mintty"};

struct TerminalState {
  TerminalCaps caps;
  OutputCaps output;          // the terminal's sequences
  TerminalPicture picture;    // what the terminal shows, its cursor and pen
  KeyDecoder decoder;
  std::deque<Key> ready;      // keys decoded and not yet read (8-bit meta forms still open)
  int pendingScan = -1;       // the scan code of an extended key whose 0 was read
  bool metaFormNoted = false;  // an 8-bit meta form was read as an Alt key once
  Screen* screen = nullptr;   // the platform's screen, drawn once more at the end
  Screen shown;               // what the terminal shows now
  bool haveShown = false;
  bool tooSmall = false;
  bool modifyOtherKeys = false;
  MetaEscapeAsk metaAsk;
  bool tabs = false;  // our own tab stops are set (and put back at the end)
  bool active = false;
  int signalFd = -1;
  int savedStderr = -1;    // the real standard error, for the report after the screen is gone
  int capturedStderr = -1;  // what was written to standard error while the screen was up
  termios original{};
  const std::vector<StationLink*>* links = nullptr;  // the platform's station connections
};

bool XtermLike(std::string_view term) {
  return std::any_of(std::begin(kXtermLike), std::end(kXtermLike),
                     [&](std::string_view prefix) { return term.starts_with(prefix); }) ||
         term == "st";
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// A capability without its padding ($<5>, $<2*/>): a terminal emulator needs no delays, and the
// bytes of one would be drawn as text.
std::string WithoutPadding(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
      size_t end = s.find('>', i + 2);
      if (end != std::string_view::npos &&
          s.substr(i + 2, end - i - 2).find_first_not_of("0123456789.*/") == std::string_view::npos) {
        i = end;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

std::string TerminfoString(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return "";
  return WithoutPadding(s);
}

// A parameterised capability expanded; empty when the terminal lacks it.
std::string Parm(const char* name, int a, int b = 0) {
  char* cap = tigetstr(const_cast<char*>(name));
  if (cap == nullptr || cap == reinterpret_cast<char*>(-1)) return {};
  const char* s = tiparm(cap, a, b);
  return s == nullptr ? std::string{} : WithoutPadding(s);
}

// The sequences the screen is drawn with, from the terminal's description.
OutputCaps OutputCapsFromTerminfo(ColorMode colors, bool lfKeepsColumn, bool tabs) {
  OutputCaps c;
  c.colors = colors;
  c.bce = tigetflag(const_cast<char*>("bce")) > 0;
  // Writing the bottom-right cell of a terminal that wraps at once would scroll the screen.
  c.lastCellSafe = tigetflag(const_cast<char*>("am")) <= 0 || tigetflag(const_cast<char*>("xenl")) > 0;
  c.cr = TerminfoString("cr");
  c.cub1 = TerminfoString("cub1");
  c.cuf1 = TerminfoString("cuf1");
  c.cuu1 = TerminfoString("cuu1");
  c.cud1 = TerminfoString("cud1");
  // A line feed that the terminal line adds a carriage return to is no move straight down.
  if (c.cud1 == "\n" && !lfKeepsColumn) c.cud1.clear();
  c.el = TerminfoString("el");
  c.sgr0 = TerminfoString("sgr0");
  c.bold = TerminfoString("bold");
  c.rev = TerminfoString("rev");
  if (c.rev.empty()) c.rev = TerminfoString("smso");
  c.smacs = TerminfoString("smacs");
  c.rmacs = TerminfoString("rmacs");
  if (c.rmacs.empty()) c.smacs.clear();
  c.sgr0EndsAcs = !c.rmacs.empty() && c.sgr0.find(c.rmacs) != std::string::npos;
  const std::string acsc = TerminfoString("acsc");
  for (size_t i = 0; i + 1 < acsc.size(); i += 2)
    if (static_cast<unsigned char>(acsc[i]) < 128) c.acs[static_cast<unsigned char>(acsc[i])] = acsc[i + 1];
  if (colors != ColorMode::Mono) {
    const bool ansi = !TerminfoString("setaf").empty() && !TerminfoString("setab").empty();
    // setf/setb number the colours in the PC's order (blue 1, red 4), setaf/setab in ANSI's.
    constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    const int count = colors == ColorMode::Sixteen ? 16 : 8;
    for (int i = 0; i < count; ++i) {
      const int n = ansi ? i : (i & 8) | kAnsiToPc[i & 7];
      c.setaf[i] = Parm(ansi ? "setaf" : "setf", n);
      c.setab[i] = Parm(ansi ? "setab" : "setb", n);
    }
  }
  c.cup.resize(kScreenCols * kScreenRows);
  for (int row = 1; row <= kScreenRows; ++row)
    for (int col = 1; col <= kScreenCols; ++col) c.cup[(row - 1) * kScreenCols + col - 1] = Parm("cup", row - 1, col - 1);
  for (int n = 1; n <= kScreenCols; ++n) {
    c.hpa[n] = Parm("hpa", n - 1);
    c.cuf[n] = Parm("cuf", n);
    c.cub[n] = Parm("cub", n);
    c.ech[n] = Parm("ech", n);
  }
  if (tabs) {
    c.ht = TerminfoString("ht");
    for (int col : kTabStops) c.tabStop[static_cast<size_t>(col)] = true;
  }
  for (int n = 1; n <= kScreenRows; ++n) {
    c.vpa[n] = Parm("vpa", n - 1);
    c.cuu[n] = Parm("cuu", n);
    c.cud[n] = Parm("cud", n);
  }
  return c;
}

// The terminal can take our tab stops: it sets and clears them and the line sends a tab as it is.
// Only the tab byte itself: a tab that is a sequence (ansi's CHT, ESC [ I) is no cheaper than a
// move, and a terminal that ignores it (tmux) would draw the partial-call list shifted.
bool TabsUsable(bool tabsPassed) {
  return tabsPassed && TerminfoString("ht") == "\t" && !TerminfoString("hts").empty() &&
         !TerminfoString("tbc").empty() && !Parm("hpa", 0).empty() && !Parm("cuf", 8).empty();
}

// Clears the terminal's tab stops and sets ours (cursor left unknown).
std::string OurTabStops() {
  std::string s = TerminfoString("tbc");
  for (int col : kTabStops) s += Parm("hpa", col - 1) + TerminfoString("hts");
  return s;
}

// The terminal's usual tab stops back, every eight columns, as wide as a terminal may be.
std::string UsualTabStops() {
  std::string s = TerminfoString("tbc") + TerminfoString("cr");
  const std::string step = Parm("cuf", 8), hts = TerminfoString("hts");
  for (int col = 9; col <= 320; col += 8) s += step + hts;
  return s;
}

// The pen back to the terminal's default, out of the line-drawing set too where the reset alone
// leaves the set shifted in (xterm-mono's sgr0 has no SI): text after it would be drawn as lines.
std::string PenReset(const OutputCaps& c) {
  std::string s = c.sgr0;
  if (!c.smacs.empty() && !c.sgr0EndsAcs) s += c.rmacs;
  return s;
}

// ---- Output ----

// Draws what was written since the last time, in one write: the screen's marks name the rows, so
// that a key check with nothing new costs no comparison of the cells.
void Show(TerminalState& t, Screen& s) {
  if (t.tooSmall) return;
  bool sameCursor = t.shown.cursorCol == s.cursorCol && t.shown.cursorRow == s.cursorRow;
  if (t.haveShown && sameCursor && s.writtenRows == 0) return;
  Frame frame = RenderFrame(t.haveShown ? &t.shown : nullptr, s, t.caps);
  WriteAll(STDOUT_FILENO, EncodeFrame(frame, t.picture, t.output));
  s.writtenRows = 0;
  t.shown = s;
  t.haveShown = true;
}

// Follows the terminal's size: a full repaint when it is large enough, else a short message.
void FollowSize(TerminalState& t, Screen& s) {
  winsize ws{};
  int rows = kScreenRows, cols = kScreenCols;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows = ws.ws_row;
    cols = ws.ws_col;
  }
  t.haveShown = false;
  t.tooSmall = rows < kScreenRows || cols < kScreenCols;
  t.output.rowEndsAtScreen = cols == kScreenCols;
  // From a known state: the pen reset, the screen cleared in the default colours.
  std::string clear = TerminfoString("clear");
  if (clear.empty() && !TerminfoString("ed").empty()) clear = Parm("cup", 0, 0) + TerminfoString("ed");
  std::string bytes = PenReset(t.output) + clear;
  // A resize may have reset the tab stops.
  if (t.tabs) bytes += OurTabStops();
  bytes += Parm("cup", 0, 0);
  t.picture = ClearedPicture(t.caps.colors);
  // A terminal that cannot clear gets every cell drawn.
  if (clear.empty())
    for (Paint& cell : t.picture.cells) cell.glyph = Glyph{GlyphKind::Ascii, 0};
  if (t.tooSmall) {
    bytes += std::string_view(kTooSmall).substr(0, static_cast<size_t>(cols));
    WriteAll(STDOUT_FILENO, bytes);
    t.picture.col = t.picture.row = 0;  // the message moved the cursor
    return;
  }
  WriteAll(STDOUT_FILENO, bytes);
  Show(t, s);
}

// ---- Ending ----

// Gives the terminal back. The last screen is drawn first (a terminal without an alternate screen
// keeps it: the cleared screen of a normal end, or what was shown when an error ended the program).
void Shutdown(TerminalState& t, bool drawLast) {
  if (!t.active) return;
  if (drawLast && t.screen != nullptr) Show(t, *t.screen);
  t.active = false;
  DisarmTerminalRestore();
  // As the screen is left: the cursor on the last row, the pen reset and shown, the normal screen back.
  // The passthrough to the terminal outside tmux first: tmux drops one while it redraws the pane,
  // as it does after the alternate screen is left.
  std::string bytes = t.metaAsk.restore;
  if (t.tabs) bytes += UsualTabStops();
  bytes += Parm("cup", kScreenRows - 1, 0);
  bytes += PenReset(t.output);
  bytes += TerminfoString("cnorm");
  bytes += TerminfoString("rmcup");
  WriteAll(STDOUT_FILENO, bytes);
  if (t.modifyOtherKeys) WriteAll(STDOUT_FILENO, kModifyOtherKeysReset);
  tcsetattr(STDIN_FILENO, TCSANOW, &t.original);
  if (t.savedStderr >= 0) {
    dup2(t.savedStderr, STDERR_FILENO);
    // Diagnostics written while the screen was up come out now, where they can be read.
    if (t.capturedStderr >= 0 && lseek(t.capturedStderr, 0, SEEK_SET) == 0) {
      char buffer[4096];
      size_t total = 0;
      ssize_t n;
      while (total < (1 << 16) && (n = ::read(t.capturedStderr, buffer, sizeof buffer)) > 0) {
        WriteAll(STDERR_FILENO, std::string_view(buffer, static_cast<size_t>(n)));
        total += static_cast<size_t>(n);
      }
    }
  }
}

[[noreturn]] void EndNow(TerminalState& t, int exitCode, const std::string& report, bool drawLast = true) {
  // The line's thread may be keying a message handed to it: the transmitter must not stay keyed.
  ReleaseTransmitter();
  Shutdown(t, drawLast);
  if (!report.empty()) {
    std::string line = report + "\n";
    WriteAll(STDERR_FILENO, line);
  }
  std::fflush(nullptr);
  std::_Exit(exitCode);
}

// ---- Input ----

void Queue(TerminalState& t, const std::vector<Key>& keys) { t.ready.insert(t.ready.end(), keys.begin(), keys.end()); }

bool HasKey(const TerminalState& t) { return t.pendingScan >= 0 || !t.ready.empty(); }

// The next key gives the reader something (an 8-bit meta form that is no PC character gives nothing).
bool ResolvesToAKey(const TerminalState& t, const Platform& p) {
  if (t.pendingScan >= 0 || t.ready.empty() || !IsMetaForm(t.ready.front())) return true;
  std::vector<Key> keys;
  ResolveMetaForm(t.ready.front(), p.metaFormsAreAlt, keys);
  return !keys.empty();
}

// The next byte for the reader, an 8-bit meta form resolved as the reader now wants it: the Alt key
// where no field takes accented letters (noted once for the reader to show), the letter elsewhere.
// Empty when the key resolved to nothing.
std::optional<uint8_t> TakeByte(TerminalState& t, Platform& p) {
  if (t.pendingScan >= 0) {
    const auto scan = static_cast<uint8_t>(t.pendingScan);
    t.pendingScan = -1;
    return scan;
  }
  const Key k = t.ready.front();
  t.ready.pop_front();
  std::vector<Key> keys;
  ResolveMetaForm(k, p.metaFormsAreAlt, keys);
  if (IsMetaForm(k) && p.metaFormsAreAlt && !t.metaFormNoted) {
    t.metaFormNoted = true;
    p.metaFormNoteDue = true;
  }
  if (keys.empty()) return std::nullopt;
  t.ready.insert(t.ready.begin(), keys.begin() + 1, keys.end());
  if (!IsExtended(keys[0])) return static_cast<uint8_t>(keys[0]);
  t.pendingScan = ScanCode(keys[0]);
  return uint8_t{0};
}

void ReadInput(TerminalState& t) {
  uint8_t buffer[256];
  ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {
    EndNow(t, 1, n == 0 ? "the terminal was closed" : std::string("terminal input failed: ") + std::strerror(errno),
           false);
  }
  int64_t now = MonotonicMicros();
  std::vector<Key> keys;
  for (ssize_t i = 0; i < n; ++i) FeedByte(t.decoder, buffer[i], now, keys);
  Queue(t, keys);
}

void ReadSignals(TerminalState& t, Screen& s) {
  signalfd_siginfo info{};
  bool resized = false;
  while (::read(t.signalFd, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
    if (info.ssi_signo == SIGWINCH) resized = true;
  if (resized) FollowSize(t, s);
}

// Serves the watched connections that poll found readable; true when one was.
// The watched descriptors' poll entries begin at `first`.
bool ServeWatched(const std::vector<WatchedDescriptor>& watched, const std::vector<pollfd>& fds, size_t first) {
  bool served = false;
  for (size_t i = 0; i < watched.size() && first + i < fds.size(); ++i) {
    if (fds[first + i].revents == 0) continue;
    if (watched[i].ready) watched[i].ready();
    served = true;
  }
  return served;
}

// Waits for a key byte until the monotonic deadline (-1: no deadline), sleeping in ppoll(); true when one
// is ready. Polls at least once, so a zero wait still sees what has arrived. A watched connection
// that has something to read is served and ends a timed wait early (false: no key).
bool WaitForInput(TerminalState& t, Screen& s, int64_t deadline, const std::vector<WatchedDescriptor>& watchedNow) {
  for (;;) {
    std::vector<Key> keys;
    int64_t now = MonotonicMicros();
    if (SettleDecoder(t.decoder, now, keys)) Queue(t, keys);
    if (HasKey(t)) return true;
    int64_t wake = deadline;
    if (auto settle = SettleDeadline(t.decoder)) wake = wake < 0 ? *settle : std::min(wake, *settle);
    timespec ts{};
    // The terminal, the resize signal, then one entry per station connection; the earliest
    // connection deadline shortens the wait.
    std::vector<pollfd> fds = {{STDIN_FILENO, POLLIN, 0}, {t.signalFd, POLLIN, 0}};
    for (StationLink* l : *t.links) {
      fds.push_back(LinkPollEntry(*l));
      if (int64_t d = LinkDeadline(*l); d > 0) wake = wake < 0 ? d : std::min(wake, d);
    }
    if (wake >= 0) {
      int64_t wait = std::max<int64_t>(0, wake - now);
      ts.tv_sec = static_cast<time_t>(wait / 1'000'000);
      ts.tv_nsec = static_cast<long>(wait % 1'000'000) * 1000;
    }
    // The keyers' descriptors after the connections'; a callback may change the list.
    const std::vector<WatchedDescriptor> watched = watchedNow;
    const size_t firstWatched = fds.size();
    for (const WatchedDescriptor& w : watched) fds.push_back({w.fd, POLLIN, 0});
    int n = ppoll(fds.data(), fds.size(), wake >= 0 ? &ts : nullptr, nullptr);
    if (!t.links->empty()) {
      const int64_t served = MonotonicMicros();
      for (size_t i = 0; i < t.links->size(); ++i) ServeLink(*(*t.links)[i], n > 0 ? fds[i + 2].revents : 0, served);
    }
    if (n < 0 && errno != EINTR) EndNow(t, 1, std::string("terminal input failed: ") + std::strerror(errno), false);
    if (n > 0 && (fds[1].revents & POLLIN)) ReadSignals(t, s);
    // A closed descriptor would answer every poll at once: end instead of spinning.
    if (n > 0 && (fds[0].revents & POLLNVAL)) EndNow(t, 1, "the terminal was closed", false);
    if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) ReadInput(t);
    const bool served = n > 0 && ServeWatched(watched, fds, firstWatched);
    if (HasKey(t)) return true;
    if (served && deadline >= 0) return false;
    if (deadline >= 0 && MonotonicMicros() >= deadline) {
      if (SettleDecoder(t.decoder, MonotonicMicros(), keys)) Queue(t, keys);
      return HasKey(t);
    }
  }
}

// Sleeps until the monotonic deadline, reading what the terminal sends meanwhile: each byte is taken
// with the time it came, so that a person's Esc and the key after it, typed while a message is keyed,
// stay two keys instead of meeting in one read after the sleep.
void SleepReadingInput(TerminalState& t, int64_t deadline) {
  for (int64_t now = MonotonicMicros(); now < deadline; now = MonotonicMicros()) {
    const int64_t wait = deadline - now;
    timespec ts{static_cast<time_t>(wait / 1'000'000), static_cast<long>(wait % 1'000'000) * 1000};
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    const int n = ppoll(&fd, 1, &ts, nullptr);
    if (n > 0 && (fd.revents & POLLNVAL)) EndNow(t, 1, "the terminal was closed", false);
    if (n > 0 && (fd.revents & (POLLIN | POLLHUP | POLLERR))) ReadInput(t);
  }
}

// ---- Set-up ----

bool Refuse(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

// The terminal's description must exist, place the cursor anywhere and show a highlight (colours or
// reverse video): without one the chosen entry of a list and the marked fields cannot be seen. A
// glass teletype (dumb) has no cursor addressing; a VT52 addresses the cursor but has no highlight,
// and today's emulators take its codes for text, so both would draw a garbled, scrolling screen.
bool CheckTerminalType(const char* term, std::string* error) {
  int status = 0;
  if (setupterm(term, STDOUT_FILENO, &status) != 0) {
    if (status == -1) return Refuse(error, "no terminal descriptions (terminfo) were found");
    return Refuse(error, std::string("unknown terminal type '") + term + "' (TERM)");
  }
  bool placesCursor = tigetflag(const_cast<char*>("hc")) <= 0 && !TerminfoString("cup").empty();
  bool highlights = tigetnum(const_cast<char*>("colors")) > 0 || !TerminfoString("rev").empty() ||
                    !TerminfoString("smso").empty();
  if (!placesCursor || !highlights) {
    del_curterm(cur_term);
    return Refuse(error, std::string("terminal type '") + term +
                             "' cannot draw the screen: it needs cursor addressing and reverse video (TERM)");
  }
  return true;
}

// Keeps standard error off the screen while it is up; what is written there is shown at the end.
void CaptureStandardError(TerminalState& t) {
  t.savedStderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  t.capturedStderr = memfd_create("euhfc-stderr", MFD_CLOEXEC);
  if (t.capturedStderr < 0) t.capturedStderr = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (t.savedStderr >= 0 && t.capturedStderr >= 0) dup2(t.capturedStderr, STDERR_FILENO);
}

// Raw input: Enter (CR) and Ctrl+J (LF) stay apart, Ctrl+S/Q/C arrive as keys, no flow control, no
// echo. On output a line feed is a move straight down (no carriage return added): true when that holds;
// a tab goes out as a tab (*tabsPassed), not as spaces.
bool SetTerminalModes(const termios& original, bool* tabsPassed) {
  termios m = original;
  m.c_oflag &= ~static_cast<tcflag_t>(TABDLY);
  m.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK);
  m.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  m.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  m.c_cc[VMIN] = 1;
  m.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &m) != 0) return false;
  termios now{};
  if (tcgetattr(STDIN_FILENO, &now) != 0) return false;
  *tabsPassed = (now.c_oflag & OPOST) == 0 || (now.c_oflag & TABDLY) == 0;
  return (now.c_oflag & OPOST) == 0 || (now.c_oflag & ONLCR) == 0;
}

ColorMode ColoursOf() {
  const int colors = tigetnum(const_cast<char*>("colors")), pairs = tigetnum(const_cast<char*>("pairs"));
  const bool sets = (!TerminfoString("setaf").empty() && !TerminfoString("setab").empty()) ||
                    (!TerminfoString("setf").empty() && !TerminfoString("setb").empty());
  if (!sets || colors <= 0 || pairs <= 0) return ColorMode::Mono;
  return ColorModeFor(colors, pairs);
}

// SIGWINCH is read from a descriptor beside the keyboard, so a resize is handled where keys are.
int WatchResize() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGWINCH);
  if (sigprocmask(SIG_BLOCK, &set, nullptr) != 0) return -1;
  return signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
}

std::string RestoreSequence(const TerminalState& t) {
  std::string reset = t.metaAsk.restore;  // before the alternate screen is left, as in Shutdown
  if (t.tabs) reset += UsualTabStops();
  if (t.modifyOtherKeys) reset += kModifyOtherKeysReset;
  reset += PenReset(t.output);
  reset += TerminfoString("cnorm");
  reset += TerminfoString("rmcup");
  return reset;
}

void FillRecord(Platform& p, const std::shared_ptr<TerminalState>& t) {
  Platform* pp = &p;
  t->screen = &p.screen;
  t->links = &p.links;
  p.keyPressed = [t, pp] {
    Show(*t, pp->screen);
    while (WaitForInput(*t, pp->screen, MonotonicMicros(), pp->watched)) {
      if (ResolvesToAKey(*t, *pp)) return true;
      t->ready.pop_front();
    }
    return false;
  };
  p.readKey = [t, pp]() -> uint8_t {
    for (;;) {
      Show(*t, pp->screen);
      WaitForInput(*t, pp->screen, -1, pp->watched);
      if (std::optional<uint8_t> b = TakeByte(*t, *pp)) return *b;
    }
  };
  p.waitForKey = [t, pp](int ms) {
    Show(*t, pp->screen);
    return WaitForInput(*t, pp->screen, MonotonicMicros() + int64_t{std::max(ms, 0)} * 1000, pp->watched);
  };
  p.nowUtc = [] { return SystemUtc(); };
  p.monotonicMicros = [] { return MonotonicMicros(); };
  p.delayUntil = [t, pp](int64_t deadline) {
    // The keyboard sender keys a typed text without reading keys: a resize meanwhile is followed
    // here, or the screen would stay shifted and cut until the whole text was keyed.
    if (t->signalFd >= 0) ReadSignals(*t, pp->screen);
    Show(*t, pp->screen);
    SleepReadingInput(*t, deadline);
  };
  p.toneOn = [](int) {};  // the sidetone comes with the keyer's sound back end
  p.toneOff = [] {};
  p.portRead = [](uint16_t) -> uint8_t { return 0; };  // no keying port on this record yet
  p.portWrite = [](uint16_t, uint8_t) {};
  p.freeMemory = [] { return SystemFreeMemory(); };
  p.endProgram = [t](int exitCode, const std::string& report) { EndNow(*t, exitCode, report); };
  p.fileFaults = nullptr;
}

}  // namespace

MetaEscapeAsk MetaEscapeAskFor(std::string_view term, bool inTmux, bool inScreen) {
  if (!XtermLike(term)) return {};  // the Linux console and real VTs: nothing to ask
  if (inTmux || term.starts_with("tmux")) {
    // tmux's passthrough: the ESCs inside doubled.
    auto wrap = [](std::string_view ask) {
      std::string out = "\x1bPtmux;";
      for (char c : ask) out += c == '\x1b' ? std::string("\x1b\x1b") : std::string(1, c);
      return out + "\x1b\\";
    };
    return {wrap(kMetaSendsEscapeOn), wrap(kMetaSendsEscapeRestore)};
  }
  if (inScreen && term.starts_with("screen")) {
    auto wrap = [](std::string_view ask) { return "\x1bP" + std::string(ask) + "\x1b\\"; };
    return {wrap(kMetaSendsEscapeOn), wrap(kMetaSendsEscapeRestore)};
  }
  if (term.starts_with("xterm")) return {std::string(kMetaSendsEscapeOn), std::string(kMetaSendsEscapeRestore)};
  return {};
}

bool InstallTerminal(Platform& p, std::string* error) {
  std::setlocale(LC_ALL, "");
  if (!isatty(STDIN_FILENO)) return Refuse(error, "standard input is not a terminal");
  if (!isatty(STDOUT_FILENO)) return Refuse(error, "standard output is not a terminal");
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return Refuse(error, "TERM is not set");
  if (!CheckTerminalType(term, error)) return false;

  auto t = std::make_shared<TerminalState>();
  if (tcgetattr(STDIN_FILENO, &t->original) != 0) {
    del_curterm(cur_term);
    return Refuse(error, std::string("cannot read the terminal's modes: ") + std::strerror(errno));
  }
  CaptureStandardError(*t);
  t->active = true;
  bool tabsPassed = false;
  const bool lfKeepsColumn = SetTerminalModes(t->original, &tabsPassed);
  t->caps.colors = ColoursOf();
  t->caps.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  t->tabs = TabsUsable(tabsPassed);
  t->output = OutputCapsFromTerminfo(t->caps.colors, lfKeepsColumn, t->tabs);
  t->signalFd = WatchResize();
  t->modifyOtherKeys = XtermLike(term);
  const char* codeset = nl_langinfo(CODESET);
  t->decoder.keepMetaForms = true;
  t->decoder.latin1Input = std::strcmp(codeset, "ISO-8859-1") == 0 || std::strcmp(codeset, "ISO-8859-15") == 0;
  t->metaAsk = MetaEscapeAskFor(term, std::getenv("TMUX") != nullptr, std::getenv("STY") != nullptr);
  ArmTerminalRestore(t->original, RestoreSequence(*t), t->savedStderr, t->capturedStderr);
  // The alternate screen, the cursor shown; keys are read here, never through the description's
  // keypad mode.
  // A terminal whose line-drawing set is shifted in (SO) has it only once enacs has named it as the
  // second set; without that the frame is drawn as the letters q, x, l, k.
  // The ask for Esc-prefixed Alt before the alternate screen: tmux drops a passthrough while it
  // redraws the pane, as it does once the alternate screen is entered.
  std::string start = t->metaAsk.on + TerminfoString("smcup") + TerminfoString("enacs") + TerminfoString("sgr0") +
                      TerminfoString("cnorm");
  if (t->modifyOtherKeys) start += kModifyOtherKeysOn;
  WriteAll(STDOUT_FILENO, start);
  FillRecord(p, t);
  FollowSize(*t, p.screen);
  return true;
}

}  // namespace euhfc
