// The date prompt of WriteLog mode: the operator types the date the paper log was made on, laid out
// as "AUG.08.2000" (month 1-3, "." 4, day 5-6, "." 7, year 8-11).
#pragma once

#include <string>

#include "core/line_layouts.h"
#include "platform/keys.h"

namespace euhfc {

struct Logger;

struct DateEdit {
  std::string text;
  int cursor = 12;  // 1-based, at most text length + 1
  bool done = false;
};

// One key (letters already upper-cased by the caller or not: both are taken).
void ApplyDateKey(DateEdit& edit, Key k);
// A one-digit day gets its leading zero; a short text is filled up with "." to 11 characters.
std::string NormalisedDate(std::string text);

// Runs the prompt on row 21 and sets the model's date and year texts.
void DatePrompt(Logger& lg);

}  // namespace euhfc
