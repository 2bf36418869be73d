#include "screen/operating_screen.h"

#include <algorithm>
#include <string>

#include "core/band_changes.h"
#include "core/entry_line.h"
#include "core/fixed_text.h"
#include "core/logger.h"
#include "keyer/messages.h"
#include "screen/boxes.h"
#include "screen/draw.h"

namespace euhfc {

namespace {

constexpr uint8_t kHalfBlock = 220, kFullBlock = 219;
constexpr uint8_t kArrowLeft = 27, kArrowRight = 26, kLine = 196;
constexpr int kMaxShownChanges = 999;  // three places

// The boxes of the body: light grey lines on blue.
void DrawBodyBox(Screen& s, int x1, int y1, int x2, int y2) {
  TextBackground(s, color::kBlue);
  DrawBox(s, x1, y1, x2, y2, color::kLightGrey);
}

void DrawScoreBox(Logger& lg) {
  Screen& s = lg.screen;
  DrawBodyBox(s, 1, 2, 27, 12);
  PutText(s, 3, 2, lg.station.ownCall + ": ", color::kLightGrey, color::kBlue);
  PutText(s, 3, 3, "Band    QSOs   Pts Mult", color::kLightGrey, color::kBlue);
  PutText(s, 10, 4, "CW  SB", color::kLightGrey, color::kBlue);
  for (int b = 1; b <= kContestBands; ++b)
    PutText(s, 2, 4 + b, " " + std::string(BandLabel(static_cast<Band>(b))), color::kLightGrey, color::kBlue);
  PutText(s, 2, 11, "Total:", color::kLightGrey, color::kBlue);
}

void DrawRateBox(Logger& lg) {
  DrawBodyBox(lg.screen, 28, 2, 49, 9);
  PutText(lg.screen, 32, 2, "     QSOs/hour", color::kLightGrey, color::kBlue);
}

void DrawLogBox(Logger& lg) {
  DrawBodyBox(lg.screen, 1, 12, 52, 22);
  PutText(lg.screen, 4, 13, "Mc  Md  UT      Station     Sent  Rec  Pts Mult", color::kLightGrey, color::kBlue);
}

void DrawTotalScore(Logger& lg) {
  FillRect(lg.screen, 28, 11, 49, 11, color::kBlue, color::kLightGrey);
  PutText(lg.screen, 28, 11, " Total score:", color::kBlue, color::kLightGrey);
}

// One bar of the graph: a window two columns wide over rows 3-9, filled from its bottom row so that
// every two characters scroll it up by one row; the bar rests on row 8.
void DrawBar(Screen& s, int block, int rate, int textColor) {
  const int left = 27 + 3 * block;
  Window(s, left, 3, left + 1, 9);
  TextColor(s, textColor);
  TextBackground(s, color::kBlue);
  ClrScr(s);
  GotoXY(s, 1, 7);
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
  PutText(s, 30, 9, axis, color::kLightGrey, color::kBlue);
  PutNumber(s, 33, 2, rate, 3, color::kLightGrey, color::kBlue);
}

void DrawScoreRow(Screen& s, int row, long cw, long ssb, long points, long mults, bool highlight) {
  const int text = highlight ? color::kBlue : color::kLightGrey;
  const int back = highlight ? color::kLightGrey : color::kBlue;
  PutText(s, 7, row, PaddedNumber(cw, 5) + PaddedNumber(ssb, 4) + PaddedNumber(points, 5) + PaddedNumber(mults, 4) + "  ",
          text, back);
}

}  // namespace

void DrawTitleBar(Logger& lg) {
  Screen& s = lg.screen;
  FillRect(s, 1, 1, kScreenCols, 1, color::kCyan, color::kBlack);
  PutText(s, 3, 1, "EUROPEAN HF CHAMPIONSHIP", color::kCyan, color::kBlack);
  if (IsWriteLogMode(lg)) PutText(s, 33, 1, "(WriteLog mode)", color::kCyan, color::kBlack);
  PutText(s, 68, 1, "Alt+H = HELP", color::kLightGrey, color::kBlack);
}

void DrawOperatingScreen(Logger& lg) {
  Screen& s = lg.screen;
  lg.display.helpShown = false;
  DrawTitleBar(lg);
  FillRect(s, 1, 2, kScreenCols, 22, color::kLightGrey, color::kBlue);
  FillRect(s, 1, 23, kScreenCols, kScreenRows, color::kLightGrey, color::kBlack);
  DrawScoreBox(lg);
  if (!IsWriteLogMode(lg)) DrawRateBox(lg);
  DrawTotalScore(lg);
  DrawLogBox(lg);
  DrawScoreTable(lg);
  DrawRecentList(lg);
  DrawEntryLine(lg);
  SetMode(lg, lg.model.mode);
}

void DrawScoreTable(Logger& lg) {
  Screen& s = lg.screen;
  const ScoreTable& score = lg.model.score;
  for (int b = 1; b <= kContestBands; ++b) {
    const BandScore& row = score.bands[static_cast<size_t>(b - 1)];
    DrawScoreRow(s, 4 + b, row.cwQsos, row.ssbQsos, row.points, row.multipliers,
                 BandNumber(lg.model.band) == b);
  }
  const TotalScore& t = score.total;
  DrawScoreRow(s, 11, t.cwQsos, t.ssbQsos, t.points, t.multipliers, true);
  PutNumber(s, 42, 11, static_cast<long>(TotalScoreValue(score)), 7, color::kBlue, color::kLightGrey);
}

std::string RecentListLine(std::string_view entry) {
  namespace c = recent_entry;
  return SpanOf(entry, c::kBand, c::kTime) + "    " + SpanOf(entry, c::kCall, c::kMultiplier);
}

void DrawRecentList(Logger& lg) {
  Screen& s = lg.screen;
  FillRect(s, 4, 14, 51, 20, color::kLightGrey, color::kBlue);
  const std::vector<RecentEntry>& list = lg.model.recentList;
  const size_t n = list.size();
  const size_t first = n >= kRecentRows ? n - kRecentRows : 0;
  int row = 20 - static_cast<int>(n - first) + 1;
  for (size_t i = first; i < n; ++i, ++row)
    PutText(s, 4, row, RecentListLine(list[i]), color::kLightGrey, color::kBlue);
}

int RateFromSlots(const std::array<uint8_t, kRateSlots>& slots) {
  int sum = 0;
  for (uint8_t count : slots) sum += count;
  return 6 * sum;
}

void DrawRate(Logger& lg) {
  if (IsWriteLogMode(lg)) return;
  Screen& s = lg.screen;
  const int rate = RateFromSlots(lg.model.rateSlots);
  lg.model.rateSlots[static_cast<size_t>(lg.clock.slot - 1)] = 0;  // the minute that begins
  const int block = lg.clock.block;
  DrawBar(s, block, rate, color::kBrown);
  int& last = lg.display.lastRateBlock;
  if (block != last) {
    if (last != kNoRateBlock) DrawBar(s, last, rate, color::kLightGrey);
    last = block;
  }
  DrawRateAxis(s, rate);
}

namespace {

// The hour the line is for: the hour on the entry line (the clock's, or the time typed for the
// QSO in hand); an hour not typed yet is the newest QSO's.
int ShownChangeHour(const Logger& lg) {
  const int hour = ClockHourOf(lg.clock.hourText);
  return hour == kNoChangeHour ? lg.model.bandModeChanges.hour : hour;
}

}  // namespace

void ShowBandModeChanges(Logger& lg) {
  const ChangeRule& rule = ChangeRuleOf(lg.station.classIndex);
  const int changes = std::min(ChangesInHour(lg.model.bandModeChanges, ShownChangeHour(lg), rule), kMaxShownChanges);
  ClearBandModeChanges(lg);
  if (changes < 1) return;
  // The tenth change is the last the rules allow; the classes free of the limit are only counted.
  const bool last = rule.limited && changes >= kChangesPerHour;
  const int text = last ? color::kWhite : color::kLightGrey;
  const int back = last ? color::kRed : color::kBlue;
  const std::string line = last && changes == kChangesPerHour
                               ? std::string(" Last change this hour ")
                               : PaddedNumber(changes, 3) + " Band/Mode " + (changes == 1 ? "change" : "changes");
  const int right = std::max(kChangeLineLeft + static_cast<int>(line.size()), kChangeCountRight + 1) - 1;
  FillRect(lg.screen, kChangeLineLeft, kChangeLineRow, right, kChangeLineRow, text, back);
  PutText(lg.screen, kChangeLineLeft, kChangeLineRow, line, text, back);
}

void ClearBandModeChanges(Logger& lg) {
  FillRect(lg.screen, kChangeLineLeft, kChangeLineRow, kChangeLineRight, kChangeLineRow, color::kBlue, color::kBlue);
}

}  // namespace euhfc
