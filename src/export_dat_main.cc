// euhfc-export-dat: converts a finished log on the operator's terminal.
#include "export/converter_main.h"
#include "export/converters.h"

// ConverterMain gets both the DAT format for converting named logs and RunExportDat for the
// screen, so one program serves both uses; the value it returns becomes the exit status.
int main(int argc, char** argv) {
  return euhfc::ConverterMain("euhfc-export-dat",
                              "Converts logs of the logger into DAT files.\n"
                              "Each NAME (the own call, \"/\" allowed, a log's file name, or a path to a log\n"
                              "in another folder) is converted without a screen; with no NAME the screen asks.",
                              euhfc::kDatFormat, euhfc::RunExportDat, argc, argv);
}
