#include "operating/rig_follow.h"

#include <string>
#include <string_view>

#include "keyer/messages.h"
#include "operating/commands.h"
#include "operating/entry_line.h"
#include "operating/logger.h"
#include "rig/rig.h"
#include "rig/rig_keyer.h"
#include "screen/draw.h"
#include "operating/screen_draws.h"
#include "screen/screen_map.h"

namespace euhfc {
namespace {

constexpr size_t kStatusWidth = static_cast<size_t>(AreaWidth(area::kRigStatus));
constexpr std::string_view kOffBandText = "OUT OF BAND";

// The frequency stands in the status area's middle while nothing else is said there; in WriteLog
// mode that place is the note's, and the QSOs typed were not made on the radio's frequency now.
void DrawFrequencyShown(Logger& lg) {
  if (IsWriteLogMode(lg) || !lg.rig.statusShown.empty() || lg.rig.noteShown) return;
  DrawRigFrequency(lg.screen, lg.rig.frequencyShownHz);
}

// A status text in its area; none: the title bar as it stands without one, the frequency on it.
void DrawRigStatus(Logger& lg, std::string text) {
  if (text.empty()) {
    DrawTitleBar(lg);
    lg.rig.noteShown = false;
    DrawFrequencyShown(lg);
    return;
  }
  text.resize(kStatusWidth, ' ');
  PutArea(lg.screen, area::kRigStatus, text);
}

void DrawOffBand(Logger& lg, bool off) {
  if (off) {
    PutArea(lg.screen, area::kIndicator, kOffBandText, kWarningColors);
  } else {
    ClearIndicator(lg);
    RefreshCallDisplay(lg);
  }
}

}  // namespace

bool ApplyRigNews(Logger& lg, const RigNews& news) {
  if (news.band) SetBand(lg, *news.band);
  if (news.mode) SetMode(lg, *news.mode);
  if (news.follow) AgreeWithRadio(lg.rig, lg.model.band, lg.model.mode);
  if (news.status) DrawRigStatus(lg, *news.status);
  if (!news.keyerNote.empty()) ShowRigNote(lg, news.keyerNote);
  if (news.offBand) DrawOffBand(lg, *news.offBand);
  if (news.frequencyHz) DrawFrequencyShown(lg);
  return news.band || news.mode;
}

bool FollowRig(Logger& lg) {
  const int64_t now = lg.platform.monotonicMicros();
  return ApplyRigNews(lg, PollRig(lg.rig, lg.model.band, lg.model.mode, now));
}

// A turn of the VFO since the last key wait: the QSO goes on the band the radio is on, and the
// cycle's result stays what the logging key made it.
bool RigAllowsQso(Logger& lg) {
  const RigNews news = RadioReading(lg.rig, lg.model.band, lg.model.mode);
  if (news.offBand) {
    lg.rig.offBandShown = true;
    DrawOffBand(lg, true);
    return false;
  }
  const CycleResult result = lg.entry.cycleResult;
  ApplyRigNews(lg, news);
  lg.entry.cycleResult = result;
  return true;
}

void ShowRigNote(Logger& lg, std::string text) {
  lg.rig.noteShown = true;
  DrawRigStatus(lg, std::move(text));
}

bool SetRigAddress(Logger& lg, std::string_view address) { return SetRigAddress(lg.rig, address); }

void StartRig(Logger& lg) {
  const std::string problem = StartRig(lg.rig, lg.platform, lg.model.band, lg.model.mode);
  if (!problem.empty()) ShowRigNote(lg, std::string(kRigFileName) + ": " + problem);
}

int MsToRigWork(const Logger& lg, int limitMs) { return MsToRigWork(lg.rig, lg.platform, limitMs); }

long long RigQsoFrequency(const Logger& lg) { return RigQsoFrequency(lg.rig, lg.model.band); }

std::string RigKeyerWhere(Logger& lg) { return RigKeyerWhere(lg.rig, lg.platform); }

bool OpenRigKeyer(Logger& lg, CwDevice& d, std::string* why) {
  if (!RigNamed(lg.rig, why)) return false;
  if (!RigStarted(lg.rig, lg.platform)) StartRig(lg);
  return OpenRigKeyer(lg.rig, lg.platform, lg.keyer.morse, d, why);
}

}  // namespace euhfc
