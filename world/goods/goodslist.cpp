// Goods lists: slots, adding, names, the stream and the sparkle of lying goods. Smelting lives
// in smelt.cpp.
#include "world/goods/goodslist.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "characters/player/player.h"
#include "engine/data/file.h"
#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "engine/data/paths.h"
#include "engine/data/rawrecord.h"
#include "engine/display/blit.h"
#include "engine/resources/mpclib.h"
#include "engine/shell/debuglog.h"
#include "platform/system.h"
#include "world/goods/goodskind.h"
#include "world/map/map.h"


// ---- the record's file layout ----

static_assert(raw::Size<TGoodsItem>() == TGoodsItem::kBytes, "a goods item is 176 bytes in its files");
// Items are saved as raw records, so a field that moves would make existing files unreadable;
// these checks turn that into a build error.
static_assert(raw::Offset(&TGoodsItem::Name) == 32 && raw::Offset(&TGoodsItem::DedendIce) == 96);
static_assert(raw::Offset(&TGoodsItem::KindSlot) == 106 && raw::Offset(&TGoodsItem::Frame) == 116);
static_assert(raw::Offset(&TGoodsItem::MapX) == 118 && raw::Offset(&TGoodsItem::MapY) == 122);
static_assert(raw::Offset(&TGoodsItem::FretPercent) == 126 && raw::Offset(&TGoodsItem::Specail) == 164);

void TGoodsItem::WriteBytes(uint8_t out[kBytes]) const { raw::Write(*this, out); }

void TGoodsItem::ReadBytes(const uint8_t in[kBytes]) { raw::Read(*this, in); }

void TGoodsItem::Zero() { *this = TGoodsItem{}; }

// ---- life of a list ----

TGoodsList::TGoodsList() = default;

// Clear must come first: it returns the references to the goods definitions, which FreeItems does
// not do.
TGoodsList::~TGoodsList() {
  Clear();
  FreeItems();
}

int TGoodsList::Alloc(int count) {
  FreeItems();
  // The count includes slot 0, which the list does not fill, so 10 gives the usable slots 1 to 9.
  // The upper bound is what the 16-bit m_sCount can hold.
  if (count <= 0 || count > INT16_MAX) return 0;
  m_pItems = new (std::nothrow) TGoodsItem[count]();
  if (!m_pItems) return 0;
  m_sCount = static_cast<int16_t>(count);
  return 1;
}

void TGoodsList::Clear() {
  // Starts at 1, so the record in slot 0 is left as it is.
  for (int i = 1; i < m_sCount; ++i) {
    if (m_pItems[i].KindSlot) gc_GoodsKindList.Release(m_pItems[i].KindSlot);
    m_pItems[i].Zero();
  }
}

// Unlike Clear, this includes slot 0 and leaves the definitions' reference counts alone.
void TGoodsList::ZeroAll() {
  for (int i = 0; i < m_sCount; ++i) m_pItems[i].Zero();
}

void TGoodsList::FreeItems() {
  delete[] m_pItems;
  m_pItems = nullptr;
  m_sCount = 0;
}

void TGoodsList::Remove(int slot) {
  if (slot < 1 || slot >= m_sCount) return;
  // Release ignores slot 0, so removing an empty item changes no count.
  gc_GoodsKindList.Release(m_pItems[slot].KindSlot);
  m_pItems[slot].Zero();
}

// The definition references travel with the records, so no count changes; only Slot is rewritten,
// as it has to name the place where the record lies.
int TGoodsList::Swap(int a, int b) {
  if (a < 1 || a >= m_sCount || b < 1 || b >= m_sCount) return 0;
  const TGoodsItem t = m_pItems[a];
  m_pItems[a] = m_pItems[b];
  m_pItems[b] = t;
  m_pItems[a].Slot = static_cast<uint16_t>(a);
  m_pItems[b].Slot = static_cast<uint16_t>(b);
  return 1;
}

int TGoodsList::SwapWithRecord(int slot, TGoodsItem* item) {
  if (!item || slot < 1 || slot >= m_sCount) return 0;
  const TGoodsItem t = m_pItems[slot];
  // The record outside the list keeps its own Slot value, since the one it receives refers to a
  // place in this list.
  const uint16_t outside = item->Slot;
  m_pItems[slot] = *item;
  m_pItems[slot].Slot = static_cast<uint16_t>(slot);
  *item = t;
  item->Slot = outside;
  return 1;
}

void TGoodsList::SetStar(int sprite, int frames, uint32_t interval) {
  m_sStarImage = static_cast<int16_t>(sprite);
  m_wStarFrames = static_cast<uint16_t>(frames);
  m_dwStarInterval = interval;
}

// ---- finding and reading ----

int TGoodsList::GetFreeSlot() const {
  if (!m_pItems || m_sCount < 2) return 0;
  // With the equipment layout the slots above kBagSlots are not offered, so new goods land in the
  // bag part only, even when the higher slots are empty.
  const int end = m_bEquipLayout && m_sCount > kBagSlots + 1 ? kBagSlots + 1 : m_sCount;
  for (int i = 1; i < end; ++i)
    if (m_pItems[i].IsEmpty()) return i;
  return 0;
}

int TGoodsList::FindById(int id) const {
  for (int i = 1; i < m_sCount; ++i) {
    // An empty item has KindSlot 0, for which Get returns null, so empty slots are skipped without
    // a test of their own.
    const TGoodsKind* k = gc_GoodsKindList.Get(m_pItems[i].KindSlot);
    if (k && k->IniFile[0] && k->Id == id) return i;
  }
  return 0;
}

int TGoodsList::FindByFile(const char* file) const {
  if (!file) return 0;
  for (int i = 1; i < m_sCount; ++i) {
    const TGoodsKind* k = gc_GoodsKindList.Get(m_pItems[i].KindSlot);
    if (k && k->IniFile[0] && std::strcmp(k->IniFile, file) == 0) return i;
  }
  return 0;
}

int TGoodsList::GetKind(int slot) const {
  // Slot 0 is accepted here, unlike in the methods that change a slot.
  return slot >= 0 && slot < m_sCount ? gc_GoodsKindList.GetKind(m_pItems[slot].KindSlot) : 0;
}

const char* TGoodsList::GetPlayerImage(int slot) const {
  return slot >= 0 && slot < m_sCount ? gc_GoodsKindList.GetPlayerImage(m_pItems[slot].KindSlot) : nullptr;
}

const char* TGoodsList::GetAttackFile(int slot) const {
  return slot >= 0 && slot < m_sCount ? gc_GoodsKindList.GetAttackFile(m_pItems[slot].KindSlot) : nullptr;
}

const char* TGoodsList::GetName(int slot) const {
  return slot >= 0 && slot < m_sCount ? m_pItems[slot].Name : nullptr;
}

// ---- adding ----

namespace {

// An enchantment level read from a file: above 5 becomes 5 (which no prefix names).
constexpr int32_t kLevelMax = 5;

// Quality prefixes by element (ice, poison, fire, lightning) and level 0 to 4.
const char* const kPrefix[4][5] = {
    {"\xB2\x4C\xC2\xC5\xAA\xBA",    // 淺藍的
     "\xC2\xC5\xA6\xE2\xAA\xBA",    // 藍色的
     "\xBD\xAB\xC2\xC5\xAA\xBA",    // 蔚藍的
     "\xA6\x42\xC2\xC5\xAA\xBA",    // 冰藍的
     "\xB2\x60\xC2\xC5\xAA\xBA"},   // 深藍的
    {"\xB2\x4C\xBA\xF1\xAA\xBA",    // 淺綠的
     "\xBA\xF1\xA6\xE2\xAA\xBA",    // 綠色的
     "\xBA\xD1\xBA\xF1\xAA\xBA",    // 碧綠的
     "\xB2\x60\xBA\xF1\xAA\xBA",    // 深綠的
     "\xBE\xA5\xBA\xF1\xAA\xBA"},   // 墨綠的
    {"\xB2\x48\xAC\xF5\xAA\xBA",    // 淡紅的
     "\xAC\xF5\xA6\xE2\xAA\xBA",    // 紅色的
     "\xBE\xEF\xAC\xF5\xAA\xBA",    // 橘紅的
     "\xA4\xF5\xAC\xF5\xAA\xBA",    // 火紅的
     "\xBF\x55\xBF\x4E\xAA\xBA"},   // 燃燒的
    {"\xB2\x4C\xA5\xD5\xAA\xBA",    // 淺白的
     "\xB7\x4C\xB5\xB5\xAA\xBA",    // 微紫的
     "\xB5\xB5\xA6\xE2\xAA\xBA",    // 紫色的
     "\xB5\xB5\xB9\x71\xAA\xBA",    // 紫電的
     "\xBF\x4B\xA5\xD5\xAA\xBA"}};  // 熾白的
const char kLasting[] = "\xA5\xC3\xA9\x54\xAA\xBA";  // 永固的

}  // namespace

int TGoodsList::LoadItemIni(int slot) {
  if (slot < 1 || slot >= m_sCount) return 0;
  return LoadItemIni(&m_pItems[slot]);
}

int TGoodsList::LoadItemIni(TGoodsItem* item) {
  if (!item) return 0;
  const TGoodsKind* k = gc_GoodsKindList.Get(item->KindSlot);
  // KindSlot must already refer to a loaded definition, as its IniFile names the file to read;
  // AddWith sets it just before the call.
  if (!k || !k->IniFile[0]) return 0;
  SetDataDir(std::string(gc_GamePath.Get("Set") ? gc_GamePath.Get("Set") : "") + "\\" +
             (gc_GamePath.Get("Goods") ? gc_GamePath.Get("Goods") : ""));
  TIniFile ini;
  if (!ini.Load(k->IniFile)) return 0;
  ini.GetString("Init", "ScriptFile", "", item->ScriptFile, sizeof(item->ScriptFile));
  ReadIniIntIn(ini, "Init", "DedendIce", 0, item->DedendIce);
  ReadIniIntIn(ini, "Init", "DedendFire", 0, item->DedendFire);
  ReadIniIntIn(ini, "Init", "DedendPoison", 0, item->DedendPoison);
  ReadIniIntIn(ini, "Init", "DedendLighting", 0, item->DedendLighting);
  int fret = IniInt(ini, "Init", "FretPercent", 10);
  // A value of 150 becomes 100 and -5 becomes 1, while 0 stays 0. The upper end matters to
  // MakeName, which treats exactly 100 as a case of its own.
  if (fret > 100) fret = 100;
  if (fret < 0) fret = 1;
  item->FretPercent = static_cast<int16_t>(fret);
  item->SolidityMax = IniInt(ini, "Init", "SolidityMax", 0);
  item->Solidity = IniInt(ini, "Init", "Solidity", 0);
  item->Cost = IniInt(ini, "Init", "Cost", 0);
  item->Mana = IniInt(ini, "Init", "Mana", 0);
  item->Attack = IniInt(ini, "Init", "Attack", 0);
  item->Defend = IniInt(ini, "Init", "Defend", 0);
  item->Evade = IniInt(ini, "Init", "Evade", 0);
  item->SpAttack = IniInt(ini, "Init", "SpAttack", 0);
  ReadIniIntIn(ini, "Init", "SpLifeTime", 10, item->SpLifeTime);
  ReadIniIntIn(ini, "Init", "SpInterval", 10, item->SpInterval);
  ReadIniIntIn(ini, "Init", "MixNum", 0, item->MixNum);
  ReadIniIntIn(ini, "Init", "SpecailLevelI", 0, item->SpecailLevelI, 0, kLevelMax);
  ReadIniIntIn(ini, "Init", "SpecailLevelP", 0, item->SpecailLevelP, 0, kLevelMax);
  ReadIniIntIn(ini, "Init", "SpecailLevelF", 0, item->SpecailLevelF, 0, kLevelMax);
  ReadIniIntIn(ini, "Init", "SpecailLevelL", 0, item->SpecailLevelL, 0, kLevelMax);
  ReadIniIntIn(ini, "Init", "Specail", 0, item->Specail);
  // Comes last because the name depends on Specail, the four levels and FretPercent read above.
  MakeName(item);
  return 1;
}

void TGoodsList::MakeName(TGoodsItem* item) {
  if (!item || item->IsEmpty()) return;
  const TGoodsKind* k = gc_GoodsKindList.Get(item->KindSlot);
  if (!k) return;
  // One byte more than the field, so the copied name is terminated even if it fills all of
  // k->Name.
  char name[sizeof(k->Name) + 1];
  std::memcpy(name, k->Name, sizeof(k->Name));
  name[sizeof(k->Name)] = 0;
  std::memset(item->Name, 0, sizeof(item->Name));
  std::snprintf(item->Name, sizeof(item->Name), "%s", name);
  if (k->Kind <= 7) {
    const uint32_t bits[4] = {kSpecailIce, kSpecailPoison, kSpecailFire, kSpecailLightning};
    const uint8_t levels[4] = {item->SpecailLevelI, item->SpecailLevelP, item->SpecailLevelF, item->SpecailLevelL};
    for (int e = 0; e < 4; ++e) {
      if ((item->Specail & bits[e]) && levels[e] < 5) {
        std::snprintf(item->Name, sizeof(item->Name), "%s%s", kPrefix[e][levels[e]], name);
        // Only the first matching element names the item, in the order ice, poison, fire,
        // lightning: an item with ice and fire bits gets the ice prefix. A level of 5 is passed
        // over and the search goes on.
        break;
      }
    }
  }
  // Starts again from the plain name, so this prefix replaces an element prefix instead of joining
  // it.
  if (item->FretPercent == 100) std::snprintf(item->Name, sizeof(item->Name), "%s%s", kLasting, name);
}

namespace {

// The rare bonus and the random enchantment of a new item of Kind 1 to 7.
void RandomQuality(TGoodsItem* item, int bonus) {
  // Without a bonus 5 draws in 5000 succeed; a bonus of 20 lets 25 succeed.
  if (Random(5000) - bonus < 5) {
    item->Specail |= kSpecailRare;
    item->Cost *= 2;
    if (Random(2) == 1) item->Specail |= kSpecailRare2;
    TGoodsList::MakeName(item);
  }
  const int r = Random(100) + bonus;
  if (r < 81) return;
  // Without a bonus, draws 81 to 94 give one step, 95 to 98 two and 99 three. A bonus shifts them
  // all: with 10, a draw of 71 is already enough and 89 gives three.
  const int steps = r >= 99 ? 3 : r >= 95 ? 2 : 1;
  // Lightning is not among the elements drawn here.
  const uint32_t elements[3] = {kSpecailIce, kSpecailPoison, kSpecailFire};
  TGoodsList::Enchant(item, elements[Random(3)], steps);
  TGoodsList::MakeName(item);
}

}  // namespace

int TGoodsList::AddWith(int id, int gold, int random, int replace) {
  // When gold is set, id is not a goods number but the kind passed to LoadGold, so 0 is let
  // through here.
  if (!m_pItems || (!gold && id == 0)) return 0;
  int slot = GetFreeSlot();
  if (!slot && replace && m_sCount >= 2) {
    // m_wReplace goes round the slots, so successive replacements in a full list hit different
    // items. The cursor is brought back into range first, as the list may have another size by
    // now.
    if (m_wReplace < 1 || m_wReplace >= m_sCount) m_wReplace = 1;
    slot = m_wReplace;
    // Must precede Remove, which zeroes the map position needed to take the old item off the map.
    Map.ClearGoodsAt(m_pItems[slot].MapX, m_pItems[slot].MapY);
    Remove(slot);
    if (++m_wReplace >= m_sCount) m_wReplace = 1;
  }
  if (!slot) return 0;
  TGoodsItem* item = &m_pItems[slot];
  const int kind = gold ? gc_GoodsKindList.LoadGold(id) : gc_GoodsKindList.Load(id);
  // The record is still untouched at this point. A replaced item is already gone, though, so a
  // failed load then leaves its slot empty.
  if (!kind) return 0;
  item->KindSlot = static_cast<uint16_t>(kind);
  item->Slot = static_cast<uint16_t>(slot);
  if (!LoadItemIni(slot)) {
    // Gives back the reference just taken and empties the record, so a failed add leaves no
    // half-filled item.
    gc_GoodsKindList.Release(kind);
    item->Zero();
    return 0;
  }
  const int goodsKind = gc_GoodsKindList.GetKind(kind);
  if (random && goodsKind >= 1 && goodsKind <= 7) RandomQuality(item, m_wQualityBonus);
  return slot;
}

int TGoodsList::Add(int id, int random, int replace) { return AddWith(id, 0, random, replace); }

int TGoodsList::AddSpecial(int kind) { return AddWith(kind, 1, 0, 0); }

int TGoodsList::AddItem(TGoodsItem* item) {
  if (!item) return 0;
  const int slot = GetFreeSlot();
  if (!slot) return 0;
  // The item moves with its reference: the source is zeroed without a release, so the count stays
  // right with one owner.
  m_pItems[slot] = *item;
  m_pItems[slot].Slot = static_cast<uint16_t>(slot);
  item->Zero();
  return slot;
}

int TGoodsList::LoadNameList(const TIniFile& ini) {
  ZeroAll();
  int32_t number = 0;
  ini.GetInt("NameList", "Number", 0, &number);
  if (number > m_sCount) number = m_sCount;
  for (int i = 1; i <= number; ++i) {
    char key[16];
    std::snprintf(key, sizeof(key), "%04d", i);
    int32_t id = 0;
    ini.GetInt("NameList", key, 0, &id);
    // Items go to the first free slot, not to slot i: if key 0002 is missing, the goods of 0003
    // land in slot 2. New items may also receive random quality here.
    Add(id, 1, 0);
  }
  return 1;
}

// ---- files ----

int TGoodsList::SaveToStream(TFile& file) const {
  const uint8_t version = 1;
  if (file.Write(&version, 1) != 1) return 0;
  for (int i = 1; i < m_sCount; ++i) {
    uint8_t rec[2 + TGoodsItem::kBytes];
    const TGoodsKind* k = gc_GoodsKindList.Get(m_pItems[i].KindSlot);
    // The goods number is saved in front because KindSlot depends on the order in which goods were
    // loaded in this run. Empty slots are written too, so position gives the slot: a list of 10
    // takes 1 + 9 * 178 = 1603 bytes.
    plat::PutLe16(rec, k ? k->Id : 0);
    m_pItems[i].WriteBytes(rec + 2);
    if (file.Write(rec, sizeof(rec)) != sizeof(rec)) return 0;
  }
  return 1;
}

// Checks that a stream can fill a list of count slots. It reads the version byte and leaves the
// position behind it, so a caller that loads afterwards has to go back first.
int TGoodsList::StreamWhole(TFile& file, int count) {
  uint8_t version = 0;
  if (file.Read(&version, 1) != 1 || version != 1) return 0;
  constexpr int64_t kRec = 2 + TGoodsItem::kBytes;
  return count < 1 || int64_t{file.GetSize()} - file.Tell() >= kRec * (count - 1);
}

int TGoodsList::LoadFromStream(TFile& file) {
  uint8_t version = 0;
  if (file.Read(&version, 1) != 1 || version != 1) return 0;
  if (m_sCount < 1) return 1;
  // The whole stream is read before the list changes: a short file leaves the list as it was.
  constexpr uint32_t kRec = 2 + TGoodsItem::kBytes;
  const uint32_t size = kRec * static_cast<uint32_t>(m_sCount - 1);
  TMemBlock data;
  if (size && (!data.Alloc(size) || file.Read(data.Data(), size) != size)) return 0;
  // Releases the old items' references only now that nothing can fail as a whole any more.
  Clear();
  for (int i = 1; i < m_sCount; ++i) {
    const uint8_t* rec = data.Data() + kRec * static_cast<uint32_t>(i - 1);
    TGoodsItem& item = m_pItems[i];
    item.ReadBytes(rec + 2);
    item.Slot = static_cast<uint16_t>(i);  // the slot it lies in, whatever the record says
    // The texts come straight from the file and may lack an end, so it is forced.
    item.ScriptFile[sizeof(item.ScriptFile) - 1] = 0;
    item.Name[sizeof(item.Name) - 1] = 0;
    const int id = plat::Le16(rec);
    // Each item takes its own reference, also when several share one definition. The KindSlot
    // stored in the record is replaced by the current one.
    const int kind = id ? gc_GoodsKindList.Load(id) : 0;
    item.KindSlot = static_cast<uint16_t>(kind);
    if (!kind) {
      // Goods that can no longer be loaded leave an empty slot, while the rest of the list still
      // loads.
      item.Zero();
      continue;
    }
    // The name is built from the present definition, so a renamed kind of goods shows its new name
    // in old saves.
    MakeName(&item);
  }
  return 1;
}

namespace {
std::string SaveGamePath(const char* name) { return std::string("\\save\\game\\") + (name ? name : ""); }
}  // namespace

int TGoodsList::Save(const char* name) const {
  TFile f;
  if (!name || !*name || !f.CreateWhole(SaveGamePath(name).c_str())) {
    DebugLog("TGoodsList::Save() Failed !");
    return 0;
  }
  SaveToStream(f);
  return f.Commit();
}

int TGoodsList::Load(const char* name) {
  TFile f;
  if (!name || !*name || !f.Open(SaveGamePath(name).c_str())) return 0;
  return LoadFromStream(f);
}

// ---- drawing ----

void TGoodsList::DrawItem(int slot, int x, int y, int shade, int depth) {
  if (slot < 0 || slot >= m_sCount || m_pItems[slot].IsEmpty()) return;
  TGoodsItem& item = m_pItems[slot];
  if (const int ground = gc_GoodsKindList.GetGroundImage(item.KindSlot)) {
    // The item whose slot the player object holds in m_sGoodsIdx is drawn with an outline.
    if (gc_Player.m_sGoodsIdx == slot) {
      SetOutlineColor(g_wPeopleBoardColor[0]);
      gc_MpcLib.DrawOutlined(ground, x, y, item.Frame, shade, depth);
    } else {
      gc_MpcLib.DrawDepth(ground, x, y, item.Frame, shade, depth, 0);
    }
  }
  // The wait may start in the future (goods put back on a map start at a random later tick):
  // the differences are signed.
  const uint32_t now = plat::TickMs();
  // For example, with now at 100 and the wait starting at 600 the signed difference is -500, so no
  // sparkle is drawn; unsigned it would be huge and start one at once.
  if (static_cast<int32_t>(now - item.StarWaitTick) > static_cast<int32_t>(kStarWait)) {
    gc_MpcLib.DrawDepth(m_sStarImage, x, y, item.StarFrame, 31, depth, 0);
    if (static_cast<int32_t>(now - item.StarFrameTick) > static_cast<int32_t>(m_dwStarInterval)) {
      item.StarFrameTick = now;
      // Moves on by at most one frame per draw, however late the draw is. After the last frame the
      // wait starts anew from now, so the sparkle plays once and pauses.
      if (++item.StarFrame >= m_wStarFrames) {
        item.StarFrame = 0;
        item.StarWaitTick = now;
      }
    }
  }
}

// ---- the map's block table ----

void MapBlockTable::Clear() {
  for (Entry& e : entries) {
    // The table owns the block arrays. Resetting the entry afterwards drops the freed pointer, so
    // a second Clear does not delete it again.
    delete[] e.block;
    e = Entry{};
  }
  count = 0;
}
