// The entry state of the QSO cycle (entry line, active field, cycle result, pending command, LastQso)
// and the clock's state (the QSO time, the last shown time, the time entry of WriteLog mode).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace euhfc {

constexpr int kCallFieldLength = 12;
constexpr int kNumberFieldLength = 2;

enum class Field : uint8_t { Call = 1, Number = 2 };
enum class CqSearch : uint8_t { Cq, Search };

// 0 while the QSO is entered; Restart keeps the typed fields (band, mode, editor), Clear empties them,
// Log writes the QSO.
enum class CycleResult : uint8_t { None = 0, Restart = 1, Clear = 2, Log = 3 };

// The CW messages by number: F1-F10 as their labels say, 11 "+" (thanks and the own call), 12 "-"
// (thanks and the exchange), 13 "\" (a question), 14 always "?", 15 what Ins sends (5, a blank, 2).
enum class Message : uint8_t {
  Cq = 1, Exchange = 2, Thanks = 3, OwnCall = 4, HisCall = 5, CallAgain = 6, NumberAgain = 7,
  WorkedBefore = 8, SecondCq = 9, AutoCq = 10, ThanksAndCall = 11, ThanksAndExchange = 12, Query = 13,
  QuestionMark = 14, CallAndExchange = 15,
};
constexpr Message MessageOfFunctionKey(int k) { return static_cast<Message>(k); }  // F1-F10

// A command keyed while CW is sent, worked off before the next key: F1-F10, "+" (or "="), "-"
// (or "_"), "\" (or "|"), a double quote (or ",") and Ins send their message (the number is the
// message's), Enter runs the Enter action.
enum class PendingCommand : uint8_t {
  None = 0, F1 = 1, F2, F3, F4, F5, F6, F7, F8, F9, F10,
  Plus = 11, Minus = 12, Backslash = 13, Quote = 14, Ins = 15, Enter = 20,
};
constexpr bool SendsMessage(PendingCommand c) {
  return static_cast<int>(c) >= 1 && static_cast<int>(c) <= 15;
}
constexpr Message MessageOf(PendingCommand c) { return static_cast<Message>(c); }

// The call and time of the last logged QSO; before any QSO hour "07" and minute "73".
struct LastQso {
  std::string call;
  std::string hour = "07";
  std::string minute = "73";
};

struct EntryState {
  std::string callField;    // at most 12 of "A"-"Z", "0"-"9", "/", "?"
  std::string numberField;  // at most 2 of "0"-"9", "?"
  bool numberOffered = false;  // the number field holds the ExpectedNumber, not yet edited
  Field activeField = Field::Call;
  int cursor = 1;  // 1-based column inside the active field, at most its length + 1

  CycleResult cycleResult = CycleResult::Log;  // the first cycle starts as after a logged QSO
  PendingCommand pendingCommand = PendingCommand::None;
  bool stopFlag = false;       // Esc while sending
  int qsoSendCount = 0;        // exchange messages sent for this QSO
  CqSearch cqSearch = CqSearch::Search;
  bool callChanged = false;
  bool editRequest = false;
  // The QSO was logged at its logging key and no key of the next QSO has come since: a logging key
  // now would only thank again.
  bool qsoTaken = false;
  bool thanking = false;  // the thanks of the QSO just taken is keyed: its "@" is that QSO's call

  LastQso lastQso;
};

// Last shown values start at 73 so that the first poll shows everything. As the shown hour it also
// means "no real hour" (after a log restore or rewrite): the next poll shows the hour without taking
// it for a new one.
constexpr int kNotShown = 73;
constexpr std::string_view kNoHourText = "73";  // a LastQso hour that no QSO's hour equals

struct ClockState {
  std::string hourText;    // the QSO time: two digits (WriteLog mode: may be empty or one digit)
  std::string minuteText;
  int shownHour = kNotShown, shownMinute = kNotShown, shownSecond = kNotShown;
  bool redisplayHour = false;  // renew the hour at the next poll (after the log editor)
  int slot = 1;   // (minute mod 10) + 1, the RateSlot of the current minute
  int block = 1;  // (minute div 10) + 1, the bar of the current ten minutes
  // Set after a logged or cleared QSO, cleared by the time entry: the next time entry starts from
  // the LastQso hour and may roll over into the next hour.
  bool newQso = false;
  // Operating mode: the hour and minute were typed with Ctrl+T for the QSO in hand. The clock
  // leaves them standing until that QSO is logged or the entry is emptied.
  bool typedTime = false;
  // WriteLog mode: the hour the roll-over moved this QSO into ("" when none), named beside the
  // entry line while it stands.
  std::string rolledHour;
};

}  // namespace euhfc
