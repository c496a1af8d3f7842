// proj.ini: the living flying objects of a saved game.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "characters/fly/flyset.h"
#include "characters/magic/flydrs.h"
#include "characters/npc/npc.h"
#include "engine/data/inifile.h"
#include "platform/system.h"
#include "world/map/map.h"

namespace {

// The keys in the order they are written; each with its member.
template <class O, class F>
void ForEachKey(O& o, F&& f) {
  f("Level", o.Level);
  f("Doing", o.Doing);
  f("Lum", o.Lum);
  f("Frame", o.Frame);
  f("ImgDir", o.ImgDir);
  f("FrmCount", o.FrmCount);
  f("Interval", o.Interval);
  f("CurX", o.CurX);
  f("CurY", o.CurY);
  f("SrcX", o.SrcX);
  f("SrcY", o.SrcY);
  f("DesX", o.DesX);
  f("DesY", o.DesY);
  f("MapX", o.MapX);
  f("MapY", o.MapY);
  f("ZOffset", o.ZOffset);
  f("Enemy", o.Enemy);
  f("Damage", o.Damage);
  f("WaitFrame", o.WaitFrame);
  f("LifeFrame", o.LifeFrame);
  f("Launcher", o.Launcher);
  f("Step", o.Step);
  f("Count", o.Count);
  f("XFactor", o.XFactor);
  f("YFactor", o.YFactor);
  f("AttackDir", o.AttackDir);
  f("SpecialKind", o.SpecialKind);
  f("SpLifeTime", o.SpLifeTime);
  f("SpInterval", o.SpInterval);
  f("FlyDir", o.FlyDir);
  f("SpecialFlag", o.SpecialFlag);
}

void Section(char (&out)[16], int n) { std::snprintf(out, sizeof out, "PRO%d", n); }

}  // namespace

int TFlySet::Save(const char* file) const {
  if (!file || !*file) return 0;
  TIniFile ini;
  if (!ini.SetPath(file)) return 0;
  ini.SetInt("Head", "Count", CountLiving());
  int n = 0;
  for (int i = 1; i < kCount; ++i) {
    const TFlyObj& o = m_Obj[i];
    if (!o.IsLive()) continue;
    char section[16];
    Section(section, ++n);
    const FlyDrs* d = o.Drs();
    ini.SetString(section, "FileName", d ? d->File() : "");
    ForEachKey(o, [&](const char* key, const auto& v) { ini.SetInt(section, key, static_cast<int32_t>(v)); });
  }
  return ini.SavePacked();
}

int TFlySet::Load(const char* file) {
  if (!file || !*file) return 0;
  Clear();
  TIniFile ini;
  if (!ini.LoadPacked(file)) return 0;
  int32_t count = 0;
  ini.GetInt("Head", "Count", 0, &count);
  for (int32_t n = 1; n <= count && n < kCount; ++n) {
    char section[16];
    Section(section, n);
    const int i = FindFree();
    if (!i) break;
    char name[FlyDrs::kFileSize] = {};
    ini.GetString(section, "FileName", "", name, sizeof name);
    TFlyObj o;
    ForEachKey(o, [&](const char* key, auto& v) {
      int32_t value = 0;
      ini.GetInt(section, key, std::strcmp(key, "Level") == 0 ? 1 : 0, &value);
      v = static_cast<std::remove_reference_t<decltype(v)>>(value);
    });
    // What the rest of the game indexes with is checked: a launcher outside the records, a tile
    // outside the map or a phase that does not exist leave the object out.
    if (o.Launcher < 0 || o.Launcher >= TNpc::kCount || !Map.InMap(o.MapX, o.MapY) || o.Doing < 0 || o.Doing > 2)
      continue;
    const int slot = gc_FlyDrsLib.Load(name, o.Level);
    FlyDrs* d = gc_FlyDrsLib.Get(slot);
    if (!d) continue;
    gc_FlyDrsLib.AddRef(name);
    o.index = static_cast<uint16_t>(i);
    o.drs = slot;
    o.drsSerial = gc_FlyDrsLib.Serial(slot);
    o.firstLevel = static_cast<uint16_t>(o.Level);
    o.SpecialDamage = d->m_wSpecialDamage;
    o.tick = 10;
    o.frameTime = plat::TickMs();
    // The picture's own numbers hold over what the file says.
    o.picDirs = static_cast<int16_t>(d->PictureDirs(o.Doing));
    if (const int frames = d->PictureFrames(o.Doing)) o.FrmCount = static_cast<uint16_t>(frames);
    if (o.FrmCount && (o.Frame < 0 || o.Frame >= o.FrmCount)) o.Frame = 0;
    if (o.ImgDir < 0 || o.ImgDir >= std::max<int>(o.picDirs, 1)) o.ImgDir = 0;
    m_Obj[i] = o;
    Map.AddFlyObj(o.MapX, o.MapY);
    m_Obj[i].marked = 1;
  }
  return 1;
}
