// The options record of the game, read directly by every subsystem. So far it holds what the
// sound, the music streams, the resource libraries and the effects read; the other options,
// and loading and saving them with a game, come with the option screens and the game flow.
#pragma once

#include <cstdint>

class TOption {
 public:
  static int SoundEffect;  // 0: sound effects are not played
  static int MusicEffect;  // 0: music streams are silent
  static int MuiscVolume;  // music stream volume, hundredths of a decibel
  static int SoundVolume;  // added to every sound's volume, hundredths of a decibel
  static int MP3;          // 0: music streams play WAV files, anything else MP3 files (Game.ini)
  static int LockFrame;    // non-zero holds the play and panel states to 40 frames a second (Game.ini)
  static int DynamicLoad;  // 0: sprite, image and shadow files are read whole at load, else at first need
  static int ShadowTrans;  // shadows darken what lies under them behind the depth test; 0: plain black
  static int16_t MapSutar; // saturation offset of the map picture and the sprites
  static int ShowLight;    // characters' light halos
  static int ShowEffect;   // weather particles
  static int MainLum;      // main light level, 0 to 31
  static int FadeLum;      // fade level, 0 (black) to 31 (full)
  // Set when FadeLum falls to 0, cleared when it reaches 31; while set the play, duel and panel
  // screens darken the whole back buffer by FadeLum / 32.
  static int Dimmed;
  static int ShowFog;      // cloud mode: 0 fading out, 1 fading in, 2 off, 3 shown
  static int ShowLittleMap;  // the little map window is open
  // A trap's script closed the little map for the player; the script runner opens it again.
  static int LittleMapClosedByScript;
  // An explicit time colour of the map (0, 0, 0: none); the map's time setters keep it.
  static int16_t MapTimeColorR, MapTimeColorG, MapTimeColorB;

  // MusicEffect = v; 0 stops the music stream, anything else resumes it.
  static void SetMusicEffect(int v);
  // MuiscVolume = v, and the music stream takes it.
  static void SetMusicVolume(int v);
  // v <= 0: FadeLum 0 and Dimmed set; 1 to 30: FadeLum v; v >= 31: FadeLum 31 and Dimmed
  // cleared. Then the snow takes the level (TWeather::SetBrightness).
  static void SetFadeLum(int v);
  // Store only.
  static void SetSoundEffect(int v) { SoundEffect = v; }
  static void SetSoundVolume(int v) { SoundVolume = v; }
  static void SetMp3(int v) { MP3 = v; }
  static void SetDynamicLoad(int v) { DynamicLoad = v; }
  static void SetShadowTrans(int v) { ShadowTrans = v; }
};
