// The CW rows of the operating screen: the function-key bar, the style box with the CQ / Search
// label, the sender label with the speed, the keyer note. Each draws from the Screen and the const
// keyer settings it shows; the top (operating/cw_mode.h) changes the settings and calls these.
#pragma once

#include <array>

#include "core/entry.h"
#include "keyer/keyer.h"

namespace euhfc {

struct Screen;

// The CQ / Search label in the style box (the ENTER style only).
void DrawCqSearch(Screen& s, const KeyerSettings& settings, CqSearch cqSearch);
void DrawStyleBox(Screen& s, const KeyerSettings& settings, CqSearch cqSearch);
void DrawFunctionKeyBar(Screen& s);
// The bar in SSB: a message without its recordings shows " -- " instead of its label.
void DrawRecordedKeyBar(Screen& s, const std::array<bool, 10>& recorded);
void DrawFunctionKeyLabel(Screen& s, int k, int color);  // the label of F1..F10 in its box
// "KeyBoard sender:" or "FuncKeys sender:"; the speed beside it is DrawSpeed's.
void DrawSenderLabel(Screen& s, bool keyboard);
void DrawSpeed(Screen& s, const KeyerSettings& settings);
void DrawHalfBaudArea(Screen& s, const KeyerSettings& settings, int color);  // the keyer note right of the entry line
// The mode's keyer areas, as the model is: in CW the bar, the style box and the sender (empty in
// WriteLog mode, where nothing is keyed); in SSB blue.
void DrawKeyerAreas(Screen& s, const KeyerSettings& settings, CqSearch cqSearch, bool cw, bool writeLog);

}  // namespace euhfc
