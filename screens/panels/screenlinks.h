// What the screens reach in the layers above them: the play object (TGame) and the script runner.
// The program puts its calls in at start-up; an entry left empty (null) does what its comment
// says, so that the screens work (and are tested) without the game around them.
#pragma once

#include <cstdint>

#include "platform/rect.h"

struct TScreenLinks {
  // The play object (TGame).
  void (*gameTick)();                  // TGame::Tick, the frame clock; empty: nothing
  void (*gameDraw)();                  // TGame::Draw, the play screen with its HUD; empty: nothing
  void (*setFrameTime)(uint32_t now);  // TGame's current tick; empty: nothing
  void (*setFps)(uint32_t fps);        // the frames per second TGame keeps; empty: nothing
  int (*skipFrame)();                  // TGame::SkipFrame, 0 skips this frame; empty: 1
  int (*wideScreen)();                 // the wide-screen mode is on; empty: 0
  int (*gameLoad)(int slot);           // TGame::Load of a save slot, 1 or 0; empty: 0
  void (*gameSave)(int slot);          // TGame::Save of a save slot; empty: nothing
  void (*gameClear)();                 // TGame::Clear, the world emptied; empty: nothing
  void (*gameFadeIn)();                // the play screen brightens the scene again; empty: nothing
  plat::Rect (*gameView)();            // TGame's play view; empty: the whole screen

  // The script runner (TScriptRunner).
  void (*scriptRun)();                   // Run, one step; empty: nothing
  void (*scriptSetMapDir)();             // SetMapScriptDir; empty: the data directory stays
  void (*scriptPush)(const char* name);  // Push, a file queued; empty: nothing
  int (*scriptBusy)();                   // IsBusy, a script runs or waits; empty: 0
  void (*scriptClearQueue)();            // ClearQueue, the queued files dropped; empty: nothing
};

// Empty until the program fills it; tests fill the entries they need and clear them after.
extern TScreenLinks g_ScreenLinks;

// The entries with their empty meanings.
void ScreenGameTick();
void ScreenGameDraw();
void ScreenSetFrameTime(uint32_t now);
void ScreenSetFps(uint32_t fps);
int ScreenSkipFrame();
int ScreenWideScreen();
int ScreenGameLoad(int slot);
void ScreenGameSave(int slot);
void ScreenGameClear();
void ScreenGameFadeIn();
plat::Rect ScreenGameView();
void ScreenScriptRun();
void ScreenScriptSetMapDir();
void ScreenScriptPush(const char* name);
int ScreenScriptBusy();
void ScreenScriptClearQueue();
