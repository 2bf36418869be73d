// The keyer's setting prompts on the operating screen (CW only): speed (Alt+S), the character sent
// for "0" (Alt+0), PTT delay (Alt+L) and auto-CQ pause (Alt+A). Each takes the keyboard until it is
// closed; an empty or non-numeric text leaves its setting as it was.
#pragma once

#include <string>

namespace euhfc {

struct Logger;

void EditSpeed(Logger& lg);
void EditZeroCharacter(Logger& lg);
void EditPttDelay(Logger& lg);
void EditAutoCqPause(Logger& lg);

// The speed step of a WpM text: odd values go one down, then 6..48; 0 when it is not a number.
int SpeedStepForText(const std::string& text);

}  // namespace euhfc
