// The logger's entry point: from the start-up banner to the QSO cycles. Never returns; the program
// ends through the platform's end.
#pragma once

#include "core/logger.h"

namespace euhfc {

[[noreturn]] void RunLogger(Logger& logger);

}  // namespace euhfc
