/*
 * Draws the table of years worked on each band from the multiplier table, which it only reads. The
 * frame goes first because it blanks the whole window; title, headings, year grid, sums and key
 * hint are then written over it. Headings, grid and sums take their columns from the same helper,
 * so a band's parts stay aligned.
 */
#include "screen/mult_window.h"

#include <string>

#include "screen/screen_map.h"

namespace euhfc {
namespace {

// Code page 437's single line characters and the middle dot of a year not worked.
constexpr char kHorizontal = static_cast<char>(196), kVertical = static_cast<char>(179);
constexpr char kTopLeft = static_cast<char>(218), kTopRight = static_cast<char>(191);
constexpr char kBottomLeft = static_cast<char>(192), kBottomRight = static_cast<char>(217);
constexpr char kNotWorked = static_cast<char>(250);

void DrawFrame(Screen& s, const Area& a) {
  ClearArea(s, a);
  const std::string edge(static_cast<size_t>(AreaWidth(a) - 2), kHorizontal);
  PutText(s, a.left, a.top, kTopLeft + edge + kTopRight, a.colors.text, a.colors.background);
  PutText(s, a.left, a.bottom, kBottomLeft + edge + kBottomRight, a.colors.text, a.colors.background);
  for (int row = a.top + 1; row < a.bottom; ++row) {
    PutText(s, a.left, row, std::string(1, kVertical), a.colors.text, a.colors.background);
    PutText(s, a.right, row, std::string(1, kVertical), a.colors.text, a.colors.background);
  }
}

int CountOf(const std::array<bool, 100>& years) {
  int n = 0;
  for (bool worked : years) n += worked ? 1 : 0;
  return n;
}

// Ten columns of a band's text, centred.
std::string Centred(const std::string& text) {
  // An odd blank goes to the right: "7" gets four blanks before it and five after. Text over ten
  // characters is cut by the resize, so it cannot run into the next band.
  const size_t width = 10, left = text.size() < width ? (width - text.size()) / 2 : 0;
  std::string out = std::string(left, ' ') + text;
  out.resize(width, ' ');
  return out;
}

// band counts from 0 here, while the Band values of the headings start at 1.
Area BandColumn(const Area& a, int band) { return AreaFrom(a, 1 + band * area::kMultBandStep); }

void DrawHeadings(Screen& s, Band current) {
  for (int b = 0; b < kContestBands; ++b) {
    const Band band = static_cast<Band>(b + 1);
    const Colors c = band == current ? kMultBandColors : area::kMultBands.colors;
    std::string label(BandLabel(band));
    while (label.back() == ' ') label.pop_back();
    PutArea(s, BandColumn(area::kMultBands, b), Centred(label + " MHz"), c);
    PutArea(s, BandColumn(area::kMultUnits, b), "0123456789");
  }
}

void DrawYears(Screen& s, const MultTable& mults) {
  for (int decade = 0; decade < 10; ++decade) {
    PutArea(s, AreaRow(area::kMultDecades, decade + 1), std::to_string(decade) + "0s");
    for (int b = 0; b < kContestBands; ++b) {
      const Area row = BandColumn(AreaRow(area::kMultYears, decade + 1), b);
      for (int unit = 0; unit < 10; ++unit) {
        // The index is the two-digit year: decade 7 and unit 3 read entry 73, shown as "3" in the
        // eighth row.
        const bool worked = mults[static_cast<size_t>(b)][static_cast<size_t>(decade * 10 + unit)];
        const std::string cell(1, worked ? static_cast<char>('0' + unit) : kNotWorked);
        PutArea(s, AreaFrom(row, 1 + unit), cell, worked ? kMultWorkedColors : row.colors);
      }
    }
  }
}

}  // namespace

void DrawMultWindow(Screen& s, const MultTable& mults, Band band) {
  DrawFrame(s, area::kMultWindow);
  int total = 0;
  // Counts per band, so a year worked on three bands adds three to the total.
  for (const auto& years : mults) total += CountOf(years);
  PutArea(s, area::kMultTitle, "MULTIPLIERS: the years worked per band, " + std::to_string(total) + " in all");
  DrawHeadings(s, band);
  DrawYears(s, mults);
  PutArea(s, area::kMultCounts, "sum");
  for (int b = 0; b < kContestBands; ++b)
    PutArea(s, BandColumn(AreaFrom(area::kMultCounts, 5), b), Centred(std::to_string(CountOf(mults[static_cast<size_t>(b)]))));
  const std::string hint = " any key returns ";
  // The 17 characters end two columns left of the corner, so one piece of the edge line stays
  // visible between them.
  PutText(s, area::kMultWindow.right - static_cast<int>(hint.size()) - 1, area::kMultWindow.bottom, hint,
          area::kMultWindow.colors.text, area::kMultWindow.colors.background);
}

}  // namespace euhfc
