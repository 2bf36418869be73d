// State of the operating screen's drawing (rate display markers, help page).
#pragma once

namespace euhfc {

struct DisplayState {};

}  // namespace euhfc
