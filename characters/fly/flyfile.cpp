// proj.ini: the living flying objects of a saved game.
#include <algorithm>
#include <cstdio>

#include "characters/fly/flyset.h"
#include "characters/magic/flydrs.h"
#include "characters/npc/npc.h"
#include "engine/data/inifile.h"
#include "engine/data/inirecord.h"
#include "platform/system.h"
#include "world/map/map.h"

namespace {

// The keys in the order they are written, after FileName; missing ones read as 0, Level as 1.
// Each number is narrowed to its field's width both ways, as the file stores the fields.
#define FIELD(member) [](TFlyObj& o) { return TIniField(o.member); }
constexpr TIniKey<TFlyObj> Fly(const char* key, TIniField (*field)(TFlyObj&), int32_t def = 0) {
  return {.key = key, .field = field, .def = def, .read = TIniRead::kNarrowed};
}
// clang-format off
constexpr TIniKey<TFlyObj> kKeys[] = {
    Fly("Level", FIELD(Level), 1),
    Fly("Doing", FIELD(Doing)),
    Fly("Lum", FIELD(Lum)),
    Fly("Frame", FIELD(Frame)),
    Fly("ImgDir", FIELD(ImgDir)),
    Fly("FrmCount", FIELD(FrmCount)),
    Fly("Interval", FIELD(Interval)),
    Fly("CurX", FIELD(CurX)),
    Fly("CurY", FIELD(CurY)),
    Fly("SrcX", FIELD(SrcX)),
    Fly("SrcY", FIELD(SrcY)),
    Fly("DesX", FIELD(DesX)),
    Fly("DesY", FIELD(DesY)),
    Fly("MapX", FIELD(MapX)),
    Fly("MapY", FIELD(MapY)),
    Fly("ZOffset", FIELD(ZOffset)),
    Fly("Enemy", FIELD(Enemy)),
    Fly("Damage", FIELD(Damage)),
    Fly("WaitFrame", FIELD(WaitFrame)),
    Fly("LifeFrame", FIELD(LifeFrame)),
    Fly("Launcher", FIELD(Launcher)),
    Fly("Step", FIELD(Step)),
    Fly("Count", FIELD(Count)),
    Fly("XFactor", FIELD(XFactor)),
    Fly("YFactor", FIELD(YFactor)),
    Fly("AttackDir", FIELD(AttackDir)),
    Fly("SpecialKind", FIELD(SpecialKind)),
    Fly("SpLifeTime", FIELD(SpLifeTime)),
    Fly("SpInterval", FIELD(SpInterval)),
    Fly("FlyDir", FIELD(FlyDir)),
    Fly("SpecialFlag", FIELD(SpecialFlag)),
};
// clang-format on
#undef FIELD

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
    WriteIniKeys<TFlyObj>(ini, section, kKeys, o);
  }
  return ini.SavePacked();
}

void TFlySet::CheckSaved(const std::string& dir) {
  TIniFile ini;
  ini.LoadPackedFilled((dir + "\\proj.ini").c_str());
}

int TFlySet::Load(const char* file) {
  if (!file || !*file) return 0;
  Clear();
  TIniFile ini;
  // The game always writes the file with its head: an empty one was cut.
  if (!ini.LoadPackedFilled(file)) return 0;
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
    ReadIniKeys<TFlyObj>(ini, section, kKeys, o);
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
