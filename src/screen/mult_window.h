// The multiplier window: the hundred years (00-99) of every band, those worked marked, the count
// per band. It is drawn over the body of the operating screen from the MultTable alone.
#pragma once

#include "core/band.h"
#include "core/model.h"
#include "platform/screen.h"

namespace euhfc {

// The window in the areas kMultWindow..kMultCounts of the screen map; band is the current one,
// its heading set apart.
void DrawMultWindow(Screen& s, const MultTable& mults, Band band);

}  // namespace euhfc
