#include "platform/terminal.h"

namespace euhfc {

bool InstallTerminal(Platform&, std::string* error) {
  if (error) *error = "the terminal back end is not built yet";
  return false;
}

}  // namespace euhfc
