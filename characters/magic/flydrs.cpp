/*
 * Reads flight definitions from their ini files, holds the pictures and sounds they name, and
 * keeps them in a pool shared by name. FlyDrsLib::Load returns the slot already holding a name or
 * fills the first free one through FlyDrs::Load, which clears the record, reads the keys, picks an
 * image library for each phase and takes its handles. Drawing and sound calls then work from those
 * handles, and Free must give them back before the record is cleared. Slot 0 is never filled, so 0
 * serves as the failure answer throughout, and a slot's serial tells holders when its definition
 * has changed.
 */
#include "characters/magic/flydrs.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "engine/display/depthview.h"
#include "engine/display/draw16.h"
#include "engine/resources/mpclib.h"
#include "engine/resources/rle16.h"
#include "engine/shell/debuglog.h"
#include "engine/sound/wavlib.h"
#include "platform/ascii.h"
#include "world/map/map.h"
#include "world/objects/objpaths.h"

FlyDrsLib gc_FlyDrsLib;

namespace {

constexpr const char kInit[] = "Init";

int32_t Int(const TIniFile& ini, const char* key, int32_t def) {
  // Preset, so the default also stands if GetInt leaves the value untouched.
  int32_t v = def;
  ini.GetInt(kInit, key, def, &v);
  return v;
}

// A missing key gives an empty string, which the loading below takes as no picture, no sound or no
// vanish file.
void Text(const TIniFile& ini, const char* key, char* out, int n) { ini.GetString(kInit, key, "", out, n); }

// "rpc" at the end of the name, in any case.
bool EndsInRpc(const char* name) {
  const size_t n = std::strlen(name);
  // The length is tested first, since a shorter name would put the start of the view before the
  // string.
  return n >= 3 && plat::EqualNoCaseAscii(std::string_view(name + n - 3, 3), "rpc");
}

std::string PictureDir() {
  std::string dir = gc_GamePath.Get("Gfx");
  dir += "\\";
  dir += gc_GamePath.Get("Character");
  return dir + "\\";
}

}  // namespace

// ---- FlyDrs ------------------------------------------------------------------------------------

void FlyDrs::Reset() {
  // The empty name is what makes IsLoaded() false and the slot free for the pool.
  m_szFile[0] = 0;
  m_szVanishFile[0] = 0;
  m_dwMoveKind = m_dwSpecialKind = m_dwRegion = m_dwAlphaBlend = m_dwLifeFrame = 0;
  m_dwSpeed = 4;
  m_dwFlyingLum = 16;
  m_dwVanishLum = 24;
  m_dwWaitFrame = 2;
  m_nSoundVoice = 0;
  m_sXOffset = m_sYOffset = 0;
  m_dwOnly = m_dwMouseDir = m_dwCastDir = m_dwBeforeCasterShow = m_dwUseEffect = 0;
  m_wShockRange = m_wShockTime = m_wSpecialDamage = 0;
  m_dwSpLifeTime = 0;
  m_wSpInterval = 75;
  m_wAttackDir = 0;
  m_dwRle = 0;
  m_wSpecialFlag = 0;
  m_nVariant = 0;
  // This only forgets the handles. Free() releases them before it calls Reset(); clearing first
  // would leave them held in their libraries.
  for (Phase& p : m_Phase) p = Phase{};
}

void FlyDrs::Free() {
  for (Phase& p : m_Phase) {
    if (p.image) {
      // The handle is a slot number in one of two libraries, so it must go back to the one that
      // issued it.
      if (p.rle)
        gc_Rle16Lib.Release(static_cast<int>(p.image));
      else
        gc_ImgLib.Release(static_cast<int>(p.image));
    }
    if (p.wav) gc_WavLib.Release(static_cast<int>(p.wav));
  }
  Reset();
}

void FlyDrs::LoadPicture(Phase& p, int rle) {
  // Kept beside the handle, because the three phases of one definition may use different
  // libraries.
  p.rle = rle ? 1 : 0;
  if (!p.picture[0]) return;
  const std::string path = PictureDir() + p.picture;
  p.image = static_cast<uint32_t>(rle ? gc_Rle16Lib.Load(path.c_str(), 2) : gc_ImgLib.Load(path.c_str()));
}

int FlyDrs::Load(const char* file, int level) {
  // Clearing first means a failed load leaves an empty record and not the previous definition.
  Free();
  if (!file || !*file) return 0;
  TIniFile ini;
  {
    // The scope ends with this block, before the pictures and sounds are loaded by their own
    // paths.
    TDataDirScope dir("\\ini\\magic");
    // The pool knows a definition by its whole name: one that cannot be kept whole is not read.
    if (std::strlen(file) >= sizeof m_szFile || !ini.Load(file)) {
      DebugLog("FlyDrs::Load(%s) Fail", file);
      return 0;
    }
  }
  // From here on IsLoaded() is true and the pool can find the record by this name.
  std::snprintf(m_szFile, sizeof m_szFile, "%s", file);
  ReadIniIntAs(ini, kInit, "MoveKind", 0, m_dwMoveKind);
  const int32_t random = Int(ini, "Random", 0);
  m_nVariant = random ? Random(random) : 0;
  ReadIniIntAs(ini, kInit, "SpecialKind", 0, m_dwSpecialKind);
  ReadIniIntIn(ini, kInit, "Speed", 4, m_dwSpeed);
  ReadIniIntAs(ini, kInit, "Only", 0, m_dwOnly);
  ReadIniIntIn(ini, kInit, "Region", 0, m_dwRegion);
  // The damage the objects carry: a negative one heals, and the field keeps its 32 bits as they are.
  ReadIniIntAs(ini, kInit, "UseEffect", 0, m_dwUseEffect);
  ReadIniIntIn(ini, kInit, "AlphaBlend", 0, m_dwAlphaBlend);
  ReadIniIntIn(ini, kInit, "FlyingLum", 16, m_dwFlyingLum);
  ReadIniIntIn(ini, kInit, "VanishLum", 24, m_dwVanishLum);
  ReadIniIntAs(ini, kInit, "MouseDir", 0, m_dwMouseDir);
  ReadIniIntAs(ini, kInit, "CastDir", 0, m_dwCastDir);
  ReadIniIntAs(ini, kInit, "BeforeCasterShow", 0, m_dwBeforeCasterShow);
  ReadIniIntIn(ini, kInit, "WaitFrame", 2, m_dwWaitFrame);
  ReadIniIntIn(ini, kInit, "LifeFrame", 0, m_dwLifeFrame);
  Text(ini, "StartImage", m_Phase[kStart].picture, kNameSize);
  Text(ini, "StartSound", m_Phase[kStart].sound, kNameSize);
  Text(ini, "VanishFile", m_szVanishFile, sizeof m_szVanishFile);

  // The name is built in one static buffer, so each result must be used before the next call
  // overwrites it. Variant 2 turns "XOffset" into "XOffset02".
  auto variant = [&](const char* key) {
    static char name[48];
    if (m_nVariant > 0)
      std::snprintf(name, sizeof name, "%s%02d", key, m_nVariant);
    else
      std::snprintf(name, sizeof name, "%s", key);
    return name;
  };
  Text(ini, variant("FlyingImage"), m_Phase[kFlying].picture, kNameSize);
  Text(ini, variant("FlyingSound"), m_Phase[kFlying].sound, kNameSize);
  Text(ini, variant("VanishImage"), m_Phase[kVanish].picture, kNameSize);
  Text(ini, variant("VanishSound"), m_Phase[kVanish].sound, kNameSize);
  ReadIniIntIn(ini, kInit, variant("XOffset"), 0, m_sXOffset);
  ReadIniIntIn(ini, kInit, variant("YOffset"), 0, m_sYOffset);

  ReadIniIntIn(ini, kInit, "ShockRange", 0, m_wShockRange);
  ReadIniIntIn(ini, kInit, "ShockTime", 0, m_wShockTime);
  ReadIniIntIn(ini, kInit, "AttackDir", 0, m_wAttackDir);
  ReadIniIntIn(ini, kInit, "SpInterval", 75, m_wSpInterval);
  ReadIniIntIn(ini, kInit, "SpLifeTime", 0, m_dwSpLifeTime);
  ReadIniIntIn(ini, kInit, "SpecialDamage", 0, m_wSpecialDamage);
  ReadIniIntAs(ini, kInit, "SpecialFlag", 0, m_wSpecialFlag);
  if (level) {
    char section[24];
    std::snprintf(section, sizeof section, "Level%d", level);
    // The value just read from Init serves as the default, so a level without its own LifeFrame
    // keeps the general one.
    ReadIniIntIn(ini, section, "LifeFrame", static_cast<int32_t>(m_dwLifeFrame), m_dwLifeFrame);
  }

  // Pictures: a start picture ending in "rpc" makes both moving phases run-length images, and so
  // does a flying picture ending in "rpc" when the start picture did not decide it. Each phase
  // keeps the library it went to, which its draw and release use.
  m_dwRle = m_Phase[kStart].picture[0] && EndsInRpc(m_Phase[kStart].picture) ? 1 : 0;
  LoadPicture(m_Phase[kStart], static_cast<int>(m_dwRle));
  // With a start picture "a.mpc" and a flying picture "b.rpc", the start phase has already gone to
  // the image library and only the flying phase becomes run-length.
  if (m_Phase[kFlying].picture[0] && !m_dwRle) m_dwRle = EndsInRpc(m_Phase[kFlying].picture) ? 1 : 0;
  LoadPicture(m_Phase[kFlying], static_cast<int>(m_dwRle));
  LoadPicture(m_Phase[kVanish], 1);

  for (Phase& p : m_Phase) {
    // A phase without a sound keeps handle 0, which the sound methods and Free() take as nothing
    // to do.
    if (!p.sound[0]) continue;
    const std::string path = std::string("\\sound\\") + p.sound;
    p.wav = static_cast<uint32_t>(gc_WavLib.Load(path.c_str()));
  }

  // This has to follow the picture loading: a LifeFrame of 0 becomes the flying picture's frames
  // per direction, and stays 0 when there is no such picture.
  if (!m_dwLifeFrame) m_dwLifeFrame = static_cast<uint32_t>(PictureFrames(kFlying));
  return 1;
}

int FlyDrs::HasPicture(int phase) const { return phase >= 0 && phase < kPhases && m_Phase[phase].image != 0; }

int FlyDrs::PictureIsRle(int phase) const { return phase >= 0 && phase < kPhases && m_Phase[phase].rle; }

const char* FlyDrs::PictureName(int phase) const { return phase >= 0 && phase < kPhases ? m_Phase[phase].picture : ""; }

const char* FlyDrs::SoundName(int phase) const { return phase >= 0 && phase < kPhases ? m_Phase[phase].sound : ""; }

int FlyDrs::PictureDirs(int phase) const {
  // HasPicture also checks the phase's range, so the indexing below cannot leave the array.
  if (!HasPicture(phase)) return 0;
  const int slot = static_cast<int>(m_Phase[phase].image);
  return m_Phase[phase].rle ? gc_Rle16Lib.GetDirCount(slot) : gc_ImgLib.GetDirCount(slot);
}

int FlyDrs::PictureFrames(int phase) const {
  if (!HasPicture(phase)) return 0;
  const int slot = static_cast<int>(m_Phase[phase].image);
  return m_Phase[phase].rle ? gc_Rle16Lib.GetDirFrames(slot) : gc_ImgLib.GetDirFrames(slot);
}

int FlyDrs::PictureInterval(int phase) const {
  if (!HasPicture(phase)) return 0;
  const int slot = static_cast<int>(m_Phase[phase].image);
  return m_Phase[phase].rle ? gc_Rle16Lib.GetInterval(slot) : gc_ImgLib.GetInterval(slot);
}

void FlyDrs::Draw(int phase, int x, int y, int frame, int depth) const {
  if (!HasPicture(phase)) return;
  const Phase& p = m_Phase[phase];
  const int slot = static_cast<int>(p.image);
  if (p.rle) {
    const TDepthView& view = g_DepthView;
    gc_Rle16Lib.DrawDepth(slot, x, y + 16, frame, view.values, depth, view.columns, view.rows);
    return;
  }
  // Replaces x and y with the image's own draw position; run-length pictures have returned before
  // this.
  gc_ImgLib.GetDrawPos(slot, &x, &y);
  if (m_dwAlphaBlend) {
    // The alpha level is global, so it is put back after the draw; otherwise later alpha draws
    // would inherit this definition's level.
    const uint32_t before = g_dwAlphaLevel;
    SetAlphaLevel(static_cast<int>(m_dwAlphaBlend));
    gc_ImgLib.DrawAlpha(slot, x, y, frame, depth);
    SetAlphaLevel(static_cast<int>(before));
  } else {
    gc_ImgLib.DrawDepth(slot, x, y, frame, depth);
  }
}

void FlyDrs::PlaySound(int phase, int x, int y, int loop) {
  if (phase < 0 || phase >= kPhases || !m_Phase[phase].wav) return;
  // One voice is kept for the whole definition, not per phase or per object, so a newly started
  // sound replaces the one SetSoundPos can move.
  m_nSoundVoice =
      gc_WavLib.Play(static_cast<int>(m_Phase[phase].wav), loop, Map.GetSoundPan(x, y), Map.GetSoundVolume(x, y));
}

void FlyDrs::SetSoundPos(int phase, int x, int y) const {
  // A negative voice is taken as no sound playing, and there is nothing to move.
  if (phase < 0 || phase >= kPhases || !m_Phase[phase].wav || m_nSoundVoice < 0) return;
  gc_WavLib.SetPosition(static_cast<int>(m_Phase[phase].wav), m_nSoundVoice, x, y);
}

// ---- FlyDrsLib ---------------------------------------------------------------------------------

void FlyDrsLib::FreeSlot(int slot) {
  m_Drs[slot].Free();
  m_dwCount[slot] = 0;
  // Serial 0 marks a free slot, so a holder comparing its remembered serial sees that the
  // definition is gone.
  m_dwSerial[slot] = 0;
}

int FlyDrsLib::Find(const char* name) const {
  if (!name || !*name) return 0;
  // The comparison is exact, including case: "A.ini" and "a.ini" would take two slots.
  for (int i = 1; i < kSlots; ++i)
    if (m_Drs[i].IsLoaded() && std::strcmp(m_Drs[i].File(), name) == 0) return i;
  return 0;
}

int FlyDrsLib::Load(const char* name, int level) {
  if (!name || !*name) return 0;
  // A held definition comes back as it is: level is not applied again, and its variant stays the
  // one drawn at first load.
  if (const int held = Find(name)) return held;
  for (int i = 1; i < kSlots; ++i) {
    if (m_Drs[i].IsLoaded()) continue;
    if (!m_Drs[i].Load(name, level)) {
      FreeSlot(i);
      return 0;
    }
    // Loading does not count as a reference; the count rises only through AddRef and AddRefSlot.
    m_dwCount[i] = 0;
    m_dwSerial[i] = m_dwNextSerial++;
    // When the 32-bit counter wraps it skips 0, which is kept for free slots.
    if (!m_dwNextSerial) m_dwNextSerial = 1;
    return i;
  }
  return 0;
}

// An unknown name gives slot 0, which AddRefSlot ignores.
void FlyDrsLib::AddRef(const char* name) { AddRefSlot(Find(name)); }

void FlyDrsLib::Release(const char* name) {
  // The count is not consulted, so the slot is emptied even while objects refer to it;
  // TFlySet::UpdateOne ends an object that finds its definition gone.
  if (const int slot = Find(name)) FreeSlot(slot);
}

void FlyDrsLib::FreeAll() {
  for (int i = 1; i < kSlots; ++i) FreeSlot(i);
}

FlyDrs* FlyDrsLib::Get(int slot) { return Valid(slot) && m_Drs[slot].IsLoaded() ? &m_Drs[slot] : nullptr; }
