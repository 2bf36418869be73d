// The Cabrillo converter's one pass: the QSO lines converted while the header's survey goes on, the
// body held until the header is made. Where the body cannot stand (a station line after the first QSO
// line, a body past its bound) the log is read again: the file is the same as the log gives when
// nothing stands in the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/log_file.h"
#include "export/converters.h"
#include "export_session.h"

namespace euhfc::test {
namespace {

struct NamedRun {
  int status = -1;
  std::vector<std::string> said;
  std::string output;
};
NamedRun Convert(const ExportFormat& f, const std::string& name) {
  Headless h;
  Platform p;
  InstallHeadless(p, h);
  NamedRun r;
  r.status = ConvertNamedLogs(p, f, {name}, BatchOutput{""}, [&](const std::string& l) { r.said.push_back(l); });
  r.output = ReadFile(BaseNameOf(name) + ".cbr");
  return r;
}

std::string Fixture(const char* name) { return ReadFile(std::string(EUHFC_FIXTURES) + "/" + name); }

// The golden log with its station line taken out of the header and put where place says.
std::string WithStationLine(const std::string& station, bool atHead, bool againAfter = false) {
  std::string log = Fixture("export_golden.log");
  const std::string line = "Station : DL1ABC\r\n";
  const size_t at = log.find(line);
  log.erase(at, line.size());
  const std::string moved = "Station : " + station + "\r\n";
  const size_t firstQso = log.find("AUG.08.2026");
  if (atHead) log.insert(at, moved);
  if (!atHead) log.insert(log.find("\r\n", firstQso) + 2, moved);  // after the first QSO line
  if (againAfter) log.insert(log.find("\r\n", firstQso) + 2, "Station : OK1LATE\r\n");
  return log;
}

// The QSO lines of a Cabrillo file, each with its own call at column 31 (the template's columns).
std::vector<std::string> OwnCalls(const std::string& cabrillo) {
  std::vector<std::string> calls;
  for (size_t at = cabrillo.find("QSO:"); at != std::string::npos; at = cabrillo.find("QSO:", at + 1))
    calls.push_back(cabrillo.substr(at + 30, 13));
  return calls;
}

TEST(CabrilloPass, AStationLineAfterTheFirstQsoLine) {
  TempFolder folder;
  WriteFile("LATE.log", WithStationLine("OK1XYZ/P", false));
  WriteFile("HEAD.log", WithStationLine("OK1XYZ/P", true));
  const NamedRun late = Convert(kCabrilloFormat, "LATE"), head = Convert(kCabrilloFormat, "HEAD");
  ASSERT_EQ(late.status, 0);
  ASSERT_EQ(head.status, 0);
  // The QSO lines carry the log's station as the header's CALLSIGN does, not the file's name.
  EXPECT_NE(late.output.find("CALLSIGN: OK1XYZ/P\r\n"), std::string::npos);
  const std::vector<std::string> calls = OwnCalls(late.output);
  ASSERT_EQ(calls.size(), 12u);
  for (const std::string& call : calls) EXPECT_EQ(call, "OK1XYZ/P     ");
  EXPECT_EQ(late.output, head.output);
}

TEST(CabrilloPass, TheFirstStationLineCounts) {
  TempFolder folder;
  WriteFile("TWO.log", WithStationLine("OK1XYZ", true, true));
  const NamedRun two = Convert(kCabrilloFormat, "TWO");
  ASSERT_EQ(two.status, 0);
  EXPECT_NE(two.output.find("CALLSIGN: OK1XYZ\r\n"), std::string::npos);
  for (const std::string& call : OwnCalls(two.output)) EXPECT_EQ(call, "OK1XYZ       ");
}

// A bound of one byte lets go of the body at the first block: the second pass makes the same file,
// also for a log of many blocks on workers.
TEST(CabrilloPass, ABodyPastItsBoundIsReadAgain) {
  TempFolder folder;
  std::string big;
  for (const auto& line : LogHeaderLines("DL1ABC")) big += line + "\r\n";
  for (int n = 0; n < 8000; ++n) {
    QsoLine q;
    q.date = "AUG.08.2026";
    q.band = n % 2 == 0 ? Band::B14 : Band::B7;
    q.mode = n % 3 == 0 ? Mode::Ssb : Mode::Cw;
    q.time = "12:" + std::string(n % 60 < 10 ? "0" : "") + std::to_string(n % 60);
    q.call = "DL" + std::to_string(n) + "X";
    q.sentExchange = "85";
    q.number = std::to_string(10 + n % 90);
    q.point = "1";
    big += FormatLogLine(q) + "\r\n";
  }
  WriteFile("BIG.log", big);
  WriteFile("SMALL.log", Fixture("export_golden.log"));
  WriteFile("LATE.log", WithStationLine("OK1XYZ/P", false));
  ExportFormat bounded = kCabrilloFormat;
  bounded.heldBytes = 1;
  for (const char* name : {"BIG", "SMALL", "LATE"}) {
    const NamedRun held = Convert(kCabrilloFormat, name);
    const NamedRun again = Convert(bounded, name);
    ASSERT_EQ(held.status, 0) << name;
    EXPECT_EQ(again.status, 0) << name;
    EXPECT_EQ(again.said, held.said) << name;
    EXPECT_EQ(again.output.size(), held.output.size()) << name;
    EXPECT_TRUE(again.output == held.output) << name;
  }
}

}  // namespace
}  // namespace euhfc::test
