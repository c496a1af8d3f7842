// The pictures and sounds of one character, embedded in its record: for each of 14 action slots
// a sprite (Image, MPC), an optional 16-bit overlay (ImageEx, RPC), a shadow (Shade, SHD) and a
// sound (Sound, WAV), read from a resource INI file in "<Set>\NpcRes" (sections Stand, Stand1,
// Walk, Run, Jump, Attack, Attack1, Attack2, Magic, Hurt, Defend, Death, and the fight stance's
// StandFight, WalkFight, RunFight, JumpFight), with the frame clock of the current action.
// Sprites, overlays and shadows are read from "<Gfx>\<Character>", sounds from "<Sound>". The
// pictures live in the shared resource libraries, which count references: every load here is
// matched by a release in ReleaseSlot, ReleaseAll or a reload.
#pragma once

#include <cstdint>

class TIniFile;

class NpcRes {
 public:
  static constexpr int kSlots = 14;
  // Action slots.
  // clang-format off
  enum : int {
    kStand = 0, kStand1 = 1, kWalk = 2, kRun = 3, kJump = 4, kAttack = 5, kAttack1 = 6,
    kAttack2 = 7, kMagic = 9, kHurt = 10, kDefend = 11, kDeath = 12, kSpecial = 13,
    kFadeOut = 16, kFadeIn = 18,  // the stand image fading out and in (frame clock only)
  };
  // clang-format on

  struct Picture {
    char image[32];
    char imageEx[32];
    int16_t imageSlot;
    int16_t imageExSlot;
  };
  struct Shade {
    char shade[32];
    int16_t shadeSlot;
  };
  struct Sound {
    char sound[32];
    int16_t soundSlot;
  };

  NpcRes() { Reset(); }

  // Loaded 0, the frame clock at its start (8 directions, interval 1, fade level 31), every
  // name, slot number and trail entry zeroed. Nothing is released. The Kind stays.
  void Reset();
  void SetKind(uint32_t kind) { m_dwKind = kind; }
  uint32_t GetKind() const { return m_dwKind; }
  int IsLoaded() const { return m_bLoaded; }

  // Reads the resource file by the Kind (Stand and Stand1 for all, with StandFight in place of
  // an empty Image; Walk but for spawners; Run for Kinds 2, 4, 6 and the odd Kinds; Jump for
  // Kind 6 and the odd Kinds; attacks, Hurt, Defend and Death for the odd Kinds; Death for Kind
  // 4; Magic for the player's character; the fight set for the odd Kinds), releasing what was
  // loaded before, then loads every picture, shadow and sound and shows the stand action. 1 when
  // the INI file opened; 0 leaves everything as it was.
  int Load(const char* file);
  // Switches slots 0, 2, 3, 4 between the fight stance's pictures and the normal ones, and
  // loads the switched slots again.
  void SetFight(int on);
  // Releases a slot (below 14) and loads its names again; the current slot restarts its clock.
  void ReloadSlot(int slot);
  // Releases the slot's sprite, overlay, shadow and sound and zeroes their numbers.
  void ReleaseSlot(int slot);
  // Releases every slot and resets the record.
  void ReleaseAll();

  // Frame 0 of the slot from now, with the directions, frames and interval of its sprite (slot
  // 16: slot 0's sprite, fade level 31, interval 20; slot 18: interval 20, fade level 0). With
  // stopSound the playing sound stops first.
  void SetAction(int slot, int stopSound);
  // The slot's sprite number; 0 when the slot has no picture (the action does not exist).
  int GetImage(int slot) const;
  // Stops the current action's sound.
  void StopSound();
  // The boost's quicker animation: while on, every frame interval is 10 ms shorter (never below
  // 1 ms); off gives the sprite's own interval back.
  void Quicken(int on);

  int GetSlot() const { return m_sSlot; }
  int GetFrame() const { return m_wFrame; }
  int GetDirections() const { return m_wDirections; }
  int GetFrames() const { return m_wFrames; }
  uint32_t GetInterval() const { return m_dwInterval; }
  const Picture& GetPicture(int slot) const { return m_Pic[slot]; }
  const Shade& GetShade(int slot) const { return m_Shade[slot]; }
  const Sound& GetSound(int slot) const { return m_Sound[slot]; }

 private:
  void ReadSection(const TIniFile& ini, const char* section, int slot);
  void ReadSection(const TIniFile& ini, const char* section, const char* fallback, int slot);
  void LoadSlotFiles(int slot);
  void LoadAll();
  void RestartClock();
  void ApplyInterval(uint32_t base);

  uint32_t m_dwKind = 0;
  uint32_t m_bLoaded = 0;
  Picture m_Pic[kSlots];
  Shade m_Shade[kSlots];
  Sound m_Sound[kSlots];
  Picture m_FightPic[4];  // StandFight, WalkFight, RunFight, JumpFight: for slots 0, 2, 3, 4
  Shade m_FightShade[4];
  Picture m_NormalPic[4];  // the normal stance's slots 0, 2, 3, 4 while the fight pictures are in
  Shade m_NormalShade[4];
  uint32_t m_bStances = 0;  // the normal and fight sets were read
  int16_t m_sSlot = 0;
  uint16_t m_wFrame = 0;
  uint32_t m_dwFrameTick = 0;
  int16_t m_sVoice = -1;  // the sound layer's "not played"
  uint16_t m_wDirections = 8;
  uint16_t m_wFrames = 0;
  uint16_t m_wFrames2 = 0;
  uint32_t m_dwInterval = 1;
  uint32_t m_dwBaseInterval = 1;  // the interval before the boost's quickening
  uint32_t m_bQuick = 0;
  uint32_t m_bTrail = 0;
  uint16_t m_wOutlined = 0;
  uint16_t m_wFade = 31;
  uint16_t m_wTrailFrame[10];
  uint16_t m_wTrailImage[10];
  int32_t m_nTrailX[10];
  int32_t m_nTrailY[10];
  uint16_t m_wTrailIndex = 0;
  uint16_t m_wTrailEnd = 0;
  uint32_t m_bTrailStopping = 0;
};
