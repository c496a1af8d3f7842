/*
 * Brings the game up one subsystem at a time and takes it down again. InitGame reads the settings
 * first, so that screen mode and package names are set before the display and the packages are
 * opened, and gives up at the first step the game cannot do without. Steps that belong above the
 * engine are called through g_GameLayers. The font table kFonts serves both ends: LoadFonts walks
 * it forwards, FreeGameResources backwards.
 */
#include "engine/shell/startup.h"

#include <cstdio>
#include <string>

#include "engine/display/blit.h"
#include "engine/text/bmpfonts.h"
#include "engine/display/ddraw.h"
#include "engine/shell/debuglog.h"
#include "engine/input/dinput.h"
#include "engine/display/dirtygrid.h"
#include "engine/display/draw16.h"
#include "engine/sound/dsound.h"
#include "engine/data/gamepath.h"
#include "engine/text/gdifont.h"
#include "engine/data/inifile.h"
#include "engine/effects/light.h"
#include "engine/data/messagelist.h"
#include "engine/input/mouse.h"
#include "engine/display/movie.h"
#include "engine/resources/mpclib.h"
#include "engine/shell/layers.h"
#include "engine/shell/option.h"
#include "engine/data/pack.h"
#include "engine/data/paths.h"
#include "engine/display/pixelformat.h"
#include "engine/resources/rle16.h"
#include "engine/resources/shd.h"
#include "engine/effects/effectimage.h"
#include "engine/effects/weather.h"
#include "platform/files.h"
#include "velmora/font.h"

namespace {

// The four sizes: the bitmap font file of \font, then the GDI font of the same size.
struct FontStep {
  const char* file;
  const char* fileFail;
  const char* gdiFail;
  int (*load)(const char* path);
  int (*init)();
  // free drops the bitmap font and release the GDI one; they are separate because
  // FreeGameResources frees all the bitmap fonts before it releases a GDI font.
  void (*free)();
  void (*release)();
};
// Lambdas without captures convert to plain function pointers, so one loop can handle all the
// separate font objects. FreeGameResources counts down from index 3, so a change in the number of
// rows must be made there too.
const FontStep kFonts[4] = {
    {"ASC12.FNT", "ASC12.FNT Load fail !", "gc_Font12.Initialize fail !",
     [](const char* p) { return gc_BmpFont12.LoadFont(p); }, [] { return gc_Font12.Initialize(); },
     [] { gc_BmpFont12.Free(); }, [] { gc_Font12.Release(); }},
    {"HZK16.FNT", "HZK16.FNT Load fail !", "gc_Font16.Initialize fail !",
     [](const char* p) { return gc_BmpFont16.LoadFont(p); }, [] { return gc_Font16.Initialize(); },
     [] { gc_BmpFont16.Free(); }, [] { gc_Font16.Release(); }},
    {"LIBIAN20.FNT", "LIBIAN20.FNT Load fail !", "gc_Font20.Initialize fail !",
     [](const char* p) { return gc_BmpFont20.LoadFont(p); }, [] { return gc_Font20.Initialize(); },
     [] { gc_BmpFont20.Free(); }, [] { gc_Font20.Release(); }},
    {"Hzk32.fnt", "Hzk32.fnt Load fail !", "gc_Font32.Initialize fail !",
     [](const char* p) { return gc_BmpFont32.LoadFont(p); }, [] { return gc_Font32.Initialize(); },
     [] { gc_BmpFont32.Free(); }, [] { gc_Font32.Release(); }},
};

// Stops at the first font that fails; the sizes loaded before it stay loaded.
int LoadFonts() {
  // The names in kFonts carry no directory, so this must come before the ResolvePath calls in the
  // loop.
  SetDataDir("\\font");
  for (const FontStep& f : kFonts) {
    // Velmora opens host paths: the game's path is mapped here, under the root.
    std::optional<std::string> host = plat::HostPath(ResolvePath(f.file));
    // A path that cannot be mapped and a file that cannot be loaded end in the same log line.
    if (!host || !f.load(host->c_str())) {
      // The text goes through "%s" so that it is never itself read as a format string.
      DebugLog("%s", f.fileFail);
      return 0;
    }
    if (!f.init()) {
      DebugLog("%s", f.gdiFail);
      return 0;
    }
  }
  return 1;
}

// A directory below the root that the saves go into; one that exists already is fine. One made
// now is flushed in the root, so that a power cut cannot lose it with a slot saved into it; one
// that could not be made or flushed is named, and the start goes on.
void CreateRootDir(const char* dir) {
  if (!plat::MakeDirFlushed(GetRootPath() + dir)) DebugLog("Error Save file %s", dir);
}

}  // namespace

void LoadGameIni() {
  TIniFile ini;
  // Leaving before the first setter keeps every setting as it was when the file cannot be read.
  if (!ini.Load("\\Game.ini")) return;
  int32_t v = 0;
  ini.GetInt("Init", "MP3", 0, &v);
  TOption::SetMp3(v);
  ini.GetInt("Init", "GodMode", 0, &v);
  g_GameLayers.game.setDeveloperSwitch(static_cast<uint32_t>(v));
  ini.GetInt("Init", "LockFrame", 0, &v);
  TOption::LockFrame = v;
  ini.GetInt("Init", "SmoothDisplay", 0, &v);
  SetSmoothDisplay(v);
  ini.GetInt("Init", "ScreenMode", 1, &v);
  SetScreenMode(v < 0 ? 0 : (v > 1 ? 1 : v), 800, 600);
  ini.GetInt("Init", "MemoryMode", 1, &v);
  SetMemoryMode(v > 0 ? 1 : 0);
  ini.GetInt("Package", "Num", 0, &v);
  gc_PackSet.SetPackageCount(v);
  const int16_t num = static_cast<int16_t>(v);
  // A Num of 0 or less names no package, as the loop body never runs.
  for (int16_t i = 0; i < num; ++i) {
    char key[16], name[32];
    // The index is padded to two digits: i = 7 reads MainDate07 and i = 12 reads MainDate12.
    std::snprintf(key, sizeof(key), "MainDate%02d", i);
    ini.GetString("Package", key, "", name, sizeof(name));
    gc_PackSet.SetPackageName(i, name);
  }
  gc_PackSet.SetSlot(0);
}

int InitDirectDraw() {
  if (!DirectDraw::Create()) return 0;
  // The depth is asked for only after Create has succeeded. During InitGame a wrong depth leaves
  // two log lines: this one, then the caller's "DirectDraw Init fail !".
  if (DirectDraw::GetBitCount() != 16) {
    DebugLog("Screen BPP must be 16 bit");
    return 0;
  }
  return 1;
}

int InitDirectInput() { return DirectInput::Create(); }
int InitDirectSound() { return DSound_Init(); }

// A return of 0 undoes nothing here; the teardown is in ExitGame.
int InitGame() {
  // Comes before everything else because LoadGameIni already calls through g_GameLayers for the
  // developer switch.
  if (!CheckGameLayers()) return 0;
  LoadGameIni();
  // A package failure is only logged and the start goes on, unlike the message list below, which
  // is fatal.
  if (!gc_PackSet.Init()) DebugLog("Package Init Failed !");
  gc_GamePath.Load();
  if (!gc_MessageList.Load()) return 0;
  if (!InitDirectDraw()) {
    DebugLog("DirectDraw Init fail !");
    return 0;
  }
  if (!InitDirectInput()) {
    DebugLog("DirectInput Init fail !");
    return 0;
  }
  if (!InitDirectSound()) DebugLog("DirectSound Init fail !");  // the game runs silent
  gc_DirtyGrid.Init();
  const TStartupSteps& steps = g_GameLayers.startup;
  if (!steps.mapInit()) {
    DebugLog("Map Init fail !");
    return 0;
  }
  if (!LoadFonts()) return 0;
  // The font library needs the screen's colour masks and pitch, so this has to follow
  // InitDirectDraw.
  const PixelLayout& px = ScreenPixelLayout();
  Font_SetRGBMask(px.rgb16Mask, px.pairMask);
  Font_SetScreenPitch(DirectDraw::g_lPitch);
  if (!gc_Mouse.Init()) {
    DebugLog("Mouse Cursor Load fail !");
    return 0;
  }
  if (!steps.startScript()) return 0;
  // Nothing from here on can fail the start.
  gc_SpecialImage.Clear();
  gc_SpecialImage.Load("SpecialImage.ini");
  g_GameLayers.game.loadEnemyBar();
  steps.hudInitAll();
  steps.littleMapInit();
  steps.panelsInitAll();
  steps.zBufferAllocScreen();
  gc_Weather.Create(200);
  SelectBlitMode();
  gc_CGPlayer.Init();
  gc_MovieWnd.Create();
  CreateRootDir("\\Save");
  // Replaces the \font directory set by LoadFonts, so that flare.bmp is looked for among the
  // effects.
  SetDataDir("\\Gfx\\Effects");
  gc_LightImage.Load("flare.bmp");
  g_GameLayers.game.enter();
  SetPeopleBoardColors(MakeColor16(200, 200, 0), MakeColor16(200, 60, 60));
  return 1;
}

void FreeGameResources() {
  g_GameLayers.startup.charactersFree();
  g_GameLayers.startup.mapFree();
  // Runs from the last table row to the first, the reverse of the order in LoadFonts.
  for (int i = 3; i >= 0; --i) kFonts[i].free();
  for (int i = 3; i >= 0; --i) kFonts[i].release();
  g_GameLayers.startup.purgeScreenImages();
  gc_ShdLib.FreeAll();
  gc_MpcLib.UnloadAll();
  gc_ImgLib.PurgeAll();
  gc_Rle16Lib.PurgeAll();
}

// Game resources go first, while the display, input and sound are still up. The log is written
// last so that lines logged during the teardown are in it too.
void ExitGame() {
  FreeGameResources();
  gc_MovieWnd.Close();
  gc_CGPlayer.Stop();
  DirectDraw::Release();
  DirectInput::Release();
  DSound_Shutdown();
  WriteDebugLog();
}
