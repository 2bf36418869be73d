// Reading a log line word by word, as both converters take it apart from the front: a line whose
// columns have shifted still converts as long as its words stand in the logger's order.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace euhfc {

// A log line longer than this is cut before it is converted.
constexpr size_t kExportLineLimit = 78;

// A log line as a writer takes it apart: cut to the limit, on the stack, so that no QSO line costs an
// allocation.
using ExportLineBuffer = std::array<char, kExportLineLimit>;
// The line cut to kExportLineLimit into buffer, every character of blanks in it a blank; the text in
// the buffer.
std::string_view CopyBlanked(std::string_view line, std::string_view blanks, ExportLineBuffer& buffer);

// Removes the characters up to the first blank and the blanks after them; a line without a blank
// becomes empty.
void SkipWord(std::string_view& line);
void TrimLeadingBlanks(std::string_view& line);
// Every character of from in the line becomes a blank.
void BlankOut(std::string& line, std::string_view from);
// The first n characters (fewer when the line is shorter).
inline std::string_view First(std::string_view line, size_t n) { return line.substr(0, n); }
// Text cut before its first blank.
std::string_view UpToBlank(std::string_view text);
std::string PadRight(std::string_view text, size_t width);
// Appends text and, when it is shorter than width, blanks up to width (left: blanks before it).
void AppendPadded(std::string& out, std::string_view text, size_t width);
void AppendRightAligned(std::string& out, std::string_view text, size_t width);
// The decimal digits of n, in place: no allocation.
struct Digits {
  std::array<char, 12> text;
  size_t size;
  std::string_view View() const { return {text.data(), size}; }
};
Digits DecimalDigits(int n);

// The month 1-12 of a date word ("AUG.08.2000"), by the first of the prefixes JA F MAR AP MAY JUN
// JUL AU S O N D it begins with; 0 when none.
int MonthFromDate(std::string_view dateWord);

inline bool IsCapitalLetter(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace euhfc
