// The ADIF export: six header lines and a record of five lines per QSO line of the log, each field a
// tag with the value's length. Pure functions from the log's text to the text they write (CR LF).
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace euhfc {

// The header text, then the header fields (ADIF version, program, version, the time the file was made
// as "YYYYMMDD HHMMSS" UTC) on a line before <EOH>.
std::string AdifHeader(std::string_view foundName, std::string_view createdTimestamp);
std::string AdifTimestamp(const DateTime& utc);
// The record of a QSO line of the log (at most 78 characters), or nothing (an empty text) when the
// line is too short for a call.
// With the QSO's frequency (hz > 0, from CALL.frq) FREQ is it in MHz ("14.025"), else the band's.
std::string ConvertAdifRecord(std::string_view line, long long hz = 0);
// The same appended to out; false (nothing appended) when the line gives no record.
bool AppendAdifRecord(std::string& out, std::string_view line, long long hz = 0);
// A frequency in MHz without trailing zeros: 14025000 gives "14.025", 7000000 "7".
std::string MegahertzText(long long hz);
// One field: tag, the value's length, ">", the value and a blank; nothing for an empty value.
std::string AdifField(std::string_view tag, std::string_view value);

}  // namespace euhfc
