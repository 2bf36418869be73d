#include "setup/startup.h"

#include "platform/keys.h"

namespace euhfc {

void RunLogger(Logger& lg) {
  Screen& s = lg.screen;
  Window(s, 1, 1, 80, 25);
  TextBackground(s, 0);
  TextColor(s, 10);
  ClrScr(s);
  GotoXY(s, 28, 1);
  TextColor(s, 14);
  WriteText(s, "EUROPEAN HF CHAMPIONSHIP");
  for (;;) {
    uint8_t c = ReadKey(lg.platform);
    if (c == 0 && ReadKey(lg.platform) == ScanCode(AltLetter('X'))) EndProgram(lg.platform, 0);
  }
}

}  // namespace euhfc
