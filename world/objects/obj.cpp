/*
 * Runs one object on the map, from its settings to its last frame. The settings come from an ini
 * section, a map record or another object; LoadResources then loads the picture and sound they
 * name, and SetPos marks the object's tile with its slot. On each frame Update animates, counts
 * down or plays sound by kind, and Draw shows the result. The slot and the tile's mark have to
 * agree, so moving and freeing change the object before they take the mark away.
 */
#include "world/objects/obj.h"

#include <cstring>
#include <string_view>

#include "characters/player/player.h"
#include "engine/data/datafile.h"
#include "engine/data/inifile.h"
#include "engine/data/inirecord.h"
#include "engine/display/blit.h"
#include "engine/display/draw16.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/option.h"
#include "engine/sound/wavlib.h"
#include "game/play/game.h"
#include "game/script/scriptrunner.h"
#include "platform/bytes.h"
#include "platform/system.h"
#include "world/map/map.h"
#include "world/objects/objpaths.h"

namespace {

// Kind 2 counts down every 300 ms.
constexpr uint32_t kGroundInterval = 300;
constexpr uint8_t kFadeStart = 31;
constexpr int kAmbientChance = 500;

// out has to hold kNameSize bytes. Longer text is cut to kNameSize - 1 characters, so the closing
// 0 always fits.
void CopyText(char* out, std::string_view text) {
  const size_t len = text.size() < TObj::kNameSize ? text.size() : TObj::kNameSize - 1;
  text.copy(out, len);
  out[len] = 0;
}

}  // namespace

void TObj::Reset(int slot) {
  *this = TObj();
  m_sSlot = static_cast<int16_t>(slot);
}

void TObj::CopyFrom(const TObj& other, int slot) {
  *this = other;
  m_sSlot = static_cast<int16_t>(slot);
  // The copy gives up what belongs to the other object: with its sound kept, both would release it
  // in FreeSound, and with its map mark kept, SetPos would take the other's mark off the tile. The
  // copy needs LoadResources of its own.
  m_Res.Forget();
  m_sSound = 0;
  m_sVoice = -1;
  m_bOnMap = false;
}

// ---- Files ---------------------------------------------------------------------------------------

std::span<const TIniKey<TObj>> TObj::Keys() {
  using K = TIniKey<TObj>;
  static const K kKeys[] = {
      {"ObjName", [](TObj& o) { return TIniField(o.m_szObjName); }},
      {"ObjFile", [](TObj& o) { return TIniField(o.m_szObjFile); }},
      {"WavFile", [](TObj& o) { return TIniField(o.m_szWavFile); }},
      {"ScriptFile", [](TObj& o) { return TIniField(o.m_szScriptFile); }},
      {"Kind", [](TObj& o) { return TIniField(o.m_sKind); }},
      {"Dir", [](TObj& o) { return TIniField(o.m_sDir); }},
      {"Lum", [](TObj& o) { return TIniField(o.m_sLum); }},
      {"MapX", [](TObj& o) { return TIniField(o.m_nMapX); }},
      {"MapY", [](TObj& o) { return TIniField(o.m_nMapY); }},
      {"Damage", [](TObj& o) { return TIniField(o.m_nDamage); }},
      // Read as the start frame; a save writes the frame the object shows.
      {"Frame", [](TObj& o) { return TIniField(o.m_sFrame); }, 0, "", INT32_MIN, INT32_MAX,
       [](const TObj& o) { return static_cast<int32_t>(o.m_Res.GetFrame()); }},
      {"OnBottom", [](TObj& o) { return TIniField(o.m_nOnBottom); }},
      {"Die", [](TObj& o) { return TIniField(o.m_byDie); }},
      {"TranLevel", [](TObj& o) { return TIniField(o.m_byTranLevel); }},
      {"Count", [](TObj& o) { return TIniField(o.m_nCount); }, kDefaultCount},
  };
  return kKeys;
}

void TObj::Load(const TIniFile& ini, const char* section) {
  ReadIniKeys(ini, section, Keys(), *this);
  Map.ClampToMap(m_nMapX, m_nMapY);
  m_dwTick = 0;
}

void TObj::Save(TIniFile& ini, const char* section) const { WriteIniKeys(ini, section, Keys(), *this); }

int TObj::ReadMapRecord(TDataFile& file) {
  uint8_t r[kMapRecordSize];
  if (file.Read(r, kMapRecordSize) != kMapRecordSize) return 0;
  // The name's 32 bytes need not hold a terminator.
  CopyText(m_szObjFile, std::string_view(reinterpret_cast<const char*>(r), strnlen(reinterpret_cast<const char*>(r), 32)));
  m_sLum = r[32];
  m_sDir = r[33];
  m_sKind = r[34];
  // The offsets are signed: the bytes F0 FF read as 0xFFF0 and become -16.
  m_sOffX = static_cast<int16_t>(plat::Le16(r + 36));
  m_sOffY = static_cast<int16_t>(plat::Le16(r + 38));
  m_nMapX = static_cast<int32_t>(plat::Le32(r + 40));
  m_nMapY = static_cast<int32_t>(plat::Le32(r + 44));
  Map.ClampToMap(m_nMapX, m_nMapY);
  return 1;
}

void TObj::SetScriptFile(const char* file) { CopyText(m_szScriptFile, file ? file : ""); }

// ---- Resources and life --------------------------------------------------------------------------

void TObj::LoadResources() {
  if (!IsLive()) return;
  if (m_sKind != kSound && m_sKind != kAmbient) m_Res.Load(m_szObjFile);
  LoadSound();
  m_Res.SetFrame(m_sFrame);
  m_sHeight = static_cast<int16_t>(m_Res.GetHeight() / 32);
}

void TObj::LoadSound() {
  FreeSound();
  if (m_szWavFile[0]) {
    TDataDirScope dir("\\sound");
    m_sSound = static_cast<int16_t>(gc_WavLib.Load(m_szWavFile));
  }
  // A kSound object starts looping here; kAmbient waits for Update to pick a moment.
  if (m_sSound && m_sKind == kSound) PlaySound(1);
}

void TObj::FreeSound() {
  if (m_sSound) {
    // The voice stops before the sound is released, and clearing both fields makes a second call
    // do nothing.
    if (m_sVoice >= 0) gc_WavLib.Stop(m_sSound, m_sVoice);
    gc_WavLib.Release(m_sSound);
  }
  m_sSound = 0;
  m_sVoice = -1;
}

void TObj::Free() {
  if (!IsLive()) return;
  // Free before the mark goes: the tile then points at another object standing there, never at
  // this one.
  m_sSlot = 0;
  if (m_bOnMap) Map.RemoveObj(m_nMapX, m_nMapY);
  m_bOnMap = false;
  m_Res.Free();
  FreeSound();
}

void TObj::SetPos(int x, int y) {
  if (!IsLive()) return;
  const int oldX = m_nMapX, oldY = m_nMapY;
  const bool marked = m_bOnMap;
  // Moved first, so that the old tile's mark passes to another object there, not to this one.
  m_nMapX = x;
  m_nMapY = y;
  if (marked) Map.RemoveObj(oldX, oldY);
  Map.AddObj(x, y, m_sSlot);
  m_bOnMap = true;
}

void TObj::SetDir(int dir) {
  if (!IsLive()) return;
  // A direction outside the loaded picture's range becomes 0, so this belongs after LoadResources.
  m_sDir = static_cast<int16_t>(dir >= 0 && dir < m_Res.GetDirCount() ? dir : 0);
}

void TObj::StartTimer() { m_dwTick = plat::TickMs(); }

void TObj::RunScript() {
  if (!IsLive()) return;
  gc_ScriptRunner.SetOwnerObj(m_sSlot);
  gc_ScriptRunner.SetMapScriptDir();
  gc_ScriptRunner.Push(m_szScriptFile);
}

void TObj::Relight() { Map.SpreadLight(m_nMapX, m_nMapY, m_sLum); }

int TObj::GetBarrier() const {
  switch (m_sKind) {
    case kBox:
      return 0x60;
    case kStatic:
      return 0x40;
    default:
      return 0;
  }
}

// ---- Every frame ---------------------------------------------------------------------------------

void TObj::PlaySound(int loop) {
  const int voice = gc_WavLib.Play(m_sSound, loop, Map.GetSoundPan(m_nMapX, m_nMapY), Map.GetSoundVolume(m_nMapX, m_nMapY));
  // Any negative result is kept as -1, the mark for no voice. FollowSound then tries again at the
  // next update; an ambient sound waits for its next chance.
  m_sVoice = static_cast<int16_t>(voice >= 0 ? voice : -1);
  if (m_sVoice < 0) return;
  int px = m_nMapX, py = m_nMapY;
  // TileToPixel changes its arguments in place, hence the copies: the object's tile must not turn
  // into pixels.
  Map::TileToPixel(px, py);
  gc_WavLib.SetPosition(m_sSound, m_sVoice, px, py);
}

void TObj::FollowSound() {
  if (!m_szWavFile[0] || !m_sSound) return;
  // A voice that did not start (too far, sound effects off, every voice busy) or was stopped
  // starts again: the sound plays while the object has it.
  if (m_sVoice < 0 || !gc_WavLib.IsPlaying(m_sSound, m_sVoice)) {
    PlaySound(1);
    return;
  }
  // The volume as it plays: the option's sound volume included, as when it started.
  gc_WavLib.SetVolume(m_sSound, m_sVoice, Map.GetSoundVolume(m_nMapX, m_nMapY) + TOption::SoundVolume);
  gc_WavLib.SetPan(m_sSound, m_sVoice, Map.GetSoundPan(m_nMapX, m_nMapY));
  int px = m_nMapX, py = m_nMapY;
  Map::TileToPixel(px, py);
  gc_WavLib.SetPosition(m_sSound, m_sVoice, px, py);
}

void TObj::UpdateGround() {
  if (!m_byDie) {
    const uint32_t now = plat::TickMs();
    if (now - m_dwTick < kGroundInterval) return;
    m_dwTick = now;
    // A count of 10 lasts about 3 seconds. At 0 the fade starts at 31 and the branch below takes
    // over on later calls.
    if (--m_nCount <= 0) {
      m_nCount = 0;
      m_byDie = 1;
      m_byTranLevel = kFadeStart;
    }
    return;
  }
  if (!gc_Game.m_bUpdateDue) return;
  // The fade follows due game updates, not the clock: from 31 it takes 31 of them, and the one
  // that reaches 0 frees the object.
  if (m_byTranLevel > 0) --m_byTranLevel;
  if (m_byTranLevel == 0) Free();
}

void TObj::Update() {
  if (!IsLive()) return;
  switch (m_sKind) {
    case kLoop:
    case kHazard:
      m_Res.Animate();
      break;
    case kBox:
      // A box moves only while m_sAnimCmd asks for it. Once the animation call returns true, the
      // frame is pinned to the last one after a forward run, or reset after a backward one, and
      // the command is cleared so the box stays still.
      if (m_sAnimCmd == kAnimForward && m_Res.Animate()) {
        m_Res.SetLastFrame();
        m_sAnimCmd = kAnimNone;
      } else if (m_sAnimCmd == kAnimBackward && m_Res.AnimateBack()) {
        m_Res.ResetFrame();
        m_sAnimCmd = kAnimNone;
      }
      break;
    case kGround:
      UpdateGround();
      break;
    case kSound:
      FollowSound();
      break;
    case kAmbient:
      if (!gc_Game.m_bUpdateDue || !m_szWavFile[0] || !m_sSound) break;
      // Played once, not looped, when the draw gives 0, and not over a voice still sounding.
      if (Random(kAmbientChance) != 0) break;
      if (m_sVoice >= 0 && gc_WavLib.IsPlaying(m_sSound, m_sVoice)) break;
      PlaySound(0);
      break;
    default:
      break;
  }
}

void TObj::Draw() {
  if (!IsLive()) return;
  const int shade = Map.GetTileHeight(m_nMapX, m_nMapY) + Map.GetBrightness();
  int sx = m_nMapX, sy = m_nMapY;
  Map.TileToScreen(sx, sy);
  const int x = sx + m_sOffX, y = sy + m_sOffY;
  // The camera's y is added back to the screen row: sy 200, camera 1000 and offset -16 give a
  // depth of 1184.
  const int depth = m_sOffY + Map.GetCameraY() + sy;
  m_Res.DrawShadow(x, y, m_sDir, depth);
  if (gc_Player.m_sObjIdx == m_sSlot) {
    // The first people-board colour, 0 while the board is hidden.
    SetOutlineColor(g_wPeopleBoardColor[0]);
    if (!m_byDie) {
      m_Res.DrawOutlined(x, y, m_sDir, shade, depth);
      return;
    }
  }
  if (m_byDie) {
    SetAlphaLevel(m_byTranLevel);
    m_Res.DrawAlpha(x, y, m_sDir, shade, depth);
  } else {
    m_Res.Draw(x, y, m_sDir, shade, depth);
  }
}

// ---- The template --------------------------------------------------------------------------------

int TObjTemplate::LoadIni(const char* file) {
  // Freed first, because Reset below puts a fresh object over m_Res.
  m_Res.Free();
  m_dwResLoaded = 0;
  TIniFile ini;
  {
    TDataDirScope dir("\\ini\\obj");
    // A missing name or a failed read leaves the ini empty, and Load still runs on it, so keys
    // take their defaults; the result only tells whether the picture loaded.
    if (!file || !*file || !ini.LoadPacked(file)) ini.Clear();
  }
  Reset(kSlot);
  Load(ini, "INIT");
  if (m_Res.Load(m_szObjFile)) m_dwResLoaded = 1;
  return static_cast<int>(m_dwResLoaded);
}
