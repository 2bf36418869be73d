#include "keyer/settings_prompts.h"

#include <algorithm>

#include "core/entry_line.h"
#include "core/logger.h"
#include "core/offered_value.h"
#include "keyer/cw_draw.h"
#include "keyer/keying.h"
#include "keyer/messages.h"
#include "platform/keys.h"
#include "setup/quit.h"

namespace euhfc {

namespace {

bool IsNumber(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// One key of a prompt: the character, or 0 and the extended key.
struct PromptKey {
  uint8_t ch = 0;
  Key ext = 0;
};
PromptKey ReadPromptKey(Logger& lg) {
  PromptKey k;
  k.ch = ReadKey(lg.platform);
  if (k.ch == 0) k.ext = Ext(ReadKey(lg.platform));
  return k;
}

void InsertAt(std::string& s, int index, uint8_t c) {
  const size_t i = std::min(static_cast<size_t>(std::max(index, 0)), s.size());
  s = s.substr(0, i) + static_cast<char>(c) + s.substr(i);
}

void EraseAt(std::string& s, int index) {
  if (index >= 0 && index < static_cast<int>(s.size())) s.erase(static_cast<size_t>(index), 1);
}

// The cursor moves shared by the speed and PTT prompts, between first and last.
bool MoveCursor(Key k, int& p, int first, int last) {
  if (k == key::kHome) p = first;
  else if (k == key::kLeft) p = std::max(first, p - 1);
  else if (k == key::kRight) p = std::min(last, p + 1);
  else if (k == key::kEnd) p = last;
  else return false;
  return true;
}

// Row 21 after a prompt: black, with the half-baud notice when it is on.
void CloseRow21Prompt(Logger& lg, int right, int halfBaudColor) {
  ClearArea(lg.screen, 54, 21, right, 21, color::kBlack);
  if (lg.keyer.settings.halfBaud) WriteAt(lg.screen, 54, 21, "Half-baud sending", halfBaudColor, color::kBlack);
}

void ShowField(Logger& lg, int left, int right, int row, const std::string& text, int cursorCol, int fg,
               int bg) {
  ClearArea(lg.screen, left, row, right, row, bg);
  WriteAt(lg.screen, left, row, text, fg, bg);
  GotoXY(lg.screen, cursorCol, row);
}

}  // namespace

int SpeedStepForText(const std::string& text) {
  if (!IsNumber(text)) return 0;
  int v = std::stoi(text);
  if (v % 2 != 0) --v;
  v = std::clamp(v, 6, 48);
  for (int step = 1; step <= kSpeedSteps; ++step)
    if (kSpeedTable[step].label == std::to_string(v)) return step;
  return 0;
}

// The digits stand from column 71; cursor position p counts from column 70 (the blank).
void EditSpeed(Logger& lg) {
  std::string s(kSpeedTable[lg.keyer.settings.speedStep].label);
  int p = 1;
  bool offered = OffersValue(s);
  for (;;) {
    ShowField(lg, 70, 73, 22, " " + s, 69 + p, color::kBlack, color::kLightGrey);
    const PromptKey k = ReadPromptKey(lg);
    if (k.ch == key::kEnter || k.ch == key::kEsc || k.ext == AltLetter('S')) break;
    if (IsDigit(k.ch)) {
      TypeOverOffer(offered, s, p, 2);
      InsertAt(s, p - 2, k.ch);
      if (s.size() > 2) s.resize(2);
      if (p < 3) ++p;
    } else if (k.ch == key::kBackspace) {
      EndOffer(offered);
      if (p > 2) EraseAt(s, --p - 2);
    } else if (k.ext == key::kDel) {
      EndOffer(offered);
      EraseAt(s, p - 2);
    } else if (k.ext == AltLetter('X')) {
      QuitDialog(lg);
    } else if (k.ext != 0) {
      if (MoveCursor(k.ext, p, 2, static_cast<int>(s.size()) + 2)) EndOffer(offered);
    }
  }
  if (int step = SpeedStepForText(s)) lg.keyer.settings.speedStep = static_cast<uint8_t>(step);
  StepSpeed(lg, SpeedChange::None);
}

void EditZeroCharacter(Logger& lg) {
  ClearArea(lg.screen, 54, 21, 77, 21, color::kLightGrey);
  WriteAt(lg.screen, 54, 21, " Send \"0\" as \" \" (+Esc)", color::kBlack, color::kLightGrey);
  for (;;) {
    WriteAt(lg.screen, 68, 21, std::string(1, lg.keyer.settings.zeroCharacter), color::kBlack, color::kLightGrey);
    GotoXY(lg.screen, 68, 21);
    const PromptKey k = ReadPromptKey(lg);
    if (k.ch == key::kEnter || k.ch == key::kEsc) break;
    const char c = static_cast<char>(k.ch == 'o' ? 'O' : k.ch == 't' ? 'T' : k.ch);
    if (c == '0' || c == 'O' || c == 'T') lg.keyer.settings.zeroCharacter = c;
  }
  CloseRow21Prompt(lg, 77, color::kCyan);
}

// Cursor position p counts from column 69.
void EditPttDelay(Logger& lg) {
  ClearArea(lg.screen, 54, 21, 77, 21, color::kBlack);
  WriteAt(lg.screen, 54, 21, "   PTT delay =    Ms", color::kWhite, color::kBlack);
  std::string s = std::to_string(lg.keyer.settings.pttDelayMs).substr(0, 2);
  int p = static_cast<int>(s.size()) + 1;
  bool offered = OffersValue(s);
  for (;;) {
    ShowField(lg, 69, 71, 21, s, 68 + p, color::kWhite, color::kBlack);
    const PromptKey k = ReadPromptKey(lg);
    if (k.ch == key::kEnter || k.ch == key::kEsc || k.ext == AltLetter('L')) break;
    if (IsDigit(k.ch)) {
      TypeOverOffer(offered, s, p, 1);
      if (s.size() < 2) InsertAt(s, p++ - 1, k.ch);
    } else if (k.ch == key::kBackspace) {
      EndOffer(offered);
      if (p > 1) EraseAt(s, --p - 1);
    } else if (k.ext == key::kDel) {
      EndOffer(offered);
      EraseAt(s, p - 1);
    } else if (k.ext == AltLetter('X')) {
      QuitDialog(lg);
    } else if (k.ext != 0) {
      if (MoveCursor(k.ext, p, 1, static_cast<int>(s.size()) + 1)) EndOffer(offered);
    }
  }
  if (IsNumber(s)) lg.keyer.settings.pttDelayMs = static_cast<uint16_t>(std::stoi(s));
  CloseRow21Prompt(lg, 77, color::kLightGrey);
}

void EditAutoCqPause(Logger& lg) {
  ClearArea(lg.screen, 54, 21, 78, 21, color::kBlack);
  WriteAt(lg.screen, 54, 21, "AUTO-CQ pause =   Sec", color::kWhite, color::kBlack);
  std::string s = std::to_string(lg.keyer.settings.autoCqPause / 10);
  for (;;) {
    ShowField(lg, 70, 71, 21, s, 70, color::kWhite, color::kBlack);
    const PromptKey k = ReadPromptKey(lg);
    if (k.ch == key::kEnter || k.ch == key::kEsc || k.ext == AltLetter('A')) break;
    if (k.ch >= '1' && k.ch <= '9') s = std::string(1, static_cast<char>(k.ch));
    if (k.ext == key::kDel) s = " ";
    if (k.ext == AltLetter('X')) {
      QuitDialog(lg);
      break;
    }
  }
  if (IsNumber(s)) lg.keyer.settings.autoCqPause = static_cast<uint16_t>(10 * std::stoi(s));
  CloseRow21Prompt(lg, 78, color::kLightGrey);
}

}  // namespace euhfc
