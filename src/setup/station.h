// The station set-up and the files bound to it for the run.
#pragma once

#include <cstdint>
#include <string>

namespace euhfc {

enum class LoggingStyle : uint8_t { Operating, WriteLog };

// Minimal fields added for the QSO entry until the set-up dialogs land; the set-up completes the
// record (class, port choice, the files bound to the run).
struct StationSetup {
  std::string ownCall;       // at most 12 characters
  std::string sentExchange;  // two digits once set up
  LoggingStyle loggingStyle = LoggingStyle::Operating;
  std::string logBaseName;   // the own call with "/" as "-": the log is logBaseName + ".log"
};

}  // namespace euhfc
