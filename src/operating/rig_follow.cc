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

// A status text in its area; none: the title bar as it stands without one.
void DrawRigStatus(Logger& lg, std::string text) {
  if (text.empty()) {
    DrawTitleBar(lg);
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
  if (!news.keyerNote.empty()) DrawRigStatus(lg, news.keyerNote);
  if (news.offBand) DrawOffBand(lg, *news.offBand);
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

bool SetRigAddress(Logger& lg, std::string_view address) { return SetRigAddress(lg.rig, address); }

// What is wrong with Rig.ini stands in the rig's status area until the title bar is drawn again.
void StartRig(Logger& lg) {
  const std::string problem = StartRig(lg.rig, lg.platform, lg.model.band, lg.model.mode);
  if (!problem.empty()) DrawRigStatus(lg, std::string(kRigFileName) + ": " + problem);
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
