// The play screen's entries of the engine's tables and the options' skip target.
#include "engine/shell/layers.h"
#include "game/play/game.h"
#include "screens/hud/timer.h"

namespace {

void Enter() { gc_Game.Enter(); }
void LoadEnemyBar() { gc_Game.LoadEnemyBar(); }
void SetDeveloperSwitch(uint32_t v) { gc_Game.SetDeveloperSwitch(v); }
void PlayFrame() { gc_Game.PlayFrame(); }
// State 1's entry: the countdown resumes, then the play view.
void EnterPlay() {
  gc_Timer.Resume();
  gc_Game.Enter();
}
void Relight() { gc_Game.Relight(); }
// Either pointer may be null when the caller wants just one of the rectangles; that one is then
// skipped.
void PlayRects(plat::Rect* full, plat::Rect* view) {
  if (full) *full = gc_Game.m_rcFull;
  if (view) *view = gc_Game.m_rcView;
}
int SkipTarget() { return gc_Game.m_sSkipTarget; }
// The cast keeps 16 bits, so a target must lie within -32768 to 32767 to read back unchanged
// through SkipTarget: 40000 would come back as -25536.
void SetSkipTarget(int n) { gc_Game.m_sSkipTarget = static_cast<int16_t>(n); }

}  // namespace

// Hands the forwarders above to the caller's table, so code holding the table reaches gc_Game
// without naming it.
void InstallPlayLayers(TGameLayers& layers) {
  FillGameLayer(layers, layers.game.enter, Enter);
  FillGameLayer(layers, layers.game.loadEnemyBar, LoadEnemyBar);
  FillGameLayer(layers, layers.game.setDeveloperSwitch, SetDeveloperSwitch);
  FillGameLayer(layers, layers.states[GS_PLAY].enter, EnterPlay);
  FillGameLayer(layers, layers.states[GS_PLAY].frame, PlayFrame);
  // Script state shares the play view's entry but takes plain Enter, so entering it does not
  // resume the timer as EnterPlay does.
  FillGameLayer(layers, layers.states[GS_SCRIPT].enter, Enter);
  FillGameLayer(layers, layers.scene.playRects, PlayRects);
  FillGameLayer(layers, layers.scene.relight, Relight);
  FillGameLayer(layers, layers.options.skipTarget, SkipTarget);
  FillGameLayer(layers, layers.options.setSkipTarget, SetSkipTarget);
}
