// What the engine calls in the layers above it. The engine never includes a higher layer's
// header: it declares this table, and the program fills it once at start-up, before GameMain
// (game/layers.cpp, InstallGameLayers, which calls each owner's Install...Layers; HACKING.md
// names the owner of each entry). Every entry is required but the two marked optional below:
// InitGame checks the table first (CheckGameLayers) and ends the start when one is empty or was
// filled twice, so the engine calls the others without looking.
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/shell/gamestate.h"
#include "platform/app.h"

// Each part's entries, one X(return type, name, parameters) each: the lists declare the members
// and name them for the start check, so that no entry goes unchecked.

// Start-up and shutdown steps of InitGame and FreeGameResources owned above the engine.
#define GAME_STARTUP_ENTRIES(X)                                                         \
  X(int, mapInit, ())             /* Map::Init: 0 ends the start ("Map Init fail !") */ \
  X(int, startScript, ())         /* the start's scripts read whole: 0 ends it */       \
  X(void, mapFree, ())            /* Map::Free */                                       \
  X(void, charactersFree, ())     /* the player, every character, the flights and the   \
                                     template released (first) */                       \
  X(void, hudInitAll, ())         /* GuiHud::InitAll */                                 \
  X(void, littleMapInit, ())      /* LittleMap::Init */                                 \
  X(void, panelsInitAll, ())      /* GuiPanels::InitAll */                              \
  X(void, zBufferAllocScreen, ()) /* TZBuffer::AllocScreen */                           \
  X(void, purgeScreenImages, ())  /* the panel and HUD screens' images purged */

// What the options (engine/shell/option.h) change or read above the engine.
#define GAME_OPTION_ENTRIES(X)                                                               \
  X(void, setBrightness, (int level))          /* Map::SetBrightness (MainLum) */            \
  X(void, setSaturation, (int level))          /* Map::SetSaturation (MapSutar) */           \
  X(int, mapTime, ())                          /* the map's current map time, -1 for none */ \
  X(void, setMapTime, (int t))                 /* Map::SetMapTime, then the previous time */ \
  X(void, setTimeColor, (int r, int g, int b)) /* Map::SetTimeColor */                       \
  X(int, skipTarget, ())                       /* the play screen's frame-skip target */     \
  X(void, setSkipTarget, (int n))                                                            \
  X(void, refreshScreen, ()) /* the option screen refreshes its controls */

// The game object (TGame).
#define GAME_OBJECT_ENTRIES(X)                                                                           \
  X(void, enter, ())                            /* TGame::Enter: the start's end, after a window move */ \
  X(void, loadEnemyBar, ())                     /* TGame::LoadEnemyBar, during the start */              \
  X(void, setDeveloperSwitch, (uint32_t value)) /* Game.ini [Init] GodMode */

// What lies under the screens: RedrawBackgroundRect and RedrawMapLayer pick by state.
#define GAME_REDRAW_ENTRIES(X)                                                                  \
  X(int, mapRegion, (int x, int y, int width, int height))   /* MapRes::DrawRegion (1, 8, 9) */ \
  X(int, titleRegion, (int x, int y, int width, int height)) /* TTitleScreen::DrawRegion (3) */ \
  X(void, mapLayer, (int i))                                 /* RedrawMapResLayer */

// What the effects, the snapshots and the sound position take from the map scene.
#define GAME_SCENE_ENTRIES(X)                                                                     \
  X(int, scrollX, ())                                        /* the map's scroll of this frame */ \
  X(void, playRects, (plat::Rect * full, plat::Rect * view)) /* the play screen's two */          \
  X(void, relight, ())                                       /* TGame::Relight */                 \
  X(void, drawMap, ())                                       /* Map::Draw into the back buffer */ \
  X(void, mapSize, (int* width, int* height))                /* the map's size in pixels */       \
  X(plat::Rect, viewRect, ())                                /* the map's view rectangle */       \
  X(void, setViewRect, (const plat::Rect& rect))                                                  \
  X(void, camera, (int* x, int* y))                                                               \
  X(void, setCamera, (int x, int y))                                                              \
  X(void, toViewCenterOffset, (int* x, int* y)) /* Map::ToViewCenterOffset, in place */

// One game state: the part of its entry action and the frame function owned above the engine.
// SetGameState runs the engine's own part around enter: state 1 flushes the message queue after
// it, state 2 removes the working save directory before it. The fourth field is the one state
// in which the entry may stay empty:
//   states[GS_NEWGAME].enter (a new game has no entry action)
//   states[GS_MOVIE].frame (empty, the engine plays the movie: TCGPlayer::Frame)
#define GAME_STATE_ENTRIES(X)    \
  X(void, enter, (), GS_NEWGAME) \
  X(void, frame, (), GS_MOVIE)

// The parts of the table but the states: X(type, member, entries).
#define GAME_LAYER_PARTS(X)                         \
  X(TStartupSteps, startup, GAME_STARTUP_ENTRIES)   \
  X(TOptionHooks, options, GAME_OPTION_ENTRIES)     \
  X(TGameHooks, game, GAME_OBJECT_ENTRIES)          \
  X(TBackgroundRedraw, redraw, GAME_REDRAW_ENTRIES) \
  X(TSceneHooks, scene, GAME_SCENE_ENTRIES)

#define GAME_LAYER_MEMBER(ret, name, params, ...) ret(*name) params;
#define GAME_LAYER_PART(type, part, entries) \
  struct type {                              \
    entries(GAME_LAYER_MEMBER)               \
  };
GAME_LAYER_PARTS(GAME_LAYER_PART)
struct TGameStateHooks {
  GAME_STATE_ENTRIES(GAME_LAYER_MEMBER)
};
#undef GAME_LAYER_PART

struct TGameLayers {
#define GAME_LAYER_PART(type, part, entries) type part;
  GAME_LAYER_PARTS(GAME_LAYER_PART)
#undef GAME_LAYER_PART
  TGameStateHooks states[GS_COUNT];
  int refusedFills;  // fills of an entry already set (FillGameLayer), which fail the start check
};
#undef GAME_LAYER_MEMBER

// Empty until the program fills it.
extern TGameLayers g_GameLayers;

// Sets an empty entry of a table (FillGameLayer(layers, layers.startup.mapInit, MapInit)). An
// entry already set keeps its function: the fill is refused, "Game layer <entry> filled twice !"
// goes to debug.txt and the table's start check fails.
template <class F>
void FillGameLayer(TGameLayers& layers, F*& entry, std::type_identity_t<F*> fn);

// Logs "Game layer <entry> missing !" (startup.mapInit, states[1].frame ...) for every empty
// entry that is not optional; 1 when there is none and no fill was refused, else 0.
int CheckGameLayers();

// Counts and logs the refused fill of the entry at that address of the table.
void RefuseGameLayerFill(TGameLayers& layers, const void* entry);

template <class F>
void FillGameLayer(TGameLayers& layers, F*& entry, std::type_identity_t<F*> fn) {
  if (entry) {
    RefuseGameLayerFill(layers, &entry);
    return;
  }
  entry = fn;
}
