#include "setup/setup_dialogs.h"

#include <array>

#include "operating/logger.h"
#include "core/offered_value.h"
#include "operating/sending.h"
#include "setup/keyer_port_screen.h"
#include "screen/boxes.h"
#include "screen/dialog_map.h"
#include "screen/draw.h"
#include "setup/config.h"
#include "setup/field_editor.h"
#include "setup/restore.h"
#include "setup/startup.h"
#include "setup/summary.h"

namespace euhfc {
namespace {

constexpr std::string_view kPreviousHint = "CTRL+ENTER for previous setup";
static_assert(area::kSetupHints.left == kSetupHintLeft && area::kSetupHints.right == kSetupRowRight,
              "the hints stand where the restore's questions do");

constexpr FieldLayout kOwnCallField{32, 45, 8, 33, kOwnCallLength, Accepts::CallSign, true, false};
constexpr FieldLayout kCountryField{32, 64, 10, 33, kCountryLength, Accepts::Country, true, false};
constexpr FieldLayout kEmailField{18, 77, 12, 19, kEmailLength, Accepts::Email, false, true};
constexpr int kAddressRow = 13;

// The organiser's address in the "Logs to" box, from column 50 of row 17 on.
constexpr std::array<std::string_view, 6> kOrganiserLines = {
    "   RUZURODE ZIVUZUR EDOV,", "       Postni predal 1,", "      SI-0000 Ljubno,", "         SLOVENIA", "",
    "E-mail:"};
constexpr std::string_view kOrganiserEmail = "    <ehfc@contest.example>";

constexpr std::array<std::string_view, 2> kStyleNames = {" OPERATING", " WRITELOG"};

void Clear(Logger& lg, const Area& a) { ClearArea(lg.screen, a, kDialogColors); }
void White(Logger& lg, const Area& a, std::string_view text) { PutArea(lg.screen, a, text, kAnswerColors); }
// A prompt in its own window, cleared first (a dialog gone back to finds the later ones' texts there).
void Prompt(Logger& lg, const Area& a, std::string_view text) {
  Clear(lg, a);
  White(lg, a, text);
}
// The hint and the answer of the dialog in screen row `row`.
constexpr Area HintRow(int row) { return AreaRow(area::kSetupHints, row - area::kSetupHints.top + 1); }
constexpr Area AnswerRow(int row) { return AreaRow(area::kSetupAnswers, row - area::kSetupAnswers.top + 1); }
void ShowHint(Logger& lg, int row) { PutArea(lg.screen, HintRow(row), kPreviousHint); }
// The answer as it stays on screen once its dialog is left.
void ShowAnswer(Logger& lg, int row, std::string_view answer) {
  Clear(lg, AnswerRow(row));
  White(lg, AnswerRow(row), " " + std::string(answer));
}

// What the own-call dialog opened with: a call sent back by the restore gets it back.
struct CallOffer {
  std::string ownCall, sentExchange;
  bool previousOffered;
};

bool IsEnterKey(Key k) { return k == key::kEnter || k == key::kTab || k == key::kCtrlEnter; }

// Why a key did nothing, standing above the dialogs until the next key.
constexpr std::string_view kShortCall = "A call sign has at least 3 characters";
constexpr std::string_view kNoExchange = "The number sent has two digits";
constexpr std::string_view kOneDigit = "The number sent has two digits: type the second";
constexpr std::string_view kNoCountry = "The country is needed";
constexpr std::string_view kNoAddress = "An address line or an e-mail is needed";
constexpr std::string_view kNoPrevious = "No complete previous set-up: go on with Enter";
constexpr std::string_view kChooseInList = "Choose with \x18\x19, then Enter";

void Refuse(Logger& lg, SetupSession& ss, std::string_view why) {
  ShowRefusal(lg, why);
  ss.refusalShown = true;
}
Key ReadDialogKey(Logger& lg, SetupSession& ss) {
  const Key k = ReadSetupKey(lg);
  if (ss.refusalShown) ClearRefusal(lg);
  ss.refusalShown = false;
  return k;
}
// One editing key on a field; a character left out says why. False when it is no editing key.
bool EditField(Logger& lg, SetupSession& ss, FieldEdit& e, const FieldLayout& layout, Key k) {
  const FieldEdit before = e;
  const bool edited = ApplyEditKey(e, layout, k);
  if (const std::string why = CharacterRefusal(layout, before, e, k); !why.empty()) Refuse(lg, ss, why);
  return edited;
}
// A character typed into a list, which is chosen with the cursor keys.
bool IsListCharacter(Key k) { return !IsExtended(k) && k >= ' ' && k <= 255; }
// The previous set-up can be taken as it stands: offered, the call unchanged, the summary complete.
bool PreviousApplies(const Logger& lg, const SetupSession& ss) {
  return ss.previousOffered && lg.station.ownCall == lg.station.previousOwnCall && ss.previousComplete;
}
FieldEdit EditAtEnd(std::string text) {
  int cursor = static_cast<int>(text.size()) + 1;
  return FieldEdit{std::move(text), cursor};
}

// The last step: the keyer's port screen, which sets up the keying port itself when it is left.
void PortStep(Logger& lg, SetupSession& ss) {
  HideCallFileReport(lg);  // the port list's rows; the operating screen follows
  ss.portScreenShown = true;
  int choice = lg.keyer.port.choice;
  ss.step = RunCwPortScreen(lg, choice);
  lg.keyer.port.choice = static_cast<uint8_t>(choice);
}

using Dialog = void (*)(Logger&, SetupSession&);
constexpr std::array<Dialog, 9> kDialogs = {nullptr,       OwnCallDialog, SentExchangeDialog,
                                            CountryDialog, ClassDialog,   EmailDialog,
                                            AddressDialog, LoggingStyleDialog, PortStep};

}  // namespace

void DrawLogsToBox(Logger& lg) {
  Screen& s = lg.screen;
  const Area& box = area::kLogsToBox;
  TextBackground(s, box.colors.background);
  DrawBox(s, box.left, box.top, box.right, box.bottom, box.colors.text);
  PutArea(s, area::kLogsToTitle, " Logs to: ");
  for (size_t i = 0; i < kOrganiserLines.size(); ++i) {
    PutArea(s, AreaRow(area::kOrganiser, 1 + static_cast<int>(i)), kOrganiserLines[i]);
  }
  White(lg, area::kOrganiserEmail, kOrganiserEmail);
  Clear(lg, area::kGoodLuck);
  PutArea(s, area::kGoodLuck, " GOOD LUCK IN THE CONTEST!");
}

void OwnCallDialog(Logger& lg, SetupSession& ss) {
  StationSetup& st = lg.station;
  White(lg, area::kOwnCallPrompt, "Own CallSign :");
  // A call sent back by the restore is corrected against the call the dialog first offered.
  if (!ss.callSentBack) st.previousOwnCall = st.ownCall;
  ss.callSentBack = false;
  if (ss.previousOffered && st.ownCall == st.previousOwnCall) ShowHint(lg, 8);
  FieldEdit e = EditAtEnd(st.ownCall);
  while (ss.step == SetupStep::OwnCall || e.text.size() < 3) {
    DrawField(lg, kOwnCallField, e);
    Key k = ReadDialogKey(lg, ss);
    if (!EditField(lg, ss, e, kOwnCallField, k)) {
      bool offer = ss.previousOffered && e.text == st.previousOwnCall && e.text.size() >= 3;
      if (k == key::kCtrlEnter && offer) {
        st.logBaseName = LogBaseNameFor(e.text);
        ReadPreviousSummary(lg.platform, lg.station, ss);
        if (ss.previousComplete) ss.step = SetupStep::Finished;
        else Refuse(lg, ss, kNoPrevious);
      } else if (IsEnterKey(k) && e.text.size() >= 3) {
        ss.step = SetupStep::SentExchange;
      } else if (IsEnterKey(k)) {
        Refuse(lg, ss, kShortCall);
      }
    }
    st.ownCall = e.text;
    if (st.ownCall != st.previousOwnCall) Clear(lg, HintRow(8));
  }
  ShowAnswer(lg, 8, st.ownCall);
  if (st.ownCall != st.previousOwnCall) {
    ss.previousOffered = false;
    st.sentExchange = "00";
  }
  st.previousOwnCall = st.ownCall;
}

void SentExchangeDialog(Logger& lg, SetupSession& ss) {
  StationSetup& st = lg.station;
  st.sentExchange = CutBeforeBlank(st.sentExchange);
  if (ss.previousOffered) ShowHint(lg, 9);
  Prompt(lg, area::kSentPrompt, "Sent exchange :");
  FieldLayout layout{32, std::min(33 + static_cast<int>(st.ownCall.size()), kScreenCols), 9, 33, 2,
                 Accepts::Digits, true, false};
  // The stored exchange, or the "00" of a new call, is offered: two digits typed replace it.
  FieldEdit e = EditAtEnd(st.sentExchange);
  e.offered = OffersValue(e.text);
  bool leaveNow = false;
  while (!leaveNow && !(e.text.size() == 2 && ss.step != SetupStep::SentExchange)) {
    DrawField(lg, layout, e);
    Key k = ReadDialogKey(lg, ss);
    if (!EditField(lg, ss, e, layout, k)) {
      if ((k == key::kEnter || k == key::kTab) && !e.text.empty()) {
        ss.step = SetupStep::Country;
      } else if (k == key::kCtrlEnter && !e.text.empty()) {
        leaveNow = PreviousApplies(lg, ss);
        ss.step = leaveNow ? SetupStep::Finished : SetupStep::Country;
      } else if (k == key::kShiftTab) {
        ss.step = SetupStep::OwnCall;
      }
      // An ending key on one digit takes effect with the second.
      if (IsEnterKey(k) && !leaveNow && e.text.size() < 2) Refuse(lg, ss, e.text.empty() ? kNoExchange : kOneDigit);
    }
    st.sentExchange = e.text;
  }
  st.sentExchange = NormalisedExchange(st.sentExchange);
  ShowAnswer(lg, 9, st.sentExchange);
  if (ss.step == SetupStep::Country && ss.previousComplete) {
    Clear(lg, area::kCountryAnswer);
    White(lg, area::kCountryAnswer, "Country for NATIONAL entry : " + ss.country);
    ss.step = SetupStep::Class;
  }
}

void CountryDialog(Logger& lg, SetupSession& ss) {
  Prompt(lg, area::kCountryPrompt, "Country for NATIONAL entry :");
  FieldEdit e;
  while (ss.step == SetupStep::Country) {
    DrawField(lg, kCountryField, e);
    Key k = ReadDialogKey(lg, ss);
    if (EditField(lg, ss, e, kCountryField, k)) continue;
    if (IsEnterKey(k) && !e.text.empty()) ss.step = SetupStep::Class;
    if (IsEnterKey(k) && e.text.empty()) Refuse(lg, ss, kNoCountry);
    if (k == key::kShiftTab) ss.step = SetupStep::SentExchange;
  }
  ss.country = e.text;
  ShowAnswer(lg, 10, ss.country);
}

namespace {

// The class list: one row per class from row 11, a blank and the name in columns 32-44. The last
// row (21) stays above the "GOOD LUCK" line and the list left of the "Logs to" box (column 48).
constexpr Area kClassList = area::kClassList;
static_assert(kClassList.bottom - kClassList.top + 1 == kClassCount, "one row per class");
static_assert(kClassList.bottom < area::kGoodLuck.top && kClassList.right < area::kLogsToBox.left,
              "the class list must leave the Logs to box whole");
// The list once left: one column more, as the answer's row is cleared.
constexpr Area kClassListLeft{kClassList.left, kClassList.top, kClassList.right + 1, kClassList.bottom, kDialogColors};

void DrawClassRow(Logger& lg, int index, bool selected) {
  int text = selected ? color::kBlack : color::kLightGrey;
  int back = selected ? color::kLightGrey : color::kBlack;
  DrawArea(lg.screen, AreaRow(kClassList, index), " " + std::string(kClassNames[index]), Colors{text, back});
}

// The class a selection key moves to; 0 when the key is not one.
int ClassAfterKey(int index, Key k) {
  switch (k) {
    case key::kUp: return index == 1 ? kClassCount : index - 1;
    case key::kDown: return index == kClassCount ? 1 : index + 1;
    case key::kHome:
    case key::kPgUp: return 1;
    case key::kEnd:
    case key::kPgDn: return kClassCount;
    default: return 0;
  }
}

// Left of a list's first row.
void ParkCursor(Logger& lg, const Area& list) { PlaceCursor(lg.screen, list.left - 1, list.top); }

}  // namespace

void ClassDialog(Logger& lg, SetupSession& ss) {
  StationSetup& st = lg.station;
  const int entered = st.classIndex;
  White(lg, area::kClassPrompt, "Class :");
  if (ss.previousOffered) ShowHint(lg, 11);
  HideCallFileReport(lg);  // under the list's rows; drawn again when the list is left
  Clear(lg, kClassList);
  for (int i = 1; i <= kClassCount; ++i) DrawClassRow(lg, i, i == st.classIndex);
  while (ss.step == SetupStep::Class) {
    ParkCursor(lg, kClassList);
    Key k = ReadDialogKey(lg, ss);
    if (int next = ClassAfterKey(st.classIndex, k); next > 0) {
      DrawClassRow(lg, st.classIndex, false);
      st.classIndex = next;
      DrawClassRow(lg, st.classIndex, true);
    } else if (k == key::kEnter || k == key::kTab) {
      ss.step = ss.previousComplete ? SetupStep::LoggingStyle : SetupStep::Email;
    } else if (k == key::kCtrlEnter) {
      ss.step = PreviousApplies(lg, ss) ? SetupStep::PortScreen : SetupStep::Email;
    } else if (k == key::kShiftTab) {
      ss.step = SetupStep::SentExchange;
    } else if (IsListCharacter(k)) {
      Refuse(lg, ss, kChooseInList);
    }
  }
  if (st.classIndex != entered) ss.classChanged = true;
  if (ss.previousOffered) Clear(lg, HintRow(11));
  Clear(lg, kClassListLeft);
  White(lg, AnswerRow(11), " " + std::string(ClassName(st.classIndex)));
  if (ss.classChanged && ss.previousComplete) ReplaceSavedClassLine(ss, ClassName(st.classIndex));
}

void EmailDialog(Logger& lg, SetupSession& ss) {
  Prompt(lg, area::kEmailPrompt, "E-mail:");
  FieldEdit e;
  while (ss.step == SetupStep::Email) {
    DrawField(lg, kEmailField, e);
    Key k = ReadDialogKey(lg, ss);
    if (EditField(lg, ss, e, kEmailField, k)) continue;
    if (k == key::kEnter || k == key::kTab) ss.step = SetupStep::Address;
    if (k == key::kShiftTab) ss.step = SetupStep::Class;
    if (k == key::kCtrlEnter) Refuse(lg, ss, kNoPrevious);
  }
  ss.email = e.text;
  if (!ss.email.empty()) {
    ss.emailGiven = true;
  } else {
    // The prompt stays with the empty answer said, no field left open in its row.
    const Area field{kEmailField.left, kEmailField.row, kEmailField.right, kEmailField.row, kDialogColors};
    Clear(lg, field);
    PutArea(lg.screen, AreaFrom(field, kEmailField.textColumn - kEmailField.left + 1), "(none)");
  }
}

void AddressDialog(Logger& lg, SetupSession& ss) {
  Prompt(lg, area::kAddressPrompt, "Address:");
  std::array<FieldEdit, 3> lines;
  std::array<FieldLayout, 3> layouts;
  for (int i = 0; i < 3; ++i) {
    layouts[i] = FieldLayout{18, 77, kAddressRow + i, 19, kAddressLength, Accepts::Address, false, true};
    DrawField(lg, layouts[i], lines[i]);
  }
  int at = 0;
  while (ss.step == SetupStep::Address) {
    DrawField(lg, layouts[at], lines[at]);
    Key k = ReadDialogKey(lg, ss);
    if (k == key::kUp || k == key::kDown) {
      at = k == key::kUp ? std::max(0, at - 1) : std::min(2, at + 1);
      lines[at].cursor = static_cast<int>(lines[at].text.size()) + 1;
    } else if (IsEnterKey(k)) {
      if (!lines[at].text.empty() && at < 2) {
        ++at;
        lines[at].cursor = static_cast<int>(lines[at].text.size()) + 1;
      } else if (!lines[at].text.empty() || at > 0 || ss.emailGiven) {
        ss.step = SetupStep::LoggingStyle;
      } else {
        Refuse(lg, ss, kNoAddress);
      }
    } else if (k == key::kShiftTab) {
      ss.step = SetupStep::Email;
    } else {
      EditField(lg, ss, lines[at], layouts[at], k);
    }
  }
  for (int i = 0; i < 3; ++i) ss.address[i] = lines[i].text;
  Clear(lg, area::kAddressBlock);
}

namespace {

void DrawStyles(Logger& lg, int selected) {
  for (int i = 0; i < 2; ++i) {
    int text = i == selected ? color::kBlack : color::kLightGrey;
    int back = i == selected ? color::kLightGrey : color::kBlack;
    DrawArea(lg.screen, AreaRow(area::kStyleList, 1 + i), kStyleNames[i], Colors{text, back});
  }
  ParkCursor(lg, area::kStyleList);
}

bool SelectsOperating(Key k) {
  return k == key::kUp || k == key::kHome || k == key::kPgUp || k == key::kCtrlHome || k == key::kCtrlPgUp;
}
bool SelectsWriteLog(Key k) {
  return k == key::kDown || k == key::kEnd || k == key::kPgDn || k == key::kCtrlEnd || k == key::kCtrlPgDn;
}

}  // namespace

void LoggingStyleDialog(Logger& lg, SetupSession& ss) {
  Prompt(lg, area::kStylePrompt, "Logging style : \x18\x19 :");
  int selected = 0;
  while (ss.step == SetupStep::LoggingStyle) {
    DrawStyles(lg, selected);
    Key k = ReadDialogKey(lg, ss);
    if (SelectsOperating(k)) selected = 0;
    if (SelectsWriteLog(k)) selected = 1;
    if (IsEnterKey(k)) ss.step = SetupStep::PortScreen;
    if (k == key::kShiftTab) ss.step = SetupStep::Address;
    if (IsListCharacter(k)) Refuse(lg, ss, kChooseInList);
  }
  Clear(lg, area::kStyleBlock);
  if (selected == 1) {
    lg.station.loggingStyle = LoggingStyle::WriteLog;
    ss.step = SetupStep::Finished;
  }
}

void RunSetupSequence(Logger& lg, SetupSession& ss) {
  DrawLogsToBox(lg);
  ReadConfiguration(lg);
  if (!lg.station.ownCall.empty() && !lg.station.sentExchange.empty()) ss.previousOffered = true;
  ss.step = SetupStep::OwnCall;
  while (ss.step >= SetupStep::OwnCall && ss.step < SetupStep::Finished) {
    const SetupStep step = ss.step;
    const CallOffer before{lg.station.ownCall, lg.station.sentExchange, ss.previousOffered};
    kDialogs[static_cast<size_t>(step)](lg, ss);
    if (step != SetupStep::PortScreen) ShowCallFileReport(lg);  // the port screen leaves the set-up rows to its own
    if (step != SetupStep::OwnCall) continue;
    // The log is named after the call: restore it each time the call has been given.
    if (!LogRestore(lg)) {
      // A call sent back is typed again as the dialog first stood: its offer and exchange come back.
      ss.step = SetupStep::OwnCall;
      ss.callSentBack = true;
      lg.station.previousOwnCall = before.ownCall;
      lg.station.sentExchange = before.sentExchange;
      ss.previousOffered = before.previousOffered;
      continue;
    }
    if (!ss.previousComplete) ReadPreviousSummary(lg.platform, lg.station, ss);
  }
  WriteSummaryHeader(lg.platform, lg.station, ss);
  if (lg.station.loggingStyle == LoggingStyle::Operating && !ss.portScreenShown) {
    SelectKeyingPort(lg, lg.keyer.port.choice);
  }
  // Kept now as well as at the quit: a closed terminal or a dropped remote session ends the
  // logger without a quit, and the restart should offer this set-up. A failure is named now: a
  // run that never reaches the quit would never tell.
  if (const std::optional<IoError> failed = WriteConfiguration(lg)) NameConfigurationFailure(lg.platform, *failed);
}

void RunStationSetup(Logger& lg) {
  SetupSession session;
  RunSetupSequence(lg, session);
}

}  // namespace euhfc
