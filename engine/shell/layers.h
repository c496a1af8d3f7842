// What the engine calls in the layers above it. The engine never includes a higher layer's
// header: it declares this table, and the program fills it once at start-up, before GameMain
// (game/layers.cpp, InstallGameLayers). Who fills what:
//   world    startup.mapInit, mapFree, littleMapInit, zBufferAllocScreen; redraw.mapRegion,
//            redraw.mapLayer; scene.scrollX, drawMap, mapSize, viewRect, setViewRect, camera,
//            setCamera, toViewCenterOffset (the map's depth buffer fills g_DepthView, a data view)
//   characters startup.charactersFree
//   screens  startup.hudInitAll, panelsInitAll, purgeScreenImages; the enter of states 4, 5, 7
//            and 9 (the countdown paused) and the frame of states 5, 7 and 9
//   game     startup.startScript; game.enter, loadEnemyBar, setDeveloperSwitch; the other states'
//            enter and frame (they call the title screens, the duel, the script runner);
//            redraw.titleRegion; scene.playRects, relight; options (the map's light, saturation
//            and time, the play screen's skip target)
//   screens  options.refreshScreen
// Every entry is required but the two marked optional below: InitGame checks the table first
// (CheckGameLayers) and ends the start when one is empty, so the engine calls the others without
// looking.
#pragma once

#include <cstdint>

#include "engine/shell/gamestate.h"
#include "platform/app.h"

// Start-up and shutdown steps of InitGame and FreeGameResources owned above the engine.
struct TStartupSteps {
  int (*mapInit)();              // Map::Init: 0 ends the start ("Map Init fail !")
  int (*startScript)();          // the start's scripts read whole: 0 ends the start (the step logs why)
  void (*mapFree)();             // Map::Free
  void (*charactersFree)();      // every character and the character template released (first)
  void (*hudInitAll)();          // GuiHud::InitAll
  void (*littleMapInit)();       // LittleMap::Init
  void (*panelsInitAll)();       // GuiPanels::InitAll
  void (*zBufferAllocScreen)();  // TZBuffer::AllocScreen
  void (*purgeScreenImages)();   // the panel and HUD screens' images purged
};

// The game object (TGame).
struct TGameHooks {
  void (*enter)();                             // TGame::Enter: at the end of the start, after a window move
  void (*loadEnemyBar)();                      // TGame::LoadEnemyBar, during the start
  void (*setDeveloperSwitch)(uint32_t value);  // Game.ini [Init] GodMode, kept by the game object
};

// One game state: the part of its entry action and the frame function owned above the engine.
// SetGameState runs the engine's own part around enter: state 1 flushes the message queue after
// it, state 2 removes the working save directory before it.
//   optional: states[GS_NEWGAME].enter (a new game has no entry action)
//   optional: states[GS_MOVIE].frame (empty, the engine plays the movie: TCGPlayer::Frame)
struct TGameStateHooks {
  void (*enter)();
  void (*frame)();
};

// What lies under the screens: RedrawBackgroundRect and RedrawMapLayer pick by state.
struct TBackgroundRedraw {
  int (*mapRegion)(int x, int y, int width, int height);    // MapRes::DrawRegion (states 1, 8, 9)
  int (*titleRegion)(int x, int y, int width, int height);  // TTitleScreen::DrawRegion (state 3)
  void (*mapLayer)(int i);                                  // RedrawMapResLayer
};

// What the effects, the snapshots and the sound position take from the map scene.
struct TSceneHooks {
  int (*scrollX)();                                       // the map's scroll of this frame, x
  void (*playRects)(plat::Rect* full, plat::Rect* view);  // the play screen's two rectangles
  void (*relight)();                                      // TGame::Relight
  void (*drawMap)();                                      // Map::Draw into the locked back buffer
  void (*mapSize)(int* width, int* height);               // the map's size in pixels
  plat::Rect (*viewRect)();                               // the map's view rectangle
  void (*setViewRect)(const plat::Rect& rect);
  void (*camera)(int* x, int* y);
  void (*setCamera)(int x, int y);
  void (*toViewCenterOffset)(int* x, int* y);  // Map::ToViewCenterOffset, in place
};

// What the options (engine/shell/option.h) change or read above the engine.
struct TOptionHooks {
  void (*setBrightness)(int level);           // Map::SetBrightness (MainLum)
  void (*setSaturation)(int level);           // Map::SetSaturation (MapSutar)
  int (*mapTime)();                           // the map's current map time, -1 for none
  void (*setMapTime)(int t);                  // Map::SetMapTime, then the previous time takes it
  void (*setTimeColor)(int r, int g, int b);  // Map::SetTimeColor
  int (*skipTarget)();                        // the play screen's frame-skip target
  void (*setSkipTarget)(int n);
  void (*refreshScreen)();  // the option screen refreshes its controls
};

struct TGameLayers {
  TStartupSteps startup;
  TOptionHooks options;
  TGameHooks game;
  TGameStateHooks states[GS_COUNT];
  TBackgroundRedraw redraw;
  TSceneHooks scene;
};

// Empty until the program fills it.
extern TGameLayers g_GameLayers;

// Logs "Game layer <entry> missing !" (startup.mapInit, states[1].frame ...) for every empty
// entry that is not optional; 1 when there is none, else 0.
int CheckGameLayers();
