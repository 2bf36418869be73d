// Alt+Y: takes back the newest QSO of the log after a question on the entry line that names it,
// and takes it out of the log file and the score. The QSO being typed on the entry line stays as it is.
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
// logged (it is in the log only), else the newest RecentEntry; the log and the model lose it as
// TakeBackNewestInPlace takes it back, or by a rewrite of the log when that cannot; then the score
// table and the recent-QSO window are drawn again. Nothing happens when the log holds no QSO.
void DeleteLastQso(Logger& lg);

// DeleteLastQso's own way: the newest QSO's line cut out of the log's bytes (the same safe replace
// as a rewrite) and its accounting taken back in the model, without a replay; the LastQso values and
// the clock's markers follow the QSO left newest. False, with nothing changed, when the log on disk
// and the model do not fit each other as logging leaves them (no log file, fewer QSO lines than the
// list, a newest line that is not the list's newest): DeleteLastQso then rewrites by the replay.
// Draws only the progress line; the caller redraws the score table and the recent-QSO window.
bool TakeBackNewestInPlace(Logger& lg);

// The newest QSO taken out of the list or, when the log holds QSOs beyond the list (`beyond`, oldest
// first), out of those; false when there is none.
bool DropNewestQso(std::vector<RecentEntry>& list, std::vector<QsoRecord>& beyond);

}  // namespace euhfc
