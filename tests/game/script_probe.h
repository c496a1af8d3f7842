// What the script runner was handed. Characters, map objects and traps start their scripts on
// the real runner (gc_ScriptRunner): a test writes the script file where the runner should find
// it, lets the action run and reads which file the runner opened and from which directory. The
// runner opens a queued file at once and runs no statement of it until its next step.
#pragma once

#include <string>

#include "engine/data/paths.h"
#include "game/script/scriptrunner.h"

namespace script_probe {

// The runner idle with nothing queued, no owner and no trap.
inline void Reset() {
  gc_ScriptRunner.End();
  gc_ScriptRunner.ClearQueue();
  gc_ScriptRunner.ResetTrap();
}

// "directory|file" of the script the runner has opened, "" while it is idle. The directory is
// the data directory the runner opened it from (it stays selected after the open).
inline std::string Running() {
  if (!gc_ScriptRunner.IsBusy()) return "";
  return GetDataDir() + "|" + gc_ScriptRunner.File();
}

// A script file of one harmless line, for the runner to open.
inline std::string Text() { return "// a script\r\n"; }

}  // namespace script_probe
