// Stand-in for the quit dialog, to be replaced by the set-up and persistence issue: it asks nothing
// and ends the program (the QSOs are already on disk, each appended durably when it was logged).
#include "setup/quit.h"

#include "core/logger.h"
#include "platform/screen.h"

namespace euhfc {

void QuitDialog(Logger& lg) {
  Screen& s = lg.screen;
  Window(s, 1, 1, kScreenCols, kScreenRows);
  TextBackground(s, 0);
  TextColor(s, 7);
  ClrScr(s);
  EndProgram(lg.platform, 0);
}

}  // namespace euhfc
