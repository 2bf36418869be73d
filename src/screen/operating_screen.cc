#include "screen/operating_screen.h"

#include <algorithm>
#include <string>

#include "core/band.h"
#include "core/fixed_text.h"
#include "screen/boxes.h"
#include "screen/draw.h"
#include "screen/screen_map.h"

namespace euhfc {

namespace {

constexpr uint8_t kHalfBlock = 220, kFullBlock = 219;
constexpr uint8_t kArrowLeft = 27, kArrowRight = 26, kLine = 196;
constexpr int kMaxShownChanges = 999;  // three places

// The boxes of the body: light grey lines on blue.
void DrawBodyBox(Screen& s, const Area& box) {
  TextBackground(s, box.colors.background);
  DrawBox(s, box.left, box.top, box.right, box.bottom, box.colors.text);
}

void DrawScoreBox(Screen& s, std::string_view ownCall) {
  DrawBodyBox(s, area::kScoreBox);
  PutArea(s, area::kScoreCall, std::string(ownCall) + ": ");
  PutArea(s, area::kScoreHeading, "Band    QSOs   Pts Mult");
  PutArea(s, area::kScoreModes, "CW  SB");
  for (int b = 1; b <= kContestBands; ++b)
    PutArea(s, AreaRow(area::kBandNames, b), " " + std::string(BandLabel(static_cast<Band>(b))));
  PutArea(s, area::kTotalLabel, "Total:");
}

void DrawRateBox(Screen& s) {
  DrawBodyBox(s, area::kRateBox);
  PutArea(s, area::kRateTitle, "     QSOs/hour");
}

void DrawLogBox(Screen& s) {
  DrawBodyBox(s, area::kLogBox);
  PutArea(s, area::kLogHeading, "Mc  Md  UT      Station     Sent  Rec  Pts Mult");
}

void DrawTotalScore(Screen& s) {
  DrawArea(s, area::kTotalScore, " Total score:");
}

// One bar of the graph: a window two columns wide over the bars' rows, filled from its bottom row
// so that every two characters scroll it up by one row; the bar rests on the row above the axis.
void DrawBar(Screen& s, int block, int rate, int textColor) {
  const Area& bars = area::kRateBars;
  const int left = bars.left + 3 * (block - 1);
  Window(s, left, bars.top, left + 1, bars.bottom);
  TextColor(s, textColor);
  TextBackground(s, bars.colors.background);
  ClrScr(s);
  GotoXY(s, 1, bars.bottom - bars.top + 1);
  if (rate % 20 >= 10) {
    WriteChar(s, kHalfBlock);
    WriteChar(s, kHalfBlock);
  }
  for (int i = 0; i < rate / 20; ++i) {
    WriteChar(s, kFullBlock);
    WriteChar(s, kFullBlock);
  }
  Window(s, 1, 1, kScreenCols, kScreenRows);
}

void DrawRateAxis(Screen& s, int rate) {
  std::string axis = "0";
  axis += static_cast<char>(kArrowLeft);
  axis += std::string(5, static_cast<char>(kLine)) + "min" + std::string(5, static_cast<char>(kLine));
  axis += static_cast<char>(kArrowRight);
  axis += "60";
  PutArea(s, area::kRateAxis, axis);
  PutArea(s, area::kRateFigure, PaddedNumber(rate, AreaWidth(area::kRateFigure)));
}

// A score row's numbers: CW QSOs, SSB QSOs, points, multipliers.
using ScoreFigures = std::array<long, 4>;
using ScoreWidths = std::array<int, 4>;
constexpr ScoreWidths kScoreWidths = {5, 4, 5, 4};  // then blanks to the row's end

int Digits(long value) { return static_cast<int>(std::to_string(value).size()); }

// Every column as wide as its widest figure and a blank before it, so that 1,000 SSB QSOs do not run
// into the CW count; the blanks at the row's end give the room. Up to 999 the widths above.
ScoreWidths ScoreColumnWidths(const std::array<ScoreFigures, kContestBands + 1>& rows) {
  ScoreWidths widths = kScoreWidths;
  for (const ScoreFigures& row : rows)
    for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], Digits(row[i]) + 1);
  return widths;
}

// Row n of the score rows: a band's, the totals' in the last.
void DrawScoreRow(Screen& s, int n, const ScoreFigures& row, const ScoreWidths& widths, bool highlight) {
  std::string text;
  for (size_t i = 0; i < row.size(); ++i) text += PaddedNumber(row[i], widths[i]);
  if (text.size() < static_cast<size_t>(AreaWidth(area::kScoreRows))) text.resize(AreaWidth(area::kScoreRows), ' ');
  PutArea(s, AreaRow(area::kScoreRows, n), text, highlight ? kFieldColors : kBodyColors);
}

}  // namespace

void DrawTitleBar(Screen& s, bool writeLog) {
  ClearArea(s, area::kTitleBar);
  PutArea(s, area::kTitle, "EUROPEAN HF CHAMPIONSHIP");
  if (writeLog) PutArea(s, area::kWriteLogNote, "(WriteLog mode)");
  PutArea(s, area::kHelpHint, kHelpHintText);
}

std::string RigFrequencyText(long long hz) {
  constexpr long long kHzPerKhz = 1000, kWholeKhzFrom = 1'000'000'000;
  if (hz <= 0) return "";
  std::string figure = std::to_string(hz / kHzPerKhz);
  if (hz < kWholeKhzFrom) figure += "." + std::to_string(hz % kHzPerKhz / 100);
  figure += " kHz";
  const size_t width = static_cast<size_t>(AreaWidth(area::kRigFrequency));
  if (figure.size() > width) return "";
  return std::string(width - figure.size(), ' ') + figure;
}

void DrawRigFrequency(Screen& s, long long hz) { DrawArea(s, area::kRigFrequency, RigFrequencyText(hz)); }

void DrawScreenFrame(Screen& s, std::string_view ownCall, bool writeLog) {
  DrawTitleBar(s, writeLog);
  ClearArea(s, area::kBody);
  ClearArea(s, area::kBottom);
  DrawScoreBox(s, ownCall);
  if (!writeLog) DrawRateBox(s);
  DrawTotalScore(s);
  DrawLogBox(s);
}

void DrawScoreTable(Screen& s, const ScoreTable& score, Band band) {
  std::array<ScoreFigures, kContestBands + 1> rows;
  for (size_t b = 0; b < score.bands.size(); ++b) {
    const BandScore& r = score.bands[b];
    rows[b] = {r.cwQsos, r.ssbQsos, r.points, r.multipliers};
  }
  const TotalScore& t = score.total;
  rows[kContestBands] = {t.cwQsos, t.ssbQsos, t.points, t.multipliers};
  const ScoreWidths widths = ScoreColumnWidths(rows);
  for (int n = 1; n <= kContestBands + 1; ++n)
    DrawScoreRow(s, n, rows[static_cast<size_t>(n - 1)], widths, n > kContestBands || BandNumber(band) == n);
  const Area& value = area::kTotalScoreValue;
  PutArea(s, value, PaddedNumber(static_cast<long>(TotalScoreValue(score)), AreaWidth(value)));
}

std::string RecentListLine(std::string_view entry) {
  namespace c = recent_entry;
  return SpanOf(entry, c::kBand, c::kTime) + "    " + SpanOf(entry, c::kCall, c::kMultiplier);
}

void DrawRecentList(Screen& s, const std::vector<RecentEntry>& list) {
  ClearArea(s, area::kRecentList);
  const size_t n = list.size();
  const size_t first = n >= kRecentRows ? n - kRecentRows : 0;
  int row = kRecentRows - static_cast<int>(n - first) + 1;
  for (size_t i = first; i < n; ++i, ++row) PutArea(s, AreaRow(area::kRecentList, row), RecentListLine(list[i]));
}

int RateFromSlots(const std::array<uint8_t, kRateSlots>& slots) {
  int sum = 0;
  for (uint8_t count : slots) sum += count;
  // Counts of ten minutes times six make an hourly rate: a sum of 8 gives 48.
  return 6 * sum;
}

void DrawRate(Screen& s, DisplayState& display, int rate, int block) {
  DrawBar(s, block, rate, color::kBrown);
  int& last = display.lastRateBlock;
  if (block != last) {
    if (last != kNoRateBlock) DrawBar(s, last, rate, color::kLightGrey);
    last = block;
  }
  DrawRateAxis(s, rate);
}

void ShowBandModeChanges(Screen& s, const HourChanges& changes, int hour, const ChangeRule& rule) {
  const int count = std::min(ChangesInHour(changes, hour, rule), kMaxShownChanges);
  ClearBandModeChanges(s);
  if (count < 1) return;
  // The tenth change is the last the rules allow; the classes free of the limit are only counted.
  const bool last = rule.limited && count >= kChangesPerHour;
  const Colors colors = last ? kQuestionColors : kBodyColors;
  const std::string line = last && count == kChangesPerHour
                               ? std::string(" Last change this hour ")
                               : PaddedNumber(count, 3) + " Band/Mode " + (count == 1 ? "change" : "changes");
  Area shown = area::kChangeLine;
  shown.right = std::max(shown.left + static_cast<int>(line.size()), area::kChangeCountRight + 1) - 1;
  DrawArea(s, shown, line, colors);
}

void ClearBandModeChanges(Screen& s) { ClearArea(s, area::kChangeLine, {color::kBlue, color::kBlue}); }

}  // namespace euhfc
