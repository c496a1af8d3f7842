#include "engine/shell/gamestate.h"

#include "engine/display/ddraw.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"
#include "engine/display/movie.h"
#include "engine/input/msgqueue.h"
#include "engine/data/paths.h"
#include "platform/system.h"

int32_t GameState = GS_SCRIPT;
int32_t PrevGameState = GS_SCRIPT;

namespace {

GameStateEntry g_entryHook = nullptr;
MapLayerRedrawHook g_layerRedrawHook = nullptr;

// The entry action run by SetGameState before the state becomes current. The screens, the play
// view and the timer that these actions enter are added with their own subsystems.
void RunEntryAction(int32_t n) {
  if (g_entryHook) {
    g_entryHook(n);
    return;
  }
  switch (n) {
    case GS_PLAY:
      // Timer::Resume, TGame::Enter.
      gc_MsgQueue.Flush();
      break;
    case GS_EXIT:
      RemoveDataDir("\\Save\\Game");
      // TExitScreen::Enter.
      break;
    case GS_TITLE:
      // TTitleScreen::Enter.
      break;
    case GS_MOVIE:
    case GS_PANEL:
    case GS_YESNO:
    case GS_SELECTION:
      // Timer::Pause.
      break;
    case GS_TITLETEXT:
      // TTitleTextScreen::Enter.
      break;
    case GS_DUEL:
      // TsDuel::Enter.
      break;
    case GS_SCRIPT:
      // TGame::Enter.
      break;
    default:
      break;
  }
}

}  // namespace

GameStateFrame GameStateFrames[GS_COUNT] = {
    NewGameFrame, PlayFrame,      ExitFrame,  TitleFrame,     MovieFrame,  PanelFrame,
    TitleTextFrame, YesNoFrame,   DuelFrame,  SelectionFrame, ScriptFrame,
};

int32_t GetGameState() { return GameState; }

void SetGameState(int32_t n) {
  PrevGameState = GameState;
  if (static_cast<uint32_t>(n) > 10u) return;
  RunEntryAction(n);
  GameState = n;
}

void ReturnToPreviousState() { SetGameState(PrevGameState); }

void RunStateFrame() {
  if (static_cast<uint32_t>(GameState) < GS_COUNT) GameStateFrames[GameState]();
  plat::FrameDone();
}

void SetGameStateEntryHookForTest(GameStateEntry hook) { g_entryHook = hook; }

void PollInput() {
  gc_Keyboard.Poll();
  gc_Mouse.Poll();
}

void NewGameFrame() {}           // TGame::NewGame
void PlayFrame() {}              // TGame::Update, then TGame::Draw while still in state 1
void ExitFrame() {}              // TExitScreen::Update, Draw
void TitleFrame() {}             // TTitleScreen::Update, Draw
void MovieFrame() { gc_CGPlayer.Frame(); }
void PanelFrame() {}             // GuiPanels::Update, DrawFrame
void TitleTextFrame() {  // TTitleTextScreen::Update, Draw; of its update only the input so far
  PollInput();
  TMessage m;
  while (gc_MsgQueue.Pop(&m)) {
  }
  DirectDraw::Present();  // until the screen draws, the frame is shown as it stands
}
void YesNoFrame() {}             // GuiYesNo::Tick, RenderFrame
void DuelFrame() {}              // TsDuel::Update, Draw
void SelectionFrame() {}         // GuiSelection::Tick, RenderFrame
void ScriptFrame() {}            // TScriptRunner::Run

int RedrawBackgroundRect(int x, int y, int width, int height) {
  switch (GameState) {
    case GS_PLAY:
    case GS_DUEL:
    case GS_SELECTION:
      return 1;  // MapRes::DrawRegion of the map picture
    case GS_TITLE:
      return 1;  // TTitleScreen::DrawRegion of the title picture
    case GS_SCRIPT:
      return 0;
    default:
      return 1;
  }
}

void RedrawMapLayer(int i) {
  bool mapShown = GameState == GS_PLAY || GameState == GS_DUEL || GameState == GS_SELECTION ||
                  (GameState == GS_PANEL &&
                   (PrevGameState == GS_PLAY || PrevGameState == GS_DUEL || PrevGameState == GS_SELECTION));
  if (!mapShown) return;
  if (g_layerRedrawHook) {
    g_layerRedrawHook(i);
    return;
  }
  // RedrawMapResLayer(i).
}

void SetMapLayerRedrawHookForTest(MapLayerRedrawHook hook) { g_layerRedrawHook = hook; }
