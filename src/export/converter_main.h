// The whole main of a converter: its options, the command-line form, or the screen as before.
#pragma once

#include <string_view>

#include "export/front_end.h"

namespace euhfc {

// name: the program's name; run: the screen form on the terminal's platform.
int ConverterMain(std::string_view name, std::string_view summary, const ExportFormat& format,
                  void (*run)(Platform& p), int argc, char** argv);

}  // namespace euhfc
