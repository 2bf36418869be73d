// The partial-call and dupe display: every change of the call field lists the CallTable records
// that hold the typed call, then the MASTER.SCP calls that hold it and are in neither the log nor the
// known stations; it offers the number known for the call, flags a dupe on this band and mode, and
// marks a call that none of them knows.
#include <string>
#include <vector>

#include "core/accounting.h"
#include "core/call_table.h"
#include "core/entry_line.h"
#include "core/fixed_text.h"
#include "core/logger.h"
#include "screen/draw.h"
#include "screen/operating_screen.h"

namespace euhfc {

namespace {

constexpr int kPanelLeft = 54;
constexpr int kListRows = 19;
constexpr int kListColumnStep = 14;

void ClearPanel(Logger& lg) {
  const int top = lg.display.helpShown ? 19 : 2;  // the help page holds rows 2-18
  FillRect(lg.screen, kPanelLeft, top, kScreenCols, 20, color::kLightGrey, color::kBlue);
}

// The SCP calls stand apart from the log's and the known stations' in a colour of their own.
constexpr int kScpCallColor = color::kCyan;
// " UNKNOWN " in the indicator area, where " DUPE " (a call of the log) never stands at the same time.
constexpr int kUnknownLeft = 44;
constexpr std::string_view kUnknownMark = " UNKNOWN ";

void ListText(Logger& lg, int n, std::string_view text, int textColor) {
  const int col = kPanelLeft + kListColumnStep * (n / kListRows);
  const int row = 2 + n % kListRows;
  PutText(lg.screen, col, row, FitText(text, 12), textColor, color::kBlue);
}

void ListCall(Logger& lg, int n, const CallRecord& record, int column) {
  const int textColor = IsWorkedIn(record, column) ? color::kLightRed : color::kLightGrey;
  ListText(lg, n, RecordText(record).substr(0, 12), textColor);
}

bool HasLetterAndDigit(std::string_view call) {
  bool letter = false, digit = false;
  for (char c : call) {
    letter = letter || (c >= 'A' && c <= 'Z');
    digit = digit || (c >= '0' && c <= '9');
  }
  return letter && digit;
}

// A call that looks like one (3 characters or more, a letter and a digit) and that neither the
// CallTable nor a loaded MASTER.SCP holds: a hint to listen again, never a refusal.
void MarkUnknownCall(Logger& lg, const std::string& call) {
  const ScpList& scp = lg.model.scp;
  if (scp.calls.empty() || call.size() < 3 || !HasLetterAndDigit(call) || HasScpCall(scp, call)) return;
  PutText(lg.screen, kUnknownLeft, kEntryRow, kUnknownMark, color::kBlack, color::kCyan);
}

// The two DUPE lines of the panel and the indicator: the earlier QSO with this call on this band
// and mode.
void ShowDupe(Logger& lg, std::string_view key) {
  Screen& s = lg.screen;
  PutText(s, 55, 19, "Mc  MD  UT     Sent Rcvd", color::kLightGrey, color::kBlue);
  const int index = NewestRecentEntryFor(lg.model, key, lg.model.band, lg.model.mode);
  if (index >= 0) {
    namespace c = recent_entry;
    const RecentEntry& entry = lg.model.recentList[static_cast<size_t>(index)];
    const std::string numbers = FitText(SpanOf(entry, c::kSent, c::kNumber), 9);  // under "Sent Rcvd"
    PutText(s, 55, 20, SpanOf(entry, c::kBand, c::kTime) + "    " + numbers, color::kWhite, color::kBlue);
  }
  PutText(s, 44, kEntryRow, " DUPE ", color::kYellow, color::kRed);
}

}  // namespace

void RefreshCallDisplay(Logger& lg) {
  ContestModel& m = lg.model;
  ClearIndicator(lg);
  m.expectedNumber.clear();
  ClearPanel(lg);
  const std::string& call = lg.entry.callField;
  if (call.size() > 1) {
    m.dupeFlag = false;
    const std::string key = FitText(call, kCallKeyLength);
    const int column = BandModeColumn(m.band, m.mode);
    const PartialCallMatches matches = FindPartialCalls(m.callTable, CutText(call, kCallKeyLength));
    if (!lg.display.helpShown) {
      for (int n = 0; n < matches.listedCount; ++n)
        ListCall(lg, n, m.callTable.records[static_cast<size_t>(matches.listed[static_cast<size_t>(n)])], column);
      const std::vector<int> scpCalls =
          FindScpCalls(m.scp, m.callTable, call, kMaxListedCalls - matches.listedCount);
      for (size_t n = 0; n < scpCalls.size(); ++n)
        ListText(lg, matches.listedCount + static_cast<int>(n), m.scp.calls[static_cast<size_t>(scpCalls[n])],
                 kScpCallColor);
    }
    if (matches.exactMatch < 0) MarkUnknownCall(lg, call);
    if (matches.exactMatch >= 0) {
      const CallRecord& record = m.callTable.records[static_cast<size_t>(matches.exactMatch)];
      if (HasNumber(record)) m.expectedNumber = std::string(RecordNumber(record));
      if (IsWorkedIn(record, column)) {
        m.dupeFlag = true;
        ShowDupe(lg, key);
      }
    }
  }
}

}  // namespace euhfc
