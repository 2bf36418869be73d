// The voice keyer's sound: recordings read through libsndfile, played and captured through ALSA.
// Both run as polled state machines from the key wait, like the rig link: a start writes the first
// samples at once, each poll hands the device what it takes without blocking, and a message lasts as
// long as its recording by the monotonic clock, so a device that does not pace (ALSA's null or file
// plugin) keeps the QSO cycle's timing. Every call takes the time from the caller (the platform's
// monotonicMicros), so the headless platform's virtual clock drives it the same way.
//
// A device is named as ALSA names it (default, pulse, plughw:1, a name of an asoundrc); it is opened
// through ALSA's plug layer where the device itself cannot take the recording's rate or channels.
// ALSA's own error print is silenced: the screen is the terminal, its notes go to the CW line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/platform.h"

typedef struct _snd_pcm snd_pcm_t;  // ALSA's handle (alsa/asoundlib.h), kept out of the callers

namespace euhfc {

// ---- voice/Voice.ini ----
// "KEY = VALUE" lines, keys in any case, blanks around both trimmed; a line starting with ';' or '#'
// is a comment. Output and Input are read here; every other key is handed on in otherKeys for the
// logger's side (the spoken call's parts), in file order, its key upper-cased.
inline constexpr std::string_view kVoiceFolder = "voice";
inline constexpr std::string_view kVoiceIniName = "Voice.ini";
inline constexpr std::string_view kDefaultSoundDevice = "default";

struct VoiceSettings {
  std::string output = std::string(kDefaultSoundDevice);
  std::string input = std::string(kDefaultSoundDevice);
  std::vector<std::pair<std::string, std::string>> otherKeys;
  int firstBadLine = 0;  // the number of the first line that is no "KEY = VALUE"; 0 when none
};
VoiceSettings ReadVoiceIni(const std::vector<std::string>& lines);

// ---- Recordings ----
// A recording longer than this, or a file larger than kRecordingByteLimit, is refused: a message is
// seconds long, and a stray hour-long file must not take the memory or the transmitter.
inline constexpr int kRecordingSecondsLimit = 60;
inline constexpr int64_t kRecordingByteLimit = 64LL * 1024 * 1024;

// Samples as 16-bit, interleaved when the file has more than one channel (a float or 24-bit file is
// converted by libsndfile).
struct Recording {
  std::vector<int16_t> samples;
  int rate = 0;
  int channels = 0;
  int64_t frames = 0;
  int durationMs = 0;
};

enum class RecordingStatus { Loaded, Missing, Refused };
struct LoadedRecording {
  RecordingStatus status = RecordingStatus::Missing;
  Recording recording;
  std::string problem;  // for the CW line: "F1.wav: damaged or no sound file", "F1.wav is a FIFO"...
};
// Reads path without ever waiting on it: a name that is no regular file (a FIFO, a folder, a device,
// a link to nothing) is refused before it is opened, and the open itself does not block.
LoadedRecording LoadRecording(const std::string& path);
// "F1.wav" for "voice/F1.wav": the name a note shows.
std::string RecordingName(const std::string& path);

// The part in the message's format: channels mixed down or copied, the rate changed by linear
// interpolation (ALSA converts the message as a whole for the device).
Recording ConvertRecording(const Recording& from, int rate, int channels);

// ---- Playback ----
// How much sound the device is given ahead: the key wait must poll within kVoicePollMs.
inline constexpr int kVoiceBufferMs = 200;
inline constexpr int kVoicePollMs = 50;

enum class VoiceState { Idle, Playing, Ended, Failed };

struct VoicePlayer {
  std::string device;         // the output as named in Voice.ini
  snd_pcm_t* pcm = nullptr;   // kept open between messages of the same format
  int pcmRate = 0, pcmChannels = 0;
  std::vector<Recording> parts;  // played back to back in the open device's format
  size_t part = 0;
  int64_t frame = 0;          // the next frame of parts[part] to hand over
  int64_t framesWritten = 0;  // of the whole message
  int64_t totalFrames = 0;
  int64_t startMicros = 0;
  int64_t endMicros = 0;      // start + the message's length: the earliest it can be over
  VoiceState state = VoiceState::Idle;
  std::string problem;        // why it failed: names the device once
};

// What a poll tells the caller: the state and how far the message is, for the CW line.
struct VoiceProgress {
  VoiceState state = VoiceState::Idle;
  int elapsedMs = 0;
  int totalMs = 0;
  std::string problem;  // set once, with the poll (or start) that failed
};

// Opens the device in the format the parts start in (the first part with sound), when it is not open
// in it already: the check before the transmitter is keyed. False with player.problem (the device
// named once) when it cannot be opened or the parts hold no sound.
bool OpenPlayback(VoicePlayer& player, const std::vector<Recording>& parts);
// Starts the parts as one message (the first part's rate and channels; a later part of another
// format is converted to them): opens the device when it is not open in that format, writes the first
// samples before it returns. False with player.problem when the device cannot be opened or the parts
// hold no sound; nothing is played then.
bool StartPlayback(VoicePlayer& player, std::vector<Recording> parts, int64_t nowMicros);
// Hands the device what it takes without waiting; Ended once every sample is written and the
// recording's length has passed by the clock, Failed when the device is lost (its note in problem).
VoiceProgress PollPlayback(VoicePlayer& player, int64_t nowMicros);
// Stops at once: the samples queued in the device are dropped. The device stays open.
void StopPlayback(VoicePlayer& player);
// The longest the key wait may sleep before the player wants its next poll; -1 when idle.
int PlaybackWaitMs(const VoicePlayer& player, int64_t nowMicros);
// Closes the device (at the end of the program, or when Voice.ini names another one).
void ClosePlayer(VoicePlayer& player);

// ---- Recording from the microphone ----
inline constexpr int kCaptureSecondsLimit = 30;
inline constexpr int kCaptureRate = 16000;  // mono: an SSB voice is 300-2700 Hz

struct VoiceRecorder {
  std::string device;  // the input as named in Voice.ini
  snd_pcm_t* pcm = nullptr;
  int rate = kCaptureRate;
  std::vector<int16_t> samples;  // mono
  int64_t startMicros = 0;
  int level = 0;  // peak of the last poll's samples, 0..100
  VoiceState state = VoiceState::Idle;  // Playing: capturing
  std::string problem;
};

struct CaptureProgress {
  VoiceState state = VoiceState::Idle;  // Playing while it captures, Ended at the 30 s limit
  int elapsedMs = 0;
  int level = 0;  // 0..100, for the level bar
  std::string problem;
};

// The level bar's figure of a peak sample value: -60 dBFS and below 0, full scale 100.
int LevelOfPeak(int peak);

// Opens the input device and starts capturing. False with recorder.problem when it cannot be opened.
bool StartCapture(VoiceRecorder& recorder, const std::string& device, int64_t nowMicros);
// Takes what the device has, never more than the clock allows (a device that does not pace gives
// all it has at once); stops itself at kCaptureSecondsLimit.
CaptureProgress PollCapture(VoiceRecorder& recorder, int64_t nowMicros);
// Closes the device; the samples taken stay in the recorder.
void StopCapture(VoiceRecorder& recorder);
// A 16-bit PCM WAV file's bytes.
std::string WavFileBytes(const std::vector<int16_t>& samples, int rate, int channels);
// Writes the samples as path by the safe replace (a temporary beside it, flushed, renamed over it):
// the old recording stays whole until the new one is on disk. The failure is returned.
std::optional<IoError> SaveCapture(Platform& p, const VoiceRecorder& recorder, const std::string& path);

}  // namespace euhfc
