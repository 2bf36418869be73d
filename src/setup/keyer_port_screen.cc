#include "setup/keyer_port_screen.h"

#include <string>

#include "operating/logger.h"
#include "keyer/cw_draw.h"
#include "operating/sending.h"
#include "platform/keying_lines.h"
#include "platform/keys.h"
#include "screen/keyer_dialogs_map.h"

namespace euhfc {

namespace {

// Blanks the hint and, with the sidetone on, says how to switch it.
void DrawSoundHint(Screen& s, bool sidetoneOn) {
  BlankArea(s, area::kSoundHint);
  if (!sidetoneOn) return;
  PutArea(s, AreaRow(area::kSoundHint, 1), "  Ctrl+S =");
  PutArea(s, AreaRow(area::kSoundHint, 2), "Sound On/Off");
}

std::string PortLabel(int choice) { return " " + std::string(kPortChoiceNames[choice]); }

// Why the highlighted port cannot be used: the refusal of the port just chosen, else what is found
// without opening the device (a missing permission).
void DrawPortNote(Logger& lg, int choice, const std::string& refusal) {
  BlankArea(lg.screen, area::kPortNote);
  std::string note = refusal;
  if (note.empty() && lg.platform.portNote) note = lg.platform.portNote(choice);
  const size_t width = AreaWidth(area::kPortNote);
  if (!note.empty()) {
    PutArea(lg.screen, area::kPortNote, note.substr(0, width));
  } else if (lg.platform.portThrough) {
    // A choice that Keylines.ini sends to a keyer device says which one.
    const std::string through = lg.platform.portThrough(choice);
    if (!through.empty()) PutArea(lg.screen, area::kPortNote, through.substr(0, width), kPortThroughColors);
  }
}

// Where every choice keys, as Keylines.ini resolves it, the highlighted one in white.
void DrawPortDevices(Logger& lg, int choice) {
  if (!lg.platform.portDevice) return;
  ClearArea(lg.screen, area::kPortDevices);
  const int leftRows = area::kPortDevicesLeft.bottom - area::kPortDevicesLeft.top + 1;
  for (int c = 1; c <= kPortChoices; ++c) {
    const Area row =
        c <= leftRows ? AreaRow(area::kPortDevicesLeft, c) : AreaRow(area::kPortDevicesRight, c - leftRows);
    const std::string name(kPortChoiceNames[c]);
    const size_t width = static_cast<size_t>(AreaWidth(row)) - name.size() - 1;
    const Colors colors = c == choice ? kDialogTextColors : row.colors;
    PutArea(lg.screen, row, name + " " + lg.platform.portDevice(c, width), colors);
  }
}

void DrawPortList(Logger& lg, int choice, const std::string& refusal) {
  for (int c = 1; c <= kPortChoices; ++c) {
    const Area row = AreaRow(area::kPortList, c);
    const Colors colors = c == choice ? kPortHighlightColors : area::kPortList.colors;
    ClearArea(lg.screen, row, {color::kLightGrey, colors.background});
    PutArea(lg.screen, row, PortLabel(c), colors);
  }
  DrawPortNote(lg, choice, refusal);
  DrawPortDevices(lg, choice);
  PlaceCursorInArea(lg.screen, area::kPortCursor, 1);
}

int Wrap(int choice) { return choice < 1 ? kPortChoices : choice > kPortChoices ? 1 : choice; }

// One key: the next step (Finished or LoggingStyle), or PortScreen to stay.
SetupStep PortScreenKey(Logger& lg, int& choice) {
  const Key k = ReadPcKey(lg.platform);
  if (k == key::kEnter || k == key::kCtrlEnter || k == key::kTab) return SetupStep::Finished;
  if (k == key::kCtrlS) {
    lg.keyer.settings.sidetoneOn = !lg.keyer.settings.sidetoneOn;
    DrawSoundHint(lg.screen, lg.keyer.settings.sidetoneOn);
  }
  if (!IsExtended(k)) return SetupStep::PortScreen;
  if (k == key::kUp) choice = Wrap(choice - 1);
  if (k == key::kDown) choice = Wrap(choice + 1);
  if (k == key::kHome || k == key::kPgUp || k == key::kCtrlHome || k == key::kCtrlPgUp) choice = 1;
  if (k == key::kEnd || k == key::kPgDn || k == key::kCtrlEnd || k == key::kCtrlPgDn) choice = kPortChoices;
  if (k == key::kShiftTab) return SetupStep::LoggingStyle;
  if (k == AltLetter('X')) {
    ClearArea(lg.screen, area::kWholeScreen);
    EndProgram(lg.platform, 0);
  }
  return SetupStep::PortScreen;
}

}  // namespace

SetupStep RunCwPortScreen(Logger& lg, int& choice) {
  choice = Wrap(choice);
  DrawSoundHint(lg.screen, true);  // the hint stands at first whether the sound is on or off
  BlankArea(lg.screen, area::kPortTitle);
  PutArea(lg.screen, area::kPortTitle, "CW port \x18\x19 :");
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
  ClearArea(lg.screen, area::kPortList);
  BlankArea(lg.screen, area::kPortNote);
  if (lg.platform.portDevice) ClearArea(lg.screen, area::kPortDevices);
  PutArea(lg.screen, area::kPortChosen, PortLabel(choice));
  if (step != SetupStep::Finished) SelectKeyingPort(lg, choice);  // whichever way it is left
  return step;
}

}  // namespace euhfc
