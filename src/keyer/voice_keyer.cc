/*
 * Turns a message number into a list of recordings and plays them with the transmitter keyed.
 * ReadVoiceSettings fills the settings and the parts of each message, PlanVoiceMessage resolves
 * those parts into file paths, and PlayVoiceMessage loads the files, opens the device, keys, waits
 * the PTT delay, plays and unkeys. The plan carries what it could not find: a missing part stops
 * the message, a missing letter is only noted. VoiceKeyer's pttOn records that the line is held,
 * which lets ReleaseVoice drop it from elsewhere.
 */
#include "keyer/voice_keyer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <sstream>

#include "keyer/cw_screen.h"
#include "keyer/keyer_in_use.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "screen/boxes.h"
#include "screen/screen_map.h"

namespace euhfc {

namespace {

// Looks at the name itself and does not follow a link, so a link to nothing counts as there; such
// a file is only found out when it is loaded.
bool NameThere(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Any run of white space separates words, so a blank text gives none.
std::vector<std::string> Words(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string Upper(std::string text) {
  // std::toupper is undefined for negative values, hence the cast for characters above 0x7F.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The message whose Voice.ini key the word is (any case); 0 for none.
int MessageOfKey(std::string_view word) {
  // Only the word is raised to capitals; the keys in kVoiceMessages must already be in capitals to
  // match.
  const std::string key = Upper(std::string(word));
  for (int m = 1; m <= kMessageCount; ++m)
    if (!kVoiceMessages[m].key.empty() && kVoiceMessages[m].key == key) return m;
  return 0;
}

// An empty entry means the built-in parts, so a key with no value in the file counts as not given.
// The view may point into v.parts and must not outlive a change to it.
std::string_view PartsOf(const VoiceKeyer& v, int m) {
  return v.parts[static_cast<size_t>(m)].empty() ? kVoiceMessages[m].parts : std::string_view(v.parts[m]);
}

void Spell(VoicePlan& plan, std::string_view text) {
  for (char c : text) {
    const std::string_view name = SpokenCharacterFile(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    // A character without a recording name, such as a blank, is passed over without a note.
    if (name.empty()) continue;
    const std::string path = VoicePath(name);
    if (NameThere(path)) {
      plan.files.push_back(path);
    } else {
      const std::string file = std::string(name) + ".wav";
      // Each file is listed once: "AA1A" without its A recording notes "A.wav" a single time.
      if (std::find(plan.missingLetters.begin(), plan.missingLetters.end(), file) == plan.missingLetters.end())
        plan.missingLetters.push_back(file);
    }
  }
}

// One word of a message's parts; another message's key stands for its parts (one level deep).
void AddWord(const VoiceKeyer& v, VoicePlan& plan, int message, const std::string& word, const SpokenTexts& t,
             bool nested) {
  if (word == "$") return Spell(plan, t.ownCall);
  if (word == "#") return Spell(plan, t.exchange);
  if (word == "@") return Spell(plan, t.call);
  const int other = MessageOfKey(word);
  // A message's own key is not expanded, and neither is a key met inside another message. Without
  // this, two messages that name each other would recurse without end.
  if (!nested && other != 0 && other != message) {
    for (const std::string& w : Words(PartsOf(v, other))) AddWord(v, plan, other, w, t, true);
    return;
  }
  const int own = other != 0 ? other : 0;
  // A message key that was not expanded stands for that message's own recording; any other word is
  // itself the file name.
  const std::string name = own != 0 && !kVoiceMessages[own].file.empty() ? std::string(kVoiceMessages[own].file) : word;
  const std::string path = VoicePath(name);
  // The first missing part is enough, since one is sufficient to stop the message.
  if (!NameThere(path) && plan.missing.empty()) plan.missing = RecordingName(path);
  plan.files.push_back(path);
}

// The note row is short: a device's note names the device first ("sound pulse: No such file ..."),
// the message it was for is the key just pressed.
std::string DeviceNote(const std::string& problem) {
  constexpr std::string_view kOutput = "sound output ";
  // "sound output pulse: busy" becomes "sound pulse: busy"; other problems pass unchanged.
  return problem.starts_with(kOutput) ? "sound " + problem.substr(kOutput.size()) : problem;
}

Colors VoiceColors() { return area::kVoiceLine.colors; }

std::string Bar(int filled, int width, char mark) {
  // Keeps both counts from going negative, which the casts to size_t would turn into huge lengths.
  filled = std::clamp(filled, 0, width);
  return std::string(static_cast<size_t>(filled), mark) + std::string(static_cast<size_t>(width - filled), '.');
}

std::string Seconds(int ms) {
  // Cut, not rounded: 1290 ms shows as "1.2s", and a time below zero as "0.0s".
  const int tenths = std::max(ms, 0) / 100;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "s";
}

// The wait between two looks at the player: keys served (watch on) or slept (off).
void WaitServing(MessageSend& s, int ms) {
  ms = std::max(ms, 1);
  if (!s.watch.on) {
    s.platform.delayUntil(s.platform.monotonicMicros() + int64_t{ms} * 1000);
    return;
  }
  // A waiting key is served at once without any pause, so this may return early; callers loop and
  // check the time or the player again.
  if (s.watch.keyWaiting && s.watch.keyWaiting()) {
    if (s.watch.serveKey) s.watch.serveKey();
  } else if (s.watch.waitForKey) {
    s.watch.waitForKey(ms);
  }
  if (s.watch.pollClock) s.watch.pollClock();
}

// The PTT delay before the first sample, the keys served meanwhile; false when Esc came.
bool WaitPttDelay(MessageSend& s) {
  // The end is fixed once, so serving keys does not stretch the delay. The rest is rounded up to
  // whole milliseconds: 1500 microseconds left ask for 2 ms.
  const int64_t until = s.platform.monotonicMicros() + int64_t{s.keyer.settings.pttDelayMs} * 1000;
  for (int64_t now = s.platform.monotonicMicros(); now < until && !s.entry.stopFlag;
       now = s.platform.monotonicMicros())
    WaitServing(s, static_cast<int>((until - now + 999) / 1000));
  return !s.entry.stopFlag;
}

// Loads the plan's recordings; the first problem, or empty with every part in recordings.
std::string LoadPlan(const VoicePlan& plan, std::vector<Recording>& recordings) {
  // On a problem the recordings loaded so far stay in the vector; the caller must not play them.
  for (const std::string& path : plan.files) {
    LoadedRecording l = LoadRecording(path);
    if (l.status == RecordingStatus::Missing) return plan.shown + ": no recording " + RecordingName(path);
    if (l.status != RecordingStatus::Loaded) return plan.shown + ": " + l.problem;
    recordings.push_back(std::move(l.recording));
  }
  if (recordings.empty()) return plan.shown + ": no recording";
  return "";
}

void PlayUntilEnd(MessageSend& s, VoiceKeyer& v, const VoicePlan& plan) {
  for (;;) {
    const VoiceProgress progress = PollPlayback(v.player, s.platform.monotonicMicros());
    if (progress.state == VoiceState::Failed) {
      ShowVoiceNote(s.platform.screen, plan.shown + ": " + progress.problem);
      return;
    }
    if (progress.state != VoiceState::Playing) return;
    ShowVoiceProgress(s.platform.screen, plan.shown, progress.elapsedMs, progress.totalMs);
    if (s.entry.stopFlag) {
      StopPlayback(v.player);
      return;
    }
    // The cap at kVoicePollMs keeps the progress line and the stop flag looked at even when the
    // player could wait longer.
    const int wait = PlaybackWaitMs(v.player, s.platform.monotonicMicros());
    WaitServing(s, wait < 0 ? 1 : std::min(wait, kVoicePollMs));
  }
}

}  // namespace

// Expects capitals: a lower-case letter gives an empty name, so Spell converts first.
std::string_view SpokenCharacterFile(char c) {
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const size_t at = kLetters.find(c);
  if (c != '\0' && at != std::string_view::npos) return kLetters.substr(at, 1);
  if (c == '/') return "Slash";
  return {};
}

std::string VoicePath(std::string_view name) {
  std::string path = std::string(kVoiceFolder) + "/" + std::string(name);
  // The ending is compared in any case: "cq" gets ".wav" added, while "CQ.WAV" stays as it is.
  const std::string lower = path.size() >= 4 ? Upper(path.substr(path.size() - 4)) : "";
  if (lower != ".WAV") path += ".wav";
  return path;
}

bool VoiceFolderThere() {
  struct stat st {};
  return ::stat(std::string(kVoiceFolder).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void ReadVoiceSettings(Platform& p, VoiceKeyer& v) {
  std::vector<std::string> lines;
  SideFile file;
  if (OpenSideFile(p, file, std::string(kVoiceFolder) + "/" + std::string(kVoiceIniName))) {
    for (std::string line; lines.size() < 200 && ReadSideLine(p, file, line, 255);) lines.push_back(line);
    Close(p, file);
  }
  // Also reached when the file could not be opened: the settings then come from an empty list of
  // lines, not from the previous read.
  const VoiceSettings settings = ReadVoiceIni(lines);
  // Compared before v.settings is overwritten, because a player opened for the old output must not
  // be kept.
  if (settings.output != v.settings.output) ClosePlayer(v.player);
  v.settings = settings;
  // Cleared first, so a key taken out of the file falls back to the built-in parts. If a key comes
  // twice, the later value stays.
  for (std::string& parts : v.parts) parts.clear();
  for (const auto& [key, value] : settings.otherKeys) {
    const int m = MessageOfKey(key);
    if (m != 0) v.parts[static_cast<size_t>(m)] = value;
  }
}

VoicePlan PlanVoiceMessage(const VoiceKeyer& v, int message, const SpokenTexts& texts, bool callFirst) {
  VoicePlan plan;
  // The empty plan has no files, and LoadPlan turns that into a problem.
  if (message < 1 || message > kMessageCount) return plan;
  plan.shown = std::string(kVoiceMessages[message].shown);
  if (callFirst) Spell(plan, texts.call);
  for (const std::string& word : Words(PartsOf(v, message))) AddWord(v, plan, message, word, texts, false);
  return plan;
}

bool HasRecordings(const VoiceKeyer& v, int message) {
  // One letter in each text lets "$", "#" and "@" add a file if the recording of A exists.
  const SpokenTexts probe{"A", "A", "A"};
  const VoicePlan plan = PlanVoiceMessage(v, message, probe);
  // Spell does not set plan.missing, so with A unrecorded a message made only of marks ends up
  // here with no files; any one recorded letter or digit then counts.
  if (!plan.missing.empty() || plan.files.empty()) {
    if (!plan.missing.empty()) return false;
    // Only spelt: a letter or digit recorded somewhere.
    for (char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
      if (NameThere(VoicePath(SpokenCharacterFile(c)))) return !Words(PartsOf(v, message)).empty();
    return false;
  }
  return true;
}

void PlayVoiceMessage(MessageSend& s, VoiceKeyer& v, const VoicePlan& plan) {
  Screen& screen = s.platform.screen;
  std::vector<Recording> recordings;
  const std::string problem =
      plan.missing.empty() ? LoadPlan(plan, recordings) : plan.shown + ": no recording " + plan.missing;
  if (!problem.empty()) {
    ShowVoiceNote(screen, problem);
    return;
  }
  std::string note;
  for (const std::string& file : plan.missingLetters) note += (note.empty() ? "no recording " : " ") + file;
  // An empty note wipes the one left by an earlier message.
  ShowVoiceNote(screen, note);
  // A device that cannot play is found before the transmitter is keyed: nothing goes out then.
  if (v.player.device != v.settings.output) ClosePlayer(v.player);
  v.player.device = v.settings.output;
  // Opened while the recordings are still here; StartPlayback below takes them over.
  if (!OpenPlayback(v.player, recordings)) {
    ShowVoiceNote(screen, DeviceNote(v.player.problem));
    return;
  }
  VoicePtt(s.keyer, s.platform, true);
  v.pttOn = true;
  if (WaitPttDelay(s)) {
    if (StartPlayback(v.player, std::move(recordings), s.platform.monotonicMicros()))
      PlayUntilEnd(s, v, plan);
    else
      ShowVoiceNote(screen, plan.shown + ": " + v.player.problem);
  }
  // Reached after a normal end, a failure or a stop alike, so the line does not stay keyed. A new
  // early return above would have to unkey as well.
  VoicePtt(s.keyer, s.platform, false);
  v.pttOn = false;
  ClearVoiceProgress(screen);
}

void ReleaseVoice(KeyerState& k, Platform& p, VoiceKeyer& v) {
  // The sound ends before the line is dropped. With pttOn cleared, a second call does not touch
  // the line again.
  StopPlayback(v.player);
  StopCapture(v.recorder);
  if (v.pttOn) VoicePtt(k, p, false);
  v.pttOn = false;
}

void ShowVoiceNote(Screen& s, std::string_view note) {
  ClearArea(s, area::kVoiceNote);
  if (!note.empty()) PutArea(s, area::kVoiceNote, note.substr(0, static_cast<size_t>(AreaWidth(area::kVoiceNote))),
                             {color::kYellow, VoiceColors().background});
}

void ShowVoiceProgress(Screen& s, std::string_view shown, int elapsedMs, int totalMs) {
  constexpr int kBarWidth = 14;
  // A total of zero shows a full bar instead of dividing by it. The product is taken in 64 bits so
  // that long times do not overflow: 2500 of 10000 ms gives 3 marks of 14.
  const int filled = totalMs > 0 ? static_cast<int>(int64_t{elapsedMs} * kBarWidth / totalMs) : kBarWidth;
  std::string line = " " + std::string(shown);
  // Padded or cut to five characters, so the bar starts in the same column for every message.
  line.resize(5, ' ');
  DrawArea(s, area::kVoiceLine, line + Bar(filled, kBarWidth, '#') + " " + Seconds(totalMs - elapsedMs));
}

void ShowRecordingLevel(Screen& s, std::string_view shown, int elapsedMs, int level) {
  constexpr int kBarWidth = 10;
  std::string line = " REC " + std::string(shown);
  line.resize(9, ' ');
  // The level is in percent: 55 gives 5 of the 10 marks.
  DrawArea(s, area::kVoiceLine, line + Bar(level * kBarWidth / 100, kBarWidth, '|') + " " + Seconds(elapsedMs),
           {color::kWhite, VoiceColors().background});
}

void ClearVoiceProgress(Screen& s) { ClearArea(s, area::kVoiceLine); }

void DrawVoiceKeyBar(Screen& s, const VoiceKeyer& v) {
  std::array<bool, 10> recorded{};
  // Looks the recordings up on disk at each drawing, so new or removed files show. Message k goes
  // to place k - 1.
  for (int k = 1; k <= 10; ++k) recorded[static_cast<size_t>(k - 1)] = HasRecordings(v, k);
  DrawRecordedKeyBar(s, recorded);
}

}  // namespace euhfc
