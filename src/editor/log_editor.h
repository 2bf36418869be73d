// The log editor (Alt+E): corrects logged QSOs in place over the recent-QSO window (rows 14-20),
// one line under edit at a time, scrolling through the whole RecentList. A changed line is saved
// into the list when the operator leaves it; an emptied call removes the QSO. When the editor is
// left and a line was saved, the log is rewritten from the list.
#pragma once

#include <string>

namespace euhfc {

struct Logger;

// Runs the editor until Enter, Esc, Alt+E or Alt+X; does nothing with an empty RecentList. The
// caller redraws the recent-QSO window and the score table afterwards.
void RunLogEditor(Logger& lg);

// Drops the leading blanks of text and takes off the characters before the next blank (cut to 12),
// leaving that blank in front; empty, and text unchanged but for the blanks, when no blank follows.
std::string NextWord(std::string& text);

// The edit text of a RecentEntry (38 characters): band 1-3, mode 5-6, time 8-12, call 17-28,
// sent number 30-31, received number 35-36.
std::string EditTextOf(const std::string& entry);

// A saved edit text parsed word by word into the RecentEntry it becomes (39 characters, points and
// multiplier left for the rewrite), keeping the date of the entry. Empty when the call sorts before
// "1" (empty, or beginning with ".", "/" or "0"): the QSO is to be removed. A typed time without ":"
// or a call containing "SCORE" would make the log line unreadable as a QSO line; the entry's old
// time or call stays then.
std::string SavedEntry(const std::string& entry, std::string editText);

}  // namespace euhfc
