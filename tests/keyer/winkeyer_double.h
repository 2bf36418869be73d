// A WinKeyer on a pseudo-terminal, speaking the WK2/WK3 host protocol as the manuals give it: the
// version byte at host open, a status byte when it starts and stops sending (BUSY) and when the
// paddle breaks in (BREAKIN, the buffer dropped), the echo of each character as it is keyed, keyed at
// the speed in force (PARIS timing), buffered speed changes at their place, clear, and speed-pot bytes.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "keyer/morse.h"
#include "platform/machine.h"
#include "platform/winkeyer.h"

namespace euhfc::test {

class WinKeyerDouble {
 public:
  explicit WinKeyerDouble(const MorseTable& morse, int version = 23) : morse_(morse), version_(version) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    ::grantpt(master_);
    ::unlockpt(master_);
    slave_ = ::ptsname(master_);
    // Held open so the line stays up between the logger's opens.
    keep_ = ::open(slave_.c_str(), O_RDWR | O_NOCTTY);
    thread_ = std::thread([this] { Run(); });
  }
  ~WinKeyerDouble() {
    done_ = true;
    thread_.join();
    ::close(keep_);
    ::close(master_);
  }
  const std::string& Device() const { return slave_; }
  // Everything the host wrote, as raw bytes.
  std::string Received() {
    std::lock_guard<std::mutex> l(m_);
    return received_;
  }
  std::string Keyed() {
    std::lock_guard<std::mutex> l(m_);
    return keyed_;
  }
  bool HostOpen() {
    std::lock_guard<std::mutex> l(m_);
    return open_;
  }
  void Paddle() { paddle_ = true; }
  void TurnPot(int wpm) { pot_ = wpm; }

 private:
  void Out(uint8_t b) { (void)::write(master_, &b, 1); }

  // One command or character from the host; false while its argument bytes are still to come.
  bool Take(std::deque<uint8_t>& in) {
    const uint8_t c = in.front();
    const int arguments = c == 0x00 ? 1 : c == 0x02 || c == 0x09 || c == 0x18 || c == 0x1C ? 1
                        : c == 0x04 || c == 0x1B ? 2 : c == 0x05 ? 3 : 0;
    if (in.size() < static_cast<size_t>(arguments) + 1) return false;
    in.pop_front();
    uint8_t a = arguments > 0 ? in.front() : 0;
    for (int i = 0; i < arguments; ++i) in.pop_front();
    std::lock_guard<std::mutex> l(m_);
    if (c == 0x00 && a == winkeyer::kHostOpen) {
      open_ = true;
      Out(static_cast<uint8_t>(version_));
    } else if (c == 0x00 && a == winkeyer::kHostClose) {
      open_ = false;
    } else if (c == winkeyer::kSpeed) {
      wpm_ = a;
    } else if (c == winkeyer::kBufferedSpeed) {
      queue_.push_back(0x100 | a);
    } else if (c == winkeyer::kClear) {
      queue_.clear();
      until_ = 0;
    } else if (c == winkeyer::kMerge) {
      queue_.push_back('S');  // the merged pair, keyed and echoed as its two letters here
      queue_.push_back('N');
    } else if (c >= 0x20 && c < 0x80) {
      queue_.push_back(c);
    }
    return true;
  }

  // Keys the queue: a character takes its elements, the gaps between them and the gap after it.
  void Key(int64_t now) {
    std::lock_guard<std::mutex> l(m_);
    if (paddle_.exchange(false)) {
      queue_.clear();
      until_ = 0;
      Out(winkeyer::kStatus | winkeyer::kBusy | winkeyer::kBreakIn);
      busy_ = true;
    }
    if (pot_ != 0) {
      Out(static_cast<uint8_t>(winkeyer::kPot | (pot_.exchange(0) - winkeyer::kPotLowest)));
    }
    if (now < until_) return;
    while (!queue_.empty() && (queue_.front() & 0x100)) {
      buffered_ = queue_.front() & 0xFF;
      queue_.pop_front();
    }
    if (queue_.empty()) {
      if (busy_) Out(winkeyer::kStatus);
      busy_ = false;
      buffered_ = 0;
      return;
    }
    if (!busy_) Out(winkeyer::kStatus | winkeyer::kBusy);
    busy_ = true;
    const char c = static_cast<char>(queue_.front());
    queue_.pop_front();
    int units = 7 - 3;  // a word space on top of the gap after the character before
    if (c != ' ') {
      units = 2;
      for (char e : MorseElements(morse_, static_cast<uint8_t>(c))) units += (e == '3' ? 3 : 1) + 1;
    }
    const int wpm = buffered_ != 0 ? buffered_ : wpm_ != 0 ? wpm_ : 20;
    until_ = now + int64_t{units} * 1'200'000 / wpm;
    keyed_ += c;
    Out(static_cast<uint8_t>(c));
  }

  void Run() {
    std::deque<uint8_t> in;
    while (!done_) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 1) > 0 && (p.revents & POLLIN)) {
        uint8_t buffer[256];
        ssize_t n = ::read(master_, buffer, sizeof buffer);
        for (ssize_t i = 0; i < n; ++i) {
          in.push_back(buffer[i]);
          std::lock_guard<std::mutex> l(m_);
          received_ += static_cast<char>(buffer[i]);
        }
        while (!in.empty() && Take(in)) {
        }
      }
      Key(MonotonicMicros());
    }
  }

  const MorseTable& morse_;
  int version_;
  int master_ = -1, keep_ = -1;
  std::string slave_;
  std::thread thread_;
  std::atomic<bool> done_{false}, paddle_{false};
  std::atomic<int> pot_{0};
  std::mutex m_;
  std::string received_, keyed_;
  std::deque<int> queue_;
  bool open_ = false, busy_ = false;
  int wpm_ = 0, buffered_ = 0;
  int64_t until_ = 0;
};

}  // namespace euhfc::test
