/*
 * Runs a date through a red strip on row 21, redrawing it before each key, until Esc, Enter or
 * Alt+N ends the loop. The text is then brought to fixed columns, because the model's year and
 * month-day texts are cut out of it by position.
 */
#include "setup/date_prompt.h"

#include <algorithm>

#include "core/line_layouts.h"
#include "core/log_columns.h"
#include "core/logger.h"
#include "screen/draw.h"
#include "setup/field_editor.h"

namespace euhfc {

void ApplyDateKey(DateEdit& e, Key k) {
  LineEdit line{e.text, e.cursor, false};
  const bool edited = ApplyLineKey(line, kDateLine, k);
  e.text = line.text;
  e.cursor = line.cursor;
  if (edited) return;
  if (k == key::kEsc || k == key::kEnter || k == AltLetter('N')) e.done = true;
}

std::string NormalisedDate(std::string text) {
  size_t dot = text.find('.');
  // "AUG.8.2000" has its first dot at 3 and the next at 5, so a zero goes in at 4: "AUG.08.2000".
  if (dot != std::string::npos && dot + 2 < text.size() && text[dot + 1] != '0' && text[dot + 2] == '.') {
    text.insert(dot + 1, 1, '0');
  }
  if (text.size() < kDateEditLength) text = (text + "...........").substr(0, kDateEditLength);
  return text.substr(0, kDateEditLength);
}

void DatePrompt(Logger& lg) {
  Screen& s = lg.screen;
  DateEdit e{lg.model.dateText + "." + lg.model.yearText, 12, false};
  // The minimum only ever shortens: a plain resize would pad a shorter text with zero bytes.
  e.text.resize(std::min(e.text.size(), kDateEditLength));
  e.cursor = static_cast<int>(e.text.size()) + 1;
  FillRect(s, 57, 21, 64, 21, color::kWhite, color::kRed);
  PutText(s, 57, 21, " Date :", color::kWhite, color::kRed);
  while (!e.done) {
    FillRect(s, 65, 21, 77, 21, color::kWhite, color::kRed);
    PutText(s, 65, 21, e.text, color::kWhite, color::kRed);
    PlaceCursorInField(s, 65, 77, 21, e.cursor);
    ApplyDateKey(e, ReadSetupKey(lg));
  }
  std::string date = NormalisedDate(e.text);
  lg.model.yearText = ColumnOf(date, date_word::kYear);
  lg.model.dateText = ColumnOf(date, date_word::kMonthDay);
  FillRect(s, 57, 21, 77, 21, color::kLightGrey, lg.model.mode == Mode::Ssb ? color::kBlue : color::kBlack);
}

}  // namespace euhfc
