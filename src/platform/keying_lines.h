// The transmitter's key and PTT lines on Linux, in place of the PC's port registers.
//
// COM1-COM4 are /dev/ttyS0-/dev/ttyS3: DTR is the key, RTS the PTT, set through TIOCMGET/TIOCMSET on
// a device opened without becoming its controlling terminal and without touching its line settings.
// LPT1 and LPT2 are /dev/parport0 and /dev/parport1 through ppdev: the port is claimed and the
// control register patterns are written with PPWCONTROL (read back with PPRCONTROL).
//
// The optional file "Keylines.ini" in the contest folder names another device for any choice, one
// line each ("COM1 = /dev/ttyUSB0"); blank lines and lines starting with ';' or '#' are skipped.
//
// A line may name a keyer that times the elements itself instead of a device: "COM3 = winkeyer:/dev/ttyUSB0"
// (a WinKeyer on that serial device), "COM4 = cwdaemon:127.0.0.1:6789" (cwdaemon at that address),
// "LPT2 = rig" (the radio's own keyer through rigctld). Such a choice resolves to no register and
// sets the platform's keyer device instead.
//
// The keyer sees a register address as on the PC; only the address of the one open device reaches
// it. A device that is missing, cannot be opened or is no key line resolves to address 0 with a
// reason; the CW port screen shows it and asks again, a stored choice taken as it is keys nothing.
//
// The system console (the ttys behind /dev/console) is never opened as a key line: on a machine
// whose serial console is /dev/ttyS0, COM1's DTR and RTS are the console's modem lines.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "platform/cw_device.h"
#include "platform/keyer_back_ends.h"
#include "platform/platform.h"

namespace euhfc {

constexpr int kPortChoices = 7;  // 1-4 COM1-COM4, 5-6 LPT1-LPT2, 7 NONE
constexpr std::string_view kKeyLinesFileName = "Keylines.ini";

// The register the keyer writes for each choice, at the PC's usual base addresses: the modem control
// register (base + 4) of a serial port, the control register (base + 2) of a parallel port.
constexpr std::array<uint16_t, kPortChoices + 1> kPortRegister = {0,     0x3FC, 0x2FC, 0x3EC,
                                                                   0x2EC, 0x37A, 0x27A, 0};
constexpr std::array<std::string_view, kPortChoices + 1> kPortChoiceNames = {
    "", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "NONE"};
constexpr bool IsParallelChoice(int choice) { return choice == 5 || choice == 6; }
// NONE has no register; a device named for it in Keylines.ini is keyed as a serial line here.
constexpr uint16_t kNamedNoneRegister = 0x1FC;

enum class LineKind : uint8_t { None, Serial, Parallel };

struct KeyerName {
  const KeyerBackEnd* backEnd = nullptr;  // the row of kKeyerBackEnds; null: a key line
  std::string where;  // the device (a key line, a WinKeyer) or the address (cwdaemon)
};
// What a Keylines.ini name says: a row's word alone or followed by ':' and where ("winkeyer:DEVICE",
// "cwdaemon:HOST:PORT", "cwdaemon" for the local one, "rig"), anything else a key-line device. The
// keyer names take any case.
KeyerName ParseKeyerName(std::string_view name);

struct KeyingLines {
  std::string folder = ".";  // the contest folder, where Keylines.ini is looked for
  std::string sysRoot = "/sys";  // where sysfs names the console's ttys
  int fd = -1;
  LineKind kind = LineKind::None;
  uint16_t address = 0;  // the register address handed out for the open device
  std::string device;
  bool realTime = false;         // the real-time scheduling class is held (while the transmitter is keyed)
  bool realTimeRefused = false;  // the system refused it once: not asked again
  // The keyer device opened last, with its back end's state; after a close it sends nothing more.
  CwDevice keyer;
  CwDevice* keyerDevice = nullptr;  // &keyer while a keyer device is open
  int watchedFd = -1;               // its descriptor in the platform's watched list
  // The radio's keyer, set by whoever holds the rig connection: where it is ("HOST:PORT"; "" when no
  // radio is configured) and opening it into the device record (false with the reason in why).
  std::function<std::string()> rigWhere;
  std::function<bool(CwDevice& d, std::string* why)> openRig;
};

// The device names of Keylines.ini lines, by choice (empty: the default). Unknown names are skipped.
std::array<std::string, kPortChoices + 1> ParseDeviceNames(const std::vector<std::string>& lines);
// The device a choice uses: the file's name for it, else the default ("" for NONE).
std::string DeviceForChoice(const KeyingLines& lines, int choice);

// A reason fits the CW port screen's note line: a long device name is cut at its start.
constexpr size_t kReasonWidth = 44;

// Why a choice cannot be used, said without opening anything; only a missing permission is
// reported ("" otherwise).
std::string KeyingLineNote(const KeyingLines& lines, int choice);
// What the choice keys through when it names a keyer device ("" for a key line).
std::string KeyerThrough(const KeyingLines& lines, int choice);
// The device behind a choice as the CW port screen lists it, at most width characters: the key
// line's device ("/dev/ttyS0"), the keyer and where it is ("cwdaemon 127.0.0.1:6789"), or for NONE
// without a device, that nothing is keyed. A long device name loses its start.
std::string PortDevice(const KeyingLines& lines, int choice, size_t width);
constexpr std::string_view kNoKeyLine = "no key line (sidetone only)";

// The console tty a character device number belongs to: one of the names in
// SYSROOT/class/tty/console/active whose SYSROOT/class/tty/NAME/dev holds that major:minor, or
// "console" for /dev/console itself; "" when the device is none of them.
std::string ConsoleTtyOf(dev_t device, const std::string& sysRoot);
// Why device cannot be a key line because it is the system console ("" when it is not), said from
// its device number alone: nothing is opened.
std::string ConsoleRefusal(const KeyingLines& lines, const std::string& device);
// The text shown for the radio's keyer when nothing holds a rig connection.
constexpr std::string_view kRigNotReady = "rig: needs Rig.ini (rigctld)";

// Why an open failed with errno error, as one line.
std::string OpenFailureText(const std::string& device, int error, LineKind kind);

// Closes the line in use, then opens the device of the choice. Returns its register address, or 0
// with the reason in why: the device and what is wrong with it (missing, no access, not a serial
// line or parallel port, no modem lines, the logger's own terminal, the system console).
uint16_t ResolveKeyingLine(KeyingLines& lines, int choice, std::string* why);
// The register as the PC shows it: the modem control bits DTR (0x01) and RTS (0x02) of a serial
// line, the low four control bits of a parallel port. Any other address reads 0 and writes nothing;
// a failing device is written silently (the keying goes on with sidetone only).
uint8_t ReadKeyingRegister(KeyingLines& lines, uint16_t address);
void WriteKeyingRegister(KeyingLines& lines, uint16_t address, uint8_t value);
void CloseKeyingLine(KeyingLines& lines);

// Serial modem bits <-> the PC's modem control register (pure; DTR and RTS only).
uint8_t ModemBitsToRegister(int tiocm);
int RegisterToModemBits(int tiocm, uint8_t value);

// Makes the record's delayUntil exact to a few microseconds, as a key line keyed without a thread of
// its own needs (key_line_timer): it sleeps (and so redraws the screen) until shortly before the
// deadline and spins the rest; the process's timer slack is set to the least the kernel allows.
constexpr int64_t kSpinMicros = 300;
void InstallPreciseDelay(Platform& p);

// Asks for the real-time scheduling class at its lowest priority for the calling thread, where the
// system grants it (root, or a user with an rtprio limit such as the audio group), so that other
// programs do not delay an element by milliseconds; true when granted. Children do not inherit it.
bool RequestRealTimeScheduling();
void ReleaseRealTimeScheduling();

// The register value keys the transmitter: PTT or key on (RTS or DTR of a serial line, strobe of a
// parallel port; the idle patterns and the restored values have neither).
bool TransmitterKeyed(LineKind kind, uint8_t value);
// After a write to the open line: real-time scheduling is held exactly while the transmitter is
// keyed, so that the long work of the logger (a restore, a rewrite, the sound thread started at
// start-up) never runs in the real-time class.
void FollowTransmitter(KeyingLines& lines, uint16_t address, uint8_t value);

// Puts the keyer device open now (or none) on the platform: its keyerDevice and its descriptor in
// the watched list.
void FollowKeyerDevice(Platform& p, KeyingLines& lines);

// Fills portRead, portWrite, resolvePort, portNote, portThrough and portDevice of the record (the timing of the line is
// InstallKeyLineTimer's); lines must outlive it.
void InstallKeyingLines(Platform& p, KeyingLines& lines);

}  // namespace euhfc
