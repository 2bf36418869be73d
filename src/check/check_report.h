// The check's words: one line a finding ("S57AW.log:23: dupe: ..."), the summary after them, and the
// short form the Cabrillo converter shows on its screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/log_check.h"

namespace euhfc {

// "FILE:LINE: kind: text".
std::string FindingLine(const Finding& f);
// "2 dupe, 1 not-europe": the counts of the kinds the robot removes (removed) or of the others;
// empty when there are none.
std::string KindCounts(const CheckReport& r, bool removed);
int FindingCount(const CheckReport& r);
// The score as the logger claims it and after the removals, the warnings, the class and the notes,
// each line beginning with "logName: ".
std::vector<std::string> SummaryLines(const CheckReport& r, std::string_view logName);
// The check in a few lines of at most width characters for the Cabrillo converter's screen: the
// score after the removals beside the claimed one, the count of each kind, and the command that lists
// them ("euhfc-check S57AW").
std::vector<std::string> CheckNotes(const CheckReport& r, std::string_view name, size_t width);
// "QSOs 412, points 398, multipliers 87, score 34626".
std::string TotalsText(const ClaimedTotals& t);

}  // namespace euhfc
