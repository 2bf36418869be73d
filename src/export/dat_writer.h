// The DAT export (BELM format): a short header, one fixed-column line per QSO line of the log, and a
// footer. Pure functions from the log's text to the text they write (lines end in CR LF).
#pragma once

#include <string>
#include <string_view>

namespace euhfc {

// The eight header lines. foundName is the input file's name, baseName names the output.
std::string DatHeader(std::string_view foundName, std::string_view baseName);
// An empty line and the closing line.
std::string DatFooter();
// One DAT line for a QSO line of the log (at most 78 characters), or nothing (an empty text) when
// the line is too short for a call. qsoCount numbers the QSO when its sent number is not a number.
std::string ConvertDatLine(std::string_view line, int qsoCount);
// The same appended to out; false (nothing appended) when the line gives no DAT line.
bool AppendDatLine(std::string& out, std::string_view line, int qsoCount);

}  // namespace euhfc
