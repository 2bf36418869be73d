/*
 * Turns one QSO line into fields in two stages: views cut from the line, at fixed columns here or
 * by words in ReadLogLine, then owned strings for a replay. ParseRestoreLine serves both kinds of
 * line through the same LoggedQso.
 */
#include "core/log_line.h"

namespace euhfc {

LoggedQso LogLineByColumns(std::string_view line) {
  namespace c = log_line;
  LoggedQso q;
  q.line = line;
  q.date = ColumnOf(line, c::kDate);
  q.band = ColumnOf(line, c::kBand);
  q.mode = ColumnOf(line, c::kMode);
  q.time = ColumnOf(line, c::kTime);
  q.call = ColumnOf(line, c::kCall);
  q.sentReport = ColumnOf(line, c::kSentReport);
  q.sentNumber = ColumnOf(line, c::kSent);
  q.receivedReport = ColumnOf(line, c::kReceivedReport);
  q.receivedNumber = ColumnOf(line, c::kNumber);
  q.multiplier = ColumnOf(line, c::kMultiplier);
  q.point = ColumnOf(line, c::kPoint);
  q.byColumns = true;
  return q;
}

RestoredQso ParseRestoreLine(std::string_view line, std::string_view previousTime) {
  return ParseRestoreLine(ReadLogLine(line), previousTime);
}

RestoredQso ParseRestoreLine(const LoggedQso& l, std::string_view previousTime) {
  namespace c = log_line;
  RestoredQso q;
  // Heads are cut from the line, not the word, so a band word "7" followed by blanks becomes "7
  // ".
  q.bandText = FieldHead(l, l.band, c::kBand.width);
  q.mode = ModeOfWord(l.mode);
  q.time = HoldsTime(l) ? FieldHead(l, l.time, c::kTime.width) : previousTime;
  // A line cut short here keeps band, mode and time, with complete still false.
  if (!HoldsCall(l)) return q;
  q.date = DateOf(l);
  q.call = FieldHead(l, l.call, c::kCall.width);
  q.sentExchange = FieldHead(l, l.sentNumber, c::kSent.width);
  q.number = FieldHead(l, l.receivedNumber, c::kNumber.width);
  q.complete = true;
  return q;
}

}  // namespace euhfc
