// The terminal put back on the ways out that bypass the normal end: every signal that ends a process
// by default (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM and the like), a
// crash (SIGSEGV, SIGBUS, SIGFPE, SIGABRT, ...) and a stray exit(). The normal end (the platform's
// endProgram) disarms it first.
#pragma once

#include <termios.h>

#include <cstddef>
#include <string_view>

namespace euhfc {

// Remembers the terminal's original modes and the bytes that undo the screen, installs the handlers.
// On a signal the modes and the screen are restored, what was captured from standard error while the
// screen was up (capturedFd, -1 for none) and a one-line note go to stderrFd (the real standard error),
// and the signal then ends the process as it would have.
void ArmTerminalRestore(const termios& original, std::string_view resetSequence, int stderrFd, int capturedFd);
void DisarmTerminalRestore();

// The key line in use, so that an end by signal or crash never leaves the transmitter keyed: the
// handler writes the line's last idle value back (parallel) or drops DTR and RTS (serial).
void ArmKeyLineRelease(int fd, bool parallel, unsigned char idleControl);
void DisarmKeyLineRelease();
// Brackets every write of the key line, from whichever thread: false once an ending signal has
// released the line (the write is then skipped and nothing keys the transmitter again); the
// handler waits for a write under way to end before it releases the line.
bool BeginKeyLineWrite();
void EndKeyLineWrite();

// Lets go of the key line and the keyer device now, as an ending signal does: for the program's own
// ends (the terminal gone, a failed I/O check), which may come in the middle of a message.
void ReleaseTransmitter();

// The keyer that times the elements itself (a WinKeyer, cwdaemon): on a signal or a stray exit the
// bytes (at most 16) are written to fd, so that it stops keying, drops its PTT and lets go of the host
// mode; second (at most 16 bytes), when given, is written after them as a write of its own.
void ArmDeviceRelease(int fd, const char* bytes, size_t size, const char* second = nullptr, size_t secondSize = 0);
void DisarmDeviceRelease();
// Disarms the release when it is armed on fd (the connection is being closed).
void DisarmDeviceReleaseOn(int fd);
// The descriptor the release would write to now; -1 when none is armed.
int DeviceReleaseFd();

}  // namespace euhfc
