/*
 * Installs the game's callbacks before the engine's main loop can need them.
 */
#include "engine/shell/gamemain.h"
#include "game/layers.h"

int main(int argc, char** argv) {
  InstallGameLayers();
  return GameMain(argc, argv);
}
