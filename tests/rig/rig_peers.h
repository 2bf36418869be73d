// Peers for the rig tests, all on loopback: the real rigctld with hamlib's dummy radio (model 1, no
// device opened) on a free port, and fake peers that hang, close the connection or answer errors.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "rig/rig_daemon.h"

namespace euhfc::test {

// A blocking connection for the test's own talk to a peer.
inline int ConnectLoopback(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  timeval tv{2, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  return fd;
}

// Sends one extended request and reads its reply up to its RPRT line.
inline std::string Ask(int fd, const std::string& request) {
  if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) < 0) return "";
  std::string reply;
  char buffer[512];
  while (!RigReplyComplete(reply)) {
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    reply.append(buffer, static_cast<size_t>(n));
  }
  return reply;
}

// rigctld -m 1 -P RIG -T 127.0.0.1 -t PORT, ended by its id when the test ends.
struct DummyRig {
  pid_t pid = -1;
  int port = 0;
  int control = -1;  // the test's own connection: sets and reads the dummy radio

  explicit DummyRig(int chosenPort = 0) {
    port = chosenPort != 0 ? chosenPort : FreeLoopbackPort();
    pid = fork();
    if (pid == 0) {
      execlp("rigctld", "rigctld", "-m", "1", "-P", "RIG", "-T", "127.0.0.1", "-t", std::to_string(port).c_str(),
             static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 300 && control < 0; ++i) {
      control = ConnectLoopback(port);
      if (control < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~DummyRig() {
    if (control >= 0) ::close(control);
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  std::string address() const { return "127.0.0.1:" + std::to_string(port); }
  void Set(long long hz, const std::string& mode) {
    Ask(control, "+F " + std::to_string(hz) + "\n");
    Ask(control, "+M " + mode + " 0\n");
  }
  std::string Get(const std::string& request, const std::string& key) {
    return ParseRigReply(Ask(control, request), key).value;
  }
};

enum class FakeStyle { Hang, Close, Error };

// A peer that accepts connections and then hangs (reads, never answers), closes each connection
// after its first request, or answers every command with "RPRT -11".
struct FakeRig {
  int listener = -1;
  int port = 0;
  FakeStyle style;
  std::atomic<bool> stop{false};
  std::atomic<int> connections{0};
  std::thread thread;

  explicit FakeRig(FakeStyle s) : style(s) {
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(listener, reinterpret_cast<sockaddr*>(&a), &size);
    port = ntohs(a.sin_port);
    ::listen(listener, 8);
    thread = std::thread([this] { Serve(); });
  }
  ~FakeRig() {
    stop = true;
    thread.join();
    ::close(listener);
  }
  std::string address() const { return "127.0.0.1:" + std::to_string(port); }

  void Serve() {
    std::vector<int> peers;
    while (!stop) {
      std::vector<pollfd> fds = {{listener, POLLIN, 0}};
      for (int p : peers) fds.push_back({p, POLLIN, 0});
      if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
      if (fds[0].revents & POLLIN) {
        peers.push_back(::accept(listener, nullptr, nullptr));
        ++connections;
      }
      for (size_t i = 1; i < fds.size(); ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
        char buffer[256];
        ssize_t n = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
        // Each command of a request answered in turn, as rigctld does.
        for (ssize_t c = 0; n > 0 && style == FakeStyle::Error && c < n; ++c) {
          if (buffer[c] != '\n') continue;
          const std::string reply = "get_freq:\nRPRT -11\n";
          ::send(fds[i].fd, reply.data(), reply.size(), MSG_NOSIGNAL);
        }
        if (n <= 0 || style == FakeStyle::Close) {
          ::close(fds[i].fd);
          std::erase(peers, fds[i].fd);
        }
      }
    }
    for (int p : peers) ::close(p);
  }
};

// A peer that runs a script on each connection it accepts, one connection at a time (the script
// returns: the connection closes). Scripts talk through the helpers below, which give up when the
// peer is ending.
struct ScriptedPeer {
  using Script = std::function<void(ScriptedPeer& peer, int fd, int connection)>;
  int listener = -1;
  int port = 0;
  Script script;
  std::atomic<bool> stop{false};
  std::atomic<int> connections{0};
  std::thread thread;

  explicit ScriptedPeer(Script s) : script(std::move(s)) {
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(listener, reinterpret_cast<sockaddr*>(&a), &size);
    port = ntohs(a.sin_port);
    ::listen(listener, 8);
    thread = std::thread([this] { Serve(); });
  }
  ~ScriptedPeer() {
    stop = true;
    thread.join();
    ::close(listener);
  }
  std::string address() const { return "127.0.0.1:" + std::to_string(port); }

  // One request line from the host; "" when the host closed or the peer is ending.
  std::string ReadLine(int fd) {
    std::string line;
    while (!stop) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      char c = 0;
      if (::recv(fd, &c, 1, 0) != 1) return "";
      line += c;
      if (c == '\n') return line;
    }
    return "";
  }
  // Sends all of text; false when the host has gone (or the peer is ending).
  bool Send(int fd, std::string_view text) {
    while (!text.empty() && !stop) {
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      ssize_t n = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n <= 0) return false;
      text.remove_prefix(static_cast<size_t>(n));
    }
    return !stop;
  }
  // Waits ms, or less when the peer is ending.
  void Pause(int ms) {
    for (int i = 0; i < ms && !stop; i += 5) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  void Serve() {
    while (!stop) {
      pollfd p{listener, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const int fd = ::accept(listener, nullptr, nullptr);
      if (fd < 0) continue;
      // The replies to one request go out as written, not held back for the host's acknowledgement.
      const int one = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      script(*this, fd, connections++);
      ::close(fd);
    }
  }
};

// A flood: what a peer sends unasked from the moment it is connected, as fast as the host takes it.
inline void FloodFromConnect(ScriptedPeer& peer, int fd, int) {
  const std::string lines = [] {
    std::string s;
    for (int i = 0; i < 64; ++i) s += "RPRT 0\n";
    return s;
  }();
  while (peer.Send(fd, lines)) {
  }
}

}  // namespace euhfc::test
