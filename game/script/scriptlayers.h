// The script runner's part of the upward tables: the frame of the script-only state, and what
// the map objects call to run their scripts.
#pragma once

#include "engine/shell/layers.h"
#include "world/objects/objhooks.h"

// State 10's frame: TScriptRunner::Run.
void ScriptFrame();

void InstallScriptLayers(TGameLayers& layers);
// The map objects' script entries (scriptSetOwnerObj, scriptSetMapDir, scriptPush); the other
// members stay as they are.
void FillScriptObjHooks(TObjHooks& hooks);
