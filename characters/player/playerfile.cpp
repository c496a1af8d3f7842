// The player files: player.ini with its companions magic.ini and partner.ini, and Goods.dat.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "characters/npc/npc.h"
#include "characters/npc/npcset.h"
#include "characters/player/player.h"
#include "characters/player/playerkeys.h"
#include "engine/data/file.h"
#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "engine/data/inirecord.h"
#include "engine/data/paths.h"
#include "engine/data/readfault.h"
#include "engine/input/msgqueue.h"
#include "engine/resources/rle16.h"
#include "engine/shell/debuglog.h"
#include "platform/bytes.h"
#include "screens/goods/equip.h"
#include "screens/goods/goods.h"
#include "screens/hud/bottom.h"
#include "screens/hud/column.h"
#include "screens/hud/warnicon.h"
#include "screens/state/statescreen.h"
#include "screens/system/systemscreens.h"

namespace {

constexpr const char* kSection = "Init";
constexpr const char* kSaveDir = "\\save\\game";

constexpr int32_t kLo = INT32_MIN, kHi = INT32_MAX;  // the field's own range
constexpr int32_t kNum = TNpc::kNumberMax;

using Key = TIniKey<TPlayer>;
using Field = TIniField (*)(TPlayer&);

// A number held to lo..hi (within its field's type).
constexpr Key Held(const char* key, int32_t def, Field field, int32_t lo = kLo, int32_t hi = kHi) {
  return {key, field, def, "", lo, hi};
}
// A stored index: outside first..last it reads as def.
constexpr Key Index(const char* key, int32_t def, int32_t first, int32_t last, Field field) {
  Key k = Held(key, def, field, first, last);
  k.read = TIniRead::kOrDefault;
  return k;
}
// Written only: another table reads it, or nothing does.
constexpr Key Written(const char* key, Field field) {
  Key k = Held(key, 0, field);
  k.read = TIniRead::kNotRead;
  return k;
}
// A magic slot 1..14 or -1 none; anything else is the plain attack, 0.
constexpr Key Magic(const char* key, Field field, void (*take)(TPlayer&, int32_t) = nullptr) {
  Key k = Index(key, 0, -1, TMagicList::kSlots - 1, field);
  k.take = take;
  return k;
}
constexpr Key Taken(Key row, void (*take)(TPlayer&, int32_t)) {
  row.take = take;
  return row;
}
constexpr Key Text(const char* key, Field field, const char* def = "") {
  Key k = Held(key, 0, field);
  k.defText = def;
  return k;
}
// A text that leaves the field as it was when the file's is empty.
constexpr Key TextIfSet(const char* key, Field field) {
  Key k = Text(key, field);
  k.read = TIniRead::kTextIfSet;
  return k;
}
// ExpPrevUp when missing: the record's experience less the one before.
int32_t ExpPrevUpOf(const TPlayer& p) {
  const TNpc* n = p.Npc();
  return n ? n->m_nExp - p.m_nExpPrevUp : 0;
}
constexpr Key Defaulted(Key row, int32_t (*defOf)(const TPlayer&)) {
  row.defOf = defOf;
  return row;
}

#define FIELD(member) [](TPlayer& p) -> TIniField { return p.member; }
#define SKILL(i) Index("Skill" #i, 0, 0, 5, FIELD(m_bySkill[i]))

// clang-format off
const Key kKeys[] = {
    // The indexes of what the player points at: kept for the file, a load starts them afresh.
    Written("NpcIdx",             FIELD(m_sNpcIdx)),
    Written("ObjIdx",             FIELD(m_sObjIdx)),
    Written("GoodsIdx",           FIELD(m_sGoodsIdx)),
    Written("HorseIdx",           FIELD(m_sHorseIdx)),
    Held("CanRun",            1,  FIELD(m_bCanRun)),
    Held("CanJump",           1,  FIELD(m_bCanJump)),
    Held("CanChangeWeapon",   1,  FIELD(m_bCanChangeWeapon)),
    Held("CanExpendThew",     1,  FIELD(m_bCanExpendThew)),
    Index("SwordMagicLink",   0, 0, TMagicList::kSlots - 1, FIELD(m_byMagicLink[0])),
    Index("SpearMagicLink",   0, 0, TMagicList::kSlots - 1, FIELD(m_byMagicLink[1])),
    Index("BowMagicLink",     0, 0, TMagicList::kSlots - 1, FIELD(m_byMagicLink[2])),
    Held("CanUpDownHorse",    1,  FIELD(m_bCanUpDownHorse)),
    Magic("MagicSelect",          FIELD(m_nMagicSelect)),
    Held("CanFight",          1,  FIELD(m_bCanFight)),
    // Life still to give back sums with the record's life.
    Held("AddBlood",          0,  FIELD(m_nAddBlood), -kNum, kNum),
    // A step that heals nothing (or takes life) becomes the least step the healing itself gives.
    Index("AddBloodStep",     2, 1, INT16_MAX, FIELD(m_sAddBloodStep)),
    // The character record reads it first, as the player's body loads with it; the same number
    // again here.
    Held("PlayerState",       0,  FIELD(m_sPlayerState)),
    Held("PlayerStateBak",    0,  FIELD(m_sPlayerStateBak)),
    Held("PartChanged",       0,  FIELD(m_sPartChanged)),
    Held("AlwaysAttack",      0,  FIELD(m_bAlwaysAttack)),
    Taken(Held("RunMode",     0,  FIELD(m_nRunMode)),
          [](TPlayer& p, int32_t v) { p.SetRunMode(static_cast<uint32_t>(v)); }),
    // The bottom bar shows no weapon, then the one loaded.
    Taken(Index("EquipAttack", 0, 0, 3, FIELD(m_sWeapon)),
          [](TPlayer& p, int32_t v) {
            p.m_sWeapon = static_cast<int16_t>(v);
            gc_GuiBottom.SetWeapon(0);
            gc_GuiBottom.SetWeapon(p.m_sWeapon);
          }),
    // Never more arrows than a quiver (a 16-bit count) holds.
    Held("ArrowNum",          0,  FIELD(m_nArrowNum), 0, INT16_MAX),
    Held("MaxArrowNum",       50, FIELD(m_sMaxArrowNum)),
    // Missing, it is the record's experience less the one before.
    Defaulted(Held("ExpPrevUp", 0, FIELD(m_nExpPrevUp), -kNum, kNum), ExpPrevUpOf),
    Magic("Magic",                FIELD(m_nMagicSelect), [](TPlayer& p, int32_t v) { p.SelectMagic(v, 1); }),
    Text("LevelIni",              FIELD(m_szLevelIni), "level-hard.ini"),
    TextIfSet("DefImgFile",       FIELD(m_szDefImgFile)),
    Held("Skill",             0,  FIELD(m_sSkills)),
    Held("UseingGoods",       0,  FIELD(m_sUseingGoods)),
    SKILL(0), SKILL(1), SKILL(2), SKILL(3), SKILL(4), SKILL(5), SKILL(6), SKILL(7), SKILL(8), SKILL(9), SKILL(10),
    // Read into the field, then given again through AddMoney and its cap (TPlayer::Load).
    Held("Money",             100, FIELD(m_nMoney)),
};
// clang-format on

#undef SKILL
#undef FIELD

}  // namespace

std::span<const TIniKey<TPlayer>> PlayerKeys() { return kKeys; }

// ---- player.ini ---------------------------------------------------------------------------------

void TPlayer::Load(const char* file) {
  TIniFile ini;
  m_sNpcIdx = m_sObjIdx = m_sGoodsIdx = 0;
  if (m_sIndex > 0) Clear();
  m_sHorseIdx = -1;
  SetDataDir(kSaveDir);
  if (!file || !ini.LoadPackedFilled(file)) {
    DebugLog("Cant't open player.ini");
    return;
  }
  const int index = gc_NpcSet.FindFree();
  if (index <= 0) {
    DebugLog("No free npc index for player");
    return;
  }
  TNpc& n = g_Npc[index];
  SetNpcIndex(static_cast<int16_t>(index));
  n.Init(static_cast<uint16_t>(index));
  n.Load(ini, kSection);
  n.LoadBody();

  // The player's rows in their order; the money is given again through AddMoney below.
  ReadIniKeys(ini, kSection, PlayerKeys(), *this);
  m_nSkillsBak = m_sSkills;
  const int32_t money = m_nMoney;
  m_nMoney = 0;
  // The state screen's portrait.
  char portrait[50] = {};
  ini.GetString("Face", "Image", "PORTRAIT.rpc", portrait, sizeof(portrait));
  if (portrait[0]) gc_GuiState.SetPortrait(portrait);
  ini.Close();
  AddMoney(money, 1);

  SetDataDir(kSaveDir);
  m_MagicList.Load("magic.ini");
  gc_GuiBottom.RefreshMagic();
  SetDataDir(kSaveDir);
  gc_NpcSet.LoadPartners("partner.ini");
  LoadGoodsFile("Goods.dat");

  SetPos(n.m_MapX, n.m_MapY);
  if (m_sPlayerState > 0) n.LoadBody();
  ApplySkills();
  gc_NpcSet.SetFollowed(m_sIndex);
  gc_GuiColumn.LoadFace(n.m_byFaceIcon);
  if (m_sWeapon == 3) n.m_Attack[1].nAttack = n.m_Attack[0].nAttack;
  if (m_nMagicSelect != -1) {
    m_nMagicSelect = -1;
    SelectMagic(CurrentMagicLink(), 1);
  }
}

int TPlayer::Save(const char* file) {
  SetDataDir("\\Save\\Game");
  TIniFile ini;
  if (!file || !ini.SetPath(file)) {
    DebugLog("TPlayer::Save() Failed");
    return 0;
  }
  if (TNpc* n = Npc()) n->Save(ini, kSection);
  WriteIniKeys(ini, kSection, PlayerKeys(), *this);
  const char* portrait = gc_GuiState.PortraitFile();
  if (portrait && *portrait) ini.SetString("Face", "Image", portrait);
  int ok = ini.SavePacked();

  SetDataDir(kSaveDir);
  ok = m_MagicList.Save("magic.ini") && ok;
  ok = gc_NpcSet.SavePartners("partner.ini") && ok;
  ok = SaveGoodsFile("Goods.dat") && ok;
  if (!ok) DebugLog("TPlayer::Save() Failed");
  return ok;
}

// ---- Goods.dat ----------------------------------------------------------------------------------

namespace {

// The six warning icons follow the wear of the equipment slots 91..96; then the screens show
// the bag again.
void RefreshEquipment(const TGoodsList& bag) {
  for (int slot = TPlayer::kEquipFirst; slot <= TPlayer::kEquipLast; ++slot) {
    const TGoodsItem* item = bag.Item(slot);
    if (item && !item->IsEmpty())
      gc_GuiWarnIcon.SetValue(slot - 91, item->Solidity, item->SolidityMax);
    else
      gc_GuiWarnIcon.Clear(slot - 91);
  }
  gc_Equip.LoadEquipment();
  gc_GuiBottom.RefreshQuickSlots();
  gc_MsgQueue.Post(0, 1000);
}

// Goods.dat, described once: its parts in file order, each with what a check skips (whether the
// rest of the file from its position holds the part whole, the position past it), what a load
// reads and what a save writes. A load that finds a part short stops there; a save whose write
// falls short keeps the old file (Commit).
struct GoodsPart {
  bool (*skip)(TFile& f);
  bool (*load)(TPlayer& p, TFile& f);
  void (*save)(const TPlayer& p, TFile& f);
};

constexpr uint32_t kHorseBytes = 2 + TPlayer::kHorses * THorse::kBytes;

bool Skip(TFile& f, int32_t n) { return f.GetSize() - f.Tell() >= n && f.Seek(n, 1) >= 0; }

constexpr GoodsPart kGoodsParts[] = {
    // The bag's goods list: version 1 and its 99 records.
    {[](TFile& f) {
       uint8_t version = 0;
       return f.Read(&version, 1) == 1 && version == 1 && Skip(f, (TPlayer::kBagSlots - 1) * (2 + TGoodsItem::kBytes));
     },
     [](TPlayer& p, TFile& f) { return p.m_Goods.LoadFromStream(f) != 0; },
     [](const TPlayer& p, TFile& f) { p.m_Goods.SaveToStream(f); }},
    // The goods screen's box block.
    {[](TFile& f) {
       std::vector<uint8_t> boxes;
       return GuiGoods::ReadBoxes(f, boxes);
     },
     [](TPlayer&, TFile& f) {
       std::vector<uint8_t> boxes;
       if (!GuiGoods::ReadBoxes(f, boxes)) {
         gc_GuiGoods.ClearBoxes();
         return false;
       }
       gc_GuiGoods.LoadBoxes(boxes.data(), static_cast<uint32_t>(boxes.size()));
       return true;
     },
     [](const TPlayer&, TFile& f) {
       std::vector<uint8_t> boxes;
       gc_GuiGoods.SaveBoxes(boxes);
       f.Write(boxes.data(), static_cast<uint32_t>(boxes.size()));
     }},
    // The horses: the current one (i16, -1 for none), then each slot.
    {[](TFile& f) { return Skip(f, static_cast<int32_t>(kHorseBytes)); },
     [](TPlayer& p, TFile& f) {
       uint8_t horses[kHorseBytes];
       if (f.Read(horses, sizeof(horses)) != sizeof(horses)) return false;
       const int16_t current = static_cast<int16_t>(plat::Le16(horses));
       p.m_sHorseIdx = current >= 0 && current < TPlayer::kHorses ? current : -1;
       // The pictures are found where the horse files first loaded them.
       const char* set = gc_GamePath.Get("Set");
       SetDataDir(std::string(set ? set : "") + "\\Horse");
       for (int i = 0; i < TPlayer::kHorses; ++i) {
         THorse& h = p.m_Horse[i];
         h.ReadBytes(horses + 2 + i * THorse::kBytes);
         h.wImage = 0;  // the number of another run; made again below
         if (h.szImage[0]) {
           const int image = gc_Rle16Lib.Load(h.szImage, 2);
           h.wImage = static_cast<uint16_t>(image > 0 ? image : 0);
         }
       }
       if (const THorse* h = p.CurrentHorse()) {
         gc_GuiGoods.SetBoxRows(1, h->sLevel);
         gc_GuiSystem.RefreshMountButton();
       }
       return true;
     },
     [](const TPlayer& p, TFile& f) {
       uint8_t horses[kHorseBytes];
       plat::PutLe16(horses, static_cast<uint16_t>(p.m_sHorseIdx));
       for (int i = 0; i < TPlayer::kHorses; ++i) p.m_Horse[i].WriteBytes(horses + 2 + i * THorse::kBytes);
       f.Write(horses, sizeof(horses));
     }},
};

// Whether the rest of Goods.dat, from the position of f, holds every part whole. The position
// goes back to where it was.
bool GoodsStreamWhole(TFile& f) {
  const int32_t start = f.Tell();
  bool whole = true;
  for (const GoodsPart& part : kGoodsParts) whole = whole && part.skip(f);
  f.Seek(start, 0);
  return whole;
}

}  // namespace

int TPlayer::CheckGoodsFile(const char* path) {
  TFile f;
  return path && *path && f.Open(path) && GoodsStreamWhole(f) ? 1 : 0;
}

void TPlayer::CheckSaved(const std::string& dir) {
  for (const char* name : {"player.ini", "magic.ini", "partner.ini"}) {
    TIniFile ini;
    ini.LoadPackedFilled((dir + "\\" + name).c_str());
  }
  const std::string goods = dir + "\\Goods.dat";
  TFile f;
  if (!f.Open(goods.c_str()))
    OpenFault("Goods", goods);
  else if (!GoodsStreamWhole(f))
    ReadFault("Goods", goods);
}

int TPlayer::LoadGoodsFile(const char* file) {
  SetDataDir(kSaveDir);
  TFile f;
  const int opened = file && *file && f.Open(file);
  m_Goods.Clear();
  gc_GuiGoods.RefreshQuickSlots();
  gc_GuiGoods.DropVanishedItems();
  gc_Equip.DropVanishedItems();
  gc_GuiBottom.RefreshQuickSlots();
  FreeAllHorses();
  for (int i = 0; i < 6; ++i) gc_GuiWarnIcon.Clear(i);
  // The game writes the file with every save: without it the player's goods are lost.
  if (!opened) {
    DebugLog("Cant't open %s", file ? file : "");
    if (file && *file) OpenFault("Goods", DataRelativeName(file));
    return 0;
  }
  // A file that is there but not whole leaves everything empty, the goods screen's boxes too: no
  // half-read part stays.
  if (!GoodsStreamWhole(f) || !kGoodsParts[0].load(*this, f)) {
    ReadFault("Goods", DataRelativeName(file));
    gc_GuiGoods.ClearBoxes();
    return 0;
  }
  int whole = 1;
  for (size_t i = 1; i < std::size(kGoodsParts) && whole; ++i) whole = kGoodsParts[i].load(*this, f);
  if (!whole) ReadFault("Goods", DataRelativeName(file));
  RefreshEquipment(m_Goods);
  return whole;
}

int TPlayer::SaveGoodsFile(const char* file) {
  SetDataDir(kSaveDir);
  TFile f;
  if (!file || !*file || !f.CreateWhole(file)) return f.Commit();
  for (const GoodsPart& part : kGoodsParts) part.save(*this, f);
  // A write that fell short keeps the old file.
  return f.Commit();
}

void TPlayer::LoadGoods(const char* file) {
  // What the old bag gave the record goes with it (the charms the goods screen carries, the
  // armour and the drawn weapon); the new bag's armour and drawn weapon count at once.
  gc_GuiGoods.RemoveCarriedBonuses();
  CountWornGoods(0);
  m_Goods.Clear();
  gc_GuiGoods.ClearBoxes();
  gc_Equip.DropVanishedItems();
  m_Goods.Load(file);
  CountWornGoods(1);
  RefreshEquipment(m_Goods);
}
