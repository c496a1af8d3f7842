// The play screen's entries of the engine's tables and the options' skip target.
#include "engine/shell/layers.h"
#include "game/play/game.h"
#include "screens/hud/timer.h"
#include "world/map/map.h"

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
void PlayRects(plat::Rect* full, plat::Rect* view) {
  if (full) *full = gc_Game.m_rcFull;
  if (view) *view = gc_Game.m_rcView;
}
int SkipTarget() { return gc_Game.m_sSkipTarget; }
void SetSkipTarget(int n) { gc_Game.m_sSkipTarget = static_cast<int16_t>(n); }

// The options' calls into the map.
void SetBrightness(int v) { Map.SetBrightness(v); }
void SetSaturation(int v) { Map.SetSaturation(v); }
int MapTime() { return Map.GetMapTime() == 65535 ? -1 : Map.GetMapTime(); }
void SetMapTime(int t) {
  Map.SetMapTime(t);
  Map.SetPrevMapTime(Map.GetMapTime());
}
void SetTimeColor(int r, int g, int b) { Map.SetTimeColor(r, g, b); }

}  // namespace

void InstallPlayLayers(TGameLayers& layers) {
  layers.game.enter = Enter;
  layers.game.loadEnemyBar = LoadEnemyBar;
  layers.game.setDeveloperSwitch = SetDeveloperSwitch;
  layers.states[GS_PLAY].enter = EnterPlay;
  layers.states[GS_PLAY].frame = PlayFrame;
  layers.states[GS_SCRIPT].enter = Enter;
  layers.scene.playRects = PlayRects;
  layers.scene.relight = Relight;
  TOptionHooks& o = layers.options;
  o.setBrightness = SetBrightness;
  o.setSaturation = SetSaturation;
  o.mapTime = MapTime;
  o.setMapTime = SetMapTime;
  o.setTimeColor = SetTimeColor;
  o.skipTarget = SkipTarget;
  o.setSkipTarget = SetSkipTarget;
}
