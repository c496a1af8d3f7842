#include "engine/shell/gamestate.h"

#include "engine/data/paths.h"
#include "engine/display/movie.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"
#include "engine/input/msgqueue.h"
#include "engine/shell/layers.h"
#include "platform/system.h"

int32_t GameState = GS_SCRIPT;
int32_t PrevGameState = GS_SCRIPT;

namespace {

// The entry action run by SetGameState before the state becomes current.
void RunEntryAction(int32_t n) {
  if (n == GS_EXIT) RemoveDataDir("\\Save\\Game");
  if (void (*enter)() = g_GameLayers.states[n].enter) enter();  // state 0 has none
  if (n == GS_PLAY) gc_MsgQueue.Flush();
}

// The background redraws of the map: the world's states but the script's, which asks none.
bool ShowsMap(int32_t state) { return ShowsWorld(state) && state != GS_SCRIPT; }

}  // namespace

bool ShowsWorld(int32_t state) {
  return state == GS_PLAY || state == GS_DUEL || state == GS_SELECTION || state == GS_SCRIPT;
}

int32_t GetGameState() { return GameState; }

void SetGameState(int32_t n) {
  PrevGameState = GameState;
  if (static_cast<uint32_t>(n) > 10u) return;
  RunEntryAction(n);
  GameState = n;
}

void ReturnToPreviousState() { SetGameState(PrevGameState); }

void RunStateFrame() {
  if (static_cast<uint32_t>(GameState) < GS_COUNT) {
    // State 4's frame is the engine's own unless the game gives one.
    if (void (*frame)() = g_GameLayers.states[GameState].frame)
      frame();
    else if (GameState == GS_MOVIE)
      MovieFrame();
  }
  plat::FrameDone();
}

void MovieFrame() { gc_CGPlayer.Frame(); }

void PollInput() {
  gc_Keyboard.Poll();
  gc_Mouse.Poll();
}

int RedrawBackgroundRect(int x, int y, int width, int height) {
  const TBackgroundRedraw& r = g_GameLayers.redraw;
  if (ShowsMap(GameState)) return r.mapRegion(x, y, width, height);
  if (GameState == GS_TITLE) return r.titleRegion(x, y, width, height);
  return GameState == GS_SCRIPT ? 0 : 1;
}

void RedrawMapLayer(int i) {
  const bool mapShown = ShowsMap(GameState) || (GameState == GS_PANEL && ShowsMap(PrevGameState));
  if (mapShown) g_GameLayers.redraw.mapLayer(i);
}
