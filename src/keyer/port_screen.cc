#include "keyer/port_screen.h"

#include <string>

#include "operating/logger.h"
#include "keyer/cw_draw.h"
#include "operating/sending.h"
#include "platform/keying_lines.h"
#include "platform/keys.h"

namespace euhfc {

namespace {

constexpr int kListColumn = 32, kListRight = 37, kListTop = 12;
constexpr int kNoteColumn = 3, kNoteRight = 46, kNoteRow = 23;

void DrawSoundHint(Logger& lg) {
  ClearArea(lg.screen, 29, 20, 41, 21, color::kBlack);
  if (!lg.keyer.settings.sidetoneOn) return;
  WriteAt(lg.screen, 29, 20, "  Ctrl+S =", color::kWhite, color::kBlack);
  WriteAt(lg.screen, 29, 21, "Sound On/Off", color::kWhite, color::kBlack);
}

std::string PortLabel(int choice) { return " " + std::string(kPortChoiceNames[choice]); }

// Why the highlighted port cannot be used: the refusal of the port just chosen, else what is found
// without opening the device (a missing permission).
void DrawPortNote(Logger& lg, int choice, const std::string& refusal) {
  ClearArea(lg.screen, kNoteColumn, kNoteRow, kNoteRight, kNoteRow, color::kBlack);
  std::string note = refusal;
  if (note.empty() && lg.platform.portNote) note = lg.platform.portNote(choice);
  const int width = kNoteRight - kNoteColumn + 1;
  if (!note.empty()) {
    WriteAt(lg.screen, kNoteColumn, kNoteRow, note.substr(0, width), color::kLightRed, color::kBlack);
  } else if (lg.platform.portThrough) {
    // A choice that Keylines.ini sends to a keyer device says which one.
    const std::string through = lg.platform.portThrough(choice);
    if (!through.empty()) WriteAt(lg.screen, kNoteColumn, kNoteRow, through.substr(0, width), color::kLightGrey, color::kBlack);
  }
}

void DrawPortList(Logger& lg, int choice, const std::string& refusal) {
  for (int c = 1; c <= kPortChoices; ++c) {
    const int row = kListTop + c - 1;
    const bool current = c == choice;
    ClearArea(lg.screen, kListColumn, row, kListRight, row, current ? color::kLightGrey : color::kBlack);
    WriteAt(lg.screen, kListColumn, row, PortLabel(c), current ? color::kBlack : color::kLightGrey, current ? color::kLightGrey : color::kBlack);
  }
  DrawPortNote(lg, choice, refusal);
  PlaceCursor(lg.screen, 31, kListTop);
}

int Wrap(int choice) { return choice < 1 ? kPortChoices : choice > kPortChoices ? 1 : choice; }

// One key: the next step (Finished or LoggingStyle), or PortScreen to stay.
SetupStep PortScreenKey(Logger& lg, int& choice) {
  const Key k = ReadPcKey(lg.platform);
  if (k == key::kEnter || k == key::kCtrlEnter || k == key::kTab) return SetupStep::Finished;
  if (k == key::kCtrlS) {
    lg.keyer.settings.sidetoneOn = !lg.keyer.settings.sidetoneOn;
    DrawSoundHint(lg);
  }
  if (!IsExtended(k)) return SetupStep::PortScreen;
  if (k == key::kUp) choice = Wrap(choice - 1);
  if (k == key::kDown) choice = Wrap(choice + 1);
  if (k == key::kHome || k == key::kPgUp || k == key::kCtrlHome || k == key::kCtrlPgUp) choice = 1;
  if (k == key::kEnd || k == key::kPgDn || k == key::kCtrlEnd || k == key::kCtrlPgDn) choice = kPortChoices;
  if (k == key::kShiftTab) return SetupStep::LoggingStyle;
  if (k == AltLetter('X')) {
    ClearArea(lg.screen, 1, 1, kScreenCols, kScreenRows, color::kBlack);
    EndProgram(lg.platform, 0);
  }
  return SetupStep::PortScreen;
}

}  // namespace

SetupStep RunCwPortScreen(Logger& lg, int& choice) {
  choice = Wrap(choice);
  ClearArea(lg.screen, 29, 20, 41, 21, color::kBlack);
  WriteAt(lg.screen, 29, 20, "  Ctrl+S =", color::kWhite, color::kBlack);
  WriteAt(lg.screen, 29, 21, "Sound On/Off", color::kWhite, color::kBlack);
  ClearArea(lg.screen, 19, kListTop, 32, kListTop, color::kBlack);
  WriteAt(lg.screen, 19, kListTop, std::string("CW port ") + '\x18' + '\x19' + " :", color::kWhite, color::kBlack);
  SetupStep step = SetupStep::PortScreen;
  std::string refusal;  // why the port chosen last cannot key; shown until the next key
  while (step == SetupStep::PortScreen) {
    DrawPortList(lg, choice, refusal);
    step = PortScreenKey(lg, choice);
    refusal.clear();
    if (step != SetupStep::Finished) continue;
    // A port that names a device but cannot key it (missing, no access, not a serial line) is
    // refused here, with its reason, so that the operator never reaches the contest with a dead key.
    SelectKeyingPort(lg, choice);
    if (lg.keyer.port.address == 0 && !lg.keyer.port.reason.empty()) {
      refusal = lg.keyer.port.reason;
      step = SetupStep::PortScreen;
    }
  }
  ClearArea(lg.screen, kListColumn, kListTop, kListRight, kListTop + kPortChoices - 1, color::kBlack);
  ClearArea(lg.screen, kNoteColumn, kNoteRow, kNoteRight, kNoteRow, color::kBlack);
  WriteAt(lg.screen, kListColumn, kListTop, PortLabel(choice), color::kWhite, color::kBlack);
  if (step != SetupStep::Finished) SelectKeyingPort(lg, choice);  // whichever way it is left
  return step;
}

}  // namespace euhfc
