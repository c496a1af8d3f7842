// A map object: a thing that stands on a tile without being a character. Its Kind says what it
// does every frame:
//   0 loop      the animation loops
//   1 box       opens (animation command 1: plays forward once) and closes (2: backward once);
//               stays on its last or first frame; blocks walking (0x60)
//   2 ground    a temporary ground object: Count drops every 300 ms; at 0 it fades out over 31
//               update ticks of the play state and is freed
//   3 sound     no image: WavFile plays looped, its volume and pan following the camera
//   4 ambient   no image: WavFile plays once now and then (1 in 500 update ticks)
//   5 static    nothing; blocks walking (0x40)
//   6 hazard    loops as Kind 0; a character standing on its tile takes its Damage
// Objects come from the map file's 48-byte records, from object files (INI, one "OBJ%03d"
// section per object) and from a template INI in \ini\obj (section "INIT"), with the same keys:
//   ObjName ObjFile WavFile ScriptFile Kind Dir Lum MapX MapY Damage Frame OnBottom Die TranLevel
//   Count
// ObjFile names the object-resource INI of its picture (world/objects/objres.h).
#pragma once

#include <cstdint>
#include <span>

#include "engine/data/inirecord.h"
#include "world/objects/objres.h"

class TDataFile;
class TIniFile;

class TObj {
 public:
  static constexpr int kNameSize = 32;
  static constexpr uint32_t kMapRecordSize = 48;
  static constexpr int kDefaultCount = 100;
  enum Kind : int16_t { kLoop = 0, kBox = 1, kGround = 2, kSound = 3, kAmbient = 4, kStatic = 5, kHazard = 6 };
  enum AnimCommand : int16_t { kAnimNone = 0, kAnimForward = 1, kAnimBackward = 2 };

  // Every field as at construction (Count 100), with its slot number (0 leaves it free). Holds no
  // references afterwards; what it held must have been freed.
  void Reset(int slot);
  int IsLive() const { return m_sSlot != 0; }
  int GetSlot() const { return m_sSlot; }

  // The keys of an object file's section. Load sets the timer tick to 0.
  void Load(const TIniFile& ini, const char* section);
  void Save(TIniFile& ini, const char* section) const;
  // The keys of an object file's section, in the order Save writes them; Load reads them in the
  // same order.
  static std::span<const TIniKey<TObj>> Keys();
  // The 48-byte record of the map file: ObjFile (32 bytes, cut to 31 characters), Lum, Dir, Kind
  // (u8 each), one byte not read, x and y offset (i16), MapX, MapY (u32). 1, or 0 on a short read.
  int ReadMapRecord(TDataFile& file);

  // Live objects: the picture (not for Kinds 3 and 4), the sound, the current frame from Frame
  // (one at or past the frames of a direction starts at 0) and the height in tiles.
  void LoadResources();
  // Releases the old sound and loads WavFile from \sound; Kind 3 starts playing it looped.
  void LoadSound();
  // Live objects: the tile mark, picture and sound go; the slot becomes free.
  void Free();
  // Live objects: moves the tile mark from the tile it was on (if any) to (x, y).
  void SetPos(int x, int y);
  // Dir = dir when it is below the image's direction count, else 0 (live objects).
  void SetDir(int dir);
  // Live objects: the script runner's owner object becomes this slot, the map's script directory
  // is selected and ScriptFile is queued (TScriptRunner).
  void RunScript();
  void Relight();
  // The value Map::GetBlock gives for the object's tile: 0x60 for a box, 0x40 for a static
  // object, 0 for every other Kind.
  int GetBarrier() const;
  // One frame of the object's Kind (live objects).
  void Update();
  // Shadow, then the picture at the tile's screen position plus the offsets, shaded by the tile's
  // light offset and the main light level: outlined under the mouse cursor, translucent at
  // TranLevel while dying (live objects).
  void Draw();

  // The timer of Kind 2 starts at now.
  void StartTimer();

  int GetKind() const { return m_sKind; }
  void SetKind(int kind) { m_sKind = static_cast<int16_t>(kind); }
  int GetLum() const { return m_sLum; }
  int GetDir() const { return m_sDir; }
  int GetHeightTiles() const { return m_sHeight; }
  int GetAnimCommand() const { return m_sAnimCmd; }
  void SetAnimCommand(int command) { m_sAnimCmd = static_cast<int16_t>(command); }
  int GetSound() const { return m_sSound; }
  int GetVoice() const { return m_sVoice; }
  int GetMapX() const { return m_nMapX; }
  int GetMapY() const { return m_nMapY; }
  int GetOnBottom() const { return m_nOnBottom; }
  int GetOffsetX() const { return m_sOffX; }
  int GetOffsetY() const { return m_sOffY; }
  int GetDamage() const { return m_nDamage; }
  const char* GetName() const { return m_szObjName; }
  const char* GetObjFile() const { return m_szObjFile; }
  const char* GetWavFile() const { return m_szWavFile; }
  const char* GetScriptFile() const { return m_szScriptFile; }
  void SetScriptFile(const char* file);
  const ObjRes& GetRes() const { return m_Res; }
  int GetCount() const { return m_nCount; }
  int GetDie() const { return m_byDie; }
  int GetTranLevel() const { return m_byTranLevel; }

 protected:
  // A copy of the template's fields into a free slot: no picture, sound or tile mark of its own.
  void CopyFrom(const TObj& other, int slot);

  int16_t m_sSlot = 0;
  int16_t m_sKind = 0;
  int16_t m_sLum = 0;
  int16_t m_sDir = 0;
  int16_t m_sHeight = 0;
  int16_t m_sAnimCmd = 0;
  int16_t m_sSound = 0;
  int16_t m_sVoice = -1;  // the voice that plays the sound, -1 none
  int16_t m_sFrame = 0;
  int32_t m_nMapX = 0;
  int32_t m_nMapY = 0;
  int32_t m_nOnBottom = 0;
  int16_t m_sOffX = 0;
  int16_t m_sOffY = 0;
  int32_t m_nDamage = 0;
  char m_szObjName[kNameSize] = {};
  char m_szObjFile[kNameSize] = {};
  char m_szWavFile[kNameSize] = {};
  char m_szScriptFile[kNameSize] = {};
  ObjRes m_Res;
  uint32_t m_dwTick = 0;
  int32_t m_nCount = kDefaultCount;
  uint8_t m_byDie = 0;
  uint8_t m_byTranLevel = 0;
  bool m_bOnMap = false;

 private:
  void PlaySound(int loop);
  void FollowSound();
  void FreeSound();
  void UpdateGround();

  friend class TObjSet;
};

// The record new objects are copied from (TObjSet::AddObj).
class TObjTemplate : public TObj {
 public:
  static constexpr int kSlot = 200;

  // Frees the picture it held, reads section "INIT" of the file in \ini\obj with slot 200 and
  // loads its picture. 1 when the picture loaded (resources loaded), else 0.
  int LoadIni(const char* file);
  int IsResLoaded() const { return m_dwResLoaded != 0; }

 private:
  uint32_t m_dwResLoaded = 0;
};
