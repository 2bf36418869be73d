#include "operating/qso_cycle.h"

#include <cstring>
#include <optional>
#include <string>

#include "core/accounting.h"
#include "core/band_changes.h"
#include "operating/clock.h"
#include "operating/command_table.h"
#include "operating/commands.h"
#include "operating/change_question.h"
#include "operating/entry_line.h"
#include "operating/entry_time.h"
#include "operating/cw_mode.h"
#include "operating/logger.h"
#include "editor/log_editor.h"
#include "keyer/device_keying.h"
#include "operating/sending.h"
#include "platform/keys.h"
#include "core/qso_frequencies.h"
#include "operating/rig_follow.h"
#include "rig/rig.h"
#include "screen/draw.h"
#include "operating/screen_draws.h"
#include "setup/config.h"
#include "screen/screen_map.h"

namespace euhfc {

namespace {


void Send(Logger& lg, Message message) { SendStoredMessage(lg, message); }
void SendWithBlank(Logger& lg, Message message) { SendPendingMessage(lg, message); }

bool LoggableState(Logger& lg) { return IsComplete(EntryStateValue(lg)); }

// "+" and "-" on the entry line (and a pending "+" after its own test): a complete entry is logged
// unless Esc stopped the message.
void LogIfComplete(Logger& lg) {
  if (LoggableState(lg) && !lg.entry.stopFlag) lg.entry.cycleResult = CycleResult::Log;
}

// A "+" typed while CW was keyed, or "=": a plausible call, with the known number when none was
// typed, is taken with the thanks; otherwise only the thanks goes.
void PendingThanks(Logger& lg) {
  EntryState& e = lg.entry;
  const std::string thanks = " " + std::string(MessageText(lg, Message::ThanksAndCall));
  if (IsCallPlausible(lg)) {
    const EntryCode state = EntryStateValue(lg);
    if ((state == EntryCode::SearchCall || state == EntryCode::CqCall) && !lg.model.expectedNumber.empty()) {
      e.numberField = lg.model.expectedNumber;
      e.numberOffered = true;
      DrawNumberField(lg);
    }
    if (LoggableState(lg)) {
      TakeQsoWithThanks(lg, thanks, true, Message::ThanksAndCall);
      return;
    }
  }
  SendMessage(lg, thanks, true, Message::ThanksAndCall);
}

void RunPendingCommand(Logger& lg, PendingCommand command) {
  if (command == PendingCommand::Plus) {
    PendingThanks(lg);
  } else if (command == PendingCommand::Enter) {
    EnterAction(lg);
  } else if (SendsMessage(command)) {
    SendWithBlank(lg, MessageOf(command));
  }
}

void WorkOffPendingCommands(Logger& lg) {
  EntryState& e = lg.entry;
  do {
    PollClock(lg);
    const PendingCommand command = e.pendingCommand;
    e.pendingCommand = PendingCommand::None;
    RunPendingCommand(lg, command);
  } while (e.pendingCommand != PendingCommand::None);
}

// The radio's band or mode taken over ends the wait: the QSO cycle starts again on it.
void WaitForKey(Logger& lg) {
  while (!EntryKeyPressed(lg)) {
    PollClock(lg);
    PollKeyerDevice(lg);  // the keyer's speed pot
    if (FollowRig(lg)) return;
    WaitForEntryKey(lg, MsToRigWork(lg, MsToNextClockSecond(lg)));  // idle: the clock's next second
  }
}

// Enter in the ENTER sending style: message k to the sender and counted.
void SendCounted(Logger& lg, Message message) { SendCountedMessage(lg, MessageText(lg, message), message); }

// Call and number given: the exchange (or the confirmation) in the ENTER style in CW, then logging
// once enough has been sent. A message that brings the count to 2 logs: keyed, it is the thanks of
// the QSO taken at this Enter.
void EnterOnComplete(Logger& lg, Message firstMessage, Message repeatMessage) {
  EntryState& e = lg.entry;
  if (!IsCallPlausible(lg)) return;
  const EntryCode state = EntryStateValue(lg);
  if (lg.keyer.settings.enterStyle && SendsMessages(lg)) {
    const Message message = e.qsoSendCount != 0 ? repeatMessage : firstMessage;
    const std::string_view text = MessageText(lg, message);
    if (SendsInOperating(lg) && CountAfterMessage(lg, e.qsoSendCount, text) >= 2) {
      TakeQsoWithThanks(lg, text, true, message);
      return;
    }
    SendCountedMessage(lg, text, message);
  } else {
    e.qsoSendCount = 2;
  }
  if (EntryStateValue(lg) == state && e.qsoSendCount >= 2) e.cycleResult = CycleResult::Log;
}

}  // namespace

// "+", "-": the message in CW, then logging without the call test. Right after a QSO was taken
// with its thanks they have nothing to thank for.
void SendAndLog(Logger& lg, Message message) {
  if (lg.entry.qsoTaken) return;
  if (SendsInOperating(lg) && LoggableState(lg)) {
    TakeQsoWithThanks(lg, MessageText(lg, message), true, message);
    return;
  }
  if (SendsMessages(lg)) Send(lg, message);
  LogIfComplete(lg);
}

void EnterAction(Logger& lg) {
  EntryState& e = lg.entry;
  const bool enterStyle = lg.keyer.settings.enterStyle;
  // Enter in the empty number field, with nothing to send, can only have meant to log; in the
  // BELM style it sends (CW or the voice keyer) and says nothing.
  const EntryCode state = EntryStateValue(lg);
  if ((state == EntryCode::SearchCall || state == EntryCode::CqCall) && e.activeField == Field::Number &&
      !(enterStyle && SendsInOperating(lg)))
    SayNumberMissing(lg);
  switch (state) {
    case EntryCode::SearchEmpty:
    case EntryCode::CqEmpty:
      if (enterStyle) {
        Send(lg, EntryStateValue(lg) == EntryCode::SearchEmpty ? Message::OwnCall : Message::Cq);
        e.qsoSendCount = 0;
      }
      break;
    // The field move comes first, then the message: what is typed while it is keyed goes into the
    // field Enter moved to (the received number, not the end of the call being keyed).
    case EntryCode::SearchCall:
      ToNumberFieldIfCall(lg);
      if (enterStyle) SendCounted(lg, Message::OwnCall);
      break;
    case EntryCode::SearchNumber:
      ToCallField(lg, false);
      if (enterStyle) SendCounted(lg, Message::OwnCall);
      break;
    case EntryCode::SearchComplete: EnterOnComplete(lg, Message::OwnCall, Message::Exchange); break;
    case EntryCode::CqCall:
      ToNumberFieldIfCall(lg);
      if (enterStyle && lg.model.dupeFlag)
        SendMessage(lg, "@ " + std::string(MessageText(lg, Message::WorkedBefore)), true, Message::WorkedBefore);
      else if (enterStyle)
        SendCounted(lg, Message::CallAndExchange);
      break;
    case EntryCode::CqNumber:
      ToCallField(lg, true);
      if (enterStyle) SendCounted(lg, Message::CallAndExchange);
      break;
    case EntryCode::CqComplete: EnterOnComplete(lg, Message::CallAndExchange, Message::ThanksAndCall); break;
  }
}

void CtrlEnterAction(Logger& lg) {
  switch (EntryStateValue(lg)) {
    case EntryCode::SearchCall: case EntryCode::CqCall:
      ToNumberField(lg);
      SayNumberMissing(lg);
      break;
    case EntryCode::SearchNumber: case EntryCode::CqNumber: ToCallField(lg, true); break;
    case EntryCode::SearchComplete: case EntryCode::CqComplete:
      if (IsCallPlausible(lg) && LoggableState(lg)) lg.entry.cycleResult = CycleResult::Log;
      break;
    case EntryCode::SearchEmpty: case EntryCode::CqEmpty: break;
  }
}

// Alt keys that xterm sent as accented letters (8-bit meta) are read as Alt keys here, but typed as
// letters where text is taken: the one setting that makes the terminal send Esc and the key, once,
// where the country of the call is shown until a call is typed.
constexpr std::string_view kMetaFormNote = "Alt: XTerm*metaSendsEscape: true";

void ShowMetaFormNote(Logger& lg) {
  lg.platform.metaFormNoteDue = false;
  PutArea(lg.screen, area::kCountryLine, kMetaFormNote);
}

void HandleKey(Logger& lg) {
  EntryState& e = lg.entry;
  e.callChanged = false;
  // Between keys, never while a message is keyed: the write's flushes would hold the key line.
  SaveChangedKeyerSettings(lg);
  if (!IsWriteLogMode(lg)) {
    // A command set by "=" outside CW is dropped: it must not log a QSO later on.
    if (SendsMessages(lg)) {
      WorkOffPendingCommands(lg);
    } else {
      e.pendingCommand = PendingCommand::None;
      PollClock(lg);  // type-ahead must not leave the clock unread
    }
    if (e.cycleResult != CycleResult::None) return;
    WaitForKey(lg);
    if (e.cycleResult != CycleResult::None) return;
    e.stopFlag = false;
  } else {
    e.pendingCommand = PendingCommand::None;
    PlaceEntryCursor(lg);
  }
  Key k = ReadPcKey(lg.platform);
  if (lg.platform.metaFormNoteDue) ShowMetaFormNote(lg);
  if (k >= 'a' && k <= 'z') k = k - 'a' + 'A';
  ClearEntryNote(lg);
  NoteTypedKey(lg, k);
  RunCommand(lg, k);
}

void PrepareQso(Logger& lg, CycleResult previous) {
  EntryState& e = lg.entry;
  e.cycleResult = CycleResult::None;
  lg.model.dupeFlag = false;
  e.qsoSendCount = 0;
  if (previous == CycleResult::Log || e.editRequest) DrawRecentList(lg);
  e.editRequest = false;
  DrawScoreTable(lg);
  if (previous == CycleResult::Clear || previous == CycleResult::Log) {
    e.callField.clear();
    e.numberField.clear();
    lg.model.expectedNumber.clear();
    if (IsWriteLogMode(lg)) lg.clock.minuteText.clear();
    e.activeField = Field::Call;
    e.cursor = 1;
    DrawNumberField(lg);
    DrawCallField(lg);
    lg.clock.newQso = true;
    if (lg.clock.typedTime) TakeClockTime(lg);  // Ctrl+T's time was this QSO's only
  }
  RefreshCallDisplay(lg);
  // An hour left empty by a command key that ended the cycle is asked for as well.
  if (IsWriteLogMode(lg) && (lg.clock.minuteText.size() < 2 || lg.clock.hourText.size() < 2)) TimeEntry(lg);
  ShowTimeHint(lg);  // a mode change clears its place
}

namespace {

// The side file is not the log: when it cannot be written the QSO is logged all the same, the
// failure is named once on the title bar and the side file left aside for the run.
void AppendFrequencyOf(Logger& lg, std::string_view logLine, long long hz) {
  const std::string frq = FrequencyFileName(lg.station);
  const std::optional<IoError> failed = AppendQsoFrequency(lg.platform, frq, logLine, hz);
  if (!failed) return;
  lg.rig.frequencyFileFailed = true;
  std::string kind = NotAFileKind(frq);
  // The title bar names a side file's trouble where it names Rig.ini's.
  ShowRigNote(lg, frq + ": " + (kind.empty() ? std::string(std::strerror(failed->error)) : "is " + kind));
}

}  // namespace

void LogQso(Logger& lg) {
  EntryState& e = lg.entry;
  if (!IsWriteLogMode(lg)) PollClock(lg);  // the time of the moment of logging
  e.lastQso.call = e.callField;
  e.lastQso.minute = lg.clock.minuteText;
  QsoFields qso{e.callField, e.numberField, QsoDate(lg), QsoTime(lg), lg.station.sentExchange,
                lg.clock.slot};
  const AccountStyle style = IsWriteLogMode(lg) ? AccountStyle::WriteLog : AccountStyle::Operating;
  BeforeAppend frequency;
  if (const long long hz = RigQsoFrequency(lg); hz != 0 && !lg.rig.frequencyFileFailed)
    frequency = [&lg, hz](std::string_view logLine) { AppendFrequencyOf(lg, logLine, hz); };
  AccountQso(lg.platform, lg.model, qso, style, LogTarget{LogFileName(lg.station), nullptr}, frequency);
  AddNearCall(lg.model.nearCalls, e.callField);
  e.lastQso.hour = lg.clock.hourText;
  ShowBandModeChanges(lg);
}

bool QsoMayBeLogged(Logger& lg) { return CallCanBeStored(lg) && RigAllowsQso(lg); }

// The cycle goes on as the next QSO's: its preparation is done here, before the thanks, so that
// the keys typed during the thanks stay in the fields.
void TakeQsoWithThanks(Logger& lg, std::string_view thanks, bool watch, Message voice) {
  EntryState& e = lg.entry;
  if (!SendsInOperating(lg)) {
    SendMessage(lg, thanks, watch, voice);
    e.cycleResult = CycleResult::Log;
    return;
  }
  if (!QsoMayBeLogged(lg)) {
    SendMessage(lg, thanks, watch, voice);
    return;
  }
  // The hour's 11th change is logged only when the operator says so; a QSO kept back gets no thanks.
  if (!ChangeAllowed(lg)) return;
  LogQso(lg);
  PrepareQso(lg, CycleResult::Log);
  e.qsoTaken = true;
  e.thanking = true;
  SendMessage(lg, thanks, watch, voice);
  e.thanking = false;
  e.qsoSendCount = 0;  // a TEST or DE in the thanks counted nothing for the next QSO
}

void QsoCycle(Logger& lg) {
  EntryState& e = lg.entry;
  PrepareQso(lg, e.cycleResult);
  for (;;) {
    while (e.cycleResult == CycleResult::None) HandleKey(lg);
    if (e.cycleResult == CycleResult::Log && !TimeReadyToLog(lg)) continue;
    if (e.cycleResult != CycleResult::Log || (QsoMayBeLogged(lg) && ChangeAllowed(lg))) break;
    e.cycleResult = CycleResult::None;  // the QSO stays on the entry line
  }
  if (e.editRequest && !lg.model.recentList.empty()) {
    lg.clock.redisplayHour = true;
    RunLogEditor(lg);
    BuildNearCalls(lg);  // the calls as the edited log has them
  }
  if (e.cycleResult == CycleResult::Log) LogQso(lg);
}

void PrepareFirstCycle(Logger& lg) {
  BuildNearCalls(lg);
  lg.entry.cycleResult = CycleResult::Log;
  lg.model.rateSlots.fill(0);
  lg.display.lastRateBlock = kNoRateBlock;
  ShowBandModeChanges(lg);
}

void RunQsoCycles(Logger& lg) {
  // From here on no field takes accented letters.
  lg.platform.metaFormsAreAlt = true;
  PrepareFirstCycle(lg);
  for (;;) QsoCycle(lg);
}

}  // namespace euhfc
