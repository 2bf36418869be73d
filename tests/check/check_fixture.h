// A contest folder for the log check: a clean log of real calls of Debian's MASTER.SCP (European by
// its cty.dat, each call once per band and mode, the same year on every band, times going on,
// fewer than ten changes an hour) with its summary, KORLA.ini and CALL.frq, which a test plants one
// fault into before the check reads the folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "check/check_files.h"
#include "check/log_check.h"
#include "core/band.h"
#include "core/log_file.h"
#include "core/core_test_util.h"

namespace euhfc::test {

inline constexpr const char* kSystemScp = "/usr/share/hamradio-files/MASTER.SCP";

struct PlannedQso {
  std::string time;
  Band band;
  Mode mode;
  std::string call, received;
  std::string sent = "85";
  std::string date = "AUG.01.2026";  // the first Saturday of August 2026
};

// The clean log: 20 QSOs on 14, 7 and 21 in both modes, lines 9 to 28 of the file.
inline std::vector<PlannedQso> CleanQsos() {
  const Band b14 = Band::B14, b7 = Band::B7, b21 = Band::B21;
  const Mode cw = Mode::Cw, ssb = Mode::Ssb;
  return {{"12:00", b14, cw, "OK1RR", "61"},   {"12:01", b14, cw, "HA8TKS", "72"}, {"12:02", b14, cw, "OM3GI", "80"},
          {"12:03", b14, cw, "9A1A", "75"},    {"12:04", b14, cw, "LZ1PM", "66"},  {"12:05", b14, cw, "YT1AD", "90"},
          {"12:06", b14, cw, "OH2BH", "57"},   {"12:10", b7, cw, "OK1RR", "61"},   {"12:11", b7, cw, "F6BEE", "68"},
          {"12:12", b7, cw, "I2WIJ", "81"},    {"12:20", b7, ssb, "EA5RM", "77"},  {"12:21", b7, ssb, "PA3EWP", "83"},
          {"13:00", b14, ssb, "LY2IJ", "92"},  {"13:01", b14, ssb, "ES5TV", "69"}, {"13:02", b14, ssb, "UR5FEO", "88"},
          {"13:05", b21, cw, "DL5XL", "73"},   {"13:06", b21, cw, "S50K", "99"},   {"13:07", b21, cw, "DL1AB", "64"},
          {"13:08", b21, cw, "DL6RAI", "79"},  {"13:09", b21, cw, "F5AAR", "70"}};
}

constexpr int kFirstQsoLine = 9;  // after the log's eight header lines

// A frequency of the band for CALL.frq (its CW or SSB start, as the radio follow sets it).
inline long long FrequencyOn(Band band, Mode mode) {
  const BandEdges& e = kContestBandEdges[static_cast<size_t>(BandIndex(band))];
  return mode == Mode::Ssb ? e.ssbStartHz : e.cwStartHz;
}

struct CheckFolder {
  CoreFolder dir;
  std::vector<PlannedQso> qsos = CleanQsos();
  std::string className = "SO-MIX-HP";
  std::vector<std::string> config = {"S57AW", "4111", "85", "13"};  // 14 MHz, CW, SO-MIX-HP, COM1
  bool frequencies = true;
  std::vector<std::string> frequencyOverrides;  // replace the side file's lines when not empty
  std::string systemScp = kSystemScp;  // the MASTER.SCP taken when the folder has none; empty: none

  CheckFolder() { std::filesystem::copy_file(kSystemScp, "MASTER.SCP"); }

  std::string LogText() const {
    std::string text;
    for (const std::string& line : LogHeaderLines("S57AW")) text += line + "\r\n";
    for (const PlannedQso& q : qsos)
      text += FormatLogLine(QsoLine{q.date, q.band, q.mode, q.time, q.call, q.sent, q.received, "  ", "1"}) + "\r\n";
    return text;
  }
  void Write() const {
    WriteBytes("S57AW.log", LogText());
    WriteBytes("S57AW.sum", "Contest     : EUROPEAN HF CHAMPIONSHIP\r\nStation     : S57AW\r\nCountry team: Slovenia\r\n"
                            "Class       : " + className + "\r\nE-mail      : s57aw@example.org\r\n");
    std::string ini;
    for (const std::string& line : config) ini += line + "\r\n";
    WriteBytes("KORLA.ini", ini);
    if (!frequencies) return;
    std::string frq;
    for (const std::string& line : frequencyOverrides) frq += line + "\r\n";
    for (size_t i = 0; frequencyOverrides.empty() && i < qsos.size(); ++i) {
      const PlannedQso& q = qsos[i];
      frq += q.date + " " + q.time + " " + q.call + " " + std::to_string(FrequencyOn(q.band, q.mode)) + "\r\n";
    }
    WriteBytes("S57AW.frq", frq);
  }
  CheckReport Check() {
    Write();
    const LogToCheck log = FindLogToCheck(dir.platform, "S57AW");
    EXPECT_EQ(log.error, "");
    CheckSources sources;
    std::string error;
    EXPECT_TRUE(LoadCheckSources(dir.platform, log, sources, error, systemScp)) << error;
    return CheckLog(sources);
  }
};

}  // namespace euhfc::test
