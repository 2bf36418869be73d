// Where things stand on the operating screen: every area by its columns, rows and colours, and the
// one way to draw into an area. Like every drawing it writes cells only: the window, the cursor
// and the current colours stay as they are.
#pragma once

#include <array>
#include <string_view>

#include "screen/draw.h"

namespace euhfc {

struct Colors {
  int text = color::kLightGrey;
  int background = color::kBlue;
};

// Columns and rows count from 1 and include both edges.
struct Area {
  int left, top, right, bottom;
  Colors colors;
};

constexpr Colors kBodyColors{color::kLightGrey, color::kBlue};
constexpr Colors kFieldColors{color::kBlue, color::kLightGrey};  // the entry line, the total score
constexpr Colors kEditColors{color::kRed, color::kLightGrey};    // a field being typed over
constexpr Colors kQuestionColors{color::kWhite, color::kRed};
constexpr Colors kWarningColors{color::kYellow, color::kRed};
constexpr Colors kTitleColors{color::kCyan, color::kBlack};
constexpr Colors kHintColors{color::kLightGrey, color::kBlack};
constexpr Colors kStatusColors{color::kYellow, color::kBlack};
constexpr Colors kUnknownColors{color::kBlack, color::kCyan};
constexpr Colors kCallQueryColors{color::kYellow, color::kBrown};
constexpr Colors kCountryColors{color::kWhite, color::kBlue};
constexpr Colors kPanelNoteColors{color::kYellow, color::kBlue};
constexpr Colors kDupeLineColors{color::kWhite, color::kBlue};
constexpr Colors kHelpColors{color::kBlack, color::kLightGrey};
constexpr Colors kHelpHeaderColors{color::kYellow, color::kBlack};
constexpr Colors kKeyerColors{color::kCyan, color::kBlack};  // the function-key bar, sender, speed
// The calls one edit away from the typed one, after the partial matches on the panel.
constexpr Colors kNearCallColors{color::kYellow, color::kBlue};
// A received number that would be a new multiplier on the band.
constexpr Colors kMultColors{color::kWhite, color::kGreen};
// The multiplier window: its frame and text, a year worked, the current band's column heading.
constexpr Colors kMultWindowColors{color::kBlack, color::kLightGrey};
constexpr Colors kMultWorkedColors{color::kWhite, color::kGreen};
constexpr Colors kMultBandColors{color::kWhite, color::kBlue};

constexpr std::string_view kHelpHintText = "Alt+H = HELP";

namespace area {

// Row 1: the title, the rig's status (or a side file's trouble) and the help key hint.
constexpr Area kTitleBar{1, 1, 80, 1, kTitleColors};
constexpr Area kTitle{3, 1, 26, 1, kTitleColors};
constexpr Area kWriteLogNote{33, 1, 47, 1, kTitleColors};
constexpr Area kRigStatus{29, 1, 66, 1, kStatusColors};
// The radio's frequency while it answers, in the status area's blank middle (left of the help
// page's header, right of the WriteLog note's place).
constexpr Area kRigFrequency{42, 1, 53, 1, {color::kWhite, color::kBlack}};
constexpr Area kHelpHint{68, 1, 79, 1, kHintColors};
// The hint while the check-call list holds the panel.
constexpr Area kCheckCallHint{66, 1, 77, 1, kHintColors};
// The right of the title bar the help page takes for its header.
constexpr Area kHelpHeader{55, 1, 80, 1, kHelpHeaderColors};
constexpr Area kMessageEditorHint{57, 1, 80, 1, kHintColors};

// Rows 2-22 blue, rows 23-25 black.
constexpr Area kBody{1, 2, 80, 22, kBodyColors};
constexpr Area kBottom{1, 23, 80, 25, kHintColors};

// The score box: the own call in its top edge, per-band rows 5-10, the totals in row 11.
constexpr Area kScoreBox{1, 2, 27, 12, kBodyColors};
constexpr Area kScoreCall{3, 2, 26, 2, kBodyColors};
constexpr Area kScoreHeading{3, 3, 25, 3, kBodyColors};
constexpr Area kScoreModes{10, 4, 15, 4, kBodyColors};
constexpr Area kBandNames{2, 5, 6, 10, kBodyColors};
constexpr Area kScoreRows{7, 5, 26, 11, kBodyColors};
constexpr Area kTotalLabel{2, 11, 7, 11, kBodyColors};

// The rate box: the figure in its top edge, six bars of two columns over rows 3-9, the axis in row 9.
constexpr Area kRateBox{28, 2, 49, 9, kBodyColors};
constexpr Area kRateTitle{32, 2, 45, 2, kBodyColors};
constexpr Area kRateFigure{33, 2, 35, 2, kBodyColors};
constexpr Area kRateBars{30, 3, 47, 9, kBodyColors};
constexpr Area kRateAxis{30, 9, 46, 9, kBodyColors};

// Row 10 below the rate box: the band/mode changes of the hour; the count ends in column 49.
constexpr Area kChangeLine{28, 10, 50, 10, kBodyColors};
constexpr int kChangeCountRight = 49;

// Row 11: the total score, the value right-aligned in columns 42-48.
constexpr Area kTotalScore{28, 11, 49, 11, kFieldColors};
constexpr Area kTotalScoreValue{42, 11, 48, 11, kFieldColors};

// The log box: its heading and the newest seven QSOs, the newest on row 20.
constexpr Area kLogBox{1, 12, 52, 22, kBodyColors};
constexpr Area kLogHeading{4, 13, 51, 13, kBodyColors};
constexpr Area kRecentList{4, 14, 51, 20, kBodyColors};
// The log box's bottom edge under the quit question.
constexpr Area kQuitEdge{7, 22, 52, 22, kBodyColors};

// Row 21: the entry line and its fields.
constexpr Area kEntryLine{3, 21, 43, 21, kFieldColors};
constexpr Area kBandField{4, 21, 7, 21, kFieldColors};
constexpr Area kModeField{8, 21, 9, 21, kFieldColors};
constexpr Area kHourField{11, 21, 12, 21, kFieldColors};
constexpr Area kMinuteField{14, 21, 15, 21, kFieldColors};
constexpr Area kSecondField{17, 21, 18, 21, kFieldColors};
constexpr Area kCallField{20, 21, 32, 21, kFieldColors};
constexpr Area kSentField{33, 21, 37, 21, kFieldColors};
constexpr Area kNumberField{38, 21, 42, 21, kFieldColors};

// Right of the entry line: " DUPE ", " UNKNOWN ", " CALL?" and "OUT OF BAND".
constexpr Area kIndicator{44, 21, 54, 21, kBodyColors};
constexpr Area kCallQuery{48, 21, 54, 21, kCallQueryColors};

// Row 22 in the log box's bottom edge: the country under the call field, " NOT EU " under the
// indicator.
constexpr Area kCountryLine{19, 22, 51, 22, kBodyColors};
constexpr Area kNotEu{44, 22, 51, 22, kWarningColors};
constexpr int kCountryNameWidth = 23;  // columns 20-42
// Beside the country, under the number field: the year a known station sent before (" 85", while
// the number field is empty) and " MULT " for a number new on the band. A call that scores no
// multiplier (a dupe, " NOT EU ") shows neither, so they never stand together.
constexpr Area kMultYear{43, 22, 45, 22, kCountryColors};
constexpr Area kMultMark{46, 22, 51, 22, kMultColors};

// The partial-call panel, in columns of 14 from column 54; the help page holds rows 2-18 of it.
constexpr Area kPartialPanel{54, 2, 80, 20, kBodyColors};
constexpr int kPartialColumnStep = 14;
constexpr Area kHelpPage{54, 2, 80, 18, kHelpColors};
// The panel's last two rows: the earlier QSO of a dupe, or the restore's note.
constexpr Area kDupeHeading{55, 19, 80, 19, kBodyColors};
constexpr Area kDupeLine{55, 20, 80, 20, kDupeLineColors};
constexpr Area kRestoreNote{54, 19, 80, 20, kPanelNoteColors};
// The check-call list: the call in row 2, its QSOs below.
constexpr Area kCheckCall{54, 2, 80, 18, kBodyColors};
constexpr Area kCheckCallList{54, 3, 80, 18, kBodyColors};

// The multiplier window over the body: a title row, the bands' headings and the units, the years of
// ten decades, the count per band; a year is one column, a band ten beside its decade's label.
constexpr Area kMultWindow{4, 3, 77, 19, kMultWindowColors};
constexpr Area kMultTitle{7, 4, 75, 4, kMultWindowColors};
constexpr Area kMultBands{11, 6, 75, 6, kMultWindowColors};
constexpr Area kMultUnits{11, 7, 75, 7, kMultWindowColors};
constexpr Area kMultDecades{7, 8, 9, 17, kMultWindowColors};
constexpr Area kMultYears{11, 8, 75, 17, kMultWindowColors};
constexpr Area kMultCounts{7, 18, 75, 18, kMultWindowColors};
constexpr int kMultBandStep = 11;  // columns from one band's years to the next

// Rows 21-22 right of the entry line: the time entry's note in SSB, the keyer's rows in CW.
constexpr Area kKeyerCorner{53, 21, 80, 22, kHintColors};
constexpr Area kTimeNote{54, 21, 78, 21, kBodyColors};
constexpr Area kKeyerNote{54, 21, 78, 21, kKeyerColors};  // half-baud sending and the settings
constexpr Area kSenderLabel{54, 22, 69, 22, kKeyerColors};
constexpr Area kSpeedLabel{70, 22, 78, 22, kKeyerColors};
// The keyer note's cells while CW goes out: the message keyed (the part sent in reverse) or what the
// keyboard sender keys; nothing else stands there then but the half-baud note, which the line keeps
// as a leading half sign.
constexpr Area kSendingLine{54, 21, 78, 21, kKeyerColors};
constexpr Colors kSentColors{color::kBlack, color::kCyan};
// A refused key's reason (NR?, digits only) or a toggle's new value, there until the next key.
constexpr Area kEntryNote{54, 21, 78, 21, {color::kYellow, color::kBlack}};
constexpr Area kDatePrompt{57, 21, 77, 21, kQuestionColors};
constexpr Area kDateField{65, 21, 77, 21, kQuestionColors};
// The CW line in SSB: the recording's name and progress (or the microphone's level while a message
// is recorded) in the sending line's cells, its first column kept blank beside the indicator; the
// notes (no recording, the device, NR?, digits only) in the row under it, which CW gives to the
// sender label and the speed and SSB leaves free, so that a note and a message playing never share
// a cell.
constexpr Area kVoiceLine{54, 21, 78, 21, kKeyerColors};
constexpr Area kVoiceNote{54, 22, 80, 22, kKeyerColors};

// The CW settings prompts: row 21 from column 54 with the value's place in it, the speed typed
// over its own digits in row 22 (the blank before them in column 70).
constexpr Area kZeroPrompt{54, 21, 77, 21, {color::kBlack, color::kLightGrey}};
constexpr Area kZeroChoice{68, 21, 68, 21, {color::kBlack, color::kLightGrey}};
constexpr Area kPttPrompt{54, 21, 77, 21, {color::kWhite, color::kBlack}};
constexpr Area kPttField{69, 21, 71, 21, {color::kWhite, color::kBlack}};
constexpr Area kAutoCqPrompt{54, 21, 78, 21, {color::kWhite, color::kBlack}};
constexpr Area kAutoCqField{70, 21, 71, 21, {color::kWhite, color::kBlack}};
constexpr Area kSpeedField{70, 22, 73, 22, {color::kBlack, color::kLightGrey}};

// The message editor over the panel: its title in rows 1-3, the key names and the texts in rows
// 4-17, a rule and the legend of the macros below.
constexpr Area kEditorHead{54, 1, 80, 3, kHintColors};
constexpr Area kEditorTitle{57, 2, 80, 2, {color::kWhite, color::kBlack}};
constexpr Area kEditorPanel{54, 4, 80, 20, {color::kBlack, color::kLightGrey}};
constexpr Area kEditorKeys{55, 4, 57, 17, {color::kBlack, color::kLightGrey}};
constexpr Area kEditorTexts{60, 4, 80, 17, {color::kBlack, color::kLightGrey}};
constexpr Area kEditorRule{54, 18, 80, 18, {color::kBlack, color::kLightGrey}};
constexpr Area kEditorLegend{54, 19, 80, 20, {color::kBlack, color::kLightGrey}};
// The help hint the editor puts back when it closes, one column left of the usual one.
constexpr Area kEditorHelpHint{67, 1, 78, 1, kHintColors};

// The quit question over the log box's bottom edge.
constexpr Area kQuitQuestion{7, 22, 46, 22, kQuestionColors};

// Rows 23-25: the function-key bar and the sending-style box.
constexpr Area kKeyBar{1, 23, 80, 25, kHintColors};
constexpr Area kStyleBox{65, 23, 74, 25, kKeyerColors};
constexpr Area kStyleName{66, 23, 70, 23, kKeyerColors};
constexpr Area kCqSearch{67, 24, 72, 24, kKeyerColors};
constexpr Area kStyleKey{75, 24, 77, 24, kKeyerColors};
constexpr Area kStyleMaker{70, 25, 73, 25, kKeyerColors};

// The function-key boxes, six columns wide; neighbouring boxes share a border column.
constexpr Area kEscBox{2, 23, 7, 25, kKeyerColors};
constexpr Area kF1Box{9, 23, 14, 25, kKeyerColors};
constexpr Area kF2Box{14, 23, 19, 25, kKeyerColors};
constexpr Area kF3Box{19, 23, 24, 25, kKeyerColors};
constexpr Area kF4Box{24, 23, 29, 25, kKeyerColors};
constexpr Area kF5Box{31, 23, 36, 25, kKeyerColors};
constexpr Area kF6Box{36, 23, 41, 25, kKeyerColors};
constexpr Area kF7Box{41, 23, 46, 25, kKeyerColors};
constexpr Area kF8Box{46, 23, 51, 25, kKeyerColors};
constexpr Area kF9Box{53, 23, 58, 25, kKeyerColors};
constexpr Area kF10Box{58, 23, 63, 25, kKeyerColors};

}  // namespace area

struct NamedArea {
  std::string_view name;
  Area place;
};

// Every area of the operating screen, for the test that pins them.
constexpr std::array<NamedArea, 103> kScreenMap = {{
    {"title bar", area::kTitleBar},
    {"title", area::kTitle},
    {"WriteLog note", area::kWriteLogNote},
    {"rig status", area::kRigStatus},
    {"rig frequency", area::kRigFrequency},
    {"help hint", area::kHelpHint},
    {"check-call hint", area::kCheckCallHint},
    {"help header", area::kHelpHeader},
    {"message editor hint", area::kMessageEditorHint},
    {"body", area::kBody},
    {"bottom", area::kBottom},
    {"score box", area::kScoreBox},
    {"score call", area::kScoreCall},
    {"score heading", area::kScoreHeading},
    {"score modes", area::kScoreModes},
    {"band names", area::kBandNames},
    {"score rows", area::kScoreRows},
    {"total label", area::kTotalLabel},
    {"rate box", area::kRateBox},
    {"rate title", area::kRateTitle},
    {"rate figure", area::kRateFigure},
    {"rate bars", area::kRateBars},
    {"rate axis", area::kRateAxis},
    {"change line", area::kChangeLine},
    {"total score", area::kTotalScore},
    {"total score value", area::kTotalScoreValue},
    {"log box", area::kLogBox},
    {"log heading", area::kLogHeading},
    {"recent list", area::kRecentList},
    {"quit edge", area::kQuitEdge},
    {"entry line", area::kEntryLine},
    {"band field", area::kBandField},
    {"mode field", area::kModeField},
    {"hour field", area::kHourField},
    {"minute field", area::kMinuteField},
    {"second field", area::kSecondField},
    {"call field", area::kCallField},
    {"sent field", area::kSentField},
    {"number field", area::kNumberField},
    {"indicator", area::kIndicator},
    {"call query", area::kCallQuery},
    {"country line", area::kCountryLine},
    {"not EU", area::kNotEu},
    {"mult year", area::kMultYear},
    {"mult mark", area::kMultMark},
    {"partial panel", area::kPartialPanel},
    {"help page", area::kHelpPage},
    {"dupe heading", area::kDupeHeading},
    {"dupe line", area::kDupeLine},
    {"restore note", area::kRestoreNote},
    {"check call", area::kCheckCall},
    {"check-call list", area::kCheckCallList},
    {"mult window", area::kMultWindow},
    {"mult title", area::kMultTitle},
    {"mult bands", area::kMultBands},
    {"mult units", area::kMultUnits},
    {"mult decades", area::kMultDecades},
    {"mult years", area::kMultYears},
    {"mult counts", area::kMultCounts},
    {"keyer corner", area::kKeyerCorner},
    {"time note", area::kTimeNote},
    {"keyer note", area::kKeyerNote},
    {"sender label", area::kSenderLabel},
    {"voice note", area::kVoiceNote},
    {"voice line", area::kVoiceLine},
    {"speed label", area::kSpeedLabel},
    {"sending line", area::kSendingLine},
    {"entry note", area::kEntryNote},
    {"date prompt", area::kDatePrompt},
    {"date field", area::kDateField},
    {"zero prompt", area::kZeroPrompt},
    {"zero choice", area::kZeroChoice},
    {"PTT prompt", area::kPttPrompt},
    {"PTT field", area::kPttField},
    {"AUTO-CQ prompt", area::kAutoCqPrompt},
    {"AUTO-CQ field", area::kAutoCqField},
    {"speed field", area::kSpeedField},
    {"editor head", area::kEditorHead},
    {"editor title", area::kEditorTitle},
    {"editor panel", area::kEditorPanel},
    {"editor keys", area::kEditorKeys},
    {"editor texts", area::kEditorTexts},
    {"editor rule", area::kEditorRule},
    {"editor legend", area::kEditorLegend},
    {"editor help hint", area::kEditorHelpHint},
    {"quit question", area::kQuitQuestion},
    {"key bar", area::kKeyBar},
    {"style box", area::kStyleBox},
    {"style name", area::kStyleName},
    {"CQ/Search", area::kCqSearch},
    {"style key", area::kStyleKey},
    {"style maker", area::kStyleMaker},
    {"Esc box", area::kEscBox},
    {"F1 box", area::kF1Box},
    {"F2 box", area::kF2Box},
    {"F3 box", area::kF3Box},
    {"F4 box", area::kF4Box},
    {"F5 box", area::kF5Box},
    {"F6 box", area::kF6Box},
    {"F7 box", area::kF7Box},
    {"F8 box", area::kF8Box},
    {"F9 box", area::kF9Box},
    {"F10 box", area::kF10Box},
}};

constexpr int AreaWidth(const Area& a) { return a.right - a.left + 1; }

// Row n (from 1) of an area; column n (from 1) on: a part of an area in its colours.
constexpr Area AreaRow(const Area& a, int n) { return Area{a.left, a.top + n - 1, a.right, a.top + n - 1, a.colors}; }
constexpr Area AreaFrom(const Area& a, int n) { return Area{a.left + n - 1, a.top, a.right, a.bottom, a.colors}; }

// Blanks the area in its colours, or in the colours given.
inline void ClearArea(Screen& s, const Area& a, Colors c) {
  FillRect(s, a.left, a.top, a.right, a.bottom, c.text, c.background);
}
inline void ClearArea(Screen& s, const Area& a) { ClearArea(s, a, a.colors); }

// Writes text from the area's top-left corner without blanking the rest of it.
inline void PutArea(Screen& s, const Area& a, std::string_view text, Colors c) {
  PutText(s, a.left, a.top, text, c.text, c.background);
}
inline void PutArea(Screen& s, const Area& a, std::string_view text) { PutArea(s, a, text, a.colors); }

// Blanks the area and writes text from its top-left corner.
inline void DrawArea(Screen& s, const Area& a, std::string_view text, Colors c) {
  ClearArea(s, a, c);
  PutArea(s, a, text, c);
}
inline void DrawArea(Screen& s, const Area& a, std::string_view text) { DrawArea(s, a, text, a.colors); }

// The cursor in a one-row area, counted from its first column (outside it: on the first column).
inline void PlaceCursorInArea(Screen& s, const Area& a, int cursor) {
  PlaceCursorInField(s, a.left, a.right, a.top, cursor);
}
// The cursor behind a text written from the area's first column.
inline void PlaceCursorBehind(Screen& s, const Area& a, std::string_view text) {
  PlaceCursor(s, a.left + static_cast<int>(text.size()), a.top);
}

}  // namespace euhfc
