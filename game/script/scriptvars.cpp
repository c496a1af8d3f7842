#include "game/script/scriptvars.h"

#include <cstdint>
#include <map>
#include <string>

#include "engine/data/inifile.h"
#include "engine/data/paths.h"
#include "engine/shell/debuglog.h"
#include "platform/files.h"

namespace {

constexpr const char* kGameIni = "\\save\\game\\game.ini";

// The working game.ini as it was read or written last, with the changes that have not reached it
// yet. Every file of the game is changed through the platform's files, which count the changes:
// while the count stands where it stood after that read or write, and the root is the same, the
// file is still what this copy was read from.
struct GameIniCopy {
  std::string path;      // ResolvePath of game.ini then; empty: no copy
  uint64_t changes = 0;  // plat::FileChanges() then
  int loaded = 0;        // the file read
  int there = 0;         // the file exists (read or not)
  TIniFile ini;          // what was read (and changed since), or empty with its path
  std::map<std::string, int> pending;  // the changes the file does not hold yet
  int batches = 0;                     // TScriptVarBatch objects open
};

GameIniCopy& Copy() {
  static GameIniCopy copy;
  return copy;
}

// The copy, read again when the file may have changed since. Changes still waiting are put on
// what is read (another owner's write keeps them, as it would have kept them written), but not
// when the file has gone since: they went with it.
GameIniCopy& Current() {
  GameIniCopy& c = Copy();
  std::string path = ResolvePath(kGameIni);
  if (c.path == path && c.changes == plat::FileChanges()) return c;
  const bool samePlace = c.path == path;
  const int wasThere = c.there;
  // Counted before the read: a change while reading moves the count past it.
  c.changes = plat::FileChanges();
  c.loaded = c.ini.LoadPacked(kGameIni);
  c.there = c.loaded || FileExists(path);
  c.path = std::move(path);
  if (!samePlace || (wasThere && !c.there) || (c.there && !c.loaded)) c.pending.clear();
  for (const auto& [name, value] : c.pending) c.ini.SetInt("Var", name.c_str(), value);
  return c;
}

int Write(GameIniCopy& c) {
  c.pending.clear();
  if (c.ini.SavePacked()) {
    c.loaded = c.there = 1;
    c.changes = plat::FileChanges();
    return 1;
  }
  c.path.clear();  // what the file holds now is read again
  return 0;
}

}  // namespace

void SetScriptVar(const char* name, int value) {
  GameIniCopy& c = Current();
  // A game.ini that is there but cannot be read is left alone: writing the one variable back
  // would put it in place of the saved state and options.
  if (!c.loaded && c.there) {
    DebugLog("SetScriptVar(%s) Failed", name);
    return;
  }
  // A variable set to the value it holds changes nothing, and writes nothing.
  int held = 0;
  if (c.loaded || !c.pending.empty()) c.ini.GetInt("Var", name, 0, &held);
  if (held == value) return;
  c.ini.SetInt("Var", name, value);
  if (c.batches > 0)
    c.pending[name] = value;
  else
    Write(c);
}

void GetScriptVar(const char* name, int* out) {
  const GameIniCopy& c = Current();
  *out = 0;
  if (c.loaded || !c.pending.empty()) c.ini.GetInt("Var", name, 0, out);
}

int FlushScriptVars() {
  if (Copy().pending.empty()) return 1;
  GameIniCopy& c = Current();
  return c.pending.empty() ? 1 : Write(c);
}

TScriptVarBatch::TScriptVarBatch() { ++Copy().batches; }

TScriptVarBatch::~TScriptVarBatch() {
  if (--Copy().batches == 0) FlushScriptVars();
}
