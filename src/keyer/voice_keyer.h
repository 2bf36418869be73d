// The voice keyer: in SSB the messages are recordings in the contest folder's voice/ folder, played
// with the transmitter keyed through the same keyer as CW. A message is made of parts: its own
// recording, and where Voice.ini says so the own call, the number or the call being worked spelt from
// the letter and digit recordings (voice/A.wav ... voice/Z.wav, voice/0.wav ... voice/9.wav).
//
// Voice.ini (beside Output and Input, which the sound layer reads) names a message's parts:
//   F2 = F2 #        the recording F2.wav, then the own number spelt
//   F5 = @           the call being worked spelt, nothing else
//   Plus = Plus @    the thanks, then the call spelt
// A word is "$" (own call), "#" (own number), "@" (the call being worked, as CW's "@"), the key of
// another message (its parts), or the name of a recording ("CQ" is voice/CQ.wav). Without a line a
// message is its own recording, and Ins is F5's parts and then F2's, as its CW text is.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "keyer/keyer.h"
#include "keyer/keying.h"
#include "platform/voice_audio.h"

namespace euhfc {

struct Screen;

// Messages 1-15 as the voice keyer names them: what the CW line shows, the key of Voice.ini, the
// recording a message is when Voice.ini says nothing (empty: only the default parts below).
struct VoiceMessageName {
  std::string_view shown;
  std::string_view key;
  std::string_view file;
  std::string_view parts;  // the parts when Voice.ini has no line for it
};
inline constexpr std::array<VoiceMessageName, kMessageCount + 1> kVoiceMessages = {{
    {"", "", "", ""},
    {"F1", "F1", "F1", "F1"},
    {"F2", "F2", "F2", "F2"},
    {"F3", "F3", "F3", "F3"},
    {"F4", "F4", "F4", "F4"},
    {"F5", "F5", "F5", "F5"},
    {"F6", "F6", "F6", "F6"},
    {"F7", "F7", "F7", "F7"},
    {"F8", "F8", "F8", "F8"},
    {"F9", "F9", "F9", "F9"},
    {"F10", "F10", "F10", "F10"},
    {"+", "PLUS", "Plus", "Plus"},
    {"-", "MINUS", "Minus", "Minus"},
    {"\\", "QUERY", "Query", "Query"},
    {"?", "", "", ""},  // the question mark: CW only
    {"Ins", "INS", "", "F5 F2"},
}};

// The recording a spelt character is read from ("K" for K, "0" for 0, "Slash" for "/"); empty for a
// character that is not spoken.
std::string_view SpokenCharacterFile(char c);
// "voice/NAME.wav" (a name that ends in ".wav" keeps it).
std::string VoicePath(std::string_view name);

struct VoiceKeyer {
  VoiceKeyer() = default;
  VoiceKeyer(const VoiceKeyer&) = delete;
  VoiceKeyer& operator=(const VoiceKeyer&) = delete;
  ~VoiceKeyer() {
    ClosePlayer(player);
    StopCapture(recorder);
  }
  VoiceSettings settings;
  std::array<std::string, kMessageCount + 1> parts{};  // from Voice.ini; empty: the default
  VoicePlayer player;
  VoiceRecorder recorder;
  bool pttOn = false;
};

// Reads voice/Voice.ini when it is there (a regular file) into the settings and the parts; the
// output device closed when it changed.
void ReadVoiceSettings(Platform& p, VoiceKeyer& v);
// The voice folder is there: SSB then sends messages.
bool VoiceFolderThere();

// What the spelt words stand for when the message starts.
struct SpokenTexts {
  std::string ownCall;
  std::string exchange;
  std::string call;  // the call being worked: the call field, or the last QSO's as CW's "@" takes it
};
// One message as the files to play, in order. A missing recording of the message itself means nothing
// is sent (missing names it); a missing letter is left out and named once in missingLetters.
struct VoicePlan {
  std::string shown;
  std::vector<std::string> files;
  std::string missing;
  std::vector<std::string> missingLetters;
};
// callFirst: the call spelt before the message (CW's "@ " before the worked-before message).
VoicePlan PlanVoiceMessage(const VoiceKeyer& v, int message, const SpokenTexts& texts, bool callFirst = false);
// A message has its recordings (the F-key bar shows it): every recording it names is there, and a
// message only spelt has at least one letter or digit recorded.
bool HasRecordings(const VoiceKeyer& v, int message);

// Plays the plan with the transmitter keyed through the keyer in use: PTT, the PTT delay, the
// recordings back to back, PTT off. Keys typed meanwhile are served as while CW is keyed (with the
// watch on); the stop flag (Esc) ends it at once. A plan that cannot be played says why on the CW
// line and transmits nothing.
void PlayVoiceMessage(MessageSend& s, VoiceKeyer& v, const VoicePlan& plan);
// Lets go of the transmitter and stops the sound now (a lost device, the end of the program).
void ReleaseVoice(KeyerState& k, Platform& p, VoiceKeyer& v);

// The CW line in SSB: a note in its first row, the progress or the level in its second.
void ShowVoiceNote(Screen& s, std::string_view note);
void ShowVoiceProgress(Screen& s, std::string_view shown, int elapsedMs, int totalMs);
void ShowRecordingLevel(Screen& s, std::string_view shown, int elapsedMs, int level);
void ClearVoiceProgress(Screen& s);
// The F-key bar in SSB: the boxes, with each message's label where it has recordings and " -- "
// where it has none.
void DrawVoiceKeyBar(Screen& s, const VoiceKeyer& v);

}  // namespace euhfc
