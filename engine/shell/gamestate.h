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

int32_t GetGameState();
// Records the previous state, runs n's entry action, then makes n current (even when the entry
// action itself switched). A value above 10, taken as unsigned, only overwrites the previous state.
// The entry actions and the frame functions are the game's (g_GameLayers.states, shell/layers.h);
// the engine adds its own part: entering 1 flushes the message queue after the game's action,
// entering 2 removes the working save directory before it.
void SetGameState(int32_t n);
void ReturnToPreviousState();
// The states whose frame shows the world (the map, its people and the HUD): play (1), duel (8),
// selection (9) and script (10). The panels come up over the world of one of them.
bool ShowsWorld(int32_t state);
// Runs the current state's frame function, then ends the frame for the platform layer.
void RunStateFrame();

// The movie state's frame, the engine's own: TCGPlayer::Frame.
void MovieFrame();

// Polls keyboard and mouse into the message queue; every frame that reads input calls it once.
void PollInput();

// Repaints what lies under a rectangle for the dirty-rectangle grid, by state: the map picture in
// states 1, 8 and 9, the title picture in state 3 (their results), 0 in state 10, else 1.
int RedrawBackgroundRect(int x, int y, int width, int height);
// Redraws map layer i after a surface restore in states 1, 8 and 9, and in state 5 over one of them.
void RedrawMapLayer(int i);
