#include "operating/auto_cq.h"

#include <string>

#include "operating/clock.h"
#include "operating/command_table.h"
#include "operating/entry_line.h"
#include "operating/logger.h"
#include "operating/qso_cycle.h"
#include "operating/screen_draws.h"
#include "operating/sending.h"
#include "keyer/cw_screen.h"
#include "keyer/keyer_in_use.h"
#include "platform/keys.h"
#include "setup/quit.h"

namespace euhfc {

namespace {

constexpr int kPauseSteps = 100;

uint8_t UpperCase(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c; }

// One key during the pause: entry keys and unknown keys stop; the speed keys do not.
void PauseKey(Logger& lg) {
  const Key k = ReadPcKey(lg.platform);
  if (IsExtended(k)) {
    const Command* command = FindCommand(k);
    if (command && command->whileSending == WhileSending::AtOnceNewSpeed)
      command->sendingAction(lg, k);
    else
      lg.entry.stopFlag = true;
    return;
  }
  lg.entry.stopFlag = true;
  const uint8_t c = UpperCase(static_cast<uint8_t>(k));
  if (c >= key::kBackspace && c <= 'Z') ApplyKeyHandler(lg, c);
}

// Up to 100 steps of the pause value in ms; a stop that came during the message still lets one
// step run.
void AutoCqPause(Logger& lg) {
  StartKeyingClock(lg);
  for (int i = 0; i < kPauseSteps; ++i) {
    KeyingWait(lg, lg.keyer.settings.autoCqPause);
    PollShownClock(lg);
    if (EntryKeyPressed(lg)) PauseKey(lg);
    if (lg.entry.stopFlag) return;
  }
}

void SendKeyboardMessage(Logger& lg, Message m) {
  SendMessage(lg, lg.keyer.messages.text[static_cast<size_t>(m)], false, m);
}

struct SenderKeys {
  bool done = false;
  std::string typed;  // what was typed and keyed, for the sending line
};

// An extended key in the keyboard sender.
void SenderExtendedKey(Logger& lg, Key k, SenderKeys& state) {
  if (k >= key::kF1 && k <= key::kF9) {
    SendKeyboardMessage(lg, MessageOfFunctionKey(k - key::kF1 + 1));
  } else if (k == key::kUp || k == key::kAltF10 || k == key::kDown || k == key::kAltF9) {
    StepSpeed(lg, k == key::kUp || k == key::kAltF10 ? SpeedChange::Faster : SpeedChange::Slower);
    lg.keyer.keyboardUnit = lg.keyer.settings.unit;
  } else if (k == AltLetter('H')) {
    ToggleHelp(lg);
  } else if (k == key::kPgUp) {
    if (lg.display.helpShown) HelpPageUp(lg.screen, lg.display);
  } else if (k == key::kPgDn) {
    if (lg.display.helpShown) HelpPageDown(lg.screen, lg.display);
  } else if (k == AltLetter('K')) {
    state.done = true;
  } else if (k == AltLetter('Q') || k == AltLetter('X')) {
    QuitDialog(lg);
  }
}

// A key the keyboard sender keys: a blank (the word space) or a character.
bool IsTypedKey(uint8_t c) { return c == ' ' || (c >= 0x22 && c <= 0x80); }

void SenderKey(Logger& lg, uint8_t c, SenderKeys& state) {
  const KeyerOps& keyer = KeyerInUse(lg.platform);
  const int unit = lg.keyer.keyboardUnit;
  if (c == key::kEnter) {
    SendMessage(lg, "DE $", false);
  } else if (c == key::kCtrlS) {
    ToggleSidetone(lg);
  } else if (c == key::kEsc) {
    keyer.stop(lg.keyer, lg.platform);  // what is typed ahead is dropped, as Esc says
    state.done = true;
  } else if (c == '+' || c == '=') {
    // A complete QSO is logged before its thanks, as "+" on the entry line logs it.
    if (IsComplete(EntryStateValue(lg))) {
      TakeQsoWithThanks(lg, MessageText(lg, Message::ThanksAndCall), false, Message::ThanksAndCall);
      state.done = true;
    } else {
      SendKeyboardMessage(lg, Message::ThanksAndCall);
    }
  } else if (c == '-' || c == '_') {
    SendKeyboardMessage(lg, Message::ThanksAndExchange);
  } else if (c == '\\' || c == '|') {
    SendKeyboardMessage(lg, Message::Query);
  } else if (IsTypedKey(c)) {
    // A keyer that times the elements itself queues the character; the next key is read at once.
    state.typed += static_cast<char>(c);
    const size_t n = state.typed.size();
    DrawSendingLine(lg.screen, lg.keyer.settings, state.typed, n - 1);
    keyer.keyTyped(lg.keyer, lg.platform, c, unit);
    DrawSendingLine(lg.screen, lg.keyer.settings, state.typed, n);
  }
}

}  // namespace

void AutoCq(Logger& lg) {
  lg.keyer.autoCqRunning = true;
  SetCqSearch(lg, CqSearch::Cq);
  DrawFunctionKeyLabel(lg, 10, color::kWhite);
  do {
    SendStoredMessage(lg, Message::AutoCq);
    AutoCqPause(lg);
  } while (!lg.entry.stopFlag);
  lg.keyer.autoCqRunning = false;
  DrawFunctionKeyLabel(lg, 10, color::kCyan);
}

void KeyboardSender(Logger& lg) {
  KeyerInUse(lg.platform).ptt(lg.keyer, lg.platform, true);
  DrawSenderLabel(lg, true);
  lg.keyer.keyboardUnit = kSpeedTable[lg.keyer.settings.speedStep].unitMs;
  SenderKeys state;
  while (!state.done) {
    while (!WaitForEntryKey(lg, ShownClockWaitMs(lg))) PollShownClock(lg);
    const Key k = ReadPcKey(lg.platform);
    if (IsExtended(k))
      SenderExtendedKey(lg, k, state);
    else
      SenderKey(lg, UpperCase(static_cast<uint8_t>(k)), state);
  }
  KeyerInUse(lg.platform).ptt(lg.keyer, lg.platform, false);
  ClearSendingLine(lg.screen, lg.keyer.settings);
  DrawSenderLabel(lg, false);
}

}  // namespace euhfc
