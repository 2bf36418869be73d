#include "core/entry_hooks.h"

#include "core/entry_line.h"
#include "core/logger.h"
#include "screen/draw.h"

namespace euhfc {

void KeyerSend(Logger&, std::string_view) {}

std::string_view KeyerMessage(const Logger& lg, int k) {
  if (k < 1 || k > kMessageCount) return {};
  return lg.keyer.messages.text[static_cast<size_t>(k)];
}

void KeyerSetCqSearch(Logger& lg, CqSearch value) { lg.entry.cqSearch = value; }

void KeyerSetMode(Logger& lg, int m) {
  if (m == 1 || m == 2) lg.model.mode = static_cast<Mode>(m);
  DrawModeLabel(lg);
  Screen& s = lg.screen;
  FillRect(s, 1, 23, kScreenCols, kScreenRows, color::kLightGrey, color::kBlack);
  if (IsCwMode(lg)) {
    KeyerSetCqSearch(lg, CqSearch::Search);
    FillRect(s, 53, 21, kScreenCols, 22, color::kLightGrey, color::kBlack);
  } else {
    lg.keyer.settings.halfBaud = false;
    FillRect(s, 53, 21, kScreenCols, 22, color::kLightGrey, color::kBlue);
  }
  lg.entry.cycleResult = CycleResult::Restart;
  SelectActiveField(lg);
}

void KeyerCommand(Logger& lg, int scanCode) {
  constexpr int kF4 = 62, kAltC = 46, kF11 = 133;
  if (scanCode == kF4) KeyerSetCqSearch(lg, CqSearch::Search);
  if (scanCode == kAltC || scanCode == kF11)
    KeyerSetCqSearch(lg, lg.entry.cqSearch == CqSearch::Cq ? CqSearch::Search : CqSearch::Cq);
}

void KeyerToggleSidetone(Logger& lg) { lg.keyer.settings.sidetoneOn = !lg.keyer.settings.sidetoneOn; }

void EditorRunLogEditor(Logger&) {}
void EditorDeleteLastQso(Logger&) {}

}  // namespace euhfc
