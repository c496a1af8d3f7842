// Flight definitions: FlyDrs is one file of \ini\magic loaded with its pictures and sounds (the
// look and behaviour of a magic, a shot, a thrown item or an effect); FlyDrsLib (gc_FlyDrsLib)
// is the one pool of 100 of them (slot 0 unused), shared by the flying objects and the magic
// list by name.
//
// A definition's keys are in section Init. With Random = n (not 0) one variant v = Random(n) is
// drawn when it loads; for v > 0 FlyingImage, FlyingSound, VanishImage, VanishSound, XOffset and
// YOffset are read as "<key>%02d" of v (FlyingImage02), for v = 0 under their plain names. The
// variant holds while the definition stays in the pool. Pictures come from <Gfx>\<Character>:
// RPC run-length images (a name ending in "rpc", any case) or MPC images; the vanish picture is
// always an RPC image. Sounds come from \sound.
//
// A definition is known by its whole file name, of up to 63 characters (the longest a vanish
// file can name); a longer name is refused.
#pragma once

#include <cstdint>

class FlyDrs {
 public:
  static constexpr int kNameSize = 32;  // picture and sound names
  static constexpr int kFileSize = 64;  // the definition's file name, with its end
  // The three phases of a flight.
  enum : int { kStart = 0, kFlying = 1, kVanish = 2, kPhases = 3 };

  FlyDrs() = default;
  ~FlyDrs() = default;
  FlyDrs(const FlyDrs&) = delete;
  FlyDrs& operator=(const FlyDrs&) = delete;

  // Frees the record and reads the file (the level's section "Level%d" may set LifeFrame when
  // level is not 0). A file that does not open, or whose name is longer than 63 characters,
  // logs "FlyDrs::Load(%s) Fail": 0.
  int Load(const char* file, int level);
  // Gives back its pictures and sounds and clears the record.
  void Free();
  int IsLoaded() const { return m_szFile[0] != 0; }

  // Draws a phase's frame at screen (x, y) with depth: run-length pictures depth-tested at
  // (x, y + 16); MPC images at their draw position, alpha-blended at AlphaBlend when it is not
  // 0, else depth-tested.
  void Draw(int phase, int x, int y, int frame, int depth) const;
  // Plays a phase's sound at the pan and volume of tile (x, y) and keeps its voice.
  void PlaySound(int phase, int x, int y, int loop);
  // Moves the kept voice of a phase's sound to world pixel (x, y).
  void SetSoundPos(int phase, int x, int y) const;

  // A phase's picture: its directions, frames per direction and interval (0 without a picture).
  int HasPicture(int phase) const;
  int PictureDirs(int phase) const;
  int PictureFrames(int phase) const;
  int PictureInterval(int phase) const;
  // Whether the phase's picture is a run-length image.
  int PictureIsRle(int phase) const;
  const char* PictureName(int phase) const;
  const char* SoundName(int phase) const;

  const char* File() const { return m_szFile; }

  char m_szFile[kFileSize] = {};
  char m_szVanishFile[kFileSize] = {};
  uint32_t m_dwMoveKind = 0;
  uint32_t m_dwSpecialKind = 0;
  uint32_t m_dwSpeed = 4;
  uint32_t m_dwRegion = 0;
  uint32_t m_dwAlphaBlend = 0;
  uint32_t m_dwFlyingLum = 16;
  uint32_t m_dwVanishLum = 24;
  uint32_t m_dwWaitFrame = 2;
  uint32_t m_dwLifeFrame = 0;
  int32_t m_nSoundVoice = 0;  // the voice of the last sound started
  int16_t m_sXOffset = 0;
  int16_t m_sYOffset = 0;
  uint32_t m_dwOnly = 0;
  uint32_t m_dwMouseDir = 0;
  uint32_t m_dwCastDir = 0;
  uint32_t m_dwBeforeCasterShow = 0;
  uint32_t m_dwUseEffect = 0;
  uint16_t m_wShockRange = 0;
  uint16_t m_wShockTime = 0;
  uint16_t m_wSpecialDamage = 0;
  uint32_t m_dwSpLifeTime = 0;
  uint16_t m_wSpInterval = 75;
  uint16_t m_wAttackDir = 0;
  uint32_t m_dwRle = 0;  // 1 when the start or flying picture is a run-length image
  uint16_t m_wSpecialFlag = 0;
  int32_t m_nVariant = 0;  // the variant drawn at load

 private:
  struct Phase {
    char picture[kNameSize] = {};
    uint32_t image = 0;
    uint32_t rle = 0;  // the library that holds image: 1 run-length, 0 MPC images
    char sound[kNameSize] = {};
    uint32_t wav = 0;
  };
  void Reset();
  void LoadPicture(Phase& p, int rle);

  Phase m_Phase[kPhases];
};

class FlyDrsLib {
 public:
  static constexpr int kSlots = 100;  // slots 1 to 99 hold definitions

  // 0 for an empty name; the slot already holding the name (as it was first loaded); else the
  // first free slot loaded with FlyDrs::Load. 0 when that fails or the pool is full.
  int Load(const char* name, int level);
  // The slot holding the name exactly, or 0.
  int Find(const char* name) const;
  // One more reference of the named definition (a flying object read back from a save).
  void AddRef(const char* name);
  // Frees the named definition at once, whatever its count.
  void Release(const char* name);
  // Frees slots 1 to 99 and zeroes the counts.
  void FreeAll();

  // The definition of a slot, or null for a slot out of range or free.
  FlyDrs* Get(int slot);
  // The load serial of a slot: changes whenever the slot is freed or loaded again, so a holder
  // of a slot can tell that its definition is gone (0 for a free slot).
  uint32_t Serial(int slot) const { return Valid(slot) ? m_dwSerial[slot] : 0; }
  int GetRefCount(int slot) const { return Valid(slot) ? static_cast<int>(m_dwCount[slot]) : 0; }
  // Raises a slot's count (the flying objects count their launches).
  void AddRefSlot(int slot) {
    if (Valid(slot) && m_Drs[slot].IsLoaded()) ++m_dwCount[slot];
  }

 private:
  static bool Valid(int slot) { return slot >= 1 && slot < kSlots; }
  void FreeSlot(int slot);

  FlyDrs m_Drs[kSlots];
  uint32_t m_dwCount[kSlots] = {};
  uint32_t m_dwSerial[kSlots] = {};
  uint32_t m_dwNextSerial = 1;
};

extern FlyDrsLib gc_FlyDrsLib;
