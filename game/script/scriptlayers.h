// The script runner's part of the engine's upward table: the frame of the script-only state.
#pragma once

#include "engine/shell/layers.h"

// State 10's frame: TScriptRunner::Run.
void ScriptFrame();

void InstallScriptLayers(TGameLayers& layers);
