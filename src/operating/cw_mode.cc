/*
 * Holds the CW settings, the mode and the short entry note on the Logger and draws the screen
 * parts that show them. A toggle flips its value in lg.keyer.settings or lg.entry and redraws at
 * once; those bound to CW return with nothing changed in other modes. A mode change takes two
 * steps: ApplyMode sets the state, then DrawModeAreas draws from it. A shown note raises
 * lg.display.entryNote, which ClearEntryNote reads to know whether the area needs restoring.
 */
#include "operating/cw_mode.h"

#include "keyer/cw_screen.h"
#include "screen/screen_map.h"
#include "operating/entry_line.h"
#include "operating/entry_time.h"
#include "operating/logger.h"
#include "operating/sending.h"

namespace euhfc {

void SetCqSearch(Logger& lg, CqSearch value) {
  lg.entry.cqSearch = value;
  DrawCqSearch(lg.screen, lg.keyer.settings, value);
}

void ToggleCqSearch(Logger& lg) {
  SetCqSearch(lg, lg.entry.cqSearch == CqSearch::Cq ? CqSearch::Search : CqSearch::Cq);
}

void DrawStyleBox(Logger& lg) { DrawStyleBox(lg.screen, lg.keyer.settings, lg.entry.cqSearch); }

void DrawFunctionKeyLabel(Logger& lg, int k, int color) { DrawFunctionKeyLabel(lg.screen, k, color); }

void DrawSenderLabel(Logger& lg, bool keyboard) {
  DrawSenderLabel(lg.screen, keyboard);
  if (!keyboard) StepSpeed(lg, SpeedChange::None);
}

void DrawHalfBaudArea(Logger& lg, int color) { DrawHalfBaudArea(lg.screen, lg.keyer.settings, color); }

namespace {

// In CW and in WriteLog mode the note stands on the CW line; in SSB under it, where the voice
// keyer's notes stand, so that a recording's progress never covers it.
const Area& EntryNoteArea(const Logger& lg) {
  return IsCwMode(lg) || IsWriteLogMode(lg) ? area::kEntryNote : area::kVoiceNote;
}

}  // namespace

void ShowEntryNote(Logger& lg, std::string_view text) {
  const Area& note = EntryNoteArea(lg);
  // The background follows CW alone, so WriteLog in SSB uses the CW line's area with the body
  // background.
  const Colors colors{area::kEntryNote.colors.text,
                      IsCwMode(lg) ? area::kEntryNote.colors.background : kBodyColors.background};
  ClearArea(lg.screen, note, colors);
  // Text longer than the area is cut at its width; shorter text, even empty, passes unchanged.
  PutArea(lg.screen, note, text.substr(0, static_cast<size_t>(AreaWidth(note))), colors);
  lg.display.entryNote = true;
}

// Silent when the call is empty too, so callers such as LogWithoutSending need not check which
// field is missing.
void SayNumberMissing(Logger& lg) {
  const EntryState& e = lg.entry;
  if (!e.callField.empty() && e.numberField.empty()) ShowEntryNote(lg, "NR?");
}

void ClearEntryNote(Logger& lg) {
  if (!lg.display.entryNote) return;
  lg.display.entryNote = false;
  // WriteLog is tested first because it can be on in CW as well, and there the time hint wins over
  // the half-baud note.
  if (IsWriteLogMode(lg))
    ShowTimeHint(lg);
  else if (IsCwMode(lg))
    DrawHalfBaudArea(lg, color::kCyan);
  else
    ClearArea(lg.screen, area::kVoiceNote, kBodyColors);
}

void ToggleSidetone(Logger& lg) {
  if (!IsCwMode(lg)) return;
  bool& on = lg.keyer.settings.sidetoneOn;
  on = !on;
  ShowEntryNote(lg, on ? "Sidetone on" : "Sidetone off");
}

void ToggleHalfBaud(Logger& lg) {
  if (!IsCwMode(lg)) return;
  lg.keyer.settings.halfBaud = !lg.keyer.settings.halfBaud;
  DrawHalfBaudArea(lg, color::kCyan);
}

void ToggleEnterStyle(Logger& lg) {
  if (!IsOperatingCw(lg)) return;
  lg.keyer.settings.enterStyle = !lg.keyer.settings.enterStyle;
  DrawStyleBox(lg);
}

void ApplyMode(Logger& lg, Mode m) {
  lg.model.mode = m;
  if (IsCwMode(lg)) {
    // Set directly, since SetCqSearch would also draw.
    lg.entry.cqSearch = CqSearch::Search;
    if (!IsWriteLogMode(lg)) StepSpeed(lg, SpeedChange::None);  // the speed in force, to the device
  } else {
    lg.keyer.settings.halfBaud = false;
  }
  lg.entry.cycleResult = CycleResult::Restart;
}

void DrawModeAreas(Logger& lg) {
  DrawModeLabel(lg);
  DrawKeyerAreas(lg.screen, lg.keyer.settings, lg.entry.cqSearch, IsCwMode(lg), IsWriteLogMode(lg));
  if (VoiceKeyerOn(lg)) DrawVoiceKeyBar(lg);  // in SSB: which messages have recordings
}

}  // namespace euhfc
