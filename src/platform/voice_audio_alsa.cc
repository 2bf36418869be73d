// Playback and capture through ALSA, opened non-blocking and served by polls from the key wait.
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstdarg>

#include "platform/voice_audio.h"

namespace euhfc {

namespace {

// ALSA prints its own complaints on standard error, which is the screen; its notes go to the CW
// line through the problem texts instead.
void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

constexpr int kCaptureBufferMs = 500;
// A poll recovers from an underrun or overrun this many times at most before it calls the device lost.
constexpr int kRecoveriesPerPoll = 4;

std::string DeviceProblem(std::string_view what, const std::string& name, int error) {
  return std::string(what) + " " + name + ": " + snd_strerror(error);
}

// Whether the name can be put in quotes after "plug:" as it stands.
bool QuotableName(const std::string& name) {
  return std::none_of(name.begin(), name.end(),
                      [](char c) { return c == '"' || c == '\'' || c == '\\' || static_cast<unsigned char>(c) < ' '; });
}

// Opens name and sets it to 16-bit samples at rate and channels. A device that cannot take them
// itself (a hw: device) is opened once more through ALSA's plug layer, which converts.
snd_pcm_t* OpenPcm(const std::string& name, snd_pcm_stream_t stream, int rate, int channels, int bufferMs,
                   std::string& problem) {
  snd_lib_error_set_handler(SilentAlsaError);
  const std::string_view what = stream == SND_PCM_STREAM_PLAYBACK ? "sound output" : "sound input";
  const bool plugged = name.starts_with("plug");
  for (int attempt = 0; attempt < (plugged || !QuotableName(name) ? 1 : 2); ++attempt) {
    const std::string open = attempt == 0 ? name : "plug:\"" + name + "\"";
    snd_pcm_t* pcm = nullptr;
    int rc = snd_pcm_open(&pcm, open.c_str(), stream, SND_PCM_NONBLOCK);
    if (rc < 0) {
      problem = DeviceProblem(what, name, rc);
      return nullptr;  // a name ALSA does not know is not known through plug either
    }
    rc = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED,
                            static_cast<unsigned>(channels), static_cast<unsigned>(rate), 1,
                            static_cast<unsigned>(bufferMs) * 1000);
    if (rc >= 0) return pcm;
    problem = DeviceProblem(what, name, rc);
    snd_pcm_close(pcm);
  }
  return nullptr;
}

void Fail(VoicePlayer& player, int error) {
  player.problem = DeviceProblem("sound output", player.device, error) + " (lost)";
  player.state = VoiceState::Failed;
  if (player.pcm != nullptr) snd_pcm_drop(player.pcm);
}

// Hands the device as many frames as it takes now. False when the device is lost.
bool Feed(VoicePlayer& player) {
  int recoveries = 0;
  while (player.part < player.parts.size()) {
    const Recording& r = player.parts[player.part];
    snd_pcm_sframes_t room = snd_pcm_avail_update(player.pcm);
    if (room == -EAGAIN || room == 0) break;
    if (room > 0) {
      const int64_t frames = std::min<int64_t>(room, r.frames - player.frame);
      room = snd_pcm_writei(player.pcm, &r.samples[static_cast<size_t>(player.frame * r.channels)],
                            static_cast<snd_pcm_uframes_t>(frames));
      if (room == -EAGAIN) break;
    }
    if (room < 0) {
      // An underrun (the key wait was held up) costs a gap, not the message.
      if (++recoveries > kRecoveriesPerPoll || snd_pcm_recover(player.pcm, static_cast<int>(room), 1) < 0) {
        Fail(player, static_cast<int>(room));
        return false;
      }
      continue;
    }
    player.frame += room;
    player.framesWritten += room;
    if (player.frame >= r.frames) {
      ++player.part;
      player.frame = 0;
    }
  }
  // A message shorter than the buffer never fills it to the start threshold: start it by hand.
  if (player.framesWritten > 0 && snd_pcm_state(player.pcm) == SND_PCM_STATE_PREPARED) {
    const int rc = snd_pcm_start(player.pcm);
    if (rc < 0) {
      Fail(player, rc);
      return false;
    }
  }
  return true;
}

int MillisBetween(int64_t from, int64_t to) { return static_cast<int>(std::max<int64_t>(0, to - from) / 1000); }

VoiceProgress ProgressOf(const VoicePlayer& player, int64_t nowMicros) {
  VoiceProgress out;
  out.state = player.state;
  out.totalMs = MillisBetween(player.startMicros, player.endMicros);
  out.elapsedMs = std::min(out.totalMs, MillisBetween(player.startMicros, nowMicros));
  return out;
}

bool NoSound(const Recording& r) {
  return r.frames <= 0 || r.rate <= 0 || r.channels <= 0 ||
         r.samples.size() < static_cast<size_t>(r.frames * r.channels);
}

// The parts that hold sound, all in the first one's format.
void KeepPlayableParts(std::vector<Recording>& parts) {
  std::erase_if(parts, NoSound);
  if (parts.empty()) return;
  for (Recording& r : parts)
    if (r.rate != parts[0].rate || r.channels != parts[0].channels)
      r = ConvertRecording(r, parts[0].rate, parts[0].channels);
  std::erase_if(parts, NoSound);  // a part shorter than one frame at the message's rate
}

}  // namespace

bool OpenPlayback(VoicePlayer& player, const std::vector<Recording>& parts) {
  StopPlayback(player);
  player.problem.clear();
  const auto first = std::find_if_not(parts.begin(), parts.end(), NoSound);
  if (first == parts.end()) {
    player.problem = "nothing to play";
    player.state = VoiceState::Failed;
    return false;
  }
  if (player.pcm != nullptr && (player.pcmRate != first->rate || player.pcmChannels != first->channels))
    ClosePlayer(player);
  if (player.pcm != nullptr) return true;
  player.pcm =
      OpenPcm(player.device, SND_PCM_STREAM_PLAYBACK, first->rate, first->channels, kVoiceBufferMs, player.problem);
  if (player.pcm == nullptr) {
    player.state = VoiceState::Failed;
    return false;
  }
  player.pcmRate = first->rate;
  player.pcmChannels = first->channels;
  return true;
}

bool StartPlayback(VoicePlayer& player, std::vector<Recording> parts, int64_t nowMicros) {
  if (!OpenPlayback(player, parts)) return false;
  KeepPlayableParts(parts);
  if (parts.empty()) {
    player.problem = "nothing to play";
    player.state = VoiceState::Failed;
    return false;
  }
  const int rate = parts[0].rate;
  if (const int rc = snd_pcm_prepare(player.pcm); rc < 0) {
    Fail(player, rc);
    return false;
  }
  player.parts = std::move(parts);
  player.part = 0;
  player.frame = 0;
  player.framesWritten = 0;
  player.totalFrames = 0;
  for (const Recording& r : player.parts) player.totalFrames += r.frames;
  player.startMicros = nowMicros;
  player.endMicros = nowMicros + player.totalFrames * 1'000'000 / rate;
  player.state = VoiceState::Playing;
  return Feed(player);
}

VoiceProgress PollPlayback(VoicePlayer& player, int64_t nowMicros) {
  if (player.state != VoiceState::Playing) return ProgressOf(player, nowMicros);
  if (!Feed(player)) {
    VoiceProgress out = ProgressOf(player, nowMicros);
    out.problem = player.problem;
    return out;
  }
  if (player.framesWritten >= player.totalFrames && nowMicros >= player.endMicros) {
    // The clock says the message is over; a device that paces may still hold its last samples.
    snd_pcm_sframes_t delay = 0;
    const bool sounding = snd_pcm_delay(player.pcm, &delay) == 0 && delay > 0;
    if (!sounding || nowMicros >= player.endMicros + int64_t{kVoiceBufferMs} * 1000) {
      player.state = VoiceState::Ended;
      player.parts.clear();
    }
  }
  return ProgressOf(player, nowMicros);
}

void StopPlayback(VoicePlayer& player) {
  if (player.pcm != nullptr && player.state == VoiceState::Playing) snd_pcm_drop(player.pcm);
  player.parts.clear();
  if (player.state == VoiceState::Playing) player.state = VoiceState::Idle;
}

int PlaybackWaitMs(const VoicePlayer& player, int64_t nowMicros) {
  if (player.state != VoiceState::Playing) return -1;
  if (player.framesWritten < player.totalFrames) return kVoicePollMs;
  const int64_t left = player.endMicros - nowMicros;
  return static_cast<int>(std::clamp<int64_t>((left + 999) / 1000, 1, kVoicePollMs));
}

void ClosePlayer(VoicePlayer& player) {
  StopPlayback(player);
  if (player.pcm != nullptr) snd_pcm_close(player.pcm);
  player.pcm = nullptr;
  player.pcmRate = player.pcmChannels = 0;
}

bool StartCapture(VoiceRecorder& recorder, const std::string& device, int64_t nowMicros) {
  StopCapture(recorder);
  recorder.device = device;
  recorder.samples.clear();
  recorder.level = 0;
  recorder.problem.clear();
  recorder.pcm = OpenPcm(device, SND_PCM_STREAM_CAPTURE, recorder.rate, 1, kCaptureBufferMs, recorder.problem);
  if (recorder.pcm == nullptr) {
    recorder.state = VoiceState::Failed;
    return false;
  }
  if (const int rc = snd_pcm_start(recorder.pcm); rc < 0) {
    recorder.problem = DeviceProblem("sound input", device, rc);
    StopCapture(recorder);
    recorder.state = VoiceState::Failed;
    return false;
  }
  recorder.startMicros = nowMicros;
  recorder.state = VoiceState::Playing;
  return true;
}

namespace {

// Reads what the input has, up to allowed samples in all; the peak of what was read (-1: nothing).
// The device lost: Failed, with its note.
int TakeCaptured(VoiceRecorder& recorder, int64_t allowed) {
  int peak = -1, recoveries = 0;
  int16_t chunk[4096];
  while (static_cast<int64_t>(recorder.samples.size()) < allowed) {
    const int64_t want = std::min<int64_t>(allowed - static_cast<int64_t>(recorder.samples.size()), 4096);
    const snd_pcm_sframes_t n = snd_pcm_readi(recorder.pcm, chunk, static_cast<snd_pcm_uframes_t>(want));
    if (n == -EAGAIN || n == 0) break;
    if (n < 0) {
      // An overrun loses a moment of the recording, not the recording.
      if (++recoveries > kRecoveriesPerPoll || snd_pcm_recover(recorder.pcm, static_cast<int>(n), 1) < 0 ||
          snd_pcm_start(recorder.pcm) < 0) {
        recorder.problem = DeviceProblem("sound input", recorder.device, static_cast<int>(n)) + " (lost)";
        StopCapture(recorder);
        recorder.state = VoiceState::Failed;
        break;
      }
      continue;
    }
    for (snd_pcm_sframes_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(static_cast<int>(chunk[i])));
    recorder.samples.insert(recorder.samples.end(), chunk, chunk + n);
  }
  return peak;
}

}  // namespace

CaptureProgress PollCapture(VoiceRecorder& recorder, int64_t nowMicros) {
  CaptureProgress out;
  if (recorder.state == VoiceState::Playing) {
    const int64_t limit = int64_t{kCaptureSecondsLimit} * recorder.rate;
    const int64_t byClock = (nowMicros - recorder.startMicros) * recorder.rate / 1'000'000;
    const int peak = TakeCaptured(recorder, std::min(limit, byClock));
    if (peak >= 0) recorder.level = LevelOfPeak(peak);
    if (recorder.state == VoiceState::Failed) out.problem = recorder.problem;
    if (recorder.state == VoiceState::Playing && static_cast<int64_t>(recorder.samples.size()) >= limit)
      StopCapture(recorder);
  }
  out.state = recorder.state;
  out.level = recorder.level;
  out.elapsedMs = static_cast<int>(static_cast<int64_t>(recorder.samples.size()) * 1000 / recorder.rate);
  return out;
}

void StopCapture(VoiceRecorder& recorder) {
  if (recorder.pcm != nullptr) {
    snd_pcm_drop(recorder.pcm);
    snd_pcm_close(recorder.pcm);
  }
  recorder.pcm = nullptr;
  if (recorder.state == VoiceState::Playing) recorder.state = VoiceState::Ended;
}

}  // namespace euhfc
