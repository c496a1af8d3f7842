/*
 * Turns a character's resource file into library references and runs the clock of the action on
 * show. Load or LoadPlayer reads names into the slot arrays, then LoadAll exchanges them for slot
 * numbers and starts the stand action. SetAction picks the current slot, and Advance or
 * AdvanceFade moves its frame when called. A stance or magic change rewrites names only; the
 * reload then releases the old numbers before loading again. The numbers stand for counted
 * references, so they must go through ReleaseSlot before anything overwrites them.
 */
#include "characters/npcres/npcres.h"

#include <cstring>
#include <string>

#include "characters/player/player.h"
#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/paths.h"
#include "engine/resources/mpclib.h"
#include "engine/resources/rle16.h"
#include "engine/resources/shd.h"
#include "engine/sound/wavlib.h"
#include "platform/system.h"
#include "world/objects/objpaths.h"

namespace {

// RPC overlays are read whole.
constexpr int kOverlayMode = 1;
constexpr int kFadeInterval = 20;

std::string PathDir(const char* key) {
  const char* dir = gc_GamePath.Get(key);
  return dir ? dir : "";
}
std::string ResDir() { return PathDir("Set") + "\\NpcRes"; }
std::string PictureDir() { return PathDir("Gfx") + "\\" + PathDir("Character"); }

bool IsOdd(uint32_t kind) { return (kind & 1) != 0; }

// Slots 0, 2, 3, 4 and the fight sections that stand in for them.
constexpr int kStanceSlots[4] = {NpcRes::kStand, NpcRes::kWalk, NpcRes::kRun, NpcRes::kJump};
// Index i means the same stance here, in kStanceSlots and in the m_Fight and m_Normal arrays: 2 is
// RunFight, slot 3.
constexpr const char* kFightSections[4] = {"StandFight", "WalkFight", "RunFight", "JumpFight"};
constexpr const char* kMagicSections[4] = {"Magic", "Magic1", "Magic2", "Magic3"};

// Cuts at 31 characters and ends the name itself, because strncpy writes no terminator when the
// source fills the whole length.
void CopyName(char* to, const char* from) {
  std::strncpy(to, from ? from : "", NpcRes::kNameSize - 1);
  to[NpcRes::kNameSize - 1] = 0;
}

// The player's riding and body variants have files of their own ("heroS01.ini").
void NumberWithPlayerState(std::string& name) { MakeNumberedFileName(name, gc_Player.m_sPlayerState); }

// A name that is no file: nothing is loaded for it.
bool Empty(const char* name) { return !name[0]; }

}  // namespace

// On a loaded record this would lose the slot numbers while their references are still held, so
// ReleaseAll empties the slots first.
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
  m_sVoiceSound = 0;
  m_wDirections = 8;
  m_wFrames = m_wFrames2 = 0;
  m_dwInterval = m_dwBaseInterval = 1;
  m_bQuick = 0;
  m_bTrail = 0;
  m_wOutlined = 0;
  m_wFade = kMaxFade;
  std::memset(m_wTrailFrame, 0, sizeof(m_wTrailFrame));
  std::memset(m_wTrailImage, 0, sizeof(m_wTrailImage));
  std::memset(m_nTrailX, 0, sizeof(m_nTrailX));
  std::memset(m_nTrailY, 0, sizeof(m_nTrailY));
  m_wTrailIndex = m_wTrailEnd = 0;
  m_bTrailStopping = 0;
}

// ---- Reading the resource file -------------------------------------------------------------------

void NpcRes::ReadSection(const TIniFile& ini, const char* section, int slot) {
  ini.GetString(section, "Image", "", m_Pic[slot].image, kNameSize);
  ini.GetString(section, "ImageEx", "", m_Pic[slot].imageEx, kNameSize);
  ini.GetString(section, "Shade", "", m_Shade[slot].shade, kNameSize);
  ini.GetString(section, "Sound", "", m_Sound[slot].sound, kNameSize);
}

// The fallback replaces the whole section: a Shade or Sound given beside an empty Image is
// overwritten too, with an empty string when the fallback lacks that key.
void NpcRes::ReadSection(const TIniFile& ini, const char* section, const char* fallback, int slot) {
  ReadSection(ini, section, slot);
  if (Empty(m_Pic[slot].image)) ReadSection(ini, fallback, slot);
}

void NpcRes::ReadMagic(const TIniFile& ini) {
  ReadSection(ini, "Magic", kMagic);
  // Each variant takes four rows of the table: Magic2 (v = 2) fills rows 8 to 11.
  char(*table)[kNameSize] = gc_Player.m_szMagicRes;
  for (int v = 0; v < 4; ++v) {
    char(*e)[kNameSize] = table + v * 4;
    ini.GetString(kMagicSections[v], "Image", "", e[0], kNameSize);
    ini.GetString(kMagicSections[v], "ImageEx", "", e[1], kNameSize);
    ini.GetString(kMagicSections[v], "Shade", "", e[2], kNameSize);
    ini.GetString(kMagicSections[v], "Sound", "", e[3], kNameSize);
  }
}

// Must run after the normal sections are read and before PutFightStance, or SetFight(0) would
// bring back fight names. Only the copied names are used later, not the slot numbers.
void NpcRes::KeepNormalStance() {
  for (int i = 0; i < 4; ++i) {
    m_NormalPic[i] = m_Pic[kStanceSlots[i]];
    m_NormalShade[i] = m_Shade[kStanceSlots[i]];
  }
  m_bStances = 1;
}

void NpcRes::ReadFightStance(const TIniFile& ini) {
  for (int i = 0; i < 4; ++i) {
    ini.GetString(kFightSections[i], "Image", "", m_FightPic[i].image, kNameSize);
    ini.GetString(kFightSections[i], "ImageEx", "", m_FightPic[i].imageEx, kNameSize);
    ini.GetString(kFightSections[i], "Shade", "", m_FightShade[i].shade, kNameSize);
  }
}

// Copies names, not whole structs: the slot numbers beside them still belong to the loaded
// pictures, and ReleaseSlot needs them. A stance without a fight Image keeps its normal picture.
void NpcRes::PutFightStance() {
  for (int i = 0; i < 4; ++i) {
    if (Empty(m_FightPic[i].image)) continue;
    Picture& p = m_Pic[kStanceSlots[i]];
    std::memcpy(p.image, m_FightPic[i].image, kNameSize);
    std::memcpy(p.imageEx, m_FightPic[i].imageEx, kNameSize);
    std::memcpy(m_Shade[kStanceSlots[i]].shade, m_FightShade[i].shade, kNameSize);
  }
}

int NpcRes::Load(const char* file) {
  std::string name = file ? file : "";
  if (m_dwKind == 3) NumberWithPlayerState(name);
  TIniFile ini;
  {
    TDataDirScope dir(ResDir());
    if (name.empty() || !ini.LoadPacked(name.c_str())) return 0;
  }
  // Comes after the file has opened, so a failed load keeps the old pictures. It empties the names
  // but keeps the Kind, which decides the sections below.
  if (m_bLoaded) ReleaseAll();

  ReadSection(ini, "Stand", "StandFight", kStand);
  ReadSection(ini, "Stand1", "StandFight", kStand1);
  // Kind 7 is odd too but leaves here without a kept stance, so SetFight(0) has no normal names to
  // restore for it.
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
  if (m_dwKind == 3) ReadMagic(ini);
  // A Kind 5 record reads Stand, Stand1 and Walk, then the eight sections below; a Kind 2 record
  // has only Stand, Stand1, Run and Walk.
  if (IsOdd(m_dwKind)) {
    static constexpr struct {
      const char* section;
      int slot;
    } kCombat[] = {{"Jump", kJump},       {"Run", kRun},   {"Attack", kAttack}, {"Attack1", kAttack1},
                   {"Attack2", kAttack2}, {"Hurt", kHurt}, {"Defend", kDefend}, {"Death", kDeath}};
    for (const auto& c : kCombat) ReadSection(ini, c.section, c.slot);
    KeepNormalStance();
    ReadFightStance(ini);
  } else if (m_dwKind == 4) {
    ReadSection(ini, "Death", kDeath);
  }
  LoadAll();
  return 1;
}

void NpcRes::LoadPlayer(const char* file, int fight) {
  std::string name = file ? file : "";
  NumberWithPlayerState(name);
  TIniFile ini;
  {
    TDataDirScope dir(ResDir());
    if (name.empty() || !ini.LoadPacked(name.c_str())) return;
  }
  if (m_bLoaded) ReleaseAll();
  ReadSection(ini, "Stand", "StandFight", kStand);
  ReadSection(ini, "Stand1", "StandFight", kStand1);
  ReadSection(ini, "Walk", "WalkFight", kWalk);
  ReadSection(ini, "Attack2", kAttack2);
  ReadMagic(ini);
  static constexpr struct {
    const char* section;
    int slot;
  } kRest[] = {{"Jump", kJump}, {"Run", kRun},       {"Attack", kAttack}, {"Attack1", kAttack1},
               {"Hurt", kHurt}, {"Defend", kDefend}, {"Death", kDeath}};
  for (const auto& c : kRest) ReadSection(ini, c.section, c.slot);
  KeepNormalStance();
  ReadFightStance(ini);
  // Done before LoadAll, so each of these slots is loaded once, with its final names. The normal
  // names are already kept for a later SetFight(0).
  if (fight) PutFightStance();
  LoadAll();
}

// ---- Loading and releasing the files -------------------------------------------------------------

void NpcRes::LoadPictures(int slot) {
  Picture& p = m_Pic[slot];
  p.imageSlot = static_cast<int16_t>(gc_MpcLib.Load(p.image));
  // Named from the root, so that characters of one overlay share its slot.
  p.imageExSlot =
      Empty(p.imageEx) ? 0 : static_cast<int16_t>(gc_Rle16Lib.Load(DataRelativeName(p.imageEx).c_str(), kOverlayMode));
  m_Shade[slot].shadeSlot = static_cast<int16_t>(gc_ShdLib.Load(m_Shade[slot].shade));
}

void NpcRes::LoadSound(int slot) {
  m_Sound[slot].soundSlot = static_cast<int16_t>(gc_WavLib.Load(m_Sound[slot].sound));
}

void NpcRes::LoadAll() {
  {
    TDataDirScope dir(PictureDir());
    // Stops at slot 12, as slot 13 is filled by LoadActionFile alone.
    for (int i = 0; i <= kDeath; ++i) LoadPictures(i);
  }
  {
    TDataDirScope dir(PathDir("Sound"));
    for (int i = 0; i <= kDeath; ++i) LoadSound(i);
  }
  m_bLoaded = 1;
  // Needs the sprites loaded, because the clock takes its directions, frames and interval from
  // them.
  SetAction(kStand, 1);
}

void NpcRes::SetFight(int on) {
  if (on) {
    PutFightStance();
  } else if (m_bStances) {
    // Only the names go back: the slot numbers are those loaded now, which the reload releases.
    for (int i = 0; i < 4; ++i) {
      Picture& p = m_Pic[kStanceSlots[i]];
      std::memcpy(p.image, m_NormalPic[i].image, kNameSize);
      std::memcpy(p.imageEx, m_NormalPic[i].imageEx, kNameSize);
      std::memcpy(m_Shade[kStanceSlots[i]].shade, m_NormalShade[i].shade, kNameSize);
    }
  }
  // Kind 3 reloads even a slot with an empty Image, which releases what that slot still held;
  // other Kinds leave such a slot alone.
  for (int slot : kStanceSlots)
    if (m_dwKind == 3 || !Empty(m_Pic[slot].image)) ReloadSlot(slot);
}

void NpcRes::SetMagicNames(const char* image, const char* imageEx, const char* shade, const char* sound) {
  CopyName(m_Pic[kMagic].image, image);
  CopyName(m_Pic[kMagic].imageEx, imageEx);
  CopyName(m_Shade[kMagic].shade, shade);
  CopyName(m_Sound[kMagic].sound, sound);
}

void NpcRes::ReloadMagic() { ReloadSlot(kMagic); }

void NpcRes::ReloadSlot(int slot) {
  if (!Valid(slot)) return;
  ReleaseSlot(slot);
  {
    TDataDirScope dir(PictureDir());
    LoadPictures(slot);
  }
  {
    TDataDirScope dir(PathDir("Sound"));
    LoadSound(slot);
  }
  // The old frame may lie beyond the new sprite's count and the clock still has the old sprite's
  // figures, so the action starts over.
  if (slot == m_sSlot) RestartAction();
}

int NpcRes::LoadActionFile(int slot, const char* file) {
  if (!Valid(slot)) return 0;
  ReleaseSlot(slot);
  Picture& p = m_Pic[slot];
  CopyName(p.image, file);
  p.imageEx[0] = 0;
  m_Sound[slot].sound[0] = 0;
  // The shadow: the same name with its last three characters replaced ("walk.mpc": "walk.shd").
  std::string shade = p.image;
  if (shade.size() >= 3) {
    shade.replace(shade.size() - 3, 3, "shd");
    CopyName(m_Shade[slot].shade, shade.c_str());
  } else {
    m_Shade[slot].shade[0] = 0;
  }
  {
    TDataDirScope dir(PictureDir());
    LoadPictures(slot);
  }
  if (slot == m_sSlot) RestartAction();
  return p.imageSlot != 0;
}

void NpcRes::ReleaseSlot(int slot) {
  if (!Valid(slot)) return;
  // A voice of the sound about to go is stopped while it still belongs to us.
  if (m_sVoice != kNoVoice && m_Sound[slot].soundSlot && m_Sound[slot].soundSlot == m_sVoiceSound) StopSound();
  gc_MpcLib.Release(m_Pic[slot].imageSlot);
  gc_Rle16Lib.Release(m_Pic[slot].imageExSlot);
  gc_ShdLib.Release(m_Shade[slot].shadeSlot);
  gc_WavLib.Release(m_Sound[slot].soundSlot);
  m_Pic[slot].imageSlot = m_Pic[slot].imageExSlot = 0;
  m_Shade[slot].shadeSlot = 0;
  m_Sound[slot].soundSlot = 0;
}

void NpcRes::ReleaseAll() {
  // The special action's slot too: a character removed in the middle of one keeps no picture.
  for (int i = 0; i < kSlots; ++i) ReleaseSlot(i);
  // Reset forgets the voice without stopping it, so a voice still playing has to be stopped first.
  StopSound();
  Reset();
}

// ---- The frame clock -----------------------------------------------------------------------------

void NpcRes::ApplyInterval(uint32_t base) {
  m_dwBaseInterval = base;
  // Compares before subtracting because the values are unsigned: 50 becomes 40, while 8 becomes 1
  // and does not wrap to a huge interval.
  m_dwInterval = m_bQuick ? (base > 10 ? base - 10 : 1) : base;
}

void NpcRes::Quicken(int on) {
  m_bQuick = on ? 1 : 0;
  // Starts from the stored base, so switching on twice still takes off 10 ms only once.
  ApplyInterval(m_dwBaseInterval);
}

void NpcRes::RestartAction() {
  m_wFrame = 0;
  m_dwFrameTick = plat::TickMs();
  RestartClock();
}

void NpcRes::RestartClock() {
  const int image = m_Pic[ShownSlot()].imageSlot;
  m_wDirections = static_cast<uint16_t>(gc_MpcLib.GetDirCount(image));
  m_wFrames = m_wFrames2 = static_cast<uint16_t>(gc_MpcLib.GetDirFrames(image));
  ApplyInterval(static_cast<uint32_t>(gc_MpcLib.GetInterval(image)));
}

void NpcRes::SetAction(int slot, int stopSound) {
  if (stopSound) StopSound();
  m_wFrame = 0;
  m_sSlot = static_cast<int16_t>(slot);
  m_dwFrameTick = plat::TickMs();
  if (Valid(slot)) {
    RestartClock();
  } else if (slot == kFadeOut) {
    RestartClock();
    m_wFade = kMaxFade;
    // Follows RestartClock, which would put the stand sprite's interval back. 20 becomes the base
    // as well, so a quickened fade steps every 10 ms.
    ApplyInterval(kFadeInterval);
  } else if (slot == kFadeIn) {
    ApplyInterval(kFadeInterval);
    m_wFade = 0;
  }
}

int NpcRes::GetImage(int slot) const { return Valid(slot) ? m_Pic[slot].imageSlot : 0; }

bool NpcRes::Advance() {
  const uint32_t now = plat::TickMs();
  // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is 32
  // ms.
  if (now - m_dwFrameTick < m_dwInterval) return false;
  ++m_wFrame;
  if (m_wFrame >= m_wFrames) m_wFrame = 0;
  // Counts from now, so a late call does not catch up: at interval 50, a call after 180 ms moves
  // one frame.
  m_dwFrameTick = now;
  return true;
}

bool NpcRes::AdvanceFade() {
  if (!Advance()) return false;
  if (m_sSlot == kFadeOut) {
    // From 31 the level runs 27, 23, 19, 15, 11, 7, 3, 0, so the eighth step answers true. The
    // test keeps the unsigned level from wrapping below 0.
    m_wFade = static_cast<uint16_t>(m_wFade > 4 ? m_wFade - 4 : 0);
    return m_wFade < 1;
  }
  if (m_sSlot == kFadeIn) {
    // From 0 the level climbs by 4 to 28, then stops at 31 where the sum would be 32: again eight
    // steps.
    m_wFade = static_cast<uint16_t>(m_wFade + 4 < kMaxFade ? m_wFade + 4 : kMaxFade);
    return m_wFade >= kMaxFade;
  }
  return false;
}

// ---- Sound ---------------------------------------------------------------------------------------

void NpcRes::PlaySound(int loop, int pan, int volume) {
  // A kept voice that has ended is no longer ours to wait for.
  if (m_sVoice != kNoVoice && gc_WavLib.IsPlaying(m_sVoiceSound, m_sVoice)) return;
  m_sVoice = kNoVoice;
  const int sound = m_Sound[ShownSlot()].soundSlot;
  if (!sound) return;
  const int voice = gc_WavLib.Play(sound, loop, pan, volume);
  if (voice < 0) return;  // nothing played: no voice to keep
  m_sVoice = static_cast<int16_t>(voice);
  // Kept with the voice because the current slot may change while it plays, and IsPlaying and Stop
  // need the sound it was started from.
  m_sVoiceSound = static_cast<int16_t>(sound);
}

void NpcRes::StopSound() {
  // Without a kept voice only the fields are cleared, so ReleaseAll can call this after
  // ReleaseSlot has already stopped the voice.
  if (m_sVoice != kNoVoice) gc_WavLib.Stop(m_sVoiceSound, m_sVoice);
  m_sVoice = kNoVoice;
  m_sVoiceSound = 0;
}
