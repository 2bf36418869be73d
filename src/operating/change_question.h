// The question before the eleventh band or mode change of a clock hour, asked on the entry line.
#pragma once

namespace euhfc {

struct Logger;

// The QSO about to be logged on the current band and mode, at the entry line's time: true when it
// keeps within the ten changes of its hour, or the class has no limit, or the operator answers Y
// to " Change 11 in hour HH: log it? (Y/N)" on the entry line. N or Esc keeps the entry.
bool ChangeAllowed(Logger& lg);

}  // namespace euhfc
