// Where the keyer's dialogs stand: the CW port screen over the set-up form and the window that
// says the message file is missing. The message editor and the settings prompts draw over the
// operating screen and stand in screen_map.h.
#pragma once

#include <array>

#include "screen/screen_map.h"

namespace euhfc {

constexpr Colors kDialogTextColors{color::kWhite, color::kBlack};
constexpr Colors kPortHighlightColors{color::kBlack, color::kLightGrey};  // the choice under the cursor
constexpr Colors kPortRefusalColors{color::kLightRed, color::kBlack};     // why a port cannot key
constexpr Colors kPortThroughColors{color::kLightGrey, color::kBlack};    // the keyer device a port goes to

namespace area {

// Every cell, blanked black before the program ends from a dialog.
constexpr Area kWholeScreen{1, 1, 80, 25, kHintColors};

// The CW port screen: its title in row 12 left of the seven choices (COM1-COM4, LPT1-LPT2, NONE)
// in rows 12-18, the cursor one column left of the list, the sound hint in rows 20-21 and a note on
// the highlighted port in row 23; when it is left the choice stays in row 12 in white. Above the
// form the device of every choice: COM1-COM4 in the left column, LPT1, LPT2 and NONE in the right.
constexpr Area kPortTitle{19, 12, 32, 12, kDialogTextColors};
constexpr Area kPortList{32, 12, 37, 18, kHintColors};
constexpr Area kPortCursor{31, 12, 31, 12, kHintColors};
constexpr Area kPortChosen{32, 12, 37, 12, kDialogTextColors};
constexpr Area kSoundHint{29, 20, 41, 21, kDialogTextColors};
constexpr Area kPortNote{3, 23, 46, 23, kPortRefusalColors};
constexpr Area kPortDevices{3, 3, 78, 6, kPortThroughColors};
constexpr Area kPortDevicesLeft{3, 3, 39, 6, kPortThroughColors};
constexpr Area kPortDevicesRight{42, 3, 78, 5, kPortThroughColors};

// The missing message file's window: what is wrong in its first two rows, the question below.
constexpr Area kMissingTextsWindow{11, 8, 40, 11, kDialogTextColors};
constexpr Area kMissingTextsQuestion{11, 10, 40, 11, kHintColors};

}  // namespace area

// Every area of the keyer's dialogs, for the test that pins them.
constexpr std::array<NamedArea, 12> kKeyerDialogsMap = {{
    {"whole screen", area::kWholeScreen},
    {"port title", area::kPortTitle},
    {"port list", area::kPortList},
    {"port cursor", area::kPortCursor},
    {"port chosen", area::kPortChosen},
    {"sound hint", area::kSoundHint},
    {"port note", area::kPortNote},
    {"port devices", area::kPortDevices},
    {"port devices left", area::kPortDevicesLeft},
    {"port devices right", area::kPortDevicesRight},
    {"missing texts window", area::kMissingTextsWindow},
    {"missing texts question", area::kMissingTextsQuestion},
}};

}  // namespace euhfc
