// The real cwdaemon (Debian's, with the device that does nothing and no sound) on a free loopback
// port for the keyer tests, its debug output in a file.
#pragma once

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/cwdaemon_link.h"

namespace euhfc::test {

constexpr const char* kCwDaemon = "/usr/sbin/cwdaemon";

inline int FreeUdpPort() {
  int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

// One cwdaemon in the foreground, its debug output in a file; ended by its pid.
struct Daemon {
  pid_t pid = -1;
  int port = 0;
  std::string log;
  Daemon() {
    port = FreeUdpPort();
    log = ::testing::TempDir() + "cwdaemon_" + std::to_string(::getpid()) + "_" + std::to_string(port) + ".txt";
    pid = ::fork();
    if (pid == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDOUT_FILENO);
      const std::string p = std::to_string(port);
      ::execl(kCwDaemon, kCwDaemon, "-n", "-d", "null", "-x", "n", "-p", p.c_str(), "-iiii", "-f", log.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~Daemon() {
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
    std::remove(log.c_str());
  }
  std::string Where() const { return "127.0.0.1:" + std::to_string(port); }
  std::string Output() const {
    std::ifstream in(log);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Opens the link, giving the daemon the moment it needs to bind its port.
  bool Open(CwDaemonLink& link, std::string* why) {
    for (int i = 0; i < 40; ++i) {
      if (OpenCwDaemon(link, Where(), why)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
};

}  // namespace euhfc::test
