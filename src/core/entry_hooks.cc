/*
 * Passes the entry's requests on to the keyer, the message texts and the log editor, adding work
 * of its own only where a send is counted, a message number is checked or the sidetone setting is
 * flipped.
 */
#include "core/entry_hooks.h"

#include <algorithm>

#include "core/entry_line.h"
#include "core/logger.h"
#include "editor/delete_last.h"
#include "editor/log_editor.h"
#include "keyer/entry_link.h"
#include "keyer/messages.h"
#include "screen/draw.h"

namespace euhfc {

void KeyerSend(Logger& lg, std::string_view text) { SendMessage(lg, text, true); }

void KeyerSendCounted(Logger& lg, std::string_view text) {
  // The count is read before the send because sending may lower it. With 2 counted and 0 left
  // afterwards, max(2, 0) + 1 gives 3.
  const int before = lg.entry.qsoSendCount;
  SendMessage(lg, text, true);
  lg.entry.qsoSendCount = std::max(before, lg.entry.qsoSendCount) + 1;
}

std::string_view KeyerMessage(const Logger& lg, Message m) {
  const int k = static_cast<int>(m);
  // Number 0 or one above kMessageCount yields an empty text instead of an index outside the
  // message numbers.
  if (k < 1 || k > kMessageCount) return {};
  return lg.keyer.messages.text[static_cast<size_t>(k)];
}

void KeyerSetCqSearch(Logger& lg, CqSearch value) { SetCqSearch(lg, value); }

// The mode label and the mode's areas; in WriteLog mode the function-key rows stay empty.
void KeyerSetMode(Logger& lg, Mode m) { SetMode(lg, m); }

void KeyerCommand(Logger& lg, int scanCode) { KeyerCommandKey(lg, scanCode); }

void KeyerToggleSidetone(Logger& lg) { lg.keyer.settings.sidetoneOn = !lg.keyer.settings.sidetoneOn; }

void EditorRunLogEditor(Logger& lg) { RunLogEditor(lg); }
void EditorDeleteLastQso(Logger& lg) { AskToDeleteLastQso(lg); }

}  // namespace euhfc
