// The ADIF export: five header lines and a record of four lines per QSO line of the log, each field a
// tag with the value's length. Pure functions from the log's text to the text they write (CR LF).
#pragma once

#include <string>
#include <string_view>

namespace euhfc {

std::string AdifHeader(std::string_view foundName);
// The record of a QSO line of the log (at most 78 characters), or nothing (an empty text) when the
// line is too short for a call.
// With the QSO's frequency (hz > 0, from CALL.frq) FREQ is it in MHz ("14.025"), else the band's.
std::string ConvertAdifRecord(std::string_view line, long long hz = 0);
// A frequency in MHz without trailing zeros: 14025000 gives "14.025", 7000000 "7".
std::string MegahertzText(long long hz);
// One field: tag, the value's length, ">", the value and a blank; nothing for an empty value.
std::string AdifField(std::string_view tag, std::string_view value);

}  // namespace euhfc
