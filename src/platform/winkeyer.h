// A WinKeyer (WK2/WK3 host mode) on a serial line: 1200 baud, 8 data bits, no parity, 2 stop bits.
//
// The keyer times the elements; the logger queues text with buffered speed changes (1C) where the
// speed changes inside a message, reads the echo of each character as it is keyed and the status
// bytes (BUSY, BREAKIN for the paddle, XOFF), and follows the speed pot.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cw_device.h"

namespace euhfc {

namespace winkeyer {
constexpr uint8_t kAdmin = 0x00, kHostOpen = 0x02, kHostClose = 0x03;
constexpr uint8_t kSpeed = 0x02, kPttTiming = 0x04, kPotSetup = 0x05, kPinConfig = 0x09, kClear = 0x0A;
constexpr uint8_t kPtt = 0x18, kMerge = 0x1B, kBufferedSpeed = 0x1C;
constexpr uint8_t kStatusMask = 0xE0, kStatus = 0xC0, kPotMask = 0xC0, kPot = 0x80;
constexpr uint8_t kBusy = 0x04, kBreakIn = 0x02, kXoff = 0x01;
// PTT enabled, sidetone (bit 1, set when the sidetone is on), both key outputs.
constexpr uint8_t kPinsPttKeys = 0x0D, kPinsSidetone = 0x02;
constexpr int kPotLowest = 10, kPotRange = 31;  // the pot spans 10-41 WpM
constexpr int kLowestWpm = 5, kHighestWpm = 99;
constexpr int kAnswerMs = 500;  // the version byte after host open
}  // namespace winkeyer

struct WinKeyer {
  int fd = -1;
  std::string device;
  int version = 0;   // firmware version from host open (23 WK2, 30 WK3)
  int queued = 0;    // characters written and not yet echoed
  bool busy = false;
  bool awaitingBusy = false;  // text written and the keyer has not said busy since: an idle status
                              // byte then was on its way before the text arrived
  bool xoff = false;
  CwDeviceNews news;
  int bufferedWpm = 0;  // the speed of the last text queued (0: none yet)
  int setWpm = 0;
  int leadMs = -1;
  int sidetone = -1;
  std::string echoed;  // what the keyer echoed, for the tests and the sending display
};

// The bytes for a text: the understood sign '"' as the merged letters S and N; characters the
// keyer would key as something else are left out.
std::string WinKeyerText(std::string_view text);
// One byte from the keyer: a status byte, a speed-pot byte or an echoed character.
void WinKeyerByte(WinKeyer& wk, uint8_t b);
// The command bytes for the PTT lead (10 ms units, rounded up, at most 2.5 s) with no tail.
std::string WinKeyerPttTiming(int leadMs);

// Opens the device at 1200 8N2, opens the host mode and waits for the version byte; why says what
// went wrong ("" on success).
bool OpenWinKeyer(WinKeyer& wk, const std::string& device, std::string* why);
// Clears the buffer and closes the host mode, then the device.
void CloseWinKeyer(WinKeyer& wk);
void ServeWinKeyer(WinKeyer& wk);
// Fills the keyer operations of the record; wk must outlive it.
void InstallWinKeyer(CwDevice& d, WinKeyer& wk);
// The back end's open (keyer_back_ends.h): a WinKeyer of its own on the device, installed in d.
struct KeyingLines;
bool OpenWinKeyerDevice(const KeyingLines& lines, const std::string& device, CwDevice& d, std::string* why);

}  // namespace euhfc
