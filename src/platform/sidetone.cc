#include "platform/sidetone.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <libcw.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

namespace euhfc {

namespace {

// ALSA reports its failures through a handler that prints to standard error by default.
extern "C" void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  // Loaded with the same name libcw loads it by, so both see one library and one handler.
  void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) set(SilentAlsaError);
  // The handle is kept: closing it could unload the library and drop the handler.
}

// Standard error goes to /dev/null while the sound libraries are probed.
struct QuietStderr {
  int saved = -1;
  QuietStderr() {
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    saved = ::dup(STDERR_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::close(null);
  }
  ~QuietStderr() {
    if (saved < 0) return;
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
  }
};

// The terminal the logger runs on is a Linux virtual console whose buzzer we may sound.
bool OnLinuxConsole(std::string* device) {
  int mode = 0;
  if (!::isatty(STDIN_FILENO) || ::ioctl(STDIN_FILENO, KDGETMODE, &mode) != 0) return false;
  const char* name = ::ttyname(STDIN_FILENO);
  if (!name) return false;
  *device = name;
  return true;
}

// A sound card, a sound server or an OSS device is there to try: without any, libcw would only
// walk through the sound libraries' configuration to find nothing.
bool SoundSystemPresent() {
  if (::access("/dev/snd", F_OK) == 0 || ::access("/dev/dsp", F_OK) == 0) return true;
  if (std::getenv("PULSE_SERVER")) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime && ::access((std::string(runtime) + "/pulse/native").c_str(), F_OK) == 0;
}

bool TryGenerator(int system, const char* device) {
  if (cw_generator_new(system, device) != CW_SUCCESS) return false;
  if (cw_generator_start() == CW_SUCCESS) return true;
  cw_generator_delete();
  return false;
}

}  // namespace

bool StartSidetone(Sidetone& tone) {
  if (tone.ready) return true;
  QuietStderr quiet;
  std::string console;
  tone.system.clear();
  if (OnLinuxConsole(&console) && cw_is_console_possible(console.c_str()) &&
      TryGenerator(CW_AUDIO_CONSOLE, console.c_str())) {
    tone.system = "console";
  } else if (SoundSystemPresent()) {
    SilenceAlsa();
    if (TryGenerator(CW_AUDIO_SOUNDCARD, nullptr)) tone.system = "sound card";
  }
  if (tone.system.empty()) return false;
  tone.ready = true;
  cw_set_volume(CW_VOLUME_INITIAL);
  return true;
}

void StopSidetone(Sidetone& tone) {
  if (!tone.ready) return;
  SidetoneOff(tone);
  QuietStderr quiet;
  cw_generator_stop();
  cw_generator_delete();
  tone.ready = false;
  tone.system.clear();
}

void SidetoneOn(Sidetone& tone, int hz) {
  if (!tone.ready || hz < 19 || tone.sounding) return;
  if (hz > CW_FREQUENCY_MAX) hz = CW_FREQUENCY_MAX;
  if (hz != tone.hz && cw_set_frequency(hz) == CW_SUCCESS) tone.hz = hz;
  cw_notify_straight_key_event(CW_KEY_STATE_CLOSED);
  tone.sounding = true;
}

void SidetoneOff(Sidetone& tone) {
  if (!tone.ready || !tone.sounding) return;
  cw_notify_straight_key_event(CW_KEY_STATE_OPEN);
  tone.sounding = false;
}

void InstallSidetone(Platform& p, Sidetone& tone) {
  StartSidetone(tone);
  p.toneOn = [&tone](int hz) { SidetoneOn(tone, hz); };
  p.toneOff = [&tone] { SidetoneOff(tone); };
}

}  // namespace euhfc
