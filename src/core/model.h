// The contest model: CallTable, MultTable, ScoreTable, RecentList and the flags beside them.
#pragma once

namespace euhfc {

struct ContestModel {};

}  // namespace euhfc
