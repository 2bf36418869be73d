// A logger built directly on the headless platform in a fresh folder, for the tests of the log
// rewrite, the deletion of the last QSO and the log editor: QSOs are logged through the accounting
// into the log file, as the QSO cycle logs them, and the files and tables are read back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/accounting.h"
#include "core/known_stations.h"
#include "core/log_file.h"
#include "operating/logger.h"
#include "platform/headless.h"

namespace euhfc::test {

constexpr const char* kEditorCall = "OK1TST";
constexpr const char* kEditorLog = "OK1TST.log";

inline std::string FileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The lines of a file without their CR LF.
inline std::vector<std::string> FileLines(const std::string& name) {
  std::vector<std::string> lines;
  std::istringstream in(FileBytes(name));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

struct PlannedQso {
  Band band;
  Mode mode;
  std::string call;
  std::string number;
  std::string time = "12:00";
};

class EditorBench {
 public:
  EditorBench() {
    char tmpl[] = "/tmp/euhfc-editor-XXXXXX";
    path_ = ::mkdtemp(tmpl);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
    InstallHeadless(platform, headless);
    logger = std::make_unique<Logger>(platform);
    Logger& lg = *logger;
    lg.station.ownCall = kEditorCall;
    lg.station.logBaseName = kEditorCall;
    lg.station.sentExchange = "27";
    lg.model.dateText = "AUG.08";
    lg.model.yearText = "2026";
    ReplaceFile(platform, kEditorLog, LogHeaderLines(kEditorCall));
  }
  ~EditorBench() {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  EditorBench(const EditorBench&) = delete;
  EditorBench& operator=(const EditorBench&) = delete;

  Logger& lg() { return *logger; }
  ContestModel& model() { return logger->model; }

  void AddKnown(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) AddKnownStation(model().callTable, line);
    SortCallTable(model().callTable);
    RemoveDuplicateStations(model().callTable);
  }

  // Logs one QSO as the QSO cycle does: on the given band and mode, appended durably to the log,
  // and its hour kept. The operator's band and mode are set back afterwards.
  AccountedQso Log(const PlannedQso& q) {
    ContestModel& m = model();
    const Band band = m.band;
    const Mode mode = m.mode;
    m.band = q.band;
    m.mode = q.mode;
    QsoFields f{q.call, q.number, LogDate(m), q.time, lg().station.sentExchange};
    AccountedQso done = AccountQso(platform, m, f, AccountStyle::Operating, LogTarget{kEditorLog, nullptr});
    lg().entry.lastQso.call = q.call;
    lg().entry.lastQso.hour = q.time.substr(0, 2);
    m.band = band;
    m.mode = mode;
    return done;
  }
  void LogAll(const std::vector<PlannedQso>& qsos) {
    for (const PlannedQso& q : qsos) Log(q);
  }
  // Many QSOs at once: the same accounting, the lines written through one buffered file instead of
  // one durable append each.
  void LogMany(const std::vector<PlannedQso>& qsos) {
    const std::vector<std::string> old = LogLines();
    TextWriter w;
    CreateForWriting(platform, w, kEditorLog);
    for (const std::string& line : old) WriteLine(platform, w, line);
    ContestModel& m = model();
    for (const PlannedQso& q : qsos) {
      m.band = q.band;
      m.mode = q.mode;
      QsoFields f{q.call, q.number, LogDate(m), q.time, lg().station.sentExchange};
      AccountQso(platform, m, f, AccountStyle::Operating, LogTarget{"", &w});
    }
    Close(platform, w);
  }

  std::vector<std::string> LogLines() const { return FileLines(kEditorLog); }
  std::vector<std::string> QsoLines() const {
    std::vector<std::string> out;
    for (const std::string& line : LogLines())
      if (IsQsoLine(line)) out.push_back(line);
    return out;
  }
  const BandScore& Score(Band b) { return model().score.bands[static_cast<size_t>(BandIndex(b))]; }
  const CallRecord* Record(std::string_view call) {
    int i = FindCallRecord(model().callTable, call);
    return i < 0 ? nullptr : &model().callTable.records[static_cast<size_t>(i)];
  }

  Headless headless;
  Platform platform;
  std::unique_ptr<Logger> logger;

 private:
  std::string path_;
  std::filesystem::path old_;
};

}  // namespace euhfc::test
