#include "game/script/scriptvars.h"

#include "engine/data/inifile.h"
#include "engine/data/paths.h"
#include "engine/shell/debuglog.h"

namespace {

constexpr const char* kGameIni = "\\save\\game\\game.ini";

}  // namespace

void SetScriptVar(const char* name, int value) {
  TIniFile ini;
  // A game.ini that is there but cannot be read is left alone: writing the one variable back
  // would put it in place of the saved state and options.
  if (!ini.LoadPacked(kGameIni) && FileExists(ResolvePath(kGameIni))) {
    DebugLog("SetScriptVar(%s) Failed", name);
    return;
  }
  ini.SetInt("Var", name, value);
  ini.SavePacked();
}

void GetScriptVar(const char* name, int* out) {
  TIniFile ini;
  *out = 0;
  if (ini.LoadPacked(kGameIni)) ini.GetInt("Var", name, 0, out);
}
