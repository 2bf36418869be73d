/*
 * Turns a QSO into counters, a call record, a recent entry and a log line, and can take the newest
 * one back out. AccountQso fixes the order: fields are normalised, the QSO and its band or mode
 * change counted, then dupe test and scoring, and the line is written last because it carries the
 * point and multiplier. The steps share the ContestModel and read its current band and mode, so
 * these must be set beforehand. CheckAndScoreQso pushes a QsoTakeBack, which TakeBackQso pops.
 */
#include "core/accounting.h"

#include <algorithm>
#include <iterator>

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

// A typed "7" becomes "07", which PlainNumber reads as 7. In a restore it stays one character, so
// the QSO can earn its point but no multiplier.
void NormaliseFields(QsoFields& qso, AccountStyle style) {
  qso.call.resize(kPaddedCall, ' ');  // cut or padded in place, as FitText would
  if (style != AccountStyle::Restore && qso.number.size() == 1) qso.number = "0" + qso.number;
}

// The table is 0-based while rateSlot counts from 1: with ten slots, rateSlot 8 and the time
// "13:47" both end at index 7.
void CountRate(ContestModel& model, std::string_view time, int rateSlot) {
  int minute = rateSlot >= 1 && rateSlot <= kRateSlots ? rateSlot - 1 : MinuteOf(time);
  if (minute < 0) return;
  uint8_t& slot = model.rateSlots[minute % kRateSlots];
  // Stops at 255, since one more step would wrap the byte to 0.
  if (slot < 255) ++slot;
}

void WriteLogLine(Platform& p, const LogTarget& target, std::string_view line, const BeforeAppend& beforeAppend) {
  if (target.writer) {
    WriteLine(p, *target.writer, line);
  } else {
    // Belongs to the append path: a log written through writer does not call it.
    if (beforeAppend) beforeAppend(line);
    AppendQsoLine(p, target.appendPath, line);
  }
}

// The column of line holds value as a LogLine writes it: cut to the width, blank-padded.
bool ColumnHolds(std::string_view line, Column c, std::string_view value) {
  // Plain loops: the columns are a few characters, and this runs for every line of a restored log.
  for (size_t i = 0; i < c.width; ++i)
    if (line[c.first + i] != (i < value.size() ? value[i] : ' ')) return false;
  return true;
}

// Whether line is what FormatLogLine(q) gives: the same columns and blanks between them.
bool IsLogLineOf(std::string_view line, const QsoLine& q) {
  namespace c = log_line;
  // The loops below index line without a bounds check, so its length has to be settled first.
  if (line.size() != static_cast<size_t>(kLogLineLength)) return false;
  const std::string_view report = ReportFor(q.mode);
  const std::string_view values[] = {q.date,     BandLabel(q.band),      ModeLabel(q.mode), q.time,
                                     q.call,     report,                 q.sentExchange,    report,
                                     q.number,   q.multiplier,           q.point};
  // This checks the number of values, not their order: they must follow kColumns, or a column is
  // compared with the wrong field.
  static_assert(std::size(values) == c::kColumns.size());
  size_t end = 0;
  for (size_t i = 0; i < c::kColumns.size(); ++i) {
    const Column col = c::kColumns[i];
    for (size_t at = end; at < col.first; ++at)
      if (line[at] != ' ') return false;
    if (!ColumnHolds(line, col, values[i])) return false;
    end = EndOf(col);
  }
  return true;
}

}  // namespace

std::string LogDate(const ContestModel& model) {
  return FitText(model.dateText, 6) + "." + FitText(model.yearText, 4);
}

// Dupes and calls outside Europe count here too, as AccountQso calls this before either is tested.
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

namespace {

// The call table's part of the QSO's take-back: what UpdateCallTable changed.
CallUpdate UpdateCallTableFor(ContestModel& model, std::string_view key, std::string_view number) {
  const int column = BandModeColumn(model.band, model.mode);
  const CallUpdate update = UpdateCallRecordFor(model.callTable, CutText(key, kCallKeyLength), number, column);
  if (update.dupe) model.dupeFlag = true;
  return update;
}

}  // namespace

void UpdateCallTable(ContestModel& model, std::string_view key, std::string_view number) {
  if (!IsContestBand(model.band)) return;
  (void)UpdateCallTableFor(model, key, number);
}

// Tests neither dupe nor country; CheckAndScoreQso settles both first. The point is given before
// the number is read, so "4?" leaves a point and a blank multiplier. A number counts once per band
// whatever the mode: "07" on 14 CW and again on 14 SSB gives one multiplier.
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
  // AccountQso hands the call padded already: a copy only for other callers.
  std::string fitted;
  // May view into fitted, which is therefore declared outside the if.
  std::string_view padded = call;
  if (padded.size() != kPaddedCall) padded = fitted = FitText(call, kPaddedCall);
  const CallUpdate update = UpdateCallTableFor(model, padded.substr(0, kCallKeyLength), number);
  // Pushed before the dupe and country return, so that a contest-band QSO leaves an entry even
  // when it scores nothing; otherwise TakeBackQso would meet the entry of an earlier QSO.
  QsoTakeBack& back = model.takeBacks.emplace_back();
  back.previousNumber = update.previousNumber;
  back.dupe = update.dupe;
  back.newRecord = update.newRecord;
  if (model.dupeFlag || !IsEuropeanCall(model.countries, padded)) return {};
  ScoreFields fields = ScoreQso(model, number);
  back.point = true;
  // ScoreQso replaces the two default blanks just when the multiplier is new, so a repeated number
  // is not recorded as this QSO's own.
  if (fields.multiplier != ScoreFields{}.multiplier) back.multiplier = static_cast<int8_t>(PlainNumber(number));
  return fields;
}

namespace {

void UncountQso(ContestModel& model, Band b, Mode mode) {
  BandScore& band = model.score.bands[BandIndex(b)];
  uint16_t& bandQsos = mode == Mode::Ssb ? band.ssbQsos : band.cwQsos;
  uint32_t& totalQsos = mode == Mode::Ssb ? model.score.total.ssbQsos : model.score.total.cwQsos;
  if (bandQsos > 0) --bandQsos;
  if (totalQsos > 0) --totalQsos;
}

// A dupe or a call outside Europe has point false and leaves the score as it is.
void UnscoreQso(ContestModel& model, Band b, const QsoTakeBack& back) {
  BandScore& band = model.score.bands[BandIndex(b)];
  TotalScore& total = model.score.total;
  if (!back.point) return;
  if (band.points > 0) --band.points;
  if (total.points > 0) --total.points;
  if (back.multiplier < 0 || back.multiplier > 99) return;
  // The newest QSO made the multiplier only when no earlier one had its number on the band.
  model.multTable[BandIndex(b)][back.multiplier] = false;
  if (band.multipliers > 0) --band.multipliers;
  if (total.multipliers > 0) --total.multipliers;
}

}  // namespace

bool TakeBackQso(ContestModel& model, Band band, Mode mode, std::string_view call) {
  if (!IsContestBand(band)) return true;
  if (model.takeBacks.empty()) return false;
  const QsoTakeBack back = model.takeBacks.back();
  const CallUpdate update{back.dupe, back.newRecord, back.previousNumber};
  const std::string key = FitText(call, kCallKeyLength);
  // The call record is tried first: the take-back is popped and the counters lowered once it
  // agrees, so a refusal leaves them untouched.
  if (!TakeBackCallRecord(model.callTable, key, BandModeColumn(band, mode), update)) return false;
  model.takeBacks.pop_back();
  UncountQso(model, band, mode);
  UnscoreQso(model, band, back);
  return true;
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
  // A changed score, such as a QSO that has become a dupe, makes the old line differ and forces a
  // newly formatted one.
  const bool asItStands = !target.oldLine.empty() && IsLogLineOf(target.oldLine, line);
  if (!asItStands) result.logLine = FormatLogLine(line);
  if (static_cast<int>(model.recentList.size()) < std::min(model.recentCapacity, kMaxRecentEntries)) {
    model.recentList.push_back(FormatRecentEntry(line));
  }
  WriteLogLine(p, target, asItStands ? target.oldLine : std::string_view(result.logLine), beforeAppend);
  return result;
}

void ResetAccounting(ContestModel& model) {
  model.score = ScoreTable{};
  model.multTable = MultTable{};
  model.bandModeChanges = HourChanges{};
  model.takeBacks.clear();
  auto& recs = model.callTable.records;
  std::erase_if(recs, [](const CallRecord& r) { return !IsKnownStation(r); });
  // Offsets 12 to 23 are the worked-flag columns 13 to 24 of BandModeColumn, which count from 1.
  // Left in place, the flags would make replayed QSOs look like dupes.
  for (CallRecord& r : recs) std::fill(r.text.begin() + 12, r.text.begin() + 24, ' ');
}

// Walks back from the end, where AccountQso appends, so the first match is the newest. Calls that
// differ only beyond kCallKeyLength match each other.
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
