// The entry state of the QSO cycle: entry line, active field, cycle result, pending command, LastQso.
#pragma once

namespace euhfc {

struct EntryState {};
struct ClockState {};

}  // namespace euhfc
