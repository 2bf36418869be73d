// The seam between the QSO entry and the keyer: what the keyer reads and calls of the entry, and the
// table of the command keys the entry hands to the keyer.
#include "keyer/entry_link.h"

#include <array>

#include "core/clock.h"
#include "core/commands.h"
#include "core/entry_line.h"
#include "core/key_handlers.h"
#include "core/logger.h"
#include "keyer/auto_cq.h"
#include "keyer/cw_draw.h"
#include "keyer/keying.h"
#include "keyer/message_editor.h"
#include "keyer/messages.h"
#include "keyer/settings_prompts.h"

namespace euhfc {

bool& StopFlagOf(Logger& lg) { return lg.entry.stopFlag; }
PendingCommand& PendingCommandOf(Logger& lg) { return lg.entry.pendingCommand; }
bool& CallChangedOf(Logger& lg) { return lg.entry.callChanged; }

void PollClockForKeyer(Logger& lg) {
  if (IsOperatingMode(lg)) PollClock(lg);
}
int KeyerClockWaitMs(const Logger& lg) {
  // In WriteLog mode PollClockForKeyer leaves the clock alone, so there is no next second to wake
  // for and the wait may be an hour.
  constexpr int kHourMs = 3'600'000;
  return IsOperatingMode(lg) ? MsToNextClockSecond(lg) : kHourMs;
}
void RefreshCallForKeyer(Logger& lg) { RefreshCallDisplay(lg); }
void ReturnToActiveField(Logger& lg) { SelectActiveField(lg); }
void HandleEntryCharacter(Logger& lg, uint8_t ch) { ApplyKeyHandler(lg, ch); }
void EditEntryLine(Logger& lg, Key k) { EditEntryLineKey(lg, ScanCode(k)); }

bool IsOperatingMode(const Logger& lg) { return !IsWriteLogMode(lg); }


// The keyer's command keys: one table from the key to the keyer operation it starts.

namespace {

// The scan code goes along with the call so that one action can serve several keys, as FunctionKey
// does for F1 to F9.
struct KeyerCommandEntry {
  Key key;
  void (*action)(Logger&, int scan);
};

// Turns the key back into its number: F3 gives kF1 + 2 - kF1 + 1 = 3. FunctionKeyMessage ignores
// numbers outside 1 to 9 and does nothing outside CW.
void FunctionKey(Logger& lg, int scan) { FunctionKeyMessage(lg, Ext(scan) - key::kF1 + 1); }
// This and the wrappers below drop the scan code, only to fit the table's function type.
void Auto(Logger& lg, int) { AutoCq(lg); }
void Faster(Logger& lg, int) { StepSpeed(lg, SpeedChange::Faster); }
void Slower(Logger& lg, int) { StepSpeed(lg, SpeedChange::Slower); }
void Speed(Logger& lg, int) { EditSpeed(lg); }
void Zero(Logger& lg, int) { EditZeroCharacter(lg); }
void PttDelay(Logger& lg, int) { EditPttDelay(lg); }
void Pause(Logger& lg, int) { EditAutoCqPause(lg); }
void Keyboard(Logger& lg, int) { KeyboardSender(lg); }
void Editor(Logger& lg, int) { EditMessages(lg); }
void CqOrSearch(Logger& lg, int) { ToggleCqSearch(lg); }
void Style(Logger& lg, int) { ToggleEnterStyle(lg); }

// The size must follow the rows: too small does not compile, too large leaves an entry with a null
// action at the end. F10 has its own action because FunctionKeyMessage stops at 9.
constexpr std::array<KeyerCommandEntry, 23> kKeyerCommands = {{
    {key::kF1, FunctionKey},    {key::kF2, FunctionKey},  {key::kF3, FunctionKey},
    {key::kF4, FunctionKey},    {key::kF5, FunctionKey},  {key::kF6, FunctionKey},
    {key::kF7, FunctionKey},    {key::kF8, FunctionKey},  {key::kF9, FunctionKey},
    {key::kF10, Auto},          {key::kUp, Faster},       {key::kAltF10, Faster},
    {key::kDown, Slower},       {key::kAltF9, Slower},    {AltLetter('S'), Speed},
    {key::kAlt0, Zero},         {AltLetter('L'), PttDelay}, {AltLetter('A'), Pause},
    {AltLetter('K'), Keyboard}, {AltLetter('T'), Editor}, {AltLetter('C'), CqOrSearch},
    {key::kF11, CqOrSearch},    {key::kCtrlIns, Style},
}};

}  // namespace

// The action runs inside this call, so for the automatic CQ and the keyboard sender it returns
// only when that mode has ended.
void KeyerCommandKey(Logger& lg, int scanCode) {
  for (const KeyerCommandEntry& c : kKeyerCommands) {
    // The table holds extended keys, so the bare scan code is converted before comparing. The
    // first match is served, and a code without an entry does nothing.
    if (c.key == Ext(scanCode)) {
      c.action(lg, scanCode);
      return;
    }
  }
}

}  // namespace euhfc
