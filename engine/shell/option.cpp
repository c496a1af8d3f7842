/*
 * Holds the options as plain statics and moves them to and from the ini section through one table
 * of rows. Load reads the rows by their step numbers and hands each number to a setter or straight
 * to a static; Save walks the same table and asks each row's getter. Setters with an outside
 * effect push the value on at once, to the music, the weather, the board colours or the game's
 * hooks, so assigning such a static directly changes the number alone.
 */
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

// These starting values are set without the setters, so no hook, music stream or board colour
// hears of them until a setter runs. Options without a row in kKeys, such as LockFrame and MP3,
// are left alone by Load and Save.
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
// Minus 100 decibels in hundredths, the lower limit of both volume rows; 0 is the upper one.
constexpr int kVolumeMin = -10000;

// The entries are called without a null check, so the table must be filled before a setter or row
// that uses a hook runs.
const TOptionHooks& Hooks() { return g_GameLayers.options; }

}  // namespace

// A request made while ShowEffect is 0 is lost, not remembered: turning ShowEffect on later leaves
// ShowLight at 0. The ShowLight row stores its number directly, because its step 14 comes before
// ShowEffect's 15 and this test would see the value from before the load.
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
  // The MainLum row sets no narrower limits, so the range is kept here: 40 arriving while the
  // level is 12 leaves 12, and the map is handed 12 again.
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
    // Dimmed keeps its value between the ends: going from 31 down to 10 leaves it 0, while rising
    // from 0 to 10 leaves it 1 until 31 is reached.
    FadeLum = v;
  }
  // Passes the limited level, not v: a call with 50 sends 31.
  gc_Weather.SetBrightness(FadeLum);
}

void TOption::SetMapSutar(int16_t v) {
  MapSutar = v;
  Hooks().setSaturation(v);
}

namespace {

// Rows with these limits accept the full 32-bit range and leave any narrower check to their take
// function, as SkipFrameNum does.
constexpr int32_t kLo = INT32_MIN, kHi = INT32_MAX;

// The rows' lambdas capture nothing, which lets them convert to these plain function pointers; a
// row therefore works on statics and hooks alone.
constexpr TIniKey<TOptionRead> Opt(const char* key, uint8_t step, int32_t def, int32_t lo, int32_t hi,
                                   int32_t (*get)(const TOptionRead&), void (*set)(TOptionRead&, int32_t)) {
  // Every row reads into the same scratch number, so a value must be handed to take before the
  // next row is read.
  return {.key = key,
          .field = [](TOptionRead& r) { return TIniField(r.read); },
          .def = def,
          .lo = lo,
          .hi = hi,
          .written = get,
          .step = step,
          .take = set};
}

// The keys in the order Save writes them; their read steps are the order Load applies them in.
// Save writes FadeLum as 31 and a MainLum below 1 as 31; Load takes SkipFrameNum only from 0 to 3
// and MapTime unless -1, and applies the time colour once its last part is read.
// clang-format off
const TIniKey<TOptionRead> kKeys[] = {
    Opt("ShadowTrans",      1, 1, kLo, kHi, [](auto&) { return TOption::ShadowTrans; }, [](auto&, int32_t v) { TOption::ShadowTrans = v; }),
    Opt("PlayerTrans",      2, 1, kLo, kHi, [](auto&) { return TOption::PlayerTrans; }, [](auto&, int32_t v) { TOption::PlayerTrans = v; }),
    Opt("SoundEffect",      3, 1, kLo, kHi, [](auto&) { return TOption::SoundEffect; }, [](auto&, int32_t v) { TOption::SoundEffect = v; }),
    Opt("MusicEffect",      4, 1, kLo, kHi, [](auto&) { return TOption::MusicEffect; }, [](auto&, int32_t v) { TOption::SetMusicEffect(v); }),
    Opt("DynamicLoad",      5, 1, kLo, kHi, [](auto&) { return TOption::DynamicLoad; }, [](auto&, int32_t v) { TOption::DynamicLoad = v; }),
    Opt("FillBackBuf",      6, 1, kLo, kHi, [](auto&) { return TOption::FillBackBuf; }, [](auto&, int32_t v) { TOption::FillBackBuf = v; }),
    Opt("AutoSkipFrm",      7, 1, kLo, kHi, [](auto&) { return TOption::AutoSkipFrm; }, [](auto&, int32_t v) { TOption::AutoSkipFrm = v; }),
    // Volumes are hundredths of a decibel from silence up to full, as the sound buffers take them.
    Opt("MuiscVolume",      8, 0, kVolumeMin, 0, [](auto&) { return TOption::MuiscVolume; }, [](auto&, int32_t v) { TOption::SetMusicVolume(v); }),
    Opt("SoundVolume",      9, 0, kVolumeMin, 0, [](auto&) { return TOption::SoundVolume; }, [](auto&, int32_t v) { TOption::SoundVolume = v; }),
    Opt("SkipFrameNum",    11, 0, kLo, kHi, [](auto&) { return int32_t{Hooks().skipTarget()}; },
     [](auto&, int32_t v) { if (v >= 0 && v <= 3) Hooks().setSkipTarget(v); }),
    Opt("MapTimeColorR",   20, 0, INT16_MIN, INT16_MAX, [](auto&) { return int32_t{TOption::MapTimeColorR}; },
     [](auto&, int32_t v) { TOption::MapTimeColorR = static_cast<int16_t>(v); }),
    Opt("MapTimeColorG",   21, 0, INT16_MIN, INT16_MAX, [](auto&) { return int32_t{TOption::MapTimeColorG}; },
     [](auto&, int32_t v) { TOption::MapTimeColorG = static_cast<int16_t>(v); }),
    Opt("MapTimeColorB",   22, 0, INT16_MIN, INT16_MAX, [](auto&) { return int32_t{TOption::MapTimeColorB}; },
     [](auto&, int32_t v) {
       TOption::MapTimeColorB = static_cast<int16_t>(v);
       // Relies on this row having the last step of the three, 22 after 20 and 21, so that red and
       // green are already new. Parts 0, 0, 5 call the hook; 0, 0, 0 means no explicit colour and
       // does not.
       if (TOption::MapTimeColorR || TOption::MapTimeColorG || TOption::MapTimeColorB)
         Hooks().setTimeColor(TOption::MapTimeColorR, TOption::MapTimeColorG, TOption::MapTimeColorB);
     }),
    Opt("ShowPeopleBoard", 10, 1, kLo, kHi, [](auto&) { return TOption::ShowPeopleBoard; }, [](auto&, int32_t v) { TOption::SetShowPeopleBoard(v); }),
    Opt("ShowDamage",      16, 1, kLo, kHi, [](auto&) { return TOption::ShowDamage; }, [](auto&, int32_t v) { TOption::ShowDamage = v; }),
    Opt("ShowFog",         13, 2, kLo, kHi, [](auto&) { return TOption::ShowFog; }, [](auto&, int32_t v) { TOption::ShowFog = v; }),
    Opt("ShowLight",       14, 0, kLo, kHi, [](auto&) { return TOption::ShowLight; }, [](auto&, int32_t v) { TOption::ShowLight = v; }),
    Opt("ShowEffect",      15, 1, kLo, kHi, [](auto&) { return TOption::ShowEffect; }, [](auto&, int32_t v) { TOption::ShowEffect = v; }),
    Opt("MainLum",         17, 31, kLo, kHi, [](auto&) { return TOption::MainLum < 1 ? 31 : TOption::MainLum; },
     [](auto&, int32_t v) { TOption::SetMainLum(v); }),
    Opt("FadeLum",         18, 31, kLo, kHi, [](auto&) { return 31; }, [](auto&, int32_t v) { TOption::SetFadeLum(v); }),
    // The map time is stored as a signed 16-bit value: none (65535) becomes -1.
    Opt("MapTime",         19, 0, kLo, kHi, [](auto&) { return int32_t{static_cast<int16_t>(Hooks().mapTime())}; },
     [](auto&, int32_t v) { if (v != -1) Hooks().setMapTime(v); }),
    Opt("MapSutar",        12, 0, INT16_MIN, INT16_MAX, [](auto&) { return int32_t{TOption::MapSutar}; },
     [](auto&, int32_t v) { TOption::SetMapSutar(static_cast<int16_t>(v)); }),
};
// clang-format on

}  // namespace

// The span points at the file's own static table, so it stays valid after the call.
std::span<const TIniKey<TOptionRead>> TOption::Keys() { return kKeys; }

int TOption::Load(const char* file) {
  TIniFile ini;
  if (!ini.LoadPacked(file)) {
    DebugLog("TOption::Load(%s) Failed", file);
    return 0;
  }
  TOptionRead read;
  ReadIniKeys<TOptionRead>(ini, kSection, kKeys, read);
  ini.Close();
  // Comes after the rows are applied so that the controls show the new values; a failed load
  // returns earlier and does not refresh them.
  Hooks().refreshScreen();
  return 1;
}

int TOption::Save(const char* file) {
  TIniFile ini;
  // The existing file is loaded first because the rows cover one section only, and they are
  // written into what was read.
  if (!ini.LoadPacked(file)) {
    DebugLog("TOption::Save(%s) Failed", file);
    return 0;
  }
  // An empty record is enough here: the getters ignore their argument and read TOption's statics
  // or the hooks.
  WriteIniKeys<TOptionRead>(ini, kSection, kKeys, TOptionRead{});
  return ini.SavePacked();
}
