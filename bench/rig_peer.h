// rigctld with hamlib's dummy radio on a free loopback port, for the benchmarks; ended by its id.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "rig/rig_daemon.h"

namespace euhfc {

// The constructor forks the daemon and returns once a TCP connection succeeds or the tries run
// out, so callers test up before using address(); the destructor stops the child.
struct BenchRig {
  pid_t pid = -1;
  int port = 0;
  bool up = false;

  BenchRig() {
    port = FreeLoopbackPort();
    pid = fork();
    if (pid == 0) {
      execlp("rigctld", "rigctld", "-m", "1", "-T", "127.0.0.1", "-t", std::to_string(port).c_str(),
             static_cast<char*>(nullptr));
      // Reached only when exec fails; _exit skips the exit handlers and stdio buffers copied from
      // the parent.
      _exit(127);
    }
    // 300 tries with 10 ms pauses: roughly 3 s before up stays false.
    for (int i = 0; i < 300 && !up; ++i) {
      int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(static_cast<uint16_t>(port));
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      up = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
      ::close(fd);
      if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~BenchRig() {
    // After a failed fork pid is -1, and kill(-1) would signal every process the user may signal.
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  std::string address() const { return "127.0.0.1:" + std::to_string(port); }
};

// A peer that floods: in a process of its own (so that its CPU is not the logger's), it accepts
// each connection and sends report lines unasked as fast as they are taken, until the logger drops
// it; then the next connection.
struct BenchFloodPeer {
  pid_t pid = -1;
  int port = 0;

  BenchFloodPeer() {
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &size);
    port = ntohs(a.sin_port);
    ::listen(listener, 8);
    pid = fork();
    if (pid == 0) {
      std::string lines;
      for (int i = 0; i < 256; ++i) lines += "RPRT 0\n";
      for (;;) {
        const int fd = ::accept(listener, nullptr, nullptr);
        while (fd >= 0 && ::send(fd, lines.data(), lines.size(), MSG_NOSIGNAL) > 0) {
        }
        if (fd >= 0) ::close(fd);
      }
    }
    ::close(listener);
  }
  ~BenchFloodPeer() {
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  std::string address() const { return "127.0.0.1:" + std::to_string(port); }
};

}  // namespace euhfc
