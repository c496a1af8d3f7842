// The game-state switch and the table of the eleven states' frame functions.
//
// States: 0 new game, 1 play, 2 exit pictures, 3 title, 4 movie, 5 panel screens, 6 start-up
// hand-over (title text), 7 yes/no box, 8 duel, 9 selection box, 10 script only.
#pragma once

#include <cstdint>

enum : int32_t {
  GS_NEWGAME = 0,
  GS_PLAY = 1,
  GS_EXIT = 2,
  GS_TITLE = 3,
  GS_MOVIE = 4,
  GS_PANEL = 5,
  GS_TITLETEXT = 6,
  GS_YESNO = 7,
  GS_DUEL = 8,
  GS_SELECTION = 9,
  GS_SCRIPT = 10,
  GS_COUNT = 11,
};

extern int32_t GameState;
extern int32_t PrevGameState;

using GameStateFrame = void (*)();
extern GameStateFrame GameStateFrames[GS_COUNT];

int32_t GetGameState();
// Records the previous state, runs n's entry action, then makes n current (even when the entry
// action itself switched). A value above 10, taken as unsigned, only overwrites the previous state.
void SetGameState(int32_t n);
void ReturnToPreviousState();
// Runs the current state's frame function.
void RunStateFrame();

// The frame functions.
void NewGameFrame();
void PlayFrame();
void ExitFrame();
void TitleFrame();
void MovieFrame();
void PanelFrame();
void TitleTextFrame();
void YesNoFrame();
void DuelFrame();
void SelectionFrame();
void ScriptFrame();

// Polls keyboard and mouse into the message queue; every frame that reads input calls it once.
void PollInput();

// Repaints what lies under a rectangle for the dirty-rectangle grid, by state.
int RedrawBackgroundRect(int x, int y, int width, int height);
// Redraws map layer i after a surface restore, by state.
void RedrawMapLayer(int i);

// Tests: record the map-layer redraws instead of drawing them (nullptr restores the game's own).
using MapLayerRedrawHook = void (*)(int i);
void SetMapLayerRedrawHookForTest(MapLayerRedrawHook hook);

// Tests: replace the entry action run for a state (nullptr restores the game's own).
using GameStateEntry = void (*)(int32_t state);
void SetGameStateEntryHookForTest(GameStateEntry hook);
