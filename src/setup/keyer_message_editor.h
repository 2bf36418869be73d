// The CW message editor (Alt+T in CW): messages 1 to 13 edited in a panel on the right; every way
// out writes them to "Texts.lst".
#pragma once

#include <string>
#include <vector>

#include "core/line_layouts.h"
#include "keyer/keyer.h"

namespace euhfc {

struct Logger;

// A line of the CW message editor: a character typed into a full line is refused.
constexpr LineLayout kMessageLine{
    .maxLength = kMessageLength, .takes = TakesEditorCharacter, .whenFull = WhenFull::Refused};

void EditMessages(Logger& lg);
// The lines of the message file for messages 1 to 13, with the closing line.
std::vector<std::string> MessageFileLines(const CwMessages& messages);

}  // namespace euhfc
