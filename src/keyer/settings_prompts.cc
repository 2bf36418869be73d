/*
 * Runs the one-field prompts for speed, zero character, PTT delay and auto-CQ pause. Each draws
 * its field, reads keys until a closing key comes and leaves its result in lg.keyer.settings. The
 * three number prompts edit a text and store it after the loop, so Esc keeps the edit just as
 * Enter does; the zero character is stored at each accepted key. The prompts on row 21 cover the
 * half-baud notice, which CloseRow21Prompt puts back.
 */
#include "keyer/settings_prompts.h"

#include <algorithm>

#include "operating/entry_line.h"
#include "core/line_layouts.h"
#include "operating/logger.h"
#include "core/offered_value.h"
#include "keyer/cw_draw.h"
#include "keyer/keying.h"
#include "keyer/messages.h"
#include "platform/keys.h"
#include "screen/draw.h"
#include "setup/quit.h"

namespace euhfc {

namespace {

// Empty text is no number: a field left blank keeps the old setting and never reaches std::stoi.
bool IsNumber(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
bool IsDigit(Key c) { return c >= '0' && c <= '9'; }

// The speed prompt opens with its cursor on the blank before the digits. Backspace and Del find
// nothing to erase there and a cursor key steps onto the digits (Right onto the first one); a
// digit goes in as at the first digit. True when the key was taken here.
bool BlankKey(LineEdit& e, Key k, bool& onBlank) {
  if (!onBlank) return false;
  // Reported as taken, so ApplyLineKey does not see these keys and the digits stay untouched.
  if (k == key::kBackspace || k == key::kDel || k == key::kRight) {
    EndOffer(e.offered);
    onBlank = k != key::kRight;
    return true;
  }
  // The blank is left, but the key is passed on: ApplyLineKey still has to carry it out.
  if (IsDigit(k) || k == key::kHome || k == key::kLeft || k == key::kEnd) onBlank = false;
  return false;
}

// Row 21 after a prompt: black, with the half-baud notice when it is on.
void CloseRow21Prompt(Logger& lg, int right, int halfBaudColor) {
  ClearArea(lg.screen, 54, 21, right, 21, color::kBlack);
  if (lg.keyer.settings.halfBaud) WriteAt(lg.screen, 54, 21, "Half-baud sending", halfBaudColor, color::kBlack);
}

void ShowField(Logger& lg, int left, int right, int row, const std::string& text, int cursorCol, int fg,
               int bg) {
  // The whole field is cleared first, so a text that got shorter leaves no old characters behind.
  ClearArea(lg.screen, left, row, right, row, bg);
  WriteAt(lg.screen, left, row, text, fg, bg);
  PlaceCursor(lg.screen, cursorCol, row);
}

}  // namespace

// Odd speeds go down to the even one below before the clamp: "27" gives the step labelled 26, "3"
// becomes 2 and then 6, "99" ends at 48. The result 0 means that no step fits.
int SpeedStepForText(const std::string& text) {
  if (!IsNumber(text)) return 0;
  int v = std::stoi(text);
  if (v % 2 != 0) --v;
  v = std::clamp(v, 6, 48);
  for (int step = 1; step <= kSpeedSteps; ++step)
    if (kSpeedTable[step].label == std::to_string(v)) return step;
  return 0;
}

// The digits stand from column 71, the blank before them at column 70.
void EditSpeed(Logger& lg) {
  std::string shown(kSpeedTable[lg.keyer.settings.speedStep].label);
  // The edit cursor is on the first digit from the start, although the screen shows it on the
  // blank; a digit typed at once therefore goes in front.
  LineEdit e{shown, 1, OffersValue(shown)};
  bool onBlank = true;
  for (;;) {
    ShowField(lg, 70, 73, 22, " " + e.text, onBlank ? 70 : 70 + e.cursor, color::kBlack, color::kLightGrey);
    const Key k = ReadPcKey(lg.platform);
    if (k == key::kEnter || k == key::kEsc || k == AltLetter('S')) break;
    if (BlankKey(e, k, onBlank) || ApplyLineKey(e, kSpeedLine, k)) continue;
    if (k == AltLetter('X')) QuitDialog(lg);
  }
  // Step 0 leaves the speed as it was.
  if (int step = SpeedStepForText(e.text)) lg.keyer.settings.speedStep = static_cast<uint8_t>(step);
  StepSpeed(lg, SpeedChange::None);
}

void EditZeroCharacter(Logger& lg) {
  ClearArea(lg.screen, 54, 21, 77, 21, color::kLightGrey);
  WriteAt(lg.screen, 54, 21, " Send \"0\" as \" \" (+Esc)", color::kBlack, color::kLightGrey);
  for (;;) {
    WriteAt(lg.screen, 68, 21, std::string(1, lg.keyer.settings.zeroCharacter), color::kBlack, color::kLightGrey);
    PlaceCursor(lg.screen, 68, 21);
    const Key k = ReadPcKey(lg.platform);
    if (k == key::kEnter || k == key::kEsc) break;
    // Extended keys are dropped before the cast to char, so only plain characters are compared
    // below.
    if (IsExtended(k)) continue;
    const char c = static_cast<char>(k == 'o' ? 'O' : k == 't' ? 'T' : k);
    if (c == '0' || c == 'O' || c == 'T') lg.keyer.settings.zeroCharacter = c;
  }
  CloseRow21Prompt(lg, 77, color::kCyan);
}

// The digits stand from column 69.
void EditPttDelay(Logger& lg) {
  ClearArea(lg.screen, 54, 21, 77, 21, color::kBlack);
  WriteAt(lg.screen, 54, 21, "   PTT delay =    Ms", color::kWhite, color::kBlack);
  const std::string shown = std::to_string(lg.keyer.settings.pttDelayMs).substr(0, 2);
  LineEdit e{shown, static_cast<int>(shown.size()) + 1, OffersValue(shown)};
  for (;;) {
    // Edit positions count from 1, so position 1 falls on column 69.
    ShowField(lg, 69, 71, 21, e.text, 68 + e.cursor, color::kWhite, color::kBlack);
    const Key k = ReadPcKey(lg.platform);
    if (k == key::kEnter || k == key::kEsc || k == AltLetter('L')) break;
    if (ApplyLineKey(e, kPttLine, k)) continue;
    if (k == AltLetter('X')) QuitDialog(lg);
  }
  const std::string& s = e.text;
  if (IsNumber(s)) lg.keyer.settings.pttDelayMs = static_cast<uint16_t>(std::stoi(s));
  CloseRow21Prompt(lg, 77, color::kLightGrey);
}

void EditAutoCqPause(Logger& lg) {
  ClearArea(lg.screen, 54, 21, 78, 21, color::kBlack);
  WriteAt(lg.screen, 54, 21, "AUTO-CQ pause =   Sec", color::kWhite, color::kBlack);
  // The setting is in tenths of a second and the prompt in whole seconds: 30 is shown as 3, and
  // typing 5 stores 50.
  std::string s = std::to_string(lg.keyer.settings.autoCqPause / 10);
  for (;;) {
    ShowField(lg, 70, 71, 21, s, 70, color::kWhite, color::kBlack);
    const Key k = ReadPcKey(lg.platform);
    if (k == key::kEnter || k == key::kEsc || k == AltLetter('A')) break;
    // A digit replaces the text instead of being added to it, so the pause typed here is 1 to 9
    // seconds.
    if (k >= '1' && k <= '9') s = std::string(1, static_cast<char>(k));
    // The blank fails IsNumber below, so leaving now keeps the old pause.
    if (k == key::kDel) s = " ";
    if (k == AltLetter('X')) {
      QuitDialog(lg);
      break;
    }
  }
  if (IsNumber(s)) lg.keyer.settings.autoCqPause = static_cast<uint16_t>(10 * std::stoi(s));
  CloseRow21Prompt(lg, 78, color::kLightGrey);
}

}  // namespace euhfc
