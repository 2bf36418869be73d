// The converter programs, each the whole program on a platform: the main of each binary calls one,
// the session tests call them on the headless platform.
#pragma once

#include "export/front_end.h"
#include "platform/platform.h"

namespace euhfc {

extern const ExportFormat kDatFormat;
extern const ExportFormat kAdifFormat;
extern const ExportFormat kCabrilloFormat;

[[noreturn]] void RunExportDat(Platform& p);
[[noreturn]] void RunExportAdif(Platform& p);
[[noreturn]] void RunExportCabrillo(Platform& p);

}  // namespace euhfc
