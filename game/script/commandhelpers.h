// What every family of commands (cmd_*.cpp) opens with: the runner whose current statement holds
// the arguments, the two steps of a waiting command, and an integer argument.
#pragma once

#include "game/script/scriptrunner.h"

namespace script_cmd {

inline TScriptRunner& R() { return gc_ScriptRunner; }

// A waiting command is first called in state 1; it then waits (2) until it is done (1).
inline bool FirstCall() { return R().GetState() == 1; }
inline void WaitUntil(bool done) { R().SetState(done ? 1 : 2); }

// The next integer argument, fallback when there is none.
inline int Int(int fallback = 0) {
  int v = fallback;
  R().ReadInt(&v);
  return v;
}

}  // namespace script_cmd
