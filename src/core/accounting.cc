#include "core/accounting.h"

#include <algorithm>

#include "core/band_changes.h"
#include "core/countries.h"
#include "core/fixed_text.h"

namespace euhfc {
namespace {

constexpr size_t kPaddedCall = 12;  // the call field as the accounting keeps it

// The received number as 0..99, or -1 when it is not two plain digits ("?" in it).
int PlainNumber(std::string_view number) { return number.size() == 2 ? TwoDigitValue(number) : -1; }

// The minute of a "13:47" time, or -1.
int MinuteOf(std::string_view time) { return TwoDigitValue(time, 3); }

void NormaliseFields(QsoFields& qso, AccountStyle style) {
  qso.call = FitText(qso.call, kPaddedCall);
  if (style != AccountStyle::Restore && qso.number.size() == 1) qso.number = "0" + qso.number;
}

void CountRate(ContestModel& model, std::string_view time, int rateSlot) {
  int minute = rateSlot >= 1 && rateSlot <= kRateSlots ? rateSlot - 1 : MinuteOf(time);
  if (minute < 0) return;
  uint8_t& slot = model.rateSlots[minute % kRateSlots];
  if (slot < 255) ++slot;
}

void WriteLogLine(Platform& p, const LogTarget& target, std::string_view line, const BeforeAppend& beforeAppend) {
  if (target.writer) {
    WriteLine(p, *target.writer, line);
  } else {
    if (beforeAppend) beforeAppend(line);
    AppendQsoLine(p, target.appendPath, line);
  }
}

}  // namespace

std::string LogDate(const ContestModel& model) {
  return FitText(model.dateText, 6) + "." + FitText(model.yearText, 4);
}

void CountQso(ContestModel& model) {
  if (!IsContestBand(model.band)) return;
  BandScore& band = model.score.bands[BandIndex(model.band)];
  if (model.mode == Mode::Ssb) {
    ++band.ssbQsos;
    ++model.score.total.ssbQsos;
  } else {
    ++band.cwQsos;
    ++model.score.total.cwQsos;
  }
}

void UpdateCallTable(ContestModel& model, std::string_view key, std::string_view number) {
  if (!IsContestBand(model.band)) return;
  int column = BandModeColumn(model.band, model.mode);
  if (UpdateCallRecord(model.callTable, CutText(key, kCallKeyLength), number, column)) {
    model.dupeFlag = true;
  }
}

ScoreFields ScoreQso(ContestModel& model, std::string_view number) {
  ScoreFields fields;
  if (!IsContestBand(model.band)) return fields;
  BandScore& band = model.score.bands[BandIndex(model.band)];
  ++band.points;
  ++model.score.total.points;
  fields.point = "1";
  int value = PlainNumber(number);
  if (value < 0) return fields;
  bool& counted = model.multTable[BandIndex(model.band)][value];
  if (counted) return fields;
  counted = true;
  ++band.multipliers;
  ++model.score.total.multipliers;
  fields.multiplier = std::string(number);
  return fields;
}

ScoreFields CheckAndScoreQso(ContestModel& model, std::string_view call, std::string_view number) {
  model.dupeFlag = false;
  if (!IsContestBand(model.band)) return {};
  std::string padded = FitText(call, kPaddedCall);
  UpdateCallTable(model, std::string_view(padded).substr(0, kCallKeyLength), number);
  if (model.dupeFlag || !IsEuropeanCall(model.countries, padded)) return {};
  return ScoreQso(model, number);
}

AccountedQso AccountQso(Platform& p, ContestModel& model, QsoFields& qso, AccountStyle style,
                        const LogTarget& target, const BeforeAppend& beforeAppend) {
  AccountedQso result;
  NormaliseFields(qso, style);
  model.dupeFlag = false;
  CountQso(model);
  if (style == AccountStyle::Operating) CountRate(model, qso.time, qso.rateSlot);
  CountBandModeChange(model.bandModeChanges, ClockHourOf(qso.time), model.band, model.mode);
  result.score = CheckAndScoreQso(model, qso.call, qso.number);
  QsoLine line{qso.date,         model.band,  model.mode, qso.time, qso.call, qso.sentExchange,
               qso.number,       result.score.multiplier, result.score.point};
  result.logLine = FormatLogLine(line);
  if (static_cast<int>(model.recentList.size()) < std::min(model.recentCapacity, kMaxRecentEntries)) {
    model.recentList.push_back(FormatRecentEntry(line));
  }
  WriteLogLine(p, target, result.logLine, beforeAppend);
  return result;
}

void ResetAccounting(ContestModel& model) {
  model.score = ScoreTable{};
  model.multTable = MultTable{};
  model.bandModeChanges = HourChanges{};
  auto& recs = model.callTable.records;
  std::erase_if(recs, [](const CallRecord& r) { return !IsKnownStation(r); });
  for (CallRecord& r : recs) std::fill(r.text.begin() + 12, r.text.begin() + 24, ' ');
}

int NewestRecentEntryFor(const ContestModel& model, std::string_view call, Band band, Mode mode) {
  const std::string key = FitText(call, kCallKeyLength);
  for (int i = static_cast<int>(model.recentList.size()) - 1; i >= 0; --i) {
    std::string_view e = model.recentList[i];
    if (e.size() < EndOf(recent_entry::kCall)) continue;
    if (CutText(ColumnOf(e, recent_entry::kCall), kCallKeyLength) == key &&
        ColumnOf(e, recent_entry::kBand) == BandLabel(band) && ColumnOf(e, recent_entry::kMode) == ModeLabel(mode)) {
      return i;
    }
  }
  return -1;
}

}  // namespace euhfc
