/*
 * Binds each key to what it does, in one table read in two ways. RunCommand takes a row's action
 * and asks its gate first; RunWhileSending takes the row's whileSending rule instead, which queues
 * a command, acts at once, raises the stop flag or does nothing, and asks no gate. Both find the
 * row through FindCommand. They meet in lg.entry: Queue fills its single pendingCommand slot, and
 * qsoTaken, cleared by NoteTypedKey, decides whether a logging key may enter that slot.
 */
#include "operating/command_table.h"

#include <array>

#include "operating/commands.h"
#include "operating/entry_line.h"
#include "operating/entry_time.h"
#include "operating/cw_mode.h"
#include "operating/logger.h"
#include "operating/qso_cycle.h"
#include "editor/delete_last.h"
#include "operating/auto_cq.h"
#include "operating/sending.h"
#include "setup/keyer_message_editor.h"
#include "setup/keyer_settings_prompts.h"
#include "operating/screen_draws.h"
#include "setup/quit.h"

namespace euhfc {

namespace {

// Turns a function that needs no key into one with the signature the rows call. The function is a
// template argument, so each one gets a wrapper of its own and the key is dropped there.
template <void (*f)(Logger&)>
void Do(Logger& lg, Key) { f(lg); }

// A character of the KeyHandlerTable typed on the entry line: its handler now, then the call
// display when the call changed.
void TypedKey(Logger& lg, Key k) {
  // Runs the same key's sending action, so a digit or letter takes one path whether or not a
  // message is being keyed. The cast keeps only the low byte: use TypedKey only in rows for
  // character codes, not for extended keys.
  ApplyKeyHandler(lg, static_cast<uint8_t>(k));
  if (lg.entry.callChanged) RefreshCallDisplay(lg);
}

void Backspace(Logger& lg, Key) { DeleteBackward(lg); }
void FieldSwitch(Logger& lg, Key) { SwitchField(lg); }
// A letter or "/" has no place in the number field: it is refused with its reason, not dropped.
void CallCharacter(Logger& lg, Key k) {
  if (lg.entry.activeField == Field::Number) {
    ShowEntryNote(lg, "digits only");
    return;
  }
  InsertCallCharacter(lg, static_cast<uint8_t>(k));
}
void Digit(Logger& lg, Key k) { InsertDigit(lg, static_cast<uint8_t>(k)); }
void Sidetone(Logger& lg, Key) { ToggleSidetone(lg); }
// Nothing is cleared here: the result is only noted in the entry state, for the code that reads
// cycleResult to act on.
void ClearQso(Logger& lg, Key) { lg.entry.cycleResult = CycleResult::Clear; }
void SendQuote(Logger& lg, Key) { SendMessage(lg, "\"", true); }
void SendQuery(Logger& lg, Key) { SendStoredMessage(lg, Message::Query); }
void ThanksAndCall(Logger& lg, Key) { SendAndLog(lg, Message::ThanksAndCall); }
void ThanksAndExchange(Logger& lg, Key) { SendAndLog(lg, Message::ThanksAndExchange); }
void Cursor(Logger& lg, Key k) { EditActiveField(lg, k); }
// Counts from F1's scan code, so F1 gives 1 and F3, two codes on, gives 3. This holds only for
// keys whose scan codes follow F1's without a gap; F10 has its own row and action.
void FunctionKey(Logger& lg, Key k) { FunctionKeyMessage(lg, ScanCode(k) - ScanCode(key::kF1) + 1); }
void HelpUp(Logger& lg, Key) { HelpPageUp(lg.screen, lg.display); }
void HelpDown(Logger& lg, Key) { HelpPageDown(lg.screen, lg.display); }
void Faster(Logger& lg, Key) { StepSpeed(lg, SpeedChange::Faster); }
void Slower(Logger& lg, Key) { StepSpeed(lg, SpeedChange::Slower); }
void MessageEditor(Logger& lg, Key) {
  if (lg.display.helpShown) CloseHelpForMessageEditor(lg.screen, lg.display);
  EditMessages(lg);
}

using G = Gate;
using W = WhileSending;
using P = PendingCommand;
constexpr auto kA = G::Always;
constexpr auto kCw = G::CwOnly;
constexpr auto kSends = G::Sends;

// A key with no effect during a message: RunWhileSending leaves it alone, so the null sending
// action is never called.
constexpr Command Row(Key k, Gate gate, CommandAction action, int8_t helpLine) {
  return {k, k, gate, action, W::Ignored, nullptr, P::None, false, helpLine};
}
// Covers the codes first to last, both included. The sending action must not be null, because
// RunWhileSending calls it unchecked, and it must cope with a closed gate, which is not asked
// there.
constexpr Command AtOnce(Key first, Key last, Gate gate, CommandAction action, CommandAction sending,
                         int8_t helpLine) {
  return {first, last, gate, action, W::AtOnce, sending, P::None, false, helpLine};
}
// During a message only the pending command is set, so no sending action is needed. The ordinary
// action may be null, as for ",": that key does nothing outside a message but still queues the
// quote during one.
constexpr Command Queued(Key k, Gate gate, CommandAction action, PendingCommand queued, int8_t helpLine) {
  return {k, k, gate, action, W::Queued, nullptr, queued, false, helpLine};
}
// The same action serves both cases. The separate AtOnceNewSpeed value lets a caller tell a speed
// key from other immediate keys; the automatic CQ's pause goes on after one and stops for the
// rest.
constexpr Command Speed(Key k, CommandAction action, int8_t helpLine) {
  return {k, k, kCw, action, W::AtOnceNewSpeed, action, P::None, false, helpLine};
}
// The logging keys, Esc and the sidetone: after a QSO taken with its thanks they are not yet keys
// of the next QSO.
constexpr Command KeepsTaken(Command c) {
  // Changes the by-value copy, so it can wrap the result of any row builder while their default
  // stays false.
  c.keepsQsoTaken = true;
  return c;
}

// Ordinary keys by character code, then the extended keys. Shift+Tab does as Ctrl+T: the time entry
// returns to the field the key came from, so that a number half typed goes on in the number field.
// Outside a message "=" is its handler's pending "+", worked off before the next key.
constexpr auto kCommandTable = std::to_array<Command>({
    AtOnce(key::kBackspace, key::kBackspace, kA, TypedKey, Backspace, -1),
    AtOnce(key::kTab, key::kTab, kA, TypedKey, FieldSwitch, -1),
    KeepsTaken(Row(key::kCtrlEnter, kA, Do<CtrlEnterAction>, 28)),
    KeepsTaken(Queued(key::kEnter, kA, Do<EnterAction>, P::Enter, -1)),
    KeepsTaken(AtOnce(key::kCtrlS, key::kCtrlS, kA, TypedKey, Sidetone, 22)),
    Row(key::kCtrlT, kA, Do<TimeEntry>, 23),
    Row(key::kCtrlW, kA, ClearQso, 25),
    KeepsTaken({key::kEsc, key::kEsc, kA, Do<ClearActiveField>, W::Stops, nullptr, P::None, false, 44}),
    AtOnce(key::kSpace, key::kSpace, kA, TypedKey, FieldSwitch, -1),
    Queued('"', kA, SendQuote, P::Quote, -1),
    Row('\'', kA, SendQuote, -1),
    Row('*', kA, Do<ToggleHalfBaud>, 43),
    KeepsTaken(Queued('+', kA, ThanksAndCall, P::Plus, 38)),
    Queued(',', kA, nullptr, P::Quote, -1),
    KeepsTaken(Queued('-', kA, ThanksAndExchange, P::Minus, 40)),
    AtOnce('/', '/', kA, TypedKey, CallCharacter, -1),
    AtOnce('0', '9', kA, TypedKey, Digit, -1),
    KeepsTaken(Queued('=', kA, TypedKey, P::Plus, -1)),
    AtOnce('?', '?', kA, TypedKey, Digit, -1),
    AtOnce('A', 'Z', kA, TypedKey, CallCharacter, -1),
    Queued('\\', kSends, SendQuery, P::Backslash, 42),
    KeepsTaken(Queued('_', kA, ThanksAndExchange, P::Minus, -1)),
    Queued('|', kSends, SendQuery, P::Backslash, -1),

    Row(key::kShiftTab, G::WriteLogOnly, Do<TimeEntry>, -1),
    Row(AltLetter('Q'), kA, Do<QuitDialog>, 10),
    Row(AltLetter('X'), kA, Do<QuitDialog>, 14),
    AtOnce(AltLetter('W'), AltLetter('W'), kA, ClearQso, Do<ClearEntryWhileSending>, 13),
    Row(AltLetter('E'), kA, Do<RequestLogEditor>, 4),
    Row(AltLetter('R'), G::OperatingSsb, Do<RecordVoiceMessage>, 46),
    Row(AltLetter('T'), kCw, MessageEditor, 12),
    Row(AltLetter('Y'), G::RecentNotEmpty, Do<AskToDeleteLastQso>, 15),
    Row(AltLetter('I'), kA, Do<IncrementNumber>, 6),
    Row(AltLetter('A'), kCw, Do<EditAutoCqPause>, 0),
    Row(AltLetter('S'), kCw, Do<EditSpeed>, 11),
    Row(AltLetter('D'), kA, Do<CheckCall>, 3),
    Row(AltLetter('H'), kA, Do<ToggleHelp>, 5),
    Row(AltLetter('K'), kCw, Do<KeyboardSender>, 7),
    Row(AltLetter('L'), kCw, Do<EditPttDelay>, 9),
    Row(AltLetter('C'), kCw, Do<ToggleCqSearch>, 2),
    Row(key::kF11, kCw, Do<ToggleCqSearch>, 33),
    Row(AltLetter('V'), kA, Do<BandDown>, 1),
    Row(key::kAltF1, kA, Do<BandDown>, 18),
    Row(AltLetter('B'), kA, Do<BandUp>, 1),
    Row(key::kAltF2, kA, Do<BandUp>, 18),
    Row(AltLetter('M'), kA, Do<SwitchMode>, 8),
    Row(AltLetter('N'), kA, Do<ShowMultWindow>, 16),
    Row(key::kCtrlF1, kA, Do<SwitchMode>, 30),
    Row(key::kCtrlF2, kA, Do<SwitchMode>, 30),
    Queued(key::kF1, kSends, FunctionKey, P::F1, 31),
    Queued(key::kF2, kSends, FunctionKey, P::F2, 31),
    Queued(key::kF3, kSends, FunctionKey, P::F3, 31),
    Queued(key::kF4, kSends, FunctionKey, P::F4, 31),
    Queued(key::kF5, kSends, FunctionKey, P::F5, 31),
    Queued(key::kF6, kSends, FunctionKey, P::F6, 31),
    Queued(key::kF7, kSends, FunctionKey, P::F7, 31),
    Queued(key::kF8, kSends, FunctionKey, P::F8, 31),
    Queued(key::kF9, kSends, FunctionKey, P::F9, 31),
    Queued(key::kF10, kSends, Do<AutoCq>, P::F10, 32),
    AtOnce(key::kHome, key::kHome, kA, Cursor, Cursor, -1),
    Speed(key::kUp, Faster, 36),
    Speed(key::kAltF10, Faster, 20),
    Speed(key::kDown, Slower, 36),
    Speed(key::kAltF9, Slower, 19),
    Row(key::kPgUp, G::HelpShown, HelpUp, -1),
    Row(key::kPgDn, G::HelpShown, HelpDown, -1),
    AtOnce(key::kLeft, key::kLeft, kA, Cursor, Cursor, -1),
    AtOnce(key::kRight, key::kRight, kA, Cursor, Cursor, -1),
    AtOnce(key::kEnd, key::kEnd, kA, Cursor, Cursor, -1),
    Queued(key::kIns, kA, Do<SendAndMoveToNumber>, P::Ins, 37),
    AtOnce(key::kDel, key::kDel, kA, Do<DeleteAtCursor>, Do<DeleteAtCursor>, -1),
    Row(key::kAlt0, kCw, Do<EditZeroCharacter>, 17),
    Row(key::kF12, kA, Do<LogWithoutSending>, 34),
    Row(key::kCtrlIns, G::OperatingCw, Do<ToggleEnterStyle>, 26),
    Row(key::kAltIns, kA, Do<EditSentExchange>, 21),
});

bool GateOpen(const Logger& lg, Gate gate) {
  switch (gate) {
    case Gate::Always: return true;
    case Gate::CwOnly: return IsCwMode(lg);
    case Gate::WriteLogOnly: return IsWriteLogMode(lg);
    case Gate::OperatingCw: return IsOperatingCw(lg);
    case Gate::HelpShown: return lg.display.helpShown;
    case Gate::RecentNotEmpty: return !lg.model.recentList.empty();
    case Gate::Sends: return SendsMessages(lg);
    case Gate::OperatingSsb: return !IsCwMode(lg) && !IsWriteLogMode(lg);
  }
  // Reached only by a value outside the cases above; such a gate counts as closed.
  return false;
}

// After a QSO was taken, a queued Enter, "+" or "-" is dropped until a key of the next QSO comes:
// a second press sends no second thanks.
void Queue(Logger& lg, PendingCommand command) {
  const bool logs = command == P::Enter || command == P::Plus || command == P::Minus;
  // Returns before the slot is written, so a command already pending stays.
  if (logs && lg.entry.qsoTaken) return;
  // There is one slot, not a list: F1 and then F3 typed during a message leave only F3 pending.
  lg.entry.pendingCommand = command;
}

}  // namespace

std::span<const Command> CommandRows() { return kCommandTable; }

const Command* FindCommand(Key k) {
  // The first matching row wins, so a range must not cover a key that has a later row of its own.
  // "7" is found by the row "0" to "9"; a lower-case "k" matches no row, so letters must be in
  // upper case by now.
  for (const Command& command : kCommandTable)
    if (k >= command.first && k <= command.last) return &command;
  return nullptr;
}

void RunCommand(Logger& lg, Key k) {
  const Command* command = FindCommand(k);
  // An unknown key, a row without an action and a closed gate all end the same way: nothing
  // happens and the caller is not told.
  if (command && command->action && GateOpen(lg, command->gate)) command->action(lg, k);
}

WhileSending RunWhileSending(Logger& lg, Key k) {
  const Command* command = FindCommand(k);
  // An unknown key gives the same answer as a known but ignored one.
  if (!command) return WhileSending::Ignored;
  switch (command->whileSending) {
    case W::Ignored: break;
    // Queue may drop the command after a QSO was taken; the caller still gets Queued back.
    case W::Queued: Queue(lg, command->queued); break;
    case W::AtOnce:
    case W::AtOnceNewSpeed: command->sendingAction(lg, k); break;
    // Only raises the flag; the sending ends when the code doing it next looks at it.
    case W::Stops: lg.entry.stopFlag = true; break;
  }
  return command->whileSending;
}

// Takes a single byte, so only rows for character codes are meant here, and the answer is thrown
// away. "=" typed outside a message comes this way too and ends as a pending "+".
void ApplyKeyHandler(Logger& lg, uint8_t ch) { (void)RunWhileSending(lg, ch); }

void NoteTypedKey(Logger& lg, Key k) {
  const Command* command = FindCommand(k);
  // A key without a row also counts as one of the next QSO. After a taken QSO a second "+" leaves
  // the flag set and is not queued; a typed "K" clears it, and the next "+" is queued again.
  if (!command || !command->keepsQsoTaken) lg.entry.qsoTaken = false;
}

}  // namespace euhfc
