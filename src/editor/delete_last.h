// Alt+Y: takes back the newest QSO of the log after a question on the entry line that names it,
// and rebuilds the log file and the score. The QSO being typed on the entry line stays as it is.
#pragma once

#include <vector>

#include "core/model.h"
#include "editor/rewrite.h"

namespace euhfc {

struct Logger;

// Alt+Y from the entry line. Shows the QSO it would take back (call, band, mode, time) on the entry
// line and waits for one key: Y (either case) takes it back as DeleteLastQso does, any other key
// keeps it and does nothing else. The entry line is drawn again after the answer. Nothing happens
// when the log holds no QSO.
void AskToDeleteLastQso(Logger& lg);

// Removes the newest QSO: the last QSO line of the log when the RecentList was full before it was
// logged (it is in the log only), else the newest RecentEntry; then rewrites the log and redraws the
// score table and the recent-QSO window. Nothing happens when the log holds no QSO.
void DeleteLastQso(Logger& lg);

// The newest QSO taken out of the list or, when the log holds QSOs beyond the list (`beyond`, oldest
// first), out of those; false when there is none.
bool DropNewestQso(std::vector<RecentEntry>& list, std::vector<QsoRecord>& beyond);

}  // namespace euhfc
