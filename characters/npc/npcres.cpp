/*
 * Turns a character's INI resource file into numbers of loaded sprites, overlays, shadows and
 * sounds, one set per action slot, and takes the frame timing of the current action from them.
 * Names are read first and loaded afterwards, so changing stance means copying names in and then
 * reloading the slots. A slot is released before its numbers are overwritten, which keeps the
 * shared libraries' counts even. The loading steps share one data directory and set it before they
 * load; only the reload of a single slot puts the former one back.
 */
#include "characters/npc/npcres.h"

#include <cstring>
#include <string>

#include "characters/npc/playerlink.h"
#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/paths.h"
#include "engine/resources/mpclib.h"
#include "engine/resources/rle16.h"
#include "engine/resources/shd.h"
#include "engine/sound/wavlib.h"
#include "platform/system.h"

namespace {

// A path that isn't set becomes an empty string, because a std::string can't be built from a null
// pointer.
std::string PathDir(const char* key) {
  const char* dir = gc_GamePath.Get(key);
  return dir ? dir : "";
}
std::string ResDir() { return PathDir("Set") + "\\NpcRes"; }
std::string PictureDir() { return PathDir("Gfx") + "\\" + PathDir("Character"); }

bool IsOdd(uint32_t kind) { return kind & 1; }

// The slot whose sprite and sound a slot number shows: the fading slots show the stand slot's.
int BaseSlot(int slot) { return slot >= 0 && slot < NpcRes::kSlots ? slot : int{NpcRes::kStand}; }

// Slots 0, 2, 3, 4 and the fight sections that stand in for them.
constexpr int kStanceSlots[4] = {NpcRes::kStand, NpcRes::kWalk, NpcRes::kRun, NpcRes::kJump};
// Paired by index with kStanceSlots: entry 2 is RunFight, for slot 3.
constexpr const char* kFightSections[4] = {"StandFight", "WalkFight", "RunFight", "JumpFight"};

}  // namespace

// Overwrites the slot numbers, so loaded slots must be released first, as ReleaseAll does; the
// constructor has nothing loaded yet.
void NpcRes::Reset() {
  m_bLoaded = 0;
  std::memset(m_Pic, 0, sizeof(m_Pic));
  std::memset(m_Shade, 0, sizeof(m_Shade));
  std::memset(m_Sound, 0, sizeof(m_Sound));
  std::memset(m_FightPic, 0, sizeof(m_FightPic));
  std::memset(m_FightShade, 0, sizeof(m_FightShade));
  std::memset(m_NormalPic, 0, sizeof(m_NormalPic));
  std::memset(m_NormalShade, 0, sizeof(m_NormalShade));
  m_bStances = 0;
  m_sSlot = 0;
  m_wFrame = 0;
  m_dwFrameTick = 0;
  m_sVoice = kNoVoice;
  m_wDirections = 8;
  m_wFrames = m_wFrames2 = 0;
  m_dwInterval = m_dwBaseInterval = 1;
  m_bQuick = 0;
  m_bTrail = 0;
  m_wOutlined = 0;
  m_wFade = 31;
  std::memset(m_wTrailFrame, 0, sizeof(m_wTrailFrame));
  std::memset(m_wTrailImage, 0, sizeof(m_wTrailImage));
  std::memset(m_nTrailX, 0, sizeof(m_nTrailX));
  std::memset(m_nTrailY, 0, sizeof(m_nTrailY));
  m_wTrailIndex = m_wTrailEnd = 0;
  m_bTrailStopping = 0;
}

void NpcRes::ReadSection(const TIniFile& ini, const char* section, int slot) {
  ini.GetString(section, "Image", "", m_Pic[slot].image, sizeof(m_Pic[slot].image));
  ini.GetString(section, "ImageEx", "", m_Pic[slot].imageEx, sizeof(m_Pic[slot].imageEx));
  ini.GetString(section, "Shade", "", m_Shade[slot].shade, sizeof(m_Shade[slot].shade));
  ini.GetString(section, "Sound", "", m_Sound[slot].sound, sizeof(m_Sound[slot].sound));
}

// An empty Image makes the fallback replace all four values, not just the picture: a Walk section
// with a Sound but no Image ends up with WalkFight's sound, or none.
void NpcRes::ReadSection(const TIniFile& ini, const char* section, const char* fallback, int slot) {
  ReadSection(ini, section, slot);
  if (!m_Pic[slot].image[0]) ReadSection(ini, fallback, slot);
}

int NpcRes::Load(const char* file) {
  SetDataDir(ResDir());
  std::string name = file ? file : "";
  // The player's character picks its file by the player's state; while that hook is not set, the
  // plain name is used.
  if (m_dwKind == 3 && gc_PlayerLink.playerState)
    MakeNumberedFileName(name, static_cast<int16_t>(gc_PlayerLink.playerState()));
  TIniFile ini;
  if (name.empty() || !ini.Load(name.c_str())) return 0;
  // The release waits until the file has opened, so a failed load keeps the old pictures. It must
  // also come before the sections are read, since its Reset would wipe the new names.
  if (m_bLoaded) ReleaseAll();

  ReadSection(ini, "Stand", "StandFight", kStand);
  ReadSection(ini, "Stand1", "StandFight", kStand1);
  // Kind 7 is odd too, but returns before the stance sets are read: m_bStances stays 0 and
  // SetFight finds no other names to switch to.
  if (m_dwKind == 7) {
    ReadSection(ini, "Attack", kAttack);
    ReadSection(ini, "Attack1", kAttack1);
    ReadSection(ini, "Hurt", kHurt);
    ReadSection(ini, "Defend", kDefend);
    ReadSection(ini, "Death", kDeath);
    LoadAll();
    return 1;
  }
  if (m_dwKind == 2 || m_dwKind == 4 || m_dwKind == 6) {
    ReadSection(ini, "Run", "RunFight", kRun);
    if (m_dwKind == 6) ReadSection(ini, "Jump", kJump);
  }
  ReadSection(ini, "Walk", "WalkFight", kWalk);
  if (m_dwKind == 3) {
    ReadSection(ini, "Magic", kMagic);
    char(*table)[32] = gc_PlayerLink.magicRes ? gc_PlayerLink.magicRes() : nullptr;
    if (table) {
      static constexpr const char* kVariants[4] = {"Magic", "Magic1", "Magic2", "Magic3"};
      for (int v = 0; v < 4; ++v) {
        // Four rows of the table per variant: Magic2 (v = 2) starts at row 8, with Image in 8,
        // ImageEx in 9, Shade in 10 and Sound in 11.
        char(*e)[32] = table + v * 4;
        ini.GetString(kVariants[v], "Image", "", e[0], 32);
        ini.GetString(kVariants[v], "ImageEx", "", e[1], 32);
        ini.GetString(kVariants[v], "Shade", "", e[2], 32);
        ini.GetString(kVariants[v], "Sound", "", e[3], 32);
      }
    }
  }
  if (IsOdd(m_dwKind)) {
    static constexpr struct {
      const char* section;
      int slot;
    } kCombat[] = {{"Jump", kJump},       {"Run", kRun},   {"Attack", kAttack}, {"Attack1", kAttack1},
                   {"Attack2", kAttack2}, {"Hurt", kHurt}, {"Defend", kDefend}, {"Death", kDeath}};
    for (const auto& c : kCombat) ReadSection(ini, c.section, c.slot);
  } else if (m_dwKind == 4) {
    ReadSection(ini, "Death", kDeath);
  }
  if (IsOdd(m_dwKind)) {
    for (int i = 0; i < 4; ++i) {
      // Copied after the fallback was applied, so a character without a Stand image has
      // StandFight's as its normal one. Nothing is loaded yet, so only the names in these copies
      // are of use later.
      m_NormalPic[i] = m_Pic[kStanceSlots[i]];
      m_NormalShade[i] = m_Shade[kStanceSlots[i]];
      // No Sound is read for the fight set: a slot keeps its normal sound in both stances.
      ini.GetString(kFightSections[i], "Image", "", m_FightPic[i].image, 32);
      ini.GetString(kFightSections[i], "ImageEx", "", m_FightPic[i].imageEx, 32);
      ini.GetString(kFightSections[i], "Shade", "", m_FightShade[i].shade, 32);
    }
    m_bStances = 1;
  }
  LoadAll();
  return 1;
}

// Overwrites the slot's numbers without releasing them, so the slot must be empty or released. The
// data directory must already be the picture one.
void NpcRes::LoadSlotFiles(int slot) {
  Picture& p = m_Pic[slot];
  p.imageSlot = static_cast<int16_t>(gc_MpcLib.Load(p.image));
  p.imageExSlot = p.imageEx[0] ? static_cast<int16_t>(gc_Rle16Lib.Load(DataRelativeName(p.imageEx).c_str(), 1)) : 0;
  m_Shade[slot].shadeSlot = static_cast<int16_t>(gc_ShdLib.Load(m_Shade[slot].shade));
}

void NpcRes::LoadAll() {
  SetDataDir(PictureDir());
  // Stops at slot 12, as no section of the file fills the special slot 13. Pictures and sounds go
  // in separate passes because they lie in different directories.
  for (int i = 0; i <= kDeath; ++i) LoadSlotFiles(i);
  SetDataDir(PathDir("Sound"));
  for (int i = 0; i <= kDeath; ++i) m_Sound[i].soundSlot = static_cast<int16_t>(gc_WavLib.Load(m_Sound[i].sound));
  m_bLoaded = 1;
  SetAction(kStand, 1);
}

void NpcRes::SetFight(int on) {
  if (on) {
    for (int i = 0; i < 4; ++i) {
      // A fight section without an Image leaves its slot with the pictures it has, shadow and
      // overlay included.
      if (!m_FightPic[i].image[0]) continue;
      Picture& p = m_Pic[kStanceSlots[i]];
      std::memcpy(p.image, m_FightPic[i].image, sizeof(p.image));
      std::memcpy(p.imageEx, m_FightPic[i].imageEx, sizeof(p.imageEx));
      std::memcpy(m_Shade[kStanceSlots[i]].shade, m_FightShade[i].shade, sizeof(m_FightShade[i].shade));
    }
  } else if (m_bStances) {
    // Only the names go back: the slot numbers are those now loaded, which the reload releases.
    for (int i = 0; i < 4; ++i) {
      Picture& p = m_Pic[kStanceSlots[i]];
      std::memcpy(p.image, m_NormalPic[i].image, sizeof(p.image));
      std::memcpy(p.imageEx, m_NormalPic[i].imageEx, sizeof(p.imageEx));
      std::memcpy(m_Shade[kStanceSlots[i]].shade, m_NormalShade[i].shade, sizeof(m_NormalShade[i].shade));
    }
  }
  // The slots are loaded again even when no name changed. A slot with an empty Image is passed
  // over, except for the player's character.
  for (int slot : kStanceSlots)
    if (m_dwKind == 3 || m_Pic[slot].image[0]) ReloadSlot(slot);
}

void NpcRes::ReloadSlot(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  ReleaseSlot(slot);
  // A reload can come between other reads, so the data directory is put back afterwards.
  const std::string previous = GetDataDir();
  SetDataDir(PictureDir());
  LoadSlotFiles(slot);
  SetDataDir(PathDir("Sound"));
  m_Sound[slot].soundSlot = static_cast<int16_t>(gc_WavLib.Load(m_Sound[slot].sound));
  SetDataDir(previous);
  // Compared with the action itself, not its base slot: reloading the stand slot during a fade
  // leaves the fade's interval of 20 alone.
  if (slot == m_sSlot) RestartClock();
}

void NpcRes::ReleaseSlot(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  // Must come before the numbers are zeroed, since StopSound finds the sound by its slot number. A
  // fade shows the stand slot, so releasing that slot stops the sound too.
  if (slot == BaseSlot(m_sSlot)) StopSound();
  gc_MpcLib.Release(m_Pic[slot].imageSlot);
  gc_Rle16Lib.Release(m_Pic[slot].imageExSlot);
  gc_ShdLib.Release(m_Shade[slot].shadeSlot);
  gc_WavLib.Release(m_Sound[slot].soundSlot);
  // Zeroed so that a second release doesn't give back a reference the slot no longer holds.
  m_Pic[slot].imageSlot = m_Pic[slot].imageExSlot = 0;
  m_Shade[slot].shadeSlot = 0;
  m_Sound[slot].soundSlot = 0;
}

void NpcRes::ReleaseAll() {
  // The special action's slot too: a character removed in the middle of one keeps no picture.
  for (int i = 0; i < kSlots; ++i) ReleaseSlot(i);
  Reset();
}

void NpcRes::ApplyInterval(uint32_t base) {
  m_dwBaseInterval = base;
  // The test keeps the unsigned subtraction from wrapping: while quick, 60 gives 50 and 11 gives
  // 1, and 10 or less gives 1 as well.
  m_dwInterval = m_bQuick ? (base > 10 ? base - 10 : 1) : base;
}

// Leaves the frame number and its tick alone; SetAction sets those.
void NpcRes::RestartClock() {
  const int image = m_Pic[BaseSlot(m_sSlot)].imageSlot;
  m_wDirections = static_cast<uint16_t>(gc_MpcLib.GetDirCount(image));
  m_wFrames = m_wFrames2 = static_cast<uint16_t>(gc_MpcLib.GetDirFrames(image));
  ApplyInterval(static_cast<uint32_t>(gc_MpcLib.GetInterval(image)));
}

void NpcRes::SetAction(int slot, int stopSound) {
  // Has to run while m_sSlot still names the old action, or the wrong sound would be looked up.
  if (stopSound) StopSound();
  m_wFrame = 0;
  m_sSlot = static_cast<int16_t>(slot);
  m_dwFrameTick = plat::TickMs();
  if (slot >= 0 && slot < kSlots) {
    RestartClock();
  } else if (slot == kFadeOut) {
    // RestartClock sets the sprite's own interval, so the fade's 20 has to be applied after it.
    RestartClock();
    m_wFade = 31;
    ApplyInterval(20);
  } else if (slot == kFadeIn) {
    // The directions and frame count of the action before stay in force here; only the interval
    // and the fade level change.
    ApplyInterval(20);
    m_wFade = 0;
  }
}

// Fade slots give 0 here, unlike in BaseSlot.
int NpcRes::GetImage(int slot) const { return slot >= 0 && slot < kSlots ? m_Pic[slot].imageSlot : 0; }

void NpcRes::StopSound() {
  if (m_sVoice == kNoVoice) return;
  gc_WavLib.Stop(m_Sound[BaseSlot(m_sSlot)].soundSlot, m_sVoice);
  m_sVoice = kNoVoice;
}

void NpcRes::Quicken(int on) {
  m_bQuick = on ? 1 : 0;
  // Works from the kept base, so switching on twice shortens only once: 60, 50, 50, and 60 again
  // when off.
  ApplyInterval(m_dwBaseInterval);
}
