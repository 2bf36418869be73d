// Where things stand on the screens around the operating screen: the start-up, the set-up dialogs,
// the log restore, the quit, the log rewrite and the log editor over the log box. The same Area records and drawing
// operations as the operating screen's map (screen_map.h).
#pragma once

#include <array>

#include "screen/screen_map.h"

namespace euhfc {

constexpr Colors kDialogColors{color::kLightGrey, color::kBlack};  // the set-up's body and its notes
constexpr Colors kAnswerColors{color::kWhite, color::kBlack};      // prompts and the answers given
constexpr Colors kFrameColors{10, color::kBlack};  // light green: the start-up frame, the call files
constexpr Colors kBannerColors{color::kYellow, color::kBlack};
constexpr Colors kFailureColors{color::kLightRed, color::kBlack};
constexpr Colors kFarewellColors{color::kLightCyan, color::kBlack};
constexpr Colors kSelectedColors{color::kBlack, color::kLightGrey};  // the class or style chosen

namespace area {

constexpr Area kWholeScreen{1, 1, 80, 25, kDialogColors};

// The start-up: the banner in row 1 over the frame, the note while call files are read, the memory
// check's window, the call files' counts left of the "Logs to" box.
constexpr Area kBannerTitle{28, 1, 51, 1, kBannerColors};
constexpr Area kBannerFrame{1, 2, 79, 25, kFrameColors};
constexpr Area kBannerCursor{38, 25, 38, 25, kFrameColors};
constexpr Area kLoadNote{17, 7, 60, 7, kDialogColors};
constexpr Area kMemoryCheck{27, 8, 53, 12, kDialogColors};
constexpr Area kCallFileReport{3, 16, 46, 20, kFrameColors};
// Why a set-up dialog refused a key, above the dialogs, until the next key.
constexpr Area kSetupRefusal{3, 7, 78, 7, kFailureColors};

// The set-up dialogs: one row each from row 8, the prompt left of column 32, the answer from it,
// the previous set-up's hint from column 47.
constexpr Area kOwnCallPrompt{17, 8, 30, 8, kAnswerColors};
constexpr Area kSentPrompt{16, 9, 31, 9, kAnswerColors};
constexpr Area kCountryPrompt{3, 10, 31, 10, kAnswerColors};
constexpr Area kCountryAnswer{3, 10, 78, 10, kAnswerColors};
constexpr Area kClassPrompt{24, 11, 30, 11, kAnswerColors};
constexpr Area kEmailPrompt{5, 12, 78, 12, kAnswerColors};
constexpr Area kEmailLine{5, 12, 77, 12, kAnswerColors};
constexpr Area kAddressPrompt{5, 13, 78, 13, kAnswerColors};
constexpr Area kAddressBlock{5, 12, 77, 15, kAnswerColors};
constexpr Area kSetupAnswers{32, 8, 78, 11, kAnswerColors};
constexpr Area kSetupHints{47, 8, 78, 11, kDialogColors};
// The class list, one row per class from row 11; the logging styles, one row each from row 12.
constexpr Area kClassList{32, 11, 44, 21, kDialogColors};
constexpr Area kStylePrompt{11, 12, 31, 12, kAnswerColors};
constexpr Area kStyleList{32, 12, 42, 13, kDialogColors};
constexpr Area kStyleBlock{11, 12, 42, 14, kDialogColors};
// The "Logs to" box, the organiser's address in it, and the wish under the dialogs.
constexpr Area kLogsToBox{48, 16, 78, 24, kBannerColors};
constexpr Area kLogsToTitle{59, 16, 68, 16, kBannerColors};
constexpr Area kOrganiser{50, 17, 77, 22, kDialogColors};
constexpr Area kOrganiserEmail{50, 23, 77, 23, kAnswerColors};
constexpr Area kGoodLuck{16, 22, 42, 22, kBannerColors};
// A configuration file that could not be written, named for a moment.
constexpr Area kConfigFailure{1, 23, 80, 23, kFailureColors};

// The log restore's message line and the question below it, the running count in the message.
constexpr Area kRestoreMessage{16, 9, 60, 9, kDialogColors};
constexpr Area kRestoreQuestion{16, 10, 60, 10, kDialogColors};
constexpr Area kReadingCount{30, 9, 34, 9, kDialogColors};
// Beside the own-call field: the restore's "type the call again" hint.
constexpr Area kCallHint{47, 8, 78, 8, kDialogColors};

// The quit: the farewell over the whole screen, the summary's note in row 21, a failure a row each
// below it.
constexpr Area kFarewell{1, 1, 80, 25, kFarewellColors};
constexpr Area kWritingSummaryLine{1, 21, 80, 21, kDialogColors};
constexpr Area kWritingSummary{31, 21, 53, 21, kDialogColors};
constexpr Area kQuitFailures{1, 22, 80, 25, kFailureColors};

// The log rewrite over the log box: the label in row 16 and the count's own window behind it.
constexpr Area kRewriteBox{3, 14, 50, 20, {color::kWhite, color::kBlue}};
constexpr Area kRewriteLabel{17, 16, 40, 16, {color::kWhite, color::kBlue}};
constexpr Area kRewriteCount{32, 16, 36, 17, {color::kWhite, color::kBlue}};

// The log editor over the recent list: a row per QSO, the text typed over in columns 4-43, the
// point and multiplier after it, the marker column left of the rows while it is open.
constexpr Area kLogEditorRows{4, 14, 50, 20, kHelpColors};
constexpr Area kLogEditorText{4, 14, 43, 20, kHelpColors};
constexpr Area kLogEditorTail{44, 14, 50, 20, kHelpColors};
constexpr Area kLogEditorMarker{3, 14, 3, 20, kHelpColors};
// The line under edit, a cyan bar in the grey window.
constexpr Area kLogEditorLine{4, 14, 43, 20, {color::kBlack, color::kCyan}};
// Over the log box's top and bottom edges while the editor is open: its name and keys.
constexpr Area kLogEditorTitle{3, 12, 50, 12, kHelpColors};
constexpr Area kLogEditorKeys{3, 22, 50, 22, kHelpColors};

}  // namespace area

// Every area of the dialog screens, for the test that pins them.
constexpr std::array<NamedArea, 47> kDialogMap = {{
    {"whole screen", area::kWholeScreen},
    {"banner title", area::kBannerTitle},
    {"banner frame", area::kBannerFrame},
    {"banner cursor", area::kBannerCursor},
    {"load note", area::kLoadNote},
    {"memory check", area::kMemoryCheck},
    {"call file report", area::kCallFileReport},
    {"set-up refusal", area::kSetupRefusal},
    {"own call prompt", area::kOwnCallPrompt},
    {"sent prompt", area::kSentPrompt},
    {"country prompt", area::kCountryPrompt},
    {"country answer", area::kCountryAnswer},
    {"class prompt", area::kClassPrompt},
    {"e-mail prompt", area::kEmailPrompt},
    {"e-mail line", area::kEmailLine},
    {"address prompt", area::kAddressPrompt},
    {"address block", area::kAddressBlock},
    {"set-up answers", area::kSetupAnswers},
    {"set-up hints", area::kSetupHints},
    {"class list", area::kClassList},
    {"style prompt", area::kStylePrompt},
    {"style list", area::kStyleList},
    {"style block", area::kStyleBlock},
    {"Logs to box", area::kLogsToBox},
    {"Logs to title", area::kLogsToTitle},
    {"organiser", area::kOrganiser},
    {"organiser e-mail", area::kOrganiserEmail},
    {"good luck", area::kGoodLuck},
    {"config failure", area::kConfigFailure},
    {"restore message", area::kRestoreMessage},
    {"restore question", area::kRestoreQuestion},
    {"reading count", area::kReadingCount},
    {"call hint", area::kCallHint},
    {"farewell", area::kFarewell},
    {"writing summary line", area::kWritingSummaryLine},
    {"writing summary", area::kWritingSummary},
    {"quit failures", area::kQuitFailures},
    {"rewrite box", area::kRewriteBox},
    {"rewrite label", area::kRewriteLabel},
    {"rewrite count", area::kRewriteCount},
    {"log editor rows", area::kLogEditorRows},
    {"log editor text", area::kLogEditorText},
    {"log editor tail", area::kLogEditorTail},
    {"log editor marker", area::kLogEditorMarker},
    {"log editor line", area::kLogEditorLine},
    {"log editor title", area::kLogEditorTitle},
    {"log editor keys", area::kLogEditorKeys},
}};

// The area as the text window: writes, line ends and scrolls stay in it.
inline void WindowOver(Screen& s, const Area& a) { Window(s, a.left, a.top, a.right, a.bottom); }

}  // namespace euhfc
