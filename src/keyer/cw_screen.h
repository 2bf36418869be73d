// The CW rows of the operating screen: the function-key bar, the style box with the CQ / Search
// label, the sender label with the speed, the keyer note. Each draws from the Screen and the const
// keyer settings it shows; the top (operating/cw_mode.h) changes the settings and calls these.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/entry.h"
#include "keyer/keyer.h"

namespace euhfc {

struct Screen;

// The CQ / Search label in the style box, in both sending styles: it decides what Enter, Ins, "+"
// and "-" do next.
void DrawCqSearch(Screen& s, const KeyerSettings& settings, CqSearch cqSearch);
void DrawStyleBox(Screen& s, const KeyerSettings& settings, CqSearch cqSearch);
void DrawFunctionKeyBar(Screen& s);
// The bar in SSB: a message without its recordings shows " -- " instead of its label.
void DrawRecordedKeyBar(Screen& s, const std::array<bool, 10>& recorded);
void DrawFunctionKeyLabel(Screen& s, int k, int color);  // the label of F1..F10 in its box
// "KeyBoard sender:" or "FuncKeys sender:"; the speed beside it is DrawSpeed's.
void DrawSenderLabel(Screen& s, bool keyboard);
// The speed as the PARIS WpM of the step's unit: the figure every keyer is set to.
void DrawSpeed(Screen& s, const KeyerSettings& settings);
int ShownWpm(const KeyerSettings& settings);
void DrawHalfBaudArea(Screen& s, const KeyerSettings& settings, int color);  // the keyer note right of the entry line
// What of a text fits the sending line: the window keeps the next characters to go in sight, so a
// long text scrolls left as it is keyed; sent counts the characters of the window already keyed.
struct SendingView {
  std::string text;
  size_t sent = 0;
};
SendingView SendingLineView(std::string_view text, size_t sent, size_t width);
// The text going out, its first sent characters in reverse; with half-baud on a half sign leads.
void DrawSendingLine(Screen& s, const KeyerSettings& settings, std::string_view text, size_t sent);
// The line when nothing goes out: the half-baud note or blank.
void ClearSendingLine(Screen& s, const KeyerSettings& settings);
// The mode's keyer areas, as the model is: in CW the bar, the style box and the sender (empty in
// WriteLog mode, where nothing is keyed); in SSB blue.
void DrawKeyerAreas(Screen& s, const KeyerSettings& settings, CqSearch cqSearch, bool cw, bool writeLog);

}  // namespace euhfc
