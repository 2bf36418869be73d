// What the QSO entry hands to the keyer and the log editor, in one place, so that the entry code
// reads as the entry rules do and the other subsystems are reached through one door.
#pragma once

#include <string_view>

#include "core/band.h"
#include "core/entry.h"

namespace euhfc {

struct Logger;

// Sends one message text with watched keys (the sender gates on CW and operating mode).
void KeyerSend(Logger& lg, std::string_view text);
// Sends an exchange message of the QSO in hand (Enter in the ENTER style, Ins) and counts it in
// QsoSendCount. A TEST or DE in the text does not take back what the QSO had counted before it, so
// a confirmation that holds TEST still logs.
void KeyerSendCounted(Logger& lg, std::string_view text);
// The text of a CW message.
std::string_view KeyerMessage(const Logger& lg, Message m);
// Sets CqSearch and redraws its label.
void KeyerSetCqSearch(Logger& lg, CqSearch value);
// The mode set (or the one in hand redrawn): the mode label and the mode-dependent areas, and the
// cycle restarts (CycleResult 1).
void KeyerSetMode(Logger& lg, Mode m);
// The keyer's command keys (CW only, checked by the caller): F1-F10, Alt+A, Alt+S, Alt+K, Alt+L,
// Alt+T, Alt+0, Alt+C, F11, Up, Down, Alt+F9, Alt+F10, Ctrl+Ins.
void KeyerCommand(Logger& lg, int scanCode);
// Ctrl+S in CW: the sidetone on or off.
void KeyerToggleSidetone(Logger& lg);

// The log editor after Alt+E (RecentList not empty) and the deletion of the last QSO (Alt+Y).
void EditorRunLogEditor(Logger& lg);
void EditorDeleteLastQso(Logger& lg);

}  // namespace euhfc
