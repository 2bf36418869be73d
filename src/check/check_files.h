// The files a log check reads, found as the converters find a log: the log a NAME means (the own
// call, "/" allowed, a file name in any case, or a path to a log in another folder), and beside it in
// its folder the summary, CALL.frq, KORLA.ini, the country file and MASTER.SCP (each else the
// system's), Stns.lst and the call histories, each through the logger's own reader.
#pragma once

#include <string>
#include <string_view>

#include "check/log_check.h"
#include "platform/platform.h"

namespace euhfc {

// Where a NAME leads: the folder to check in and the log's file name there.
struct LogToCheck {
  std::string folder;  // empty: the current folder
  std::string file;    // the log's name in folder, as the folder spells it
  std::string error;   // why there is none ("S57AW: no log found"); then folder and file are empty
};

// The log a NAME means; an empty NAME is the log of KORLA.ini's call in the current folder.
LogToCheck FindLogToCheck(Platform& p, std::string_view name);
// How the output names a file of the log's folder: as reached from where the check started.
std::string ShownName(const LogToCheck& log, std::string_view file);

// Reads the log and the side files from the current folder (the log's), MASTER.SCP else from
// systemScp (empty: none). False with the reason when the log cannot be read or is no log of the
// logger.
bool LoadCheckSources(Platform& p, const LogToCheck& log, CheckSources& s, std::string& error,
                      std::string_view systemScp = kSystemScpFile);

// KORLA.ini's call (line 1) and class (the digit class of line 2, a later one by name on line 5):
// the logger's layout of the file, read without the set-up.
struct ConfigClass {
  bool found = false;
  std::string call;
  int classIndex = 0;
};
ConfigClass ReadConfigClass(Platform& p);

}  // namespace euhfc
