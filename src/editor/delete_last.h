// Alt+Y: takes back the newest QSO of the log at once, without a question, and rebuilds the log
// file and the score. The QSO being typed on the entry line stays as it is.
#pragma once

namespace euhfc {

struct Logger;

// Removes the newest QSO: the last QSO line of the log when the RecentList was full before it was
// logged (it is in the log only), else the newest RecentEntry; then rewrites the log and redraws the
// score table and the recent-QSO window. Nothing happens when the log holds no QSO.
void DeleteLastQso(Logger& lg);

}  // namespace euhfc
