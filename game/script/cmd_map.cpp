// The commands of the map, the camera, the weather and the map objects.
#include <algorithm>
#include <cstdint>
#include <string>

#include "characters/fly/flyset.h"
#include "characters/npc/npc.h"
#include "characters/npc/npcset.h"
#include "characters/player/player.h"
#include "engine/data/paths.h"
#include "engine/effects/d3d.h"
#include "engine/effects/weather.h"
#include "engine/shell/option.h"
#include "game/script/commandhelpers.h"
#include "game/script/commandtable.h"
#include "game/script/scriptnames.h"
#include "game/script/scriptpace.h"
#include "game/script/scriptrunner.h"
#include "world/map/map.h"
#include "world/objects/objset.h"

namespace {

constexpr const char* kSaveDir = "\\save\\game";

using namespace script_cmd;

// The named live object; an empty name means the object that started the script when ownerOk.
TObj* FindObj(const char* name, bool ownerOk) {
  const int slot = ownerOk && !*name ? R().OwnerObj() : gc_ObjSet.FindByName(name);
  return gc_ObjSet.GetLive(slot);
}

// An object command's name argument (text(32)) and the object it names.
TObj* ReadObj(bool ownerOk) {
  char name[32] = "";
  R().ReadString(name, sizeof(name));
  return FindObj(name, ownerOk);
}

// ---- The map ---------------------------------------------------------------------------------

// A map change that a trap started keeps the state of the map being left: its characters and
// objects go back to the files they came from, so that coming back finds them as they were.
void LoadMap() {
  char file[32] = "";
  R().ReadString(file, sizeof(file));
  const int save = Int(1);
  if (!ScriptNameInRoot(file)) return;
  if (R().Trap() != -1 && save != 0) {
    SetDataDir(kSaveDir);
    // A copy: the set stores the name it is given over the one it holds.
    const std::string npcFile = gc_NpcSet.GetFileName();
    gc_NpcSet.Save(npcFile.c_str(), 1);
    gc_ObjSet.Save(gc_ObjSet.GetFileName().c_str(), 1);
    R().ResetTrap();
  }
  gc_FlySet.Clear();
  Map.Load(file, 1);
  // The map's characters and objects are gone with it: the records of the script's owners may
  // hold others by its end, which must not be turned back.
  R().SetOwnerNpc(0);
  R().SetOwnerObj(0);
}

// ---- The camera ------------------------------------------------------------------------------

void SetMapPos() {
  int x = Int(), y = Int();
  // A tile off the map puts the camera where the map's last tile that way does.
  Map.ClampToMap(x, y);
  Map::TileToPixel(x, y);
  Map.SetCamera(x, y);
}

void SetScreenCenter() {
  const int x = Int(), y = Int();
  Map.CenterOn(x, y);
}

int g_ScrollDir = 0;
int g_ScrollLeft = 0;  // the distance still to scroll

void MoveScreen() {
  if (FirstCall()) {
    g_ScrollDir = Int();
    g_ScrollLeft = Int();
  }
  const int speed = R().CameraSpeed();
  switch (UpdatePace()) {
    case TScriptPace::Step:
      if (g_ScrollLeft >= 1) {
        Map.ScrollByDir(g_ScrollDir, speed);
        g_ScrollLeft -= speed;
      }
      break;
    case TScriptPace::Finish:
      if (g_ScrollLeft >= 1) {
        // Every scroll that is left, at once: after the first the camera is inside the map, where
        // the scrolls of one direction add up until they meet its edge.
        const int64_t steps = (int64_t{g_ScrollLeft} + speed - 1) / speed;
        Map.ScrollByDir(g_ScrollDir, speed);
        Map.ScrollByDir(g_ScrollDir, static_cast<int>(std::min<int64_t>((steps - 1) * speed, INT32_MAX)));
        g_ScrollLeft = static_cast<int>(g_ScrollLeft - steps * speed);
      }
      break;
    case TScriptPace::Wait: break;
  }
  WaitUntil(g_ScrollLeft < 1);
}

void SetMoveScrSpeed() { R().SetCameraSpeed(Int()); }

void CameraWithNpc() {
  char name[20] = "";
  R().ReadString(name, sizeof(name));
  const int index = gc_NpcSet.FindByName(name);
  gc_NpcSet.SetFollowed(index);
  if (index) Map.CenterOn(g_Npc[index].m_MapX, g_Npc[index].m_MapY);
}

void CameraWithPlayer() {
  const TNpc* n = gc_Player.Npc();
  gc_NpcSet.SetFollowed(n ? n->m_sIndex : 0);
  gc_Player.CenterCamera();
}

void ShockScreen() {
  const int amplitude = Int(), ms = Int();
  Map.Shake(amplitude, static_cast<uint32_t>(ms));
}

// ---- Traps, time and light -------------------------------------------------------------------

void SetMapTrap() {
  const int trap = Int();
  char script[32] = "";
  R().ReadString(script, sizeof(script));
  if (ScriptNameInRoot(script)) Map.SetTrapScript(trap, script);
}

void SaveMapTrap() { Map.SaveTraps("\\save\\game\\Traps.ini", 1); }
void SetMapTime() { Map.SetMapTime(Int()); }

void SetMapTimeRGB() {
  const int r = Int(), g = Int(), b = Int();
  Map.SetTimeColor(r, g, b);
}

void SetMapTimeSatur() { TOption::SetMapSutar(static_cast<int16_t>(Int())); }
void EnablePeopleLight() { TOption::SetShowLight(1); }
void DisablePeopleLight() { TOption::SetShowLight(0); }

// ---- Weather and effects ---------------------------------------------------------------------

void ShowSnow() { gc_Weather.SetState(Int()); }
void ShowFog() { Cloudy_SetMode(Int()); }

// A flying object launched as if by a caster at (x, y) aiming at the target: record 0, which
// never holds a character, stands in for that caster.
void AddEffect() {
  char file[32] = "";
  R().ReadString(file, sizeof(file));
  int x = Int(), y = Int();
  const int level = Int();
  int tx = Int(), ty = Int();
  const int relation = Int(), attack = Int();
  if (!ScriptNameInRoot(file)) return;
  if (x == -1 && y == -1) {
    x = R().PointX();
    y = R().PointY();
  }
  if (tx == -1 && ty == -1) {
    tx = x;
    ty = y;
  }
  TNpc& caster = g_Npc[0];
  caster.m_MapX = x;
  caster.m_MapY = y;
  caster.m_nDestX = tx;
  caster.m_nDestY = ty;
  caster.m_byRelation = static_cast<uint8_t>(relation);
  caster.m_nAttack = attack;
  gc_FlySet.Launch(file, level, 0, 0, 0, 0);
}

// ---- Barriers and goods ----------------------------------------------------------------------

void ClearBarrier() {
  const int x = Int(), y = Int();
  Map.ClearBarrier(x, y);
}

void PlaceBarrier() {
  const int x = Int(), y = Int(), kind = Int();
  Map.SetBarrier(x, y, kind);
}

void ClearMapGoods() { Map.ClearGoods(); }

// ---- Objects ---------------------------------------------------------------------------------

void LoadObj() {
  char file[32] = "";
  R().ReadString(file, sizeof(file));
  if (!ScriptNameInDir(file)) return;
  SetDataDir(kSaveDir);
  gc_ObjSet.Load(file, 1);
  R().SetOwnerObj(0);
}

void SaveObj() {
  char file[32] = "";
  R().ReadString(file, sizeof(file));
  if (!ScriptNameInDir(file)) return;
  const std::string name = *file ? file : gc_ObjSet.GetFileName();
  SetDataDir(kSaveDir);
  gc_ObjSet.Save(name.c_str(), 1);
}

void AddObj() {
  char ini[32] = "";
  R().ReadString(ini, sizeof(ini));
  const int x = Int(), y = Int(), dir = Int();
  if (!ScriptNameInRoot(ini)) return;
  gc_ObjSet.Template().LoadIni(ini);
  if (TObj* o = gc_ObjSet.GetLive(gc_ObjSet.AddObj(x, y))) o->SetDir(dir);
}

void DelObj() {
  char name[32] = "";
  R().ReadString(name, sizeof(name));
  gc_ObjSet.RemoveByName(name);
}

void SetObjPos() {
  TObj* o = ReadObj(false);
  const int x = Int(), y = Int();
  if (o) o->SetPos(x, y);
}

void SetObjKind() {
  TObj* o = ReadObj(false);
  const int kind = Int();
  if (o) o->SetKind(kind);
}

void SetObjScript() {
  TObj* o = ReadObj(true);
  char script[32] = "";
  R().ReadString(script, sizeof(script));
  if (o && ScriptNameInRoot(script)) o->SetScriptFile(script);
}

void GetObjPos() {
  if (const TObj* o = ReadObj(true)) R().SetPoint(o->GetMapX(), o->GetMapY());
}

void ClearBody() {
  for (int slot = 1; slot < TObjSet::kSlots; ++slot) {
    TObj* o = gc_ObjSet.GetLive(slot);
    if (o && o->GetKind() == TObj::kGround) o->Free();
  }
}

void OpenBox() {
  if (TObj* o = ReadObj(true)) o->SetAnimCommand(TObj::kAnimForward);
}

void CloseBox() {
  if (TObj* o = ReadObj(true)) o->SetAnimCommand(TObj::kAnimBackward);
}

// clang-format off
const TScriptCommand kCommands[] = {
    {"LoadMap", LoadMap, 6730},
    {"SetMapPos", SetMapPos, 15},
    {"SetScreenCenter", SetScreenCenter, 12},
    {"MoveScreen", MoveScreen, 1},
    {"SetMoveScrSpeed", SetMoveScrSpeed, 1},
    {"CameraWithNpc", CameraWithNpc, 19},
    {"CameraWithPlayer", CameraWithPlayer, 18},
    {"ShockScreen", ShockScreen, 1},
    {"SetMapTrap", SetMapTrap, 1},
    {"SaveMapTrap", SaveMapTrap, 211},
    {"SetMapTime", SetMapTime, 1},
    {"SetMapTimeRGB", SetMapTimeRGB, 138},
    {"SetMapTimeSatur", SetMapTimeSatur, 135},
    {"EnablePeopleLight", EnablePeopleLight, 1},
    {"DisablePeopleLight", DisablePeopleLight, 1},
    {"ShowSnow", ShowSnow, 1},
    {"ShowFog", ShowFog, 1},
    {"AddEffect", AddEffect, 1},
    {"ClearBarrier", ClearBarrier, 1},
    {"PlaceBarrier", PlaceBarrier, 1},
    {"ClearMapGoods", ClearMapGoods, 5},
    {"LoadObj", LoadObj, 213},
    {"SaveObj", SaveObj, 190},
    {"AddObj", AddObj, 16},
    {"DelObj", DelObj, 1},
    {"SetObjPos", SetObjPos, 1},
    {"SetObjKind", SetObjKind, 1},
    {"SetObjScript", SetObjScript, 1},
    {"GetObjPos", GetObjPos, 1},
    {"ClearBody", ClearBody, 1},
    {"OpenBox", OpenBox, 1},
    {"CloseBox", CloseBox, 1},
};
// clang-format on

}  // namespace

std::span<const TScriptCommand> MapCommands() { return kCommands; }
