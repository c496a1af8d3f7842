// The flying objects: every magic, shot, thrown item and effect on the map is made of them.
// TFlySet (gc_FlySet) holds 200 TFlyObj slots (slot 0 unused). An object is born from a flight
// definition (FlyDrs in the pool gc_FlyDrsLib) by TFlySet::Launch, waits, plays its start
// picture, flies or stays as the definition's MoveKind says, strikes characters on its way
// (TNpc::BeHit, TNpc::ApplyEffects) and vanishes with its vanish picture, which may launch the
// definition's VanishFile from where it ended.
//
// Motion and waiting advance on the play state's draw tick (TGame's m_bUpdateDue); animation
// frames advance by the system tick. Directions of 32-direction flights turn in steps of 11.25
// degrees, 0 down, 8 left, 16 up, 24 right; a character direction c is 4c.
//
// proj.ini (LZPK-packed, beside the saved game): [Head] Count, then a section "PRO%d" (1, 2 ...)
// per living object in slot order: FileName and Level, Doing, Lum, Frame, ImgDir, FrmCount,
// Interval, CurX, CurY, SrcX, SrcY, DesX, DesY, MapX, MapY, ZOffset, Enemy, Damage, WaitFrame,
// LifeFrame, Launcher, Step, Count, XFactor, YFactor, AttackDir, SpecialKind, SpLifeTime,
// SpInterval, FlyDir, SpecialFlag. Missing keys read as 0, Level as 1.
#pragma once

#include <cstdint>
#include <string>

class FlyDrs;
class TNpc;

struct TFlyObj {
  uint16_t index = 0;  // own slot; 0 free
  int16_t Doing = 0;   // 0 start, 1 flying, 2 vanish
  int16_t Level = 0;
  int16_t Lum = 0;
  int16_t Frame = 0;
  uint32_t frameTime = 0;
  int16_t ImgDir = 0;
  uint8_t FlyDir = 0;
  int16_t picDirs = 0;
  uint16_t FrmCount = 0;
  uint16_t Interval = 0;
  int32_t Damage = 0;
  int32_t drs = 0;         // the definition's pool slot
  uint32_t drsSerial = 0;  // its load serial when taken: the definition is gone when it differs
  uint8_t AttackDir = 0;
  uint8_t Enemy = 0;
  uint16_t SpecialKind = 0;
  uint16_t SpecialDamage = 0;
  uint32_t SpLifeTime = 0;
  uint16_t SpInterval = 0;
  int32_t CurX = 0, CurY = 0;
  int32_t SrcX = 0, SrcY = 0;
  int32_t DesX = 0, DesY = 0;
  int32_t MapX = 0, MapY = 0;
  int16_t ZOffset = 0;
  int16_t Launcher = 0;
  uint16_t attached = 0;
  uint16_t WaitFrame = 0;
  uint16_t LifeFrame = 0;
  uint16_t tick = 0;
  uint16_t Step = 0;
  uint16_t Count = 0;
  int16_t XFactor = 0, YFactor = 0;
  uint16_t SpecialFlag = 0;
  uint32_t physical = 0;
  uint16_t lastHit = 0;
  uint16_t firstLevel = 0;
  uint8_t marked = 0;   // holds the flying-object mark of tile (MapX, MapY)
  uint8_t counted = 0;  // counted into the set's freeze count

  int IsLive() const { return index != 0; }
  // The definition, or null when it left the pool (or its slot was loaded again) since.
  FlyDrs* Drs() const;
  int MoveKind() const;
  // Removes the tile mark, frees the slot and sets the launcher's freeze counter to 0.
  void Free();
  // The picture direction of a vector for a picture of dirs directions.
  static int DirFromVector(int dx, int dy, int dirs);
  // The flight vector of a 32-direction (x doubled for the 2:1 view), 1024 = one unit.
  static void DirVector(int d, int16_t* x, int16_t* y);
};

class TFlySet {
 public:
  static constexpr int kCount = 200;
  static constexpr int kMaxFreeze = 100;

  // Launches a definition: 1, or 0 when it does not load, no object could be had or its line of
  // sight is blocked. caster: the character index; extra: the attached or aimed-at character;
  // physical: 1 for a weapon shot; source above 0 launches from that object's place.
  int Launch(const char* file, int level, int caster, int extra, int physical, int source);
  void Update();
  // Draws the first object on the tile shown before (BeforeCasterShow) or after the characters;
  // 1 when one was drawn. A marked tile with no object for either pass loses its mark.
  int DrawAtBefore(int x, int y);
  int DrawAtAfter(int x, int y);
  void Relight() const;
  void Clear();
  int CountLiving() const;
  int FindFree() const;
  int FindAt(int x, int y) const;
  int FindAtNamed(int x, int y, const char* file) const;
  int Save(const char* file) const;
  int Load(const char* file);
  // Reads proj.ini of a saved game's directory (a path below the root) as Load reads it, holding
  // something, without loading anything. What is there and does not read whole is a read fault
  // (engine/data/readfault.h).
  static void CheckSaved(const std::string& dir);

  // The aim of the next magic aimed at the mouse (screen pixels).
  void SetAimPoint(int x, int y) {
    m_wAimX = static_cast<uint16_t>(x);
    m_wAimY = static_cast<uint16_t>(y);
  }
  uint32_t GetFreezeCount() const { return m_dwFreeze; }
  // The freeze ends (a map load): the count becomes 0.
  void Unfreeze() { m_dwFreeze = 0; }

  TFlyObj& Obj(int i) { return m_Obj[i]; }
  const TFlyObj& Obj(int i) const { return m_Obj[i]; }

 private:
  friend struct TFlyObj;
  struct Pattern;
  int Create(int w, int d, int tileX, int tileY, int tilePlaced);
  void Init(TFlyObj& o, int w, int d);
  void InitPosition(TFlyObj& o, int tileX, int tileY, int tilePlaced);
  void EnterPhase(TFlyObj& o, int phase);
  void Vanish(TFlyObj& o);
  void Finish(TFlyObj& o);
  void UpdateOne(TFlyObj& o, int due);
  void Fly(TFlyObj& o, FlyDrs& d, int due, int stepped);
  void Straight(TFlyObj& o, FlyDrs& d);
  int StrikeArea(TFlyObj& o, int region, int allKinds);
  int StrikeTile(TFlyObj& o, int x, int y, int percent, int effects);
  void Strike(TFlyObj& o, TNpc& n, int32_t damage, int32_t special, int32_t life, int32_t interval, int effects);
  int Hostile(const TFlyObj& o, const TNpc& n) const;
  void MoveMark(TFlyObj& o);
  void Draw(TFlyObj& o);
  int DrawAt(int x, int y, int before);

  uint32_t m_dwLevel = 0;
  uint32_t m_dwCaster = 0;
  int32_t m_nDrs = 0;  // the definition of the launch in progress
  int32_t m_nExtra = 0, m_nPhysical = 0, m_nSource = 0;
  int32_t m_nFirstLevel = 0;
  uint32_t m_dwFreeze = 0;
  uint16_t m_wAimX = 0, m_wAimY = 0;
  TFlyObj m_Obj[kCount];
};

extern TFlySet gc_FlySet;
