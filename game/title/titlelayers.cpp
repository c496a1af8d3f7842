// The title screens' entries of the engine's tables.
#include "engine/shell/layers.h"
#include "game/play/game.h"
#include "game/title/title.h"

namespace {

void (*g_pfnHudInitAll)() = nullptr;  // the screens' own start-up step, run first

void InitHudAndTitle() {
  if (g_pfnHudInitAll) g_pfnHudInitAll();
  gc_TitleScreen.Init();
}

void NewGameFrame() { gc_Game.NewGame(); }

void TitleFrame() {
  gc_TitleScreen.Update();
  gc_TitleScreen.Draw();
}
void ExitFrame() {
  gc_ExitScreen.Update();
  gc_ExitScreen.Draw();
}
void TitleTextFrame() {
  gc_TitleTextScreen.Update();
  gc_TitleTextScreen.Draw();
}

}  // namespace

void InstallTitleLayers(TGameLayers& layers) {
  if (layers.startup.hudInitAll != InitHudAndTitle) g_pfnHudInitAll = layers.startup.hudInitAll;
  layers.startup.hudInitAll = InitHudAndTitle;
  layers.startup.startScript = TTitleTextScreen::CheckScript;
  layers.states[GS_NEWGAME].frame = NewGameFrame;
  layers.states[GS_EXIT].enter = [] { gc_ExitScreen.Enter(); };
  layers.states[GS_EXIT].frame = ExitFrame;
  layers.states[GS_TITLE].enter = [] { gc_TitleScreen.Enter(); };
  layers.states[GS_TITLE].frame = TitleFrame;
  layers.states[GS_TITLETEXT].enter = [] { gc_TitleTextScreen.Enter(); };
  layers.states[GS_TITLETEXT].frame = TitleTextFrame;
  layers.redraw.titleRegion = [](int x, int y, int width, int height) {
    return gc_TitleScreen.DrawRegion(x, y, width, height);
  };
}
