#include "export/converters.h"

#include "export/adif_writer.h"
#include "export/dat_writer.h"

namespace euhfc {
namespace {

std::string DatHeaderOf(const ExportRun& run) { return DatHeader(run.foundName, run.baseName); }
std::string DatLineOf(std::string_view line, ExportRun& run) { return ConvertDatLine(line, run.qsoCount); }
std::string DatFooterOf(const ExportRun&) { return DatFooter(); }

std::string AdifHeaderOf(const ExportRun& run) { return AdifHeader(run.foundName); }
std::string AdifRecordOf(std::string_view line, ExportRun&) { return ConvertAdifRecord(line); }
std::string NoFooter(const ExportRun&) { return ""; }

}  // namespace

const ExportFormat kDatFormat = {
    .title = " VARNEK to BELM ",
    .extension = ".dat",
    .baseFallback = true,
    .blankLineEvery = 10,
    .closing = ClosingStyle::WaitForKey,
    .ownInputLine = "   is  already exist.",
    .header = DatHeaderOf,
    .convert = DatLineOf,
    .footer = DatFooterOf,
    .survey = nullptr,
};

const ExportFormat kAdifFormat = {
    .title = " VARNEK to ADIF ",
    .extension = ".adi",
    .baseFallback = false,
    .blankLineEvery = 0,
    .closing = ClosingStyle::Farewell,
    .ownInputLine = "   is the log to convert.",
    .header = AdifHeaderOf,
    .convert = AdifRecordOf,
    .footer = NoFooter,
    .survey = nullptr,
};

void RunExportDat(Platform& p) { RunExport(p, kDatFormat); }
void RunExportAdif(Platform& p) { RunExport(p, kAdifFormat); }

}  // namespace euhfc
