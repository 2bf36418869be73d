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
uint8_t& PendingCommandOf(Logger& lg) { return lg.entry.pendingCommand; }
bool& CallChangedOf(Logger& lg) { return lg.entry.callChanged; }

void PollClockForKeyer(Logger& lg) {
  if (IsOperatingMode(lg)) PollClock(lg);
}
int KeyerClockWaitMs(const Logger& lg) {
  constexpr int kHourMs = 3'600'000;
  return IsOperatingMode(lg) ? MsToNextClockSecond(lg) : kHourMs;
}
void RefreshCallForKeyer(Logger& lg) { RefreshCallDisplay(lg); }
void ReturnToActiveField(Logger& lg) { SelectActiveField(lg); }
void HandleEntryCharacter(Logger& lg, uint8_t ch) { ApplyKeyHandler(lg, ch); }
void EditEntryLine(Logger& lg, Key k) { EditEntryLineKey(lg, ScanCode(k)); }

bool IsOperatingMode(const Logger& lg) { return !IsWriteLogMode(lg); }


// The keyer's command keys: one table from scan code to the keyer operation it starts.

namespace {

struct KeyerCommandEntry {
  uint8_t scan;
  void (*action)(Logger&, int scan);
};

void Message(Logger& lg, int scan) { FunctionKeyMessage(lg, scan - 58); }
void Auto(Logger& lg, int) { AutoCq(lg); }
void Faster(Logger& lg, int) { StepSpeed(lg, 1); }
void Slower(Logger& lg, int) { StepSpeed(lg, 2); }
void Speed(Logger& lg, int) { EditSpeed(lg); }
void Zero(Logger& lg, int) { EditZeroCharacter(lg); }
void PttDelay(Logger& lg, int) { EditPttDelay(lg); }
void Pause(Logger& lg, int) { EditAutoCqPause(lg); }
void Keyboard(Logger& lg, int) { KeyboardSender(lg); }
void Editor(Logger& lg, int) { EditMessages(lg); }
void CqOrSearch(Logger& lg, int) { ToggleCqSearch(lg); }
void Style(Logger& lg, int) { ToggleEnterStyle(lg); }

constexpr std::array<KeyerCommandEntry, 23> kKeyerCommands = {{
    {59, Message}, {60, Message},  {61, Message},   {62, Message},  {63, Message},   {64, Message},
    {65, Message}, {66, Message},  {67, Message},   {68, Auto},     {72, Faster},    {113, Faster},
    {80, Slower},  {112, Slower},  {31, Speed},     {129, Zero},    {38, PttDelay},  {30, Pause},
    {37, Keyboard}, {20, Editor},  {46, CqOrSearch}, {133, CqOrSearch}, {146, Style},
}};

}  // namespace

void KeyerCommandKey(Logger& lg, int scanCode) {
  for (const KeyerCommandEntry& c : kKeyerCommands) {
    if (c.scan == scanCode) {
      c.action(lg, scanCode);
      return;
    }
  }
}

}  // namespace euhfc
