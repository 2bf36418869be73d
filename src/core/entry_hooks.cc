#include "core/entry_hooks.h"

#include "core/entry_line.h"
#include "core/logger.h"
#include "editor/delete_last.h"
#include "editor/log_editor.h"
#include "keyer/messages.h"
#include "screen/draw.h"

namespace euhfc {

void KeyerSend(Logger& lg, std::string_view text) { SendMessage(lg, text, true); }

std::string_view KeyerMessage(const Logger& lg, int k) {
  if (k < 1 || k > kMessageCount) return {};
  return lg.keyer.messages.text[static_cast<size_t>(k)];
}

void KeyerSetCqSearch(Logger& lg, CqSearch value) { SetCqSearch(lg, value); }

void KeyerSetMode(Logger& lg, int m) {
  SetMode(lg, m);
  // Nothing is keyed in WriteLog mode: the function-key bar stays empty there.
  if (IsWriteLogMode(lg)) {
    FillRect(lg.screen, 1, 23, kScreenCols, kScreenRows, color::kLightGrey, color::kBlack);
    SelectActiveField(lg);
  }
}

void KeyerCommand(Logger& lg, int scanCode) { KeyerCommandKey(lg, scanCode); }

void KeyerToggleSidetone(Logger& lg) { lg.keyer.settings.sidetoneOn = !lg.keyer.settings.sidetoneOn; }

void EditorRunLogEditor(Logger& lg) { RunLogEditor(lg); }
void EditorDeleteLastQso(Logger& lg) { DeleteLastQso(lg); }

}  // namespace euhfc
