// The title screens' entries of the engine's tables.
#include "engine/shell/layers.h"
#include "game/play/game.h"
#include "game/title/title.h"

namespace {

void NewGameFrame() { gc_Game.NewGame(); }

// The scripts the start hands over to and a new game begins with.
int CheckStartScripts() { return TTitleTextScreen::CheckScript() && TGame::CheckNewGameScript(); }

// Update must run first: it sets the screen rectangle, the hovered button and the fade level that
// Draw uses.
void TitleFrame() {
  gc_TitleScreen.Update();
  gc_TitleScreen.Draw();
}
void ExitFrame() {
  gc_ExitScreen.Update();
  gc_ExitScreen.Draw();
}
// Update can set the fade-out and Draw acts on it within the same frame.
void TitleTextFrame() {
  gc_TitleTextScreen.Update();
  gc_TitleTextScreen.Draw();
}

}  // namespace

void InstallTitleLayers(TGameLayers& layers) {
  // CheckStartScripts stops at the first failure, so without "title.txt" the new-game script is
  // not looked at.
  FillGameLayer(layers, layers.startup.startScript, CheckStartScripts);
  // This state gets a frame function but no entry function here, unlike the three screens below.
  FillGameLayer(layers, layers.states[GS_NEWGAME].frame, NewGameFrame);
  // The lambda captures nothing and reaches the screen through its global object, which therefore
  // has to outlive the table's use.
  FillGameLayer(layers, layers.states[GS_EXIT].enter, [] { gc_ExitScreen.Enter(); });
  FillGameLayer(layers, layers.states[GS_EXIT].frame, ExitFrame);
  FillGameLayer(layers, layers.states[GS_TITLE].enter, [] { gc_TitleScreen.Enter(); });
  FillGameLayer(layers, layers.states[GS_TITLE].frame, TitleFrame);
  FillGameLayer(layers, layers.states[GS_TITLETEXT].enter, [] { gc_TitleTextScreen.Enter(); });
  FillGameLayer(layers, layers.states[GS_TITLETEXT].frame, TitleTextFrame);
  FillGameLayer(layers, layers.redraw.titleRegion,
                [](int x, int y, int width, int height) { return gc_TitleScreen.DrawRegion(x, y, width, height); });
}
