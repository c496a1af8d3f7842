// What the script runner was handed. Characters, map objects and traps start their scripts on
// the real runner (gc_ScriptRunner): a test writes the script file where the runner should find
// it, lets the action run and reads which file the runner opened and from which directory. The
// runner opens a queued file at once and runs no statement of it until its next step.
#pragma once

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "engine/data/paths.h"
#include "engine/shell/debuglog.h"
#include "game/script/commandtable.h"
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

// The rounds the runner logged for file when it gave a frame back from a loop without a wait;
// -1 when it did not.
inline int LoggedRounds(const std::string& file) {
  const std::string head = "Script " + file + " repeated ";
  const std::string log = DebugLogText();
  const size_t at = log.find(head);
  return at == std::string::npos ? -1 : std::atoi(log.c_str() + at + head.size());
}

// The rounds the first frame of a loop without a wait runs by the runner's bound: the first,
// read for the first time, and as many again as the bound holds, each weighing its commands'
// weights and one more for each TScriptRunner::kSkippedBytesPerWeight bytes of its text.
inline double BoundRounds(std::initializer_list<const char*> commands, size_t bytes) {
  double weight = static_cast<double>(bytes) / TScriptRunner::kSkippedBytesPerWeight;
  for (const char* name : commands) weight += FindScriptEntry(name).weight;
  return 1 + static_cast<int>(TScriptRunner::kFrameWeight / weight);
}
// How far a frame's rounds may lie from BoundRounds: the text a round reads again is taken as
// its whole loop, a few bytes more or less than the runner counts, and a frame may stop inside
// a round.
inline double Slack(double rounds) { return 1 + rounds / 200; }

}  // namespace script_probe
