// cwdaemon over UDP: speed ESC 2, abort ESC 4, PTT ESC a, PTT delay ESC d, text as it is. An echo
// request (ESC h and a tag) before each text says when what was queued has been keyed: cwdaemon
// answers the tag then ("break" after an abort).
//
// cwdaemon keys some characters of a text as prosigns or speed changes; only letters, digits, "/",
// "?" and blanks are sent as they are, the understood sign goes as its prosign "!", and nothing else
// ever reaches it.
#pragma once

#include <string>
#include <string_view>

#include "platform/cw_device.h"

namespace euhfc {

namespace cwdaemon {
constexpr char kEsc = '\x1b';
constexpr int kLowestWpm = 4, kHighestWpm = 60;
constexpr int kLongestPttDelayMs = 50;
constexpr int kAnswerMs = 300;  // the answer to the probe at open
constexpr int kDefaultPort = 6789;
}  // namespace cwdaemon

struct CwDaemonLink {
  int fd = -1;  // a UDP socket connected to the daemon
  std::string where;
  int lastTag = 0;       // the tag of the last echo request
  bool waiting = false;  // the text of lastTag is not yet keyed
  // Answers still owed for aborts of an awaited text: cwdaemon answers such an abort with "break",
  // or with the tag when the text ended just before; either may come after the next text was sent.
  int abortsOwed = 0;
  int abortedTag = 0;
  int wpm = 0;
  int pttDelayMs = -1;
  std::string received;  // the daemon's answers, for the tests
};

// The text as it goes to the daemon.
std::string CwDaemonText(std::string_view text);
// "HOST:PORT" or "HOST" (the default port); the host a numeric address or "localhost". False when it
// is neither.
bool ParseCwDaemonAddress(std::string_view where, std::string* host, int* port);
// Connects and asks for an answer (an echo request and an abort, which keys nothing); why says what
// went wrong.
bool OpenCwDaemon(CwDaemonLink& link, const std::string& where, std::string* why);
void CloseCwDaemon(CwDaemonLink& link);
void ServeCwDaemon(CwDaemonLink& link);
void InstallCwDaemon(CwDevice& d, CwDaemonLink& link);
// The back end's open (keyer_back_ends.h): a link of its own to the daemon at where, installed in d.
struct KeyingLines;
bool OpenCwDaemonDevice(const KeyingLines& lines, const std::string& where, CwDevice& d, std::string* why);

}  // namespace euhfc
