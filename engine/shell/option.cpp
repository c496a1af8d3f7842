#include "engine/shell/option.h"

#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "engine/display/blit.h"
#include "engine/display/draw16.h"
#include "engine/effects/weather.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/layers.h"
#include "engine/sound/music.h"

int TOption::ShadowTrans = 1;
int TOption::PlayerTrans = 1;
int TOption::DynamicLoad = 1;
int TOption::FillBackBuf = 1;
int TOption::AutoSkipFrm = 1;
int TOption::SoundEffect = 1;
int TOption::MusicEffect = 1;
int TOption::MuiscVolume = 0;
int TOption::SoundVolume = 0;
int TOption::ShowPeopleBoard = 1;
int TOption::ShowLight = 0;
int TOption::ShowEffect = 0;
int TOption::Dimmed = 0;
int TOption::MainLum = 31;
int TOption::FadeLum = 31;
int TOption::ShowLittleMap = 0;
int TOption::LittleMapClosedByScript = 0;
int TOption::MP3 = 0;
int TOption::ShowFog = 2;
int TOption::LockFrame = 1;
int TOption::ShowDamage = 1;
int16_t TOption::MapSutar = 0;
int16_t TOption::MapTimeColorR = 0;
int16_t TOption::MapTimeColorG = 0;
int16_t TOption::MapTimeColorB = 0;

namespace {

constexpr const char kSection[] = "Option";
constexpr int kVolumeMin = -10000;

const TOptionHooks& Hooks() { return g_GameLayers.options; }

int ReadInt(const TIniFile& ini, const char* key, int def) {
  int32_t v = def;
  ini.GetInt(kSection, key, def, &v);
  return v;
}

}  // namespace

void TOption::SetShowLight(int v) { ShowLight = ShowEffect ? v : 0; }

void TOption::SetShowPeopleBoard(int v) {
  ShowPeopleBoard = v;
  if (v)
    SetPeopleBoardColors(MakeColor16(200, 200, 0), MakeColor16(200, 60, 60));
  else
    SetPeopleBoardColors(MakeColor16(0, 0, 0), MakeColor16(0, 0, 0));
}

void TOption::SetMusicEffect(int v) {
  MusicEffect = v;
  if (v == 0) gc_Music.Stop();
  else gc_Music.Resume();
}

void TOption::SetMusicVolume(int v) {
  MuiscVolume = v;
  gc_Music.SetVolume(v);
}

void TOption::SetMainLum(int v) {
  if (v >= 0 && v <= 31) MainLum = v;
  Hooks().setBrightness(MainLum);
}

void TOption::SetFadeLum(int v) {
  if (v <= 0) {
    FadeLum = 0;
    Dimmed = 1;
  } else if (v >= 31) {
    FadeLum = 31;
    Dimmed = 0;
  } else {
    FadeLum = v;
  }
  gc_Weather.SetBrightness(FadeLum);
}

void TOption::SetMapSutar(int16_t v) {
  MapSutar = v;
  Hooks().setSaturation(v);
}

int TOption::Load(const char* file) {
  TIniFile ini;
  if (!ini.LoadPacked(file)) {
    DebugLog("TOption::Load(%s) Failed", file);
    return 0;
  }
  const TOptionHooks& h = Hooks();
  ShadowTrans = ReadInt(ini, "ShadowTrans", 1);
  PlayerTrans = ReadInt(ini, "PlayerTrans", 1);
  SoundEffect = ReadInt(ini, "SoundEffect", 1);
  SetMusicEffect(ReadInt(ini, "MusicEffect", 1));
  DynamicLoad = ReadInt(ini, "DynamicLoad", 1);
  FillBackBuf = ReadInt(ini, "FillBackBuf", 1);
  AutoSkipFrm = ReadInt(ini, "AutoSkipFrm", 1);
  // Volumes are hundredths of a decibel from silence up to full, as the sound buffers take them.
  SetMusicVolume(IniIntIn(ini, kSection, "MuiscVolume", 0, kVolumeMin, 0));
  SoundVolume = IniIntIn(ini, kSection, "SoundVolume", 0, kVolumeMin, 0);
  SetShowPeopleBoard(ReadInt(ini, "ShowPeopleBoard", 1));
  const int skip = ReadInt(ini, "SkipFrameNum", 0);
  if (skip >= 0 && skip <= 3) h.setSkipTarget(skip);
  SetMapSutar(static_cast<int16_t>(IniIntIn(ini, kSection, "MapSutar", 0, INT16_MIN, INT16_MAX)));
  ShowFog = ReadInt(ini, "ShowFog", 2);
  ShowLight = ReadInt(ini, "ShowLight", 0);
  ShowEffect = ReadInt(ini, "ShowEffect", 1);
  ShowDamage = ReadInt(ini, "ShowDamage", 1);
  SetMainLum(ReadInt(ini, "MainLum", 31));
  SetFadeLum(ReadInt(ini, "FadeLum", 31));
  const int mapTime = ReadInt(ini, "MapTime", 0);
  if (mapTime != -1) h.setMapTime(mapTime);
  ReadIniIntIn(ini, kSection, "MapTimeColorR", 0, MapTimeColorR);
  ReadIniIntIn(ini, kSection, "MapTimeColorG", 0, MapTimeColorG);
  ReadIniIntIn(ini, kSection, "MapTimeColorB", 0, MapTimeColorB);
  if (MapTimeColorR || MapTimeColorG || MapTimeColorB)
    h.setTimeColor(MapTimeColorR, MapTimeColorG, MapTimeColorB);
  ini.Close();
  h.refreshScreen();
  return 1;
}

int TOption::Save(const char* file) {
  TIniFile ini;
  if (!ini.LoadPacked(file)) {
    DebugLog("TOption::Save(%s) Failed", file);
    return 0;
  }
  const TOptionHooks& h = Hooks();
  // The map time is stored as a signed 16-bit value: none (65535) becomes -1.
  const int mapTime = static_cast<int16_t>(h.mapTime());
  const struct {
    const char* key;
    int value;
  } keys[] = {
      {"ShadowTrans", ShadowTrans},
      {"PlayerTrans", PlayerTrans},
      {"SoundEffect", SoundEffect},
      {"MusicEffect", MusicEffect},
      {"DynamicLoad", DynamicLoad},
      {"FillBackBuf", FillBackBuf},
      {"AutoSkipFrm", AutoSkipFrm},
      {"MuiscVolume", MuiscVolume},
      {"SoundVolume", SoundVolume},
      {"SkipFrameNum", h.skipTarget()},
      {"MapTimeColorR", MapTimeColorR},
      {"MapTimeColorG", MapTimeColorG},
      {"MapTimeColorB", MapTimeColorB},
      {"ShowPeopleBoard", ShowPeopleBoard},
      {"ShowDamage", ShowDamage},
      {"ShowFog", ShowFog},
      {"ShowLight", ShowLight},
      {"ShowEffect", ShowEffect},
      {"MainLum", MainLum < 1 ? 31 : MainLum},
      {"FadeLum", 31},
      {"MapTime", mapTime},
      {"MapSutar", MapSutar},
  };
  for (const auto& k : keys) ini.SetInt(kSection, k.key, k.value);
  return ini.SavePacked();
}
