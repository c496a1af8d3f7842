// The options record of the game, read directly by every subsystem: switches and levels that
// the player sets on the option screen, light and fade levels that scripts change, and a few
// engine settings from Game.ini. It lives in section [Option] of the working game.ini, so every
// save slot carries its own options: Save writes them at every save and Load reads and applies
// them at every load. What an option changes above the engine (the map's light, saturation and
// time, the play screen's skip target) goes through g_GameLayers.options (engine/shell/layers.h).
#pragma once

#include <cstdint>
#include <span>

#include "engine/data/inirecord.h"

// [Option]'s keys are rows of TIniKey (engine/data/inirecord.h) over this record: the options are
// TOption's own statics, so a row reads its number into `read` and hands it to the option's
// setter (`take`), in the rows' steps, and a save writes what the option's getter gives
// (`written`), in the rows' order.
struct TOptionRead {
  int32_t read = 0;
};

class TOption {
 public:
  static int ShadowTrans;  // shadows darken what lies under them behind the depth test; 0: plain black
  static int PlayerTrans;  // kept and saved; nothing else reads it
  static int DynamicLoad;  // 0: sprite, image and shadow files are read whole at load, else at first need
  static int FillBackBuf;  // kept and saved; nothing else reads it
  static int AutoSkipFrm;  // automatic frame skipping of the play and duel screens
  static int SoundEffect;  // 0: sound effects are not played
  static int MusicEffect;  // 0: music streams are silent
  static int MuiscVolume;  // music stream volume, hundredths of a decibel
  static int SoundVolume;  // added to every sound's volume, hundredths of a decibel
  static int ShowPeopleBoard;  // the coloured boards of characters
  static int ShowLight;    // characters' light halos
  static int ShowEffect;   // weather particles; also allows ShowLight
  // Set when FadeLum falls to 0, cleared when it reaches 31; while set the play, duel and panel
  // screens darken the whole back buffer by FadeLum / 32.
  static int Dimmed;
  static int MainLum;        // main light level, 0 to 31
  static int FadeLum;        // fade level, 0 (black) to 31 (full)
  static int ShowLittleMap;  // the little map window is open
  // A trap's script closed the little map for the player; the script runner opens it again.
  static int LittleMapClosedByScript;
  static int MP3;           // 0: music streams play WAV files, anything else MP3 files (Game.ini)
  static int ShowFog;       // cloud mode: 0 fading out, 1 fading in, 2 off, 3 shown
  static int LockFrame;     // non-zero holds the play and panel states to 40 frames a second (Game.ini)
  static int ShowDamage;    // damage numbers over characters
  static int16_t MapSutar;  // saturation offset of the map picture and the sprites
  // An explicit time colour of the map (0, 0, 0: none); the map's time setters keep it.
  static int16_t MapTimeColorR, MapTimeColorG, MapTimeColorB;
  // The memory mode of Game.ini is the display's (SetMemoryMode, engine/display/ddraw.h).

  // ShowLight = v while ShowEffect is on, else 0.
  static void SetShowLight(int v);
  // ShowPeopleBoard = v; the people-board colours become (200, 200, 0) and (200, 60, 60), or
  // both black for 0.
  static void SetShowPeopleBoard(int v);
  // MusicEffect = v; 0 stops the music stream, anything else resumes it.
  static void SetMusicEffect(int v);
  // MuiscVolume = v, and the music stream takes it.
  static void SetMusicVolume(int v);
  // 0 to 31 becomes MainLum (other values keep it); the map takes MainLum in every case.
  static void SetMainLum(int v);
  // v <= 0: FadeLum 0 and Dimmed set; 1 to 30: FadeLum v; v >= 31: FadeLum 31 and Dimmed
  // cleared. Then the snow takes the level (TWeather::SetBrightness).
  static void SetFadeLum(int v);
  // MapSutar = v, and the map and the sprites take it.
  static void SetMapSutar(int16_t v);
  // Store only.
  static void SetSoundEffect(int v) { SoundEffect = v; }
  static void SetSoundVolume(int v) { SoundVolume = v; }
  static void SetMp3(int v) { MP3 = v; }

  // Reads [Option] of the game.ini at file (plain or LZPK) and applies it in a fixed order:
  // the switches and levels with their setters, SkipFrameNum 0 to 3 as the play screen's skip
  // target, ShowFog, ShowLight, ShowEffect and ShowDamage stored as they are, MainLum and
  // FadeLum, the map time (unless -1) and the time colour (when any part is not 0). A key that
  // is missing takes its default (ShowEffect 1, although the record starts with 0). A file that
  // cannot be read logs "TOption::Load(%s) Failed" and changes nothing. 1 or 0.
  static int Load(const char* file);
  // Writes the 22 keys of [Option] into the existing game.ini at file, LZPK-packed; FadeLum is
  // always stored as 31 and a MainLum below 1 as 31. A file that cannot be read logs
  // "TOption::Save(%s) Failed" and is not written (nor created). 1 or 0.
  static int Save(const char* file);
  // The rows Load and Save walk, in the order Save writes them.
  static std::span<const TIniKey<TOptionRead>> Keys();
};
