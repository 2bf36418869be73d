// The station set-up and the files bound to it for the run.
#pragma once

namespace euhfc {

struct StationSetup {};

}  // namespace euhfc
