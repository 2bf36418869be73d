/*
 * Sends the contest messages, keyed in CW or played as recordings in SSB, and keeps the QSO's
 * state in step with what was sent. The stored, pending, counted and function-key sends all end in
 * SendMessage, which checks that something may go, sets the CQ or search state from the text,
 * clears the pending command and hands a MessageSend to the keyer or the voice player. That
 * MessageSend carries callbacks into the Logger, through which keys typed during a message are
 * served. Such keys report back through the entry's stop flag and pending command.
 */
#include "operating/sending.h"

#include <algorithm>
#include <cctype>

#include "keyer/cw_draw.h"
#include "keyer/cw_screen.h"
#include "keyer/keyer_in_use.h"
#include "operating/clock.h"
#include "operating/command_table.h"
#include "operating/entry_line.h"
#include "operating/logger.h"
#include "platform/keys.h"
#include "screen/keyer_dialogs_map.h"

namespace euhfc {

MessageSend SendOf(Logger& lg, bool watch) {
  // The callbacks hold the Logger by reference, so a MessageSend must not outlive it; the callers
  // here build one for each message.
  SendWatch w;
  w.on = watch;
  w.keyWaiting = [&lg] { return EntryKeyPressed(lg); };
  w.serveKey = [&lg] { return WatchedKey(lg); };
  w.waitForKey = [&lg](int ms) { return WaitForEntryKey(lg, ms); };
  w.pollClock = [&lg] { PollShownClock(lg); };
  w.showCall = [&lg] { RefreshCallDisplay(lg); };
  return {lg.keyer, lg.platform, lg.entry, std::move(w)};
}

WatchNews WatchedKey(Logger& lg) {
  Key k = ReadPcKey(lg.platform);
  // Extended keys keep their codes: toupper is defined only for character values, and only letters
  // have a case to fold.
  if (!IsExtended(k)) k = std::toupper(k);
  NoteTypedKey(lg, k);
  const WhileSending effect = RunWhileSending(lg, k);
  // Extended keys, such as the function and cursor keys, leave the auto-CQ running.
  if (!IsExtended(k) && lg.keyer.autoCqRunning) lg.entry.stopFlag = true;
  return effect == WhileSending::AtOnceNewSpeed ? WatchNews::NewSpeed : WatchNews::Served;
}

void SelectKeyingPort(Logger& lg, int choice) { SelectKeyingPort(lg.keyer, lg.platform, choice); }
void RestoreKeyingPort(Logger& lg) { RestoreKeyingPort(lg.keyer, lg.platform); }
void StartTransmission(Logger& lg) { StartTransmission(lg.keyer, lg.platform); }
void EndTransmission(Logger& lg) { EndTransmission(lg.keyer, lg.platform); }
void KeyDown(Logger& lg) { KeyDown(lg.keyer, lg.platform); }
void KeyUp(Logger& lg) { KeyUp(lg.keyer, lg.platform); }
void WriteKeyingRegister(Logger& lg, uint8_t value) { WriteKeyingRegister(lg.keyer, lg.platform, value); }
void StartKeyingClock(Logger& lg) { StartKeyingClock(lg.keyer, lg.platform); }
void KeyingWait(Logger& lg, int ms) { KeyingWait(lg.keyer, lg.platform, ms); }

void KeyCharacter(Logger& lg, uint8_t ch, SendTiming& timing, bool watch) {
  MessageSend s = SendOf(lg, watch);
  KeyCharacter(s, ch, timing);
}

void KeyTypedCharacter(Logger& lg, uint8_t ch, int unit) { KeyTypedCharacter(lg.keyer, lg.platform, ch, unit); }

void KeyMessageText(Logger& lg, std::string text, bool watch) {
  MessageSend s = SendOf(lg, watch);
  KeyMessageText(s, std::move(text));
}

void StepSpeed(Logger& lg, SpeedChange direction) {
  StepSpeed(lg.keyer, lg.platform, direction);
  DrawSpeed(lg);
}

void DrawSpeed(Logger& lg) { DrawSpeed(lg.screen, lg.keyer.settings); }

void PollKeyerDevice(Logger& lg) {
  const KeyerNews news = KeyerInUse(lg.platform).poll(lg.keyer, lg.platform);
  if (news.breakIn) lg.entry.stopFlag = true;
  if (news.newSpeed) DrawSpeed(lg);
}

namespace {

// kind: what stands under the name instead of a file ("a FIFO"), empty when nothing is there.
void ShowMissingFileWindow(Logger& lg, const std::string& kind) {
  Screen& s = lg.screen;
  BlankArea(s, area::kMissingTextsWindow);
  const std::string first = kind.empty() ? "File \"Texts.lst\" is not found" : "\"Texts.lst\" is " + kind;
  PutArea(s, AreaRow(area::kMissingTextsWindow, 1), first);
  PutArea(s, AreaRow(area::kMissingTextsWindow, 2), "(needed only for  CW sending)");
  PutArea(s, AreaRow(area::kMissingTextsQuestion, 1), " OK ?    Any key to continue,");
  constexpr std::string_view kLastLine = "        \"Alt+X\" to EXIT...";
  PutArea(s, AreaRow(area::kMissingTextsQuestion, 2), kLastLine);
  PlaceCursorBehind(s, AreaRow(area::kMissingTextsQuestion, 2), kLastLine);
  // Waits for a key. Any key but Alt+X blanks the window, and start-up goes on without messages.
  if (ReadPcKey(lg.platform) == AltLetter('X')) {
    ClearArea(s, area::kWholeScreen);
    EndProgram(lg.platform, 0);
  }
  BlankArea(s, area::kMissingTextsWindow);
}

bool Contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

// Only CW in operating mode keys, and a text of blanks only (an empty message behind the word space
// of a pending command) would key the PTT for nothing.
bool KeysText(const Logger& lg, std::string_view text) {
  const bool nothingToSend = text.find_first_not_of(' ') == std::string_view::npos;
  // SSB with the voice keyer passes here too, which CountAfterMessage needs; SendMessage itself
  // asks this only on its CW path.
  return SendsMessages(lg) && !nothingToSend && !IsWriteLogMode(lg);
}

// The call "@" speaks: the call field, or the QSO just taken's while its thanks goes (as CW's "@").
std::string CallBeingWorked(const Logger& lg) {
  // While the thanks goes, the entry line already belongs to the next QSO, so a call typed there
  // must not be spoken in place of the one just logged.
  const EntryState& e = lg.entry;
  return e.callField.empty() || e.thanking ? e.lastQso.call : e.callField;
}

void SpeakMessage(Logger& lg, Message voice, std::string_view unexpanded, bool watch) {
  const int m = static_cast<int>(voice);
  ReadVoiceSettings(lg.platform, lg.voice);
  // "@ " put before a message that does not begin with it: the call first (worked before).
  const std::string_view stored = MessageText(lg, voice);
  // Leading blanks are skipped, since a pending message starts with one. With "TU" stored, the
  // text "@ TU" gives callFirst; with "@ TU" stored it does not, as the message names the call
  // itself.
  const bool callFirst = unexpanded.find_first_not_of(' ') != std::string_view::npos &&
                         unexpanded.substr(unexpanded.find_first_not_of(' ')).starts_with("@ ") &&
                         !stored.starts_with("@");
  const SpokenTexts texts{lg.station.ownCall, lg.station.sentExchange, CallBeingWorked(lg)};
  const VoicePlan plan = PlanVoiceMessage(lg.voice, m, texts, callFirst);
  MessageSend s = SendOf(lg, watch);
  PlayVoiceMessage(s, lg.voice, plan);
}

// "TEST" in the unexpanded text is a CQ, "DE" a call in search and pounce.
void SetQsoStateFromText(Logger& lg, std::string_view text) {
  // TEST is looked for first, so "TEST DE" counts as a CQ. A text with neither leaves the state
  // and the count as they were.
  if (Contains(text, "TEST")) {
    SetCqSearch(lg, CqSearch::Cq);
    lg.entry.qsoSendCount = 0;
  } else if (Contains(text, "DE")) {
    SetCqSearch(lg, CqSearch::Search);
    lg.entry.qsoSendCount = 1;
  }
}

}  // namespace

void LoadMessages(Logger& lg) {
  const MessageFileNews news = ReadMessageFile(lg.platform, lg.keyer.messages);
  if (!news.opened) ShowMissingFileWindow(lg, news.kind);
  if (!news.problem.empty()) lg.station.callFileReport.push_back(news.problem);
}

bool VoiceKeyerOn(const Logger& lg) { return !IsCwMode(lg) && !IsWriteLogMode(lg) && VoiceFolderThere(); }

// CW is not tied to operating mode here, so KeysText tests for WriteLog mode itself.
bool SendsMessages(const Logger& lg) { return IsCwMode(lg) || VoiceKeyerOn(lg); }

bool SendsInOperating(const Logger& lg) { return IsOperatingCw(lg) || VoiceKeyerOn(lg); }

void SendMessage(Logger& lg, std::string_view original, bool watch, Message voice) {
  // Cut before anything reads it, so a TEST or DE beyond the limit has no effect.
  // CountAfterMessage cuts at the same length and must stay in step.
  const std::string unexpanded(original.substr(0, kSendTextLength));
  if (!IsCwMode(lg)) {
    const int m = static_cast<int>(voice);
    // The range test comes before the table is indexed; kNoVoice is 0 and ends here. Returning now
    // leaves the QSO state and the pending command untouched.
    if (m < 1 || m > kMessageCount || kVoiceMessages[m].key.empty() || !VoiceKeyerOn(lg)) return;
    SetQsoStateFromText(lg, unexpanded);
    lg.entry.pendingCommand = PendingCommand::None;
    SpeakMessage(lg, voice, unexpanded, watch);
    return;
  }
  if (!KeysText(lg, unexpanded)) return;
  const KeyerOps& keyer = KeyerInUse(lg.platform);
  keyer.lead(lg.keyer, lg.platform);
  // The unexpanded text decides, so letters in the own call or the exchange cannot pass for TEST
  // or DE.
  SetQsoStateFromText(lg, unexpanded);
  // Cleared before the keying starts: a key served during the message may queue a new command, and
  // clearing afterwards would lose it.
  lg.entry.pendingCommand = PendingCommand::None;
  MessageSend s = SendOf(lg, watch);
  keyer.send(s, ExpandMessage(unexpanded, lg.station.ownCall, lg.station.sentExchange, lg.keyer.settings.zeroCharacter));
}

void SendCountedMessage(Logger& lg, std::string_view text, Message voice) {
  // Worked out first, because SendMessage may set the count to 0 or 1. With a count of 1 and a
  // text holding TEST, sending resets it to 0, and the line after puts 2 in its place.
  const int after = CountAfterMessage(lg, lg.entry.qsoSendCount, text);
  SendMessage(lg, text, true, voice);
  lg.entry.qsoSendCount = after;
}

int CountAfterMessage(const Logger& lg, int before, std::string_view text) {
  const std::string_view unexpanded = text.substr(0, kSendTextLength);
  int during = before;
  if (KeysText(lg, unexpanded) && !Contains(unexpanded, "TEST") && Contains(unexpanded, "DE")) during = 1;
  // From 0, a plain text gives 1 and a keyed one with DE gives 2; from 3, DE gives 4. The count
  // rises by one even when nothing can be sent.
  return std::max(before, during) + 1;
}

std::string_view MessageText(const Logger& lg, Message m) {
  const int k = static_cast<int>(m);
  // Messages number from 1, so 0 (kNoVoice) gives an empty text instead of reading the table.
  if (k < 1 || k > kMessageCount) return {};
  return lg.keyer.messages.text[static_cast<size_t>(k)];
}

void SendStoredMessage(Logger& lg, Message m) {
  const int k = static_cast<int>(m);
  if (k >= 1 && k <= kMessageCount) SendMessage(lg, lg.keyer.messages.text[k], true, m);
}

void SendPendingMessage(Logger& lg, Message m) {
  const int k = static_cast<int>(m);
  if (k >= 1 && k <= kMessageCount) SendMessage(lg, " " + lg.keyer.messages.text[k], true, m);
}

void FunctionKeyMessage(Logger& lg, int k) {
  if (!SendsMessages(lg) || k < 1 || k > 9) return;
  // Set before the message goes, so a TEST in its text can still switch back to CQ.
  if (k == 4) SetCqSearch(lg, CqSearch::Search);
  SendStoredMessage(lg, MessageOfFunctionKey(k));
}

}  // namespace euhfc
