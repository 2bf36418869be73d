/*
 * Lets the operator correct the stored date in place and puts the result back into the model.
 * DatePrompt joins the model's two texts, passes each key to ApplyDateKey until that sets done,
 * then cuts the normalised text at fixed columns. The model stays untouched until the loop ends,
 * and Esc keeps the edited text just as Enter does.
 */
#include "setup/date_prompt.h"

#include <algorithm>

#include "core/line_layouts.h"
#include "core/log_columns.h"
#include "operating/logger.h"
#include "screen/draw.h"
#include "screen/screen_map.h"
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
  // In "AUG.8.2000" the dots are at 3 and 5, so a "0" goes in at 4; otherwise the year would be
  // cut one column off.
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
  // Replaces the 12 above, which would lie past the end of a shorter stored date.
  e.cursor = static_cast<int>(e.text.size()) + 1;
  const Area& field = area::kDateField;
  DrawArea(s, Area{area::kDatePrompt.left, field.top, field.left - 1, field.top, area::kDatePrompt.colors}, " Date :");
  while (!e.done) {
    DrawArea(s, field, e.text);
    PlaceCursorInArea(s, field, e.cursor);
    ApplyDateKey(e, ReadSetupKey(lg));
  }
  std::string date = NormalisedDate(e.text);
  lg.model.yearText = ColumnOf(date, date_word::kYear);
  lg.model.dateText = ColumnOf(date, date_word::kMonthDay);
  ClearArea(s, area::kDatePrompt, lg.model.mode == Mode::Ssb ? kBodyColors : kHintColors);
}

}  // namespace euhfc
