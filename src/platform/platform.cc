#include "platform/platform.h"

#include <cstdlib>

namespace euhfc {

void EndProgram(Platform& p, int exitCode, const std::string& report) {
  p.endProgram(exitCode, report);
  std::_Exit(exitCode);  // a back end's end never comes back; this only guards a faulty one
}

}  // namespace euhfc
