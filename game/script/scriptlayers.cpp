#include "game/script/scriptlayers.h"

#include "game/script/scriptrunner.h"

void ScriptFrame() { gc_ScriptRunner.Run(); }

void InstallScriptLayers(TGameLayers& layers) { layers.states[GS_SCRIPT].frame = ScriptFrame; }

void FillScriptObjHooks(TObjHooks& hooks) {
  hooks.scriptSetOwnerObj = [](int slot) { gc_ScriptRunner.SetOwnerObj(slot); };
  hooks.scriptSetMapDir = [] { gc_ScriptRunner.SetMapScriptDir(); };
  hooks.scriptPush = [](const char* file) { gc_ScriptRunner.Push(file); };
}
