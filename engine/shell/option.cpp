#include "engine/shell/option.h"

#include "engine/effects/weather.h"
#include "engine/sound/music.h"

int TOption::SoundEffect = 1;
int TOption::MusicEffect = 1;
int TOption::MuiscVolume = 0;
int TOption::SoundVolume = 0;
int TOption::MP3 = 0;
int TOption::LockFrame = 1;
int TOption::DynamicLoad = 1;
int TOption::ShadowTrans = 1;
int16_t TOption::MapSutar = 0;
int TOption::ShowLight = 0;
int TOption::ShowEffect = 0;
int TOption::MainLum = 31;
int TOption::FadeLum = 31;
int TOption::Dimmed = 0;
int TOption::ShowFog = 2;
int TOption::ShowLittleMap = 0;
int TOption::LittleMapClosedByScript = 0;
int16_t TOption::MapTimeColorR = 0;
int16_t TOption::MapTimeColorG = 0;
int16_t TOption::MapTimeColorB = 0;

void TOption::SetMusicEffect(int v) {
  MusicEffect = v;
  if (v == 0) gc_Music.Stop();
  else gc_Music.Resume();
}

void TOption::SetMusicVolume(int v) {
  MuiscVolume = v;
  gc_Music.SetVolume(v);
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
