// Where things stand on the converters' screen: the frame with the converter's title, the blue panel
// with the name prompt, the progress and outcome lines, and the notes under the frame. The same Area
// records and drawing operations as the operating screen's map (screen_map.h).
#pragma once

#include <array>

#include "screen/dialog_map.h"

namespace euhfc {

constexpr Colors kPanelColors{color::kWhite, color::kBlue};

namespace area {

constexpr Area kConverterScreen{1, 1, 80, 25, kDialogColors};
// The double-lined frame from (25,10) to (56,16) and the title over its top edge.
constexpr Area kConverterFrame{25, 10, 56, 16, kDialogColors};
constexpr Area kConverterTitle{33, 10, 55, 10, kDialogColors};
// The panel inside the frame: the name prompt and its field in row 12, the progress in row 14, the
// outcome in rows 14-15 (the own-input warning takes rows 12-15).
constexpr Area kConverterPanel{27, 11, 54, 15, kPanelColors};
constexpr Area kFileNamePrompt{28, 12, 37, 12, kPanelColors};
constexpr Area kFileNameField{38, 12, 54, 12, kPanelColors};
constexpr Area kOwnInputLines{28, 12, 54, 15, kPanelColors};
constexpr Area kProgressLine{27, 14, 54, 14, kPanelColors};
constexpr Area kNotFoundLine{28, 14, 54, 14, kPanelColors};
constexpr Area kOutcomeLines{28, 14, 54, 15, kPanelColors};
constexpr Area kOutputLine{28, 15, 54, 15, kPanelColors};
// The notes of a conversion (a link followed, a logger still running) under the frame.
constexpr Area kConverterNotes{13, 18, 80, 25, kDialogColors};
// The goodbye in the last two rows after a conversion that does not wait for a key.
constexpr Area kConverterGoodbye{2, 25, 80, 25, kDialogColors};

}  // namespace area

// Every area of the converters' screen, for the test that pins them.
constexpr std::array<NamedArea, 13> kConverterMap = {{
    {"converter screen", area::kConverterScreen},
    {"converter frame", area::kConverterFrame},
    {"converter title", area::kConverterTitle},
    {"converter panel", area::kConverterPanel},
    {"file name prompt", area::kFileNamePrompt},
    {"file name field", area::kFileNameField},
    {"own input lines", area::kOwnInputLines},
    {"progress line", area::kProgressLine},
    {"not found line", area::kNotFoundLine},
    {"outcome lines", area::kOutcomeLines},
    {"output line", area::kOutputLine},
    {"converter notes", area::kConverterNotes},
    {"converter goodbye", area::kConverterGoodbye},
}};

// The area as the text window in its colours: writes, line ends and scrolls stay in it.
inline void WindowIn(Screen& s, const Area& a) {
  WindowOver(s, a);
  TextColor(s, a.colors.text);
  TextBackground(s, a.colors.background);
}

}  // namespace euhfc
