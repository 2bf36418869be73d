// The log the golden-file tests convert, written by the logger's own log functions: the header, the
// QSOs accounted one by one on their band and mode, and the TOTAL SCORE trailer of an orderly quit.
#pragma once

#include <string>

#include "core/accounting.h"
#include "core/log_file.h"
#include "core/model.h"
#include "platform/platform.h"

namespace euhfc::test {

struct GoldenQso {
  Band band;
  Mode mode;
  const char* time;
  const char* call;
  const char* number;
};

// Dupes, a call that fails the call-sign check, "?" and one-digit numbers, a 12-character call,
// repeated and new multipliers, every band, both modes; more than ten QSOs.
constexpr GoldenQso kGoldenQsos[] = {
    {Band::B14, Mode::Cw, "12:34", "DL1ABC", "73"},   {Band::B14, Mode::Cw, "12:35", "OK1XYZ", "73"},
    {Band::B14, Mode::Cw, "12:36", "DL1ABC", "73"},   {Band::B14, Mode::Ssb, "12:40", "DL1ABC", "73"},
    {Band::B7, Mode::Cw, "13:02", "SP9QQQ", "5"},     {Band::B7, Mode::Cw, "13:05", "W1AW", "11"},
    {Band::B3_5, Mode::Ssb, "21:17", "HA8?", "?1"},   {Band::B1_8, Mode::Cw, "22:00", "UA9ABCDEFGHI", "44"},
    {Band::B21, Mode::Ssb, "08:09", "G4ABC", "12"},   {Band::B28, Mode::Cw, "09:59", "EA3XX", "12"},
    {Band::B28, Mode::Cw, "10:00", "F5AAA", "12"},    {Band::B28, Mode::Ssb, "10:01", "OK1XYZ/P", "99"},
};

// Writes path as the logger does for station ownCall on date "AUG.08.2026".
inline void WriteGoldenLog(Platform& p, const std::string& path, const std::string& ownCall) {
  ContestModel model;
  TextWriter w;
  WriteLogHeader(p, w, path, ownCall);
  for (const GoldenQso& g : kGoldenQsos) {
    model.band = g.band;
    model.mode = g.mode;
    QsoFields q{g.call, g.number, "AUG.08.2026", g.time, "85"};
    AccountQso(p, model, q, AccountStyle::WriteLog, LogTarget{"", &w});
  }
  CommitReplace(p, w);
  WriteTrailer(p, path, model.score.total.points, model.score.total.multipliers);
}

}  // namespace euhfc::test
