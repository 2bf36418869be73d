// The contest model: current band and mode, CallTable, MultTable, ScoreTable, RecentList and the
// DupeFlag, ExpectedNumber, BandModeChanges and RateSlots beside them. The operations that change it
// are in core/accounting.h; the screen and the editors read the tables directly.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/band.h"
#include "core/call_table.h"
#include "core/countries.h"
#include "core/log_columns.h"
#include "core/near_calls.h"
#include "core/scp.h"

namespace euhfc {

// Per-band counters are 16-bit, the totals 32-bit. QSO counters count every logged QSO on a contest
// band, dupes and non-scoring calls included.
struct BandScore {
  uint16_t cwQsos = 0, ssbQsos = 0, points = 0, multipliers = 0;
};
struct TotalScore {
  uint32_t cwQsos = 0, ssbQsos = 0, points = 0, multipliers = 0;
};
struct ScoreTable {
  std::array<BandScore, kContestBands> bands{};  // index BandIndex(band)
  TotalScore total;
};
// Score = total points x total multipliers, in 32 bits.
inline uint32_t TotalScoreValue(const ScoreTable& s) { return s.total.points * s.total.multipliers; }

// Per contest band, one flag per received number 00..99: already counted as a multiplier.
using MultTable = std::array<std::array<bool, 100>, kContestBands>;

// One logged QSO as the screen list and the editors see it: a 49-character text in the columns of
// recent_entry (core/log_columns.h).
constexpr int kMaxRecentEntries = 4000;
using RecentEntry = std::string;

constexpr int kRateSlots = 10;

// Band and mode changes between consecutive QSOs in log order, each counted in the clock hour of
// the QSO that makes it: the first QSO of an hour on another band than the QSO before it is a
// change of that hour, as the organiser's checker reads the log. Both counts are kept, as the entry
// class (chosen after the log restore) decides which one the rules count.
constexpr int kNoChangeHour = -1;
struct HourChanges {
  int hour = kNoChangeHour;  // 0-23: the clock hour of the newest QSO counted
  int bandChanges = 0;       // band changes in that hour
  int bandOrModeChanges = 0;  // band or mode changes; a band and mode change at once counts one
  Band previousBand = Band::None;  // of the newest QSO on a contest band; None before any
  Mode previousMode = Mode::Cw;
  bool operator==(const HourChanges&) const = default;
};

// What the accounting of one QSO on a contest band changed, so that the newest QSO can be taken back
// without a replay of the log (Alt+Y).
constexpr int kNoMultiplier = -1;
struct QsoTakeBack {
  std::array<char, 2> previousNumber{' ', ' '};  // the call's record held this number before
  bool dupe = false;        // worked already on this band and mode: no record, point or multiplier changed
  bool newRecord = false;   // the QSO made its call's record
  bool point = false;       // scored a point
  int8_t multiplier = kNoMultiplier;  // the number 0-99 it made a multiplier of on its band
  bool operator==(const QsoTakeBack&) const = default;
};

struct ContestModel {
  // The operating position: every QSO is logged on these. Set by the configuration, the log restore
  // and the band and mode keys.
  Band band = Band::B1_8;
  Mode mode = Mode::Cw;

  CallTable callTable;
  ScpList scp;  // MASTER.SCP, read at start; no rebuild touches it
  // The calls of the CallTable and of MASTER.SCP, for the calls one edit away from the typed one;
  // built when the QSO cycles start, each call logged since added.
  NearCallIndex nearCalls;
  // The country file in force (the start-up loads it before the log restore): which calls score.
  CountryTable countries = BuiltInCountries();
  MultTable multTable{};
  ScoreTable score;

  // Oldest first. recentCapacity is fixed by the start-up from free memory (never above 4000);
  // a QSO beyond it is logged and counted but gets no entry.
  std::vector<RecentEntry> recentList;
  int recentCapacity = kMaxRecentEntries;

  bool dupeFlag = false;       // the call in hand is already worked on this band and mode
  std::string expectedNumber;  // 2 characters from the call's record, or empty (set by the call display)

  // The changes of the newest QSO's clock hour (core/band_changes.h).
  HourChanges bandModeChanges;

  // One per QSO on a contest band, in log order (core/accounting.h).
  std::vector<QsoTakeBack> takeBacks;

  // QSOs per minute of the last ten minutes; slot of minute m is rateSlots[m % 10].
  // The clock clears the slot of each new minute.
  std::array<uint8_t, kRateSlots> rateSlots{};

  // Today's date as the log lines carry it. Set by the clock (core/clock), and by the log restore
  // while it replays an old log.
  std::string dateText = "JAN.01";  // month "." two-digit day
  std::string yearText = "2000";    // four digits
};

}  // namespace euhfc
