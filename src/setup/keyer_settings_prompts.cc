#include "setup/keyer_settings_prompts.h"

#include <algorithm>

#include "operating/entry_line.h"
#include "core/line_layouts.h"
#include "operating/logger.h"
#include "core/offered_value.h"
#include "keyer/cw_draw.h"
#include "keyer/cw_screen.h"
#include "keyer/device_keying.h"
#include "operating/sending.h"
#include "platform/keys.h"
#include "screen/draw.h"
#include "setup/quit.h"

namespace euhfc {

namespace {

bool IsNumber(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
bool IsDigit(Key c) { return c >= '0' && c <= '9'; }

// The speed prompt opens with its cursor on the blank before the digits. Backspace and Del find
// nothing to erase there and a cursor key steps onto the digits (Right onto the first one); a
// digit goes in as at the first digit. True when the key was taken here.
bool BlankKey(LineEdit& e, Key k, bool& onBlank) {
  if (!onBlank) return false;
  if (k == key::kBackspace || k == key::kDel || k == key::kRight) {
    EndOffer(e.offered);
    onBlank = k != key::kRight;
    return true;
  }
  if (IsDigit(k) || k == key::kHome || k == key::kLeft || k == key::kEnd) onBlank = false;
  return false;
}

// Row 21 after a prompt: black, with the half-baud notice when it is on.
void CloseRow21Prompt(Logger& lg, const Area& prompt, int halfBaudColor) {
  ClearArea(lg.screen, prompt, kHintColors);
  if (lg.keyer.settings.halfBaud) PutArea(lg.screen, prompt, "Half-baud sending", {halfBaudColor, color::kBlack});
}

// The value in its field, the cursor on the field's column n (from 1).
void ShowField(Screen& s, const Area& field, const std::string& text, int n) {
  BlankArea(s, field);
  PutArea(s, field, text);
  PlaceCursor(s, field.left + n - 1, field.top);
}

void OpenPrompt(Screen& s, const Area& prompt, std::string_view text) {
  BlankArea(s, prompt);
  PutArea(s, prompt, text);
}

}  // namespace

// The figure typed is the PARIS WpM the speed display shows: the step keyed nearest to it.
int SpeedStepForText(const std::string& text) {
  if (!IsNumber(text)) return 0;
  return StepOfWpm(std::stoi(text));
}

// The digits stand behind the blank that opens the field.
void EditSpeed(Logger& lg) {
  std::string shown = std::to_string(ShownWpm(lg.keyer.settings));
  LineEdit e{shown, 1, OffersValue(shown)};
  bool onBlank = true;
  for (;;) {
    ShowField(lg.screen, area::kSpeedField, " " + e.text, onBlank ? 1 : e.cursor + 1);
    const Key k = ReadPcKey(lg.platform);
    if (k == key::kEnter || k == key::kEsc || k == AltLetter('S')) break;
    if (BlankKey(e, k, onBlank) || ApplyLineKey(e, kSpeedLine, k)) continue;
    if (k == AltLetter('X')) QuitDialog(lg);
  }
  if (int step = SpeedStepForText(e.text)) lg.keyer.settings.speedStep = static_cast<uint8_t>(step);
  StepSpeed(lg, SpeedChange::None);
}

void EditZeroCharacter(Logger& lg) {
  OpenPrompt(lg.screen, area::kZeroPrompt, " Send \"0\" as \" \" (+Esc)");
  for (;;) {
    PutArea(lg.screen, area::kZeroChoice, std::string(1, lg.keyer.settings.zeroCharacter));
    PlaceCursorInArea(lg.screen, area::kZeroChoice, 1);
    const Key k = ReadPcKey(lg.platform);
    if (k == key::kEnter || k == key::kEsc) break;
    if (IsExtended(k)) continue;
    const char c = static_cast<char>(k == 'o' ? 'O' : k == 't' ? 'T' : k);
    if (c == '0' || c == 'O' || c == 'T') lg.keyer.settings.zeroCharacter = c;
  }
  CloseRow21Prompt(lg, area::kZeroPrompt, color::kCyan);
}

void EditPttDelay(Logger& lg) {
  OpenPrompt(lg.screen, area::kPttPrompt, "   PTT delay =    Ms");
  const std::string shown = std::to_string(lg.keyer.settings.pttDelayMs).substr(0, 2);
  LineEdit e{shown, static_cast<int>(shown.size()) + 1, OffersValue(shown)};
  for (;;) {
    ShowField(lg.screen, area::kPttField, e.text, e.cursor);
    const Key k = ReadPcKey(lg.platform);
    if (k == key::kEnter || k == key::kEsc || k == AltLetter('L')) break;
    if (ApplyLineKey(e, kPttLine, k)) continue;
    if (k == AltLetter('X')) QuitDialog(lg);
  }
  const std::string& s = e.text;
  if (IsNumber(s)) lg.keyer.settings.pttDelayMs = static_cast<uint16_t>(std::stoi(s));
  CloseRow21Prompt(lg, area::kPttPrompt, color::kLightGrey);
}

void EditAutoCqPause(Logger& lg) {
  OpenPrompt(lg.screen, area::kAutoCqPrompt, "AUTO-CQ pause =   Sec");
  std::string s = std::to_string(lg.keyer.settings.autoCqPause / 10);
  for (;;) {
    ShowField(lg.screen, area::kAutoCqField, s, 1);
    const Key k = ReadPcKey(lg.platform);
    if (k == key::kEnter || k == key::kEsc || k == AltLetter('A')) break;
    if (k >= '1' && k <= '9') s = std::string(1, static_cast<char>(k));
    if (k == key::kDel) s = " ";
    if (k == AltLetter('X')) {
      QuitDialog(lg);
      break;
    }
  }
  if (IsNumber(s)) lg.keyer.settings.autoCqPause = static_cast<uint16_t>(10 * std::stoi(s));
  CloseRow21Prompt(lg, area::kAutoCqPrompt, color::kLightGrey);
}

}  // namespace euhfc
