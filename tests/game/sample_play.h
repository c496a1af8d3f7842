// The program started in process on a copy of the sample tree, as far as play in the sample
// town: the window, the game's tables filled as main fills them, the engine's start, the town
// map, its people and the new game's hero, and the play state entered. Shared by the play tests and the play
// benchmark; no test framework here.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "characters/npc/npcset.h"
#include "characters/player/player.h"
#include "engine/data/pack.h"
#include "engine/data/paths.h"
#include "engine/display/ddraw.h"
#include "engine/display/pixelformat.h"
#include "engine/effects/d3d.h"
#include "engine/effects/effectimage.h"
#include "engine/effects/weather.h"
#include "engine/input/dinput.h"
#include "engine/input/mouse.h"
#include "engine/resources/rle16.h"
#include "engine/shell/gamemain.h"
#include "engine/shell/gamestate.h"
#include "engine/shell/layers.h"
#include "engine/shell/option.h"
#include "engine/shell/startup.h"
#include "engine/shell/timers.h"
#include "engine/sound/dsound.h"
#include "engine/sound/music.h"
#include "engine/sound/wavlib.h"
#include "game/layers.h"
#include "game/play/game.h"
#include "game/script/scriptrunner.h"
#include "platform/app.h"
#include "platform/files.h"
#include "screens/panels/panels.h"
#include "screens/progress/progress.h"
#include "tests/game/program_layers.h"
#include "world/map/map.h"

namespace sample_play {

// The options record as the process started with it: its members are constant-initialised, so
// they still hold their start values when this is made, before main.
struct OptionRecord {
#define SAMPLE_PLAY_OPTIONS(X)                                                                               \
  X(ShadowTrans) X(PlayerTrans) X(DynamicLoad) X(FillBackBuf) X(AutoSkipFrm) X(SoundEffect) X(MusicEffect)  \
  X(MuiscVolume) X(SoundVolume) X(ShowPeopleBoard) X(ShowLight) X(ShowEffect) X(Dimmed) X(MainLum)          \
  X(FadeLum) X(ShowLittleMap) X(LittleMapClosedByScript) X(MP3) X(ShowFog) X(LockFrame) X(ShowDamage)       \
  X(MapSutar) X(MapTimeColorR) X(MapTimeColorG) X(MapTimeColorB)
#define SAMPLE_PLAY_KEEP(name) decltype(TOption::name) name = TOption::name;
#define SAMPLE_PLAY_PUT(name) TOption::name = name;
  SAMPLE_PLAY_OPTIONS(SAMPLE_PLAY_KEEP)
  void Restore() const { SAMPLE_PLAY_OPTIONS(SAMPLE_PLAY_PUT) }
#undef SAMPLE_PLAY_PUT
#undef SAMPLE_PLAY_KEEP
#undef SAMPLE_PLAY_OPTIONS
};
inline const OptionRecord kStartOptions;

// What a new process holds before its start and the start does not set itself, put back after
// an earlier test in this process: the Random sequence, the options, the cursor with its timers,
// the music without a name or a stream (a map load resumes the stream the option MP3 chooses,
// and the title's music is then the one of the other option), the clouds at full grey where
// they started, no snow falling (the start makes the flakes and leaves that as it finds it).
inline void AsANewProcess() {
  std::srand(1);
  gc_Mouse = TMouse();
  gc_Music.GetWavStream().Close();
  gc_Music.GetMp3Stream().Close();
  gc_Music.Close();
  Cloudy_ResetForTest();
  gc_Weather.SetState(2);
  kStartOptions.Restore();
  GuiPanels::ForgetWorld();
}

// root: a host directory holding the sample tree (the new game's files are copied into its
// save directory); nulls: the services on their null backends (GAME_NULL). false when any step
// fails.
inline bool Start(const std::string& root, const char* nulls = "audio") {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(root + "/Save/Game", error);
  for (const char* f : {"player.ini", "magic.ini", "partner.ini", "Goods.dat"})
    if (!fs::copy_file(root + "/ini/GameInit/" + f, root + "/Save/Game/" + f, fs::copy_options::overwrite_existing,
                       error))
      return false;
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("GAME_NULL", nulls, 1);
  if (!RegisterGameClass()) return false;
  if (!plat::MainWindowExists() && !CreateGameWindow()) return false;
  SetRootPath(root + "\\game");
  gc_PackSet.Reset();
  SetScreenMode(0, 800, 600);
  AsANewProcess();
  InstallGameLayers();
  if (InitGame() != 1) return false;
  if (Map.Load("town.map", 0) != 1) return false;
  SetDataDir("\\ini\\GameInit");
  gc_NpcSet.Load("town.npc");
  gc_Player.Load("player.ini");
  SetDataDir("\\");
  if (!gc_Player.Npc()) return false;
  // Frame pacing starts afresh, as in a new process: each test's clock starts again from its own
  // first tick, and a count of frames left from the run before would skip frames here.
  gc_FrameTimer = TFrameTimer();
  gc_Game.m_sSkipTarget = gc_Game.m_sSkipCount = 0;
  SetGameState(GS_PLAY);
  return true;
}

// Start, with the new game's field people and town objects in the save directory too (as a new
// game copies them there, for the maps' scripts), and no script running or queued.
inline bool StartForMapScripts(const std::string& root, const char* nulls = "audio") {
  if (!Start(root, nulls)) return false;
  std::error_code error;
  for (const char* f : {"field.npc", "town.obj"})
    if (!std::filesystem::copy_file(root + "/ini/GameInit/" + f, root + "/Save/Game/" + f,
                                    std::filesystem::copy_options::overwrite_existing, error))
      return false;
  gc_ScriptRunner.End();
  gc_ScriptRunner.ClearQueue();
  gc_ScriptRunner.ResetTrap();
  return true;
}

inline void Stop() {
  // A script the run left open or queued (a new game's, say) would hold up the next one's.
  gc_ScriptRunner.End();
  gc_ScriptRunner.ClearQueue();
  // The start's special images and their sounds stay loaded for the process.
  gc_SpecialImage.Clear();
  FreeGameResources();
  // As in a new process, a map loads without the loading window until the HUD starts again.
  gc_GuiProgress.m_bSetUp = 0;
  for (int slot = 1; slot < TWavLib::kSlots; ++slot)
    while (gc_WavLib.GetCount(slot) > 0) gc_WavLib.Release(slot);
  // A picture loaded under a bare name never shares its slot: each start's state screen icons
  // and portrait would take new slots until the library is full over a process's many runs. A
  // new process starts without them.
  for (int slot = 1; slot < TRle16Lib::kSlots; ++slot) {
    const TRle16* image = gc_Rle16Lib.Item(slot);
    if (image && !image->Name().empty() && image->Name()[0] != '\\')
      while (gc_Rle16Lib.GetRefCount(slot) > 0) gc_Rle16Lib.Release(slot);
  }
  InstallGameLayers();
  DirectDraw::Release();
  // As in a new process, the pixel layout is 5-6-5 until a display opens (one started in 5-5-5
  // would leave its layout to whatever the process dims or converts next).
  SetScreenPixelLayout(true);
  DirectInput::Release();
  DSound_Shutdown();
  gc_PackSet.Reset();
  SetDataDir("\\");
  plat::SetRootDir("");
  unsetenv("GAME_NULL");
}

}  // namespace sample_play
