// The pictures and sounds of one character, embedded in its record: for each of 14 action slots a
// sprite (Image, MPC), an optional 16-bit overlay (ImageEx, RPC), a shadow (Shade, SHD) and a
// sound (Sound, WAV), the alternative pictures of the fight stance, the frame clock of the current
// action, the draws of its frame and the after-image trail.
//
// Resource file, in "<Set>\NpcRes" (plain or LZPK): one section per action with the keys Image,
// ImageEx, Shade and Sound (at most 31 characters each):
//
//   slot 0 Stand, 1 Stand1 (both StandFight when their Image is empty), 2 Walk (WalkFight),
//   3 Run (RunFight), 4 Jump, 5 Attack, 6 Attack1, 7 Attack2, 9 Magic, 10 Hurt, 11 Defend,
//   12 Death; the fight stance StandFight, WalkFight, RunFight, JumpFight for slots 0, 2, 3, 4;
//   the player's magic variants Magic, Magic1, Magic2, Magic3.
//
// Which sections a Kind reads is given by Load. Slot 13 is the special action, loaded from a
// sprite file by LoadActionFile; 16 and 18 exist for the frame clock only: the stand picture
// fading out and in. Sprites, overlays and shadows are read from "<Gfx>\<Character>", sounds from
// "<Sound>"; the caller's data directory is kept. The pictures live in the shared resource
// libraries, which count references: every load here is matched by a release in ReleaseSlot,
// ReleaseAll or a reload.
#pragma once

#include <cstdint>

class TIniFile;

class NpcRes {
 public:
  static constexpr int kSlots = 14;
  static constexpr int kNameSize = 32;
  static constexpr int kTrail = 10;
  static constexpr int kMaxFade = 31;
  // Action slots.
  enum : int {
    kStand = 0,
    kStand1 = 1,
    kWalk = 2,
    kRun = 3,
    kJump = 4,
    kAttack = 5,
    kAttack1 = 6,
    kAttack2 = 7,
    kMagic = 9,
    kHurt = 10,
    kDefend = 11,
    kDeath = 12,
    kSpecial = 13,
    kFadeOut = 16,
    kFadeIn = 18,  // the stand picture fading out and in (frame clock only)
  };

  struct Picture {
    char image[kNameSize];
    char imageEx[kNameSize];
    int16_t imageSlot;    // gc_MpcLib
    int16_t imageExSlot;  // gc_Rle16Lib
  };
  struct Shade {
    char shade[kNameSize];
    int16_t shadeSlot;  // gc_ShdLib
  };
  struct Sound {
    char sound[kNameSize];
    int16_t soundSlot;  // gc_WavLib
  };

  NpcRes() { Reset(); }

  // Loaded 0, the frame clock at its start (slot 0, frame 0, 8 directions, interval 1, fade level
  // 31), no voice, the trail off, every name, slot number and trail entry zeroed. Nothing is
  // released. The Kind stays.
  void Reset();
  void SetKind(uint32_t kind) { m_dwKind = kind; }
  uint32_t GetKind() const { return m_dwKind; }
  int IsLoaded() const { return static_cast<int>(m_bLoaded); }

  // Reads the resource file: Stand and Stand1 for every Kind; Kind 7 (spawner) Attack, Attack1,
  // Hurt, Defend, Death; the others Walk, Kinds 2, 4, 6 Run, Kind 6 Jump, Kind 3 Magic (and the
  // player's magic table); odd Kinds Jump, Run (no fallback), Attack, Attack1, Attack2, Hurt,
  // Defend, Death and the fight stance; Kind 4 Death. The player's character's file is numbered
  // with the player's state (TPlayer::m_sPlayerState) first. What was loaded before is released;
  // then every picture, shadow and sound is loaded and the stand action shown. 1 when the file
  // opened; 0 leaves everything as it was.
  int Load(const char* file);
  // The player's full reload (weapon or riding changed): the player's sections whatever the Kind,
  // the fight pictures in place when fight is set.
  void LoadPlayer(const char* file, int fight);
  // On: each fight picture that has an Image replaces its slot's pictures and shadow; off: the
  // normal stance's names come back. Then the player's character reloads slots 0, 2, 3, 4, other
  // characters those of them that have an Image.
  void SetFight(int on);
  // Slot 9 loaded again from its names (the player selected a magic).
  void ReloadMagic();
  // The names of the magic action (slot 9), before ReloadMagic.
  void SetMagicNames(const char* image, const char* imageEx, const char* shade, const char* sound);
  // Releases the slot (below 14) and loads file as its sprite, the same name ending in "shd" as
  // its shadow; no overlay and no sound. The current slot restarts its clock. 1 when the sprite
  // loaded.
  int LoadActionFile(int slot, const char* file);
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
  // True when the interval has passed since the frame last moved: the frame moves on (after the
  // last it is 0 again).
  bool Advance();
  // Advance, then for slot 16 the fade level falls by 4 (not below 0) and true once it is below
  // 1; for slot 18 it rises by 4 (not above 31) and true once it reaches 31; false otherwise and
  // whenever the frame did not move.
  bool AdvanceFade();
  // The current action shows that frame (0 when it has no frame count) until the clock moves.
  void SetFrame(int frame) { m_wFrame = static_cast<uint16_t>(frame >= 0 && frame < m_wFrames ? frame : 0); }
  // The boost's quicker animation: while on, every frame interval is 10 ms shorter, never below
  // 1 ms; off gives the sprite's own interval back.
  void Quicken(int on);

  // The after-image trail of the normal and flash draws: on, off (cleared), or ending after ten
  // more draws.
  void SetTrail(int on);
  void StopTrail();

  // Starts the current action's sound when none is playing (the voice is kept).
  void PlaySound(int loop, int pan, int volume);
  // Stops the voice of the sound that played and forgets it.
  void StopSound();
  // Places the playing voice at the tile (x, y).
  void UpdateSoundPos(int slot, int x, int y);

  // For the current slots below 13: the rise of the current frame above the anchor minus the
  // sprite's body height (the head's line); 0 otherwise.
  int GetHeadRise(int dir);

  // Draws of the current frame of direction dir (direction 0 when not below the direction count)
  // at the screen anchor (x, y) with a shade level and a depth value; the slot's overlay first
  // when it has one. The fading slots draw the stand picture without overlay.
  void DrawNormal(int x, int y, int dir, int level, int depth, uint16_t board);
  void DrawFlash(int x, int y, int dir, int level, int depth, uint16_t flash, uint16_t board);
  void DrawTinted(int x, int y, int dir, int level, int depth, int tint, uint16_t board);
  void DrawOutlinedTinted(int x, int y, int dir, int level, int depth, int tint);
  void DrawOutlined(int x, int y, int dir, int level, int depth);
  // Translucent by the global alpha level (the fade level while fading).
  void DrawAlpha(int x, int y, int dir, int level, int depth, uint16_t board);
  void DrawAlphaTinted(int x, int y, int dir, int level, int depth, int tint, uint16_t board);
  void DrawShadow(int x, int y, int dir, int level, int depth);

  int GetSlot() const { return m_sSlot; }
  int GetFrame() const { return m_wFrame; }
  int GetDirections() const { return m_wDirections; }
  int GetFrames() const { return m_wFrames; }
  uint32_t GetInterval() const { return m_dwInterval; }
  uint32_t GetFrameTick() const { return m_dwFrameTick; }
  int GetFade() const { return m_wFade; }
  void SetFade(int level) { m_wFade = static_cast<uint16_t>(level < 0 ? 0 : level > kMaxFade ? kMaxFade : level); }
  int GetVoice() const { return m_sVoice; }
  int GetOutlinedFrame() const { return m_wOutlined; }
  int IsTrailOn() const { return static_cast<int>(m_bTrail); }
  int GetTrailIndex() const { return m_wTrailIndex; }
  int GetTrailImage(int i) const { return i >= 0 && i < kTrail ? m_wTrailImage[i] : 0; }
  int GetTrailFrame(int i) const { return i >= 0 && i < kTrail ? m_wTrailFrame[i] : 0; }
  // Slots outside 0 to 13 give slot 0's records.
  const Picture& GetPicture(int slot) const { return m_Pic[Valid(slot) ? slot : 0]; }
  const Shade& GetShade(int slot) const { return m_Shade[Valid(slot) ? slot : 0]; }
  const Sound& GetSound(int slot) const { return m_Sound[Valid(slot) ? slot : 0]; }

 private:
  static bool Valid(int slot) { return slot >= 0 && slot < kSlots; }
  // The slot whose pictures the current slot shows: the fading slots show the stand slot's.
  int ShownSlot() const { return Valid(m_sSlot) ? m_sSlot : int{kStand}; }
  int FrameIndex(int dir) const;

  void ReadSection(const TIniFile& ini, const char* section, int slot);
  void ReadSection(const TIniFile& ini, const char* section, const char* fallback, int slot);
  void ReadMagic(const TIniFile& ini);
  void KeepNormalStance();
  void ReadFightStance(const TIniFile& ini);
  void PutFightStance();
  // Sprite, overlay and shadow of the slot from the picture directory (the data directory set).
  void LoadPictures(int slot);
  void LoadSound(int slot);
  void LoadAll();
  // The directions, frames and interval of the shown slot's sprite.
  void RestartClock();
  // Frame 0 from now, with RestartClock.
  void RestartAction();
  void ApplyInterval(uint32_t base);

  // The overlay of the shown slot, when it has one, before a draw of the sprite.
  void DrawOverlay(int x, int y, int frame, int depth);
  // Stores the drawn frame at the ring position, draws the ten stored images and moves on.
  void DrawTrail(int x, int y, int frame, int level, int depth);

  uint32_t m_dwKind = 0;
  uint32_t m_bLoaded = 0;
  Picture m_Pic[kSlots];
  Shade m_Shade[kSlots];
  Sound m_Sound[kSlots];
  Picture m_FightPic[4];  // StandFight, WalkFight, RunFight, JumpFight: for slots 0, 2, 3, 4
  Shade m_FightShade[4];
  Picture m_NormalPic[4];  // the normal stance's slots 0, 2, 3, 4 while the fight pictures are in
  Shade m_NormalShade[4];
  uint32_t m_bStances = 0;  // the normal stance was kept (odd Kinds, the player)
  int16_t m_sSlot = 0;
  uint16_t m_wFrame = 0;
  uint32_t m_dwFrameTick = 0;
  int16_t m_sVoice = -1;      // the sound layer's "not played"
  int16_t m_sVoiceSound = 0;  // the gc_WavLib slot that voice belongs to
  uint16_t m_wDirections = 8;
  uint16_t m_wFrames = 0;
  uint16_t m_wFrames2 = 0;
  uint32_t m_dwInterval = 1;
  uint32_t m_dwBaseInterval = 1;  // the sprite's own interval, before the boost's quickening
  uint32_t m_bQuick = 0;
  uint32_t m_bTrail = 0;
  uint16_t m_wOutlined = 0;
  uint16_t m_wFade = kMaxFade;
  uint16_t m_wTrailFrame[kTrail];
  uint16_t m_wTrailImage[kTrail];
  int32_t m_nTrailX[kTrail];
  int32_t m_nTrailY[kTrail];
  uint16_t m_wTrailIndex = 0;
  uint16_t m_wTrailEnd = 0;
  uint32_t m_bTrailStopping = 0;
};
