/*
 * Makes one runner step the frame of the GS_SCRIPT state.
 */
#include "game/script/scriptlayers.h"

#include "game/script/scriptrunner.h"

void ScriptFrame() { gc_ScriptRunner.Run(); }

void InstallScriptLayers(TGameLayers& layers) { FillGameLayer(layers, layers.states[GS_SCRIPT].frame, ScriptFrame); }
