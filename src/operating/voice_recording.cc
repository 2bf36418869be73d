// Recording a message from the microphone (Alt+R in SSB, then the message's key) and the F-key bar
// of the voice keyer.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "keyer/voice_keyer.h"
#include "operating/clock.h"
#include "operating/cw_mode.h"
#include "operating/entry_line.h"
#include "operating/logger.h"
#include "operating/sending.h"
#include "platform/files.h"
#include "platform/keys.h"

namespace euhfc {

namespace {

constexpr std::string_view kRecordPrompt = "Record: F1-F10 + - \\ A-Z 0-9";

// The recording a key after Alt+R records: a message's (F1-F10, "+", "-", "\") or a spoken letter,
// digit or "/"; empty for another key.
struct RecordTarget {
  std::string shown;
  std::string file;
};
// Entries 1 to 10 of kVoiceMessages belong to F1-F10 and 11 to 13 to "+", "-" and "\": for F3 the
// scan codes differ by 2, and adding 1 gives entry 3. This relies on F1 to F10 having consecutive
// scan codes.
RecordTarget TargetOfKey(Key k) {
  if (k >= key::kF1 && k <= key::kF10) {
    const auto& m = kVoiceMessages[static_cast<size_t>(ScanCode(k) - ScanCode(key::kF1) + 1)];
    return {std::string(m.shown), std::string(m.file)};
  }
  // Extended keys must go before the cast below: narrowed to a char, such a key could pass for a
  // letter or digit.
  if (IsExtended(k)) return {};
  const char c = static_cast<char>(k >= 'a' && k <= 'z' ? k - 'a' + 'A' : k);
  // 0 stands for "none of these three", so entry 0 is never chosen here and the character goes on
  // to the spoken ones.
  const int m = c == '+' ? 11 : c == '-' ? 12 : c == '\\' ? 13 : 0;
  if (m != 0) return {std::string(kVoiceMessages[m].shown), std::string(kVoiceMessages[m].file)};
  const std::string_view spoken = SpokenCharacterFile(c);
  if (spoken.empty()) return {};
  return {std::string(spoken), std::string(spoken)};
}

// Waits for the key that chooses the recording, the clock kept.
Key ChooseTarget(Logger& lg) {
  while (!WaitForEntryKey(lg, ShownClockWaitMs(lg))) PollShownClock(lg);
  return ReadPcKey(lg.platform);
}

bool MakeVoiceFolder(Logger& lg) {
  if (VoiceFolderThere()) return true;
  if (::mkdir(std::string(kVoiceFolder).c_str(), 0755) == 0) return true;
  ShowVoiceNote(lg.screen, std::string(kVoiceFolder) + ": " + std::strerror(errno));
  return false;
}

// Saved means only that the capture ended with its samples to be kept; the file is written later,
// by SaveRecording.
enum class CaptureEnd { Saved, Cancelled, Failed };

// Captures until a key (Esc cancels) or the limit, the level shown as it goes.
CaptureEnd Capture(Logger& lg, const RecordTarget& target) {
  VoiceRecorder& r = lg.voice.recorder;
  for (;;) {
    const CaptureProgress progress = PollCapture(r, lg.platform.monotonicMicros());
    if (progress.state == VoiceState::Failed) {
      ShowVoiceNote(lg.screen, target.shown + ": " + progress.problem);
      return CaptureEnd::Failed;
    }
    ShowRecordingLevel(lg.screen, target.shown, progress.elapsedMs, progress.level);
    // Playing also stands for a capture still running, so any other state but Failed ends it as a
    // recording to keep.
    if (progress.state != VoiceState::Playing) return CaptureEnd::Saved;  // the 30 s limit
    if (WaitForEntryKey(lg, kVoicePollMs)) {
      const Key k = ReadPcKey(lg.platform);
      return k == key::kEsc ? CaptureEnd::Cancelled : CaptureEnd::Saved;
    }
    PollShownClock(lg);
  }
}

void SaveRecording(Logger& lg, const RecordTarget& target) {
  const VoiceRecorder& r = lg.voice.recorder;
  // Checked before anything is written, so that an empty capture does not replace an earlier
  // recording.
  if (r.samples.empty()) {
    ShowVoiceNote(lg.screen, target.shown + ": nothing recorded, kept as it was");
    return;
  }
  const std::optional<IoError> error = SaveCapture(lg.platform, r, VoicePath(target.file));
  if (error) {
    ShowVoiceNote(lg.screen, IoReport(*error));
    return;
  }
  // Multiplying by 10 before the division keeps the tenths: 20000 samples at a rate of 8000 give
  // 25, shown as "2.5s"; the rest is cut off, not rounded. The max keeps a rate of 0 from dividing
  // by zero.
  const int tenths = static_cast<int>(r.samples.size() * 10 / static_cast<size_t>(std::max(r.rate, 1)));
  ShowVoiceNote(lg.screen, target.file + ".wav recorded " + std::to_string(tenths / 10) + "." +
                               std::to_string(tenths % 10) + "s");
}

}  // namespace

// Runs the whole dialogue and returns when the recording has ended. A key without a recording
// clears the prompt; a folder or capture that cannot be had leaves its reason on the screen.
void RecordVoiceMessage(Logger& lg) {
  ShowVoiceNote(lg.screen, kRecordPrompt);
  const RecordTarget target = TargetOfKey(ChooseTarget(lg));
  if (target.file.empty()) {
    ShowVoiceNote(lg.screen, "");
    return;
  }
  if (!MakeVoiceFolder(lg)) return;
  // Read before the capture starts, because StartCapture takes the input from these settings.
  ReadVoiceSettings(lg.platform, lg.voice);
  VoiceRecorder& r = lg.voice.recorder;
  if (!StartCapture(r, lg.voice.settings.input, lg.platform.monotonicMicros())) {
    ShowVoiceNote(lg.screen, target.shown + ": " + r.problem);
    return;
  }
  ShowVoiceNote(lg.screen, "Recording " + target.file + ".wav: any key ends, Esc cancels");
  const CaptureEnd end = Capture(lg, target);
  // Stopped after each of the three ends, and before SaveRecording reads the samples. After Failed
  // no further note is shown, so the reason from Capture is not written over here.
  StopCapture(r);
  ClearVoiceProgress(lg.screen);
  if (end == CaptureEnd::Cancelled) ShowVoiceNote(lg.screen, target.file + ".wav: cancelled, kept as it was");
  if (end == CaptureEnd::Saved) SaveRecording(lg, target);
  if (VoiceKeyerOn(lg)) DrawVoiceKeyBar(lg);
}

void DrawVoiceKeyBar(Logger& lg) {
  ReadVoiceSettings(lg.platform, lg.voice);
  DrawVoiceKeyBar(lg.screen, lg.voice);
}

}  // namespace euhfc
