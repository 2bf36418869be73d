#include "core/log_file.h"

#include <string>

#include "core/fixed_text.h"

namespace euhfc {
namespace {

constexpr std::string_view kTitleLine =
    "DATE        BAND MODE  UT    STATION      SENT      RCVD      MULT POINT";

// A number right-aligned in width; a wider one written in full.
std::string RightAligned(uint32_t value, size_t width) {
  std::string digits = std::to_string(value);
  return digits.size() >= width ? digits : std::string(width - digits.size(), ' ') + digits;
}

}  // namespace

std::string_view ReportFor(Mode mode) { return mode == Mode::Ssb ? "59" : "599"; }

std::string FormatLogLine(const QsoLine& q) {
  std::string report = FitText(ReportFor(q.mode), 4);
  std::string line;
  line.reserve(kLogLineLength);
  line += FitText(q.date, 11);
  line += "  ";
  line += BandLabel(q.band);
  line += "  ";
  line += ModeLabel(q.mode);
  line += "  ";
  line += FitText(q.time, 5);
  line += "  ";
  line += FitText(q.call, 12);
  line += ' ';
  line += report;
  line += FitText(q.sentExchange, 2);
  line += "    ";
  line += report;
  line += FitText(q.number, 2);
  line += "     ";
  line += FitText(q.multiplier, 2);
  line += "    ";
  line += FitText(q.point, 1);
  return line;
}

std::string FormatRecentEntry(const QsoLine& q) {
  std::string e;
  e.reserve(54);
  e += FitText(q.date, 6);
  e += BandLabel(q.band);
  e += ' ';
  e += ModeLabel(q.mode);
  e += ' ';
  e += FitText(q.time, 5);
  e += ' ';
  e += FitText(q.call, 12);
  e += ' ';
  e += FitText(q.sentExchange, 2);
  e += "   ";
  e += FitText(q.number, 2);
  e += "    ";
  e += FitText(q.point, 1);
  e += "   ";
  e += FitText(q.multiplier, 2);
  return e;
}

std::vector<std::string> LogHeaderLines(std::string_view ownCall) {
  std::string dashes(72, '-');
  return {"Contest : EUROPEAN HF CHAMPIONSHIP",
          "Station : " + std::string(ownCall),
          "Log for all the bands",
          "",
          dashes,
          std::string(kTitleLine),
          dashes,
          ""};
}

void WriteLogHeader(Platform& p, TextWriter& w, const std::string& path, std::string_view ownCall) {
  BeginReplace(p, w, path);
  for (const std::string& line : LogHeaderLines(ownCall)) WriteLine(p, w, line);
}

void AppendQsoLine(Platform& p, const std::string& path, std::string_view line) {
  AppendLineDurable(p, path, line);
}

std::vector<std::string> TrailerLines(uint32_t points, uint32_t multipliers) {
  return {std::string(73, '-'), "", "TOTAL SCORE:" + RightAligned(points, 52) + RightAligned(multipliers, 6)};
}

void WriteTrailer(Platform& p, const std::string& path, uint32_t points, uint32_t multipliers) {
  AppendLinesDurable(p, path, TrailerLines(points, multipliers));
}

bool IsQsoLine(std::string_view line) {
  return line.size() >= 56 && line.find(':') != line.npos && line.find("SCORE") == line.npos;
}

bool HasDateWord(std::string_view line) {
  constexpr size_t kDateColumns = 11;
  size_t first = line.find_first_not_of(' ');
  if (first == line.npos || first < kDateColumns) return true;
  return line[first] >= 'A' && line[first] <= 'S';
}

}  // namespace euhfc
