#include "setup/date_prompt.h"

#include <algorithm>

#include "core/log_columns.h"
#include "core/logger.h"
#include "screen/draw.h"
#include "setup/field_editor.h"

namespace euhfc {
namespace {

bool IsDigit(Key k) { return k >= '0' && k <= '9'; }

// The character the position takes, 0 when it takes none of this kind.
char InsertableAt(int cursor, Key k) {
  if ((k == ',' || k == '.') && (cursor == 4 || cursor == 7)) return '.';
  if (IsDigit(k) && (cursor == 5 || cursor == 6 || (cursor >= 8 && cursor <= 11))) return static_cast<char>(k);
  if (k >= 'A' && k <= 'Z' && cursor >= 1 && cursor <= 3) return static_cast<char>(k);
  return 0;
}

void Insert(DateEdit& e, char c) {
  e.text.insert(static_cast<size_t>(e.cursor - 1), 1, c);
  if (e.text.size() > kDateEditLength) e.text.resize(kDateEditLength);
  if (e.cursor < 12) ++e.cursor;
  e.cursor = std::min(e.cursor, static_cast<int>(e.text.size()) + 1);
}

}  // namespace

void ApplyDateKey(DateEdit& e, Key k) {
  if (k >= 'a' && k <= 'z') k = k - 'a' + 'A';
  const int end = static_cast<int>(e.text.size()) + 1;
  e.cursor = std::clamp(e.cursor, 1, end);
  if (char c = IsExtended(k) ? 0 : InsertableAt(e.cursor, k); c != 0) {
    Insert(e, c);
    return;
  }
  switch (k) {
    case key::kBackspace:
      if (e.cursor > 1) {
        if (e.text[static_cast<size_t>(e.cursor - 2)] != '.') e.text.erase(static_cast<size_t>(e.cursor - 2), 1);
        --e.cursor;
      }
      break;
    case key::kDel:
      if (e.cursor < end && e.text[static_cast<size_t>(e.cursor - 1)] != '.') {
        e.text.erase(static_cast<size_t>(e.cursor - 1), 1);
      }
      break;
    case key::kEsc:
    case key::kEnter: e.done = true; break;
    case key::kHome: e.cursor = 1; break;
    case key::kLeft: e.cursor = std::max(1, e.cursor - 1); break;
    case key::kRight: e.cursor = std::min(end, e.cursor + 1); break;
    case key::kEnd: e.cursor = end; break;
    default:
      if (k == AltLetter('N')) e.done = true;
      break;
  }
}

std::string NormalisedDate(std::string text) {
  size_t dot = text.find('.');
  if (dot != std::string::npos && dot + 2 < text.size() && text[dot + 1] != '0' && text[dot + 2] == '.') {
    text.insert(dot + 1, 1, '0');
  }
  if (text.size() < kDateEditLength) text = (text + "...........").substr(0, kDateEditLength);
  return text.substr(0, kDateEditLength);
}

void DatePrompt(Logger& lg) {
  Screen& s = lg.screen;
  DateEdit e{lg.model.dateText + "." + lg.model.yearText, 12, false};
  e.text.resize(std::min(e.text.size(), kDateEditLength));
  e.cursor = static_cast<int>(e.text.size()) + 1;
  FillRect(s, 57, 21, 64, 21, color::kWhite, color::kRed);
  PutText(s, 57, 21, " Date :", color::kWhite, color::kRed);
  while (!e.done) {
    FillRect(s, 65, 21, 77, 21, color::kWhite, color::kRed);
    PutText(s, 65, 21, e.text, color::kWhite, color::kRed);
    GotoXY(s, 64 + e.cursor, 21);
    ApplyDateKey(e, ReadSetupKey(lg));
  }
  std::string date = NormalisedDate(e.text);
  lg.model.yearText = ColumnOf(date, date_word::kYear);
  lg.model.dateText = ColumnOf(date, date_word::kMonthDay);
  FillRect(s, 57, 21, 77, 21, color::kLightGrey, lg.model.mode == Mode::Ssb ? color::kBlue : color::kBlack);
}

}  // namespace euhfc
