#include "engine/shell/option.h"

#include <cstdint>
#include <iterator>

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

namespace {

constexpr int32_t kLo = INT32_MIN, kHi = INT32_MAX;

// The keys in the order Save writes them; their read steps are the order Load applies them in.
// Save writes FadeLum as 31 and a MainLum below 1 as 31; Load takes SkipFrameNum only from 0 to 3
// and MapTime unless -1, and applies the time colour once its last part is read.
// clang-format off
const TOptionKey kKeys[] = {
    {"ShadowTrans",      1, 1, kLo, kHi, [] { return TOption::ShadowTrans; }, [](int32_t v) { TOption::ShadowTrans = v; }},
    {"PlayerTrans",      2, 1, kLo, kHi, [] { return TOption::PlayerTrans; }, [](int32_t v) { TOption::PlayerTrans = v; }},
    {"SoundEffect",      3, 1, kLo, kHi, [] { return TOption::SoundEffect; }, [](int32_t v) { TOption::SoundEffect = v; }},
    {"MusicEffect",      4, 1, kLo, kHi, [] { return TOption::MusicEffect; }, [](int32_t v) { TOption::SetMusicEffect(v); }},
    {"DynamicLoad",      5, 1, kLo, kHi, [] { return TOption::DynamicLoad; }, [](int32_t v) { TOption::DynamicLoad = v; }},
    {"FillBackBuf",      6, 1, kLo, kHi, [] { return TOption::FillBackBuf; }, [](int32_t v) { TOption::FillBackBuf = v; }},
    {"AutoSkipFrm",      7, 1, kLo, kHi, [] { return TOption::AutoSkipFrm; }, [](int32_t v) { TOption::AutoSkipFrm = v; }},
    // Volumes are hundredths of a decibel from silence up to full, as the sound buffers take them.
    {"MuiscVolume",      8, 0, kVolumeMin, 0, [] { return TOption::MuiscVolume; }, [](int32_t v) { TOption::SetMusicVolume(v); }},
    {"SoundVolume",      9, 0, kVolumeMin, 0, [] { return TOption::SoundVolume; }, [](int32_t v) { TOption::SoundVolume = v; }},
    {"SkipFrameNum",    11, 0, kLo, kHi, [] { return int32_t{Hooks().skipTarget()}; },
     [](int32_t v) { if (v >= 0 && v <= 3) Hooks().setSkipTarget(v); }},
    {"MapTimeColorR",   20, 0, INT16_MIN, INT16_MAX, [] { return int32_t{TOption::MapTimeColorR}; },
     [](int32_t v) { TOption::MapTimeColorR = static_cast<int16_t>(v); }},
    {"MapTimeColorG",   21, 0, INT16_MIN, INT16_MAX, [] { return int32_t{TOption::MapTimeColorG}; },
     [](int32_t v) { TOption::MapTimeColorG = static_cast<int16_t>(v); }},
    {"MapTimeColorB",   22, 0, INT16_MIN, INT16_MAX, [] { return int32_t{TOption::MapTimeColorB}; },
     [](int32_t v) {
       TOption::MapTimeColorB = static_cast<int16_t>(v);
       if (TOption::MapTimeColorR || TOption::MapTimeColorG || TOption::MapTimeColorB)
         Hooks().setTimeColor(TOption::MapTimeColorR, TOption::MapTimeColorG, TOption::MapTimeColorB);
     }},
    {"ShowPeopleBoard", 10, 1, kLo, kHi, [] { return TOption::ShowPeopleBoard; }, [](int32_t v) { TOption::SetShowPeopleBoard(v); }},
    {"ShowDamage",      16, 1, kLo, kHi, [] { return TOption::ShowDamage; }, [](int32_t v) { TOption::ShowDamage = v; }},
    {"ShowFog",         13, 2, kLo, kHi, [] { return TOption::ShowFog; }, [](int32_t v) { TOption::ShowFog = v; }},
    {"ShowLight",       14, 0, kLo, kHi, [] { return TOption::ShowLight; }, [](int32_t v) { TOption::ShowLight = v; }},
    {"ShowEffect",      15, 1, kLo, kHi, [] { return TOption::ShowEffect; }, [](int32_t v) { TOption::ShowEffect = v; }},
    {"MainLum",         17, 31, kLo, kHi, [] { return TOption::MainLum < 1 ? 31 : TOption::MainLum; },
     [](int32_t v) { TOption::SetMainLum(v); }},
    {"FadeLum",         18, 31, kLo, kHi, [] { return 31; }, [](int32_t v) { TOption::SetFadeLum(v); }},
    // The map time is stored as a signed 16-bit value: none (65535) becomes -1.
    {"MapTime",         19, 0, kLo, kHi, [] { return int32_t{static_cast<int16_t>(Hooks().mapTime())}; },
     [](int32_t v) { if (v != -1) Hooks().setMapTime(v); }},
    {"MapSutar",        12, 0, INT16_MIN, INT16_MAX, [] { return int32_t{TOption::MapSutar}; },
     [](int32_t v) { TOption::SetMapSutar(static_cast<int16_t>(v)); }},
};
// clang-format on

}  // namespace

std::span<const TOptionKey> TOption::Keys() { return kKeys; }

int TOption::Load(const char* file) {
  TIniFile ini;
  if (!ini.LoadPacked(file)) {
    DebugLog("TOption::Load(%s) Failed", file);
    return 0;
  }
  for (uint8_t step = 1; step <= std::size(kKeys); ++step)
    for (const TOptionKey& k : kKeys)
      if (k.readStep == step) k.set(IniIntIn(ini, kSection, k.key, k.def, k.lo, k.hi));
  ini.Close();
  Hooks().refreshScreen();
  return 1;
}

int TOption::Save(const char* file) {
  TIniFile ini;
  if (!ini.LoadPacked(file)) {
    DebugLog("TOption::Save(%s) Failed", file);
    return 0;
  }
  for (const TOptionKey& k : kKeys) ini.SetInt(kSection, k.key, k.get());
  return ini.SavePacked();
}
