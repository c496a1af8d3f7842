// The player's goods: using them, taking them from the ground or from scripts, dropping,
// throwing and deleting them, moving them between slots, and money with its cap.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "characters/fly/flyset.h"
#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/data/messagelist.h"
#include "engine/data/paths.h"
#include "engine/input/mouse.h"
#include "engine/input/msgqueue.h"
#include "engine/resources/mpclib.h"
#include "engine/shell/debuglog.h"
#include "game/script/scriptrunner.h"
#include "platform/files.h"
#include "screens/goods/equip.h"
#include "screens/goods/goods.h"
#include "screens/hud/guisound.h"
#include "screens/hud/warnicon.h"
#include "world/goods/goodskind.h"
#include "world/map/map.h"

namespace {

// 您所攜帶的物品已達到最大數量！ (the goods carried have reached the greatest number)
constexpr const char kBagFull[] =
    "\xB1\x7A\xA9\xD2\xC4\xE2\xB1\x61\xAA\xBA\xAA\xAB\xAB\x7E\xA4\x77\xB9\x46\xA8\xEC\xB3\xCC\xA4\x6A\xBC\xC6\xB6\x71"
    "\xA1\x49";

// Gives null for a missing item, an empty slot or a slot without a definition, so callers test
// this one result instead of all three.
const TGoodsKind* KindOf(const TGoodsItem* item) {
  return item && !item->IsEmpty() ? gc_GoodsKindList.Get(item->KindSlot) : nullptr;
}

void Post(uint32_t code, uint32_t p1 = 0) { gc_MsgQueue.Post(0, code, p1); }

// A number without a text gives an empty string, so callers can join the result without testing
// for null.
std::string Text(int n) {
  const char* t = gc_MessageList.Get(static_cast<int16_t>(n));
  return t ? t : "";
}

// Message text 2 ("got") and what was got.
void ShowGot(const char* what) { PlayerMessage((Text(2) + what).c_str()); }

// "<more or less><value> <label>" of a lasting boost.
std::string BoostText(int32_t value, int label, bool trailingSpace) {
  std::string s = Text(value > 0 ? 36 : 38) + std::to_string(value) + " " + Text(label);
  return trailingSpace ? s + " " : s;
}

// A copy of item into slot of list, taking the slot as its own.
void CopyInto(TGoodsList& list, int slot, const TGoodsItem& item) {
  // The copy carries its old slot number with it, so Slot is set again. The definition's reference
  // is not counted again: a caller that moves goods must empty the source with Zero, or two slots
  // would share one reference.
  TGoodsItem* to = list.Item(slot);
  *to = item;
  to->Slot = static_cast<uint16_t>(slot);
}

}  // namespace

// ---- Using --------------------------------------------------------------------------------------

void TPlayer::RemoveUsedGoods(int slot) {
  TGoodsItem* item = m_Goods.Item(slot);
  const TGoodsKind* kind = KindOf(item);
  // The name is copied before Remove empties the slot, because the search below still needs it.
  const std::string file = kind ? kind->IniFile : "";
  m_Goods.Remove(slot);
  // A used-up quick slot is filled again from the bag with goods of the same definition file. The
  // slot is already empty here, so the swap amounts to a move and leaves s empty, and the goods
  // screen then gives up the box of s.
  if (slot >= kQuickFirst && slot <= kQuickLast && !file.empty()) {
    for (int s = 1; s <= kBagLast; ++s) {
      const TGoodsKind* k = KindOf(m_Goods.Item(s));
      if (!k || file != k->IniFile) continue;
      // The item moves with its own reference to the definition.
      m_Goods.Swap(s, slot);
      gc_GuiGoods.RemoveItem(s);
      break;
    }
  }
  Post(1002);
  Post(1000);
  gc_GuiSound.Play(GuiSound::kUseGoods);
}

// The kind decides when the goods are spent. Kind 10 hands its script to the runner and goes at
// once. Kind 8 only starts action 26 and stays in its slot until UseHeldGoods. Kinds 9 and 15 take
// effect here and are removed at the end. Other kinds do nothing and stay.
void TPlayer::UseGoods(int slot) {
  if (slot < 1 || slot >= kBagSlots) {
    DebugLog("TPlayer::UseGoods() Index Out of Range");
    return;
  }
  TGoodsItem* item = m_Goods.Item(slot);
  const TGoodsKind* kind = KindOf(item);
  if (!kind) return;
  TNpc* n = Npc();
  switch (kind->Kind) {
    case 10: {
      // Set before the name is resolved, since script names are relative to this directory.
      SetDataDir("\\script\\goods");
      const std::string script(item->ScriptFile, strnlen(item->ScriptFile, sizeof(item->ScriptFile)));
      // A script name that leaves the game's root is refused, and the goods stay.
      if (!script.empty() && !plat::HostPath(ResolvePath(script))) {
        DebugLog("TPlayer::UseGoods() Script %s Refused", script.c_str());
        return;
      }
      gc_ScriptRunner.SetGoods(slot);
      gc_ScriptRunner.Push(script.c_str());
      m_Goods.Remove(slot);
      Post(1002);
      Post(1000);
      gc_GuiSound.Play(GuiSound::kUseGoods);
      return;
    }
    case 8:
      // While action 26 is still running a second use is ignored, so m_sUseingGoods keeps the slot
      // the running action was started for.
      if (n && n->m_byActState != 26) {
        m_sUseingGoods = static_cast<int16_t>(slot);
        int32_t x = 0, y = 0;
        gc_Mouse.GetPos(&x, &y);
        int tx = x, ty = y;
        Map.ScreenToTile(tx, ty);
        n->SetCommand(26, tx, ty, 0);
      }
      return;
    case 9:
    case 15: break;
    default: return;
  }

  AddBlood(kind->Life);
  AddThew(kind->Thew);
  AddMana(item->Mana);
  if (kind->Kind == 15 && n) {
    std::string text;
    if (kind->LifeMax) {
      n->m_nLifeMax += kind->LifeMax;
      text = BoostText(kind->LifeMax, 39, true);
    }
    if (kind->ThewMax) {
      n->m_nThewMax += kind->ThewMax;
      text = BoostText(kind->ThewMax, 41, true);
    }
    if (kind->ManaMax) {
      n->m_nManaMax += kind->ManaMax;
      text = BoostText(kind->ManaMax, 42, false);
    }
    if (item->Attack) {
      AddAttack(item->Attack);
      text = BoostText(item->Attack, 27, false);
    }
    if (item->Defend) {
      AddDefend(item->Defend);
      text = BoostText(item->Defend, 49, false);
    }
    if (item->Evade) {
      AddEvade(item->Evade);
      text = BoostText(item->Evade, 50, false);
    }
    PlayerMessage(text.c_str());
    if (item->SolidityMax) {
      m_nSkillsBak = m_sSkills;
      // The sum is made in 32 bits, as it can pass the 16-bit field: 32760 + 10 gives 32770, and
      // the field is then left unchanged.
      if (int32_t{m_sSkills} + item->SolidityMax < 32767)
        m_sSkills = static_cast<int16_t>(m_sSkills + item->SolidityMax);
      if (m_sSkills < 0) m_sSkills = 0;
      // One use raises m_sSkills by at most one. With 4 before and a SolidityMax of 3 the sum is
      // 7, which is cut back to 5 and logged.
      if (m_sSkills > m_nSkillsBak + 1) {
        m_sSkills = static_cast<int16_t>(m_nSkillsBak + 1);
        DebugLog("TPlayer::m_sSkills Out Rang (Goods = %s)\n", item->Name);
      }
      text = BoostText(item->SolidityMax, 68, false);
    }
    PlayerMessage(text.c_str());
  }
  if (n) {
    // Pairs a bit of the item's mask with the effect number it ends. The order is not that of the
    // bits: bit 1 ends effect 5, while a mask of 6 (2 + 4) ends effects 1 and 2.
    static constexpr struct {
      uint32_t bit;
      int effect;
    } kCures[] = {{2, 1}, {4, 2}, {8, 3}, {16, 4}, {1, 5}};
    for (const auto& c : kCures)
      if (item->Specail & c.bit) n->ClearEffect(c.effect);
  }
  // Comes last, because item and kind are read up to this point and the slot is emptied here.
  RemoveUsedGoods(slot);
}

// The second half of using kind 8: launches the flight named by the item and spends the goods.
// Returns 0 without launching when no slot is noted or the noted slot has been emptied meanwhile.
int TPlayer::UseHeldGoods() {
  const int slot = m_sUseingGoods;
  TGoodsItem* item = slot >= 1 && slot < kBagSlots ? m_Goods.Item(slot) : nullptr;
  if (!KindOf(item)) return 0;
  const std::string flight(item->ScriptFile, strnlen(item->ScriptFile, sizeof(item->ScriptFile)));
  gc_FlySet.Launch(flight.c_str(), m_bySkill[5] + 4, m_sIndex, 0, 0, 0);
  RemoveUsedGoods(slot);
  // Slot 0 means none, so another call returns 0 until UseGoods notes a slot again.
  m_sUseingGoods = 0;
  return 1;
}

// ---- Gaining ------------------------------------------------------------------------------------

void TPlayer::PickUpGoods(int id) {
  int slot = m_Goods.GetFreeSlot();
  if (slot) slot = m_Goods.Add(id, 0, 0);
  TNpc* n = Npc();
  if (!slot) {
    PlayerMessage(kBagFull);
    TGoodsList& lying = Map.GetGoods();
    // The map's list serves as a workbench: the goods are made in a slot there, copied out, and
    // the slot is zeroed before the map places the copy. If no tile is found, the reference is
    // released by hand, since nothing owns it any more.
    if (const int s = id > 0 && n ? lying.Add(id, 0, 0) : 0) {
      // The map puts a copy on the tile it finds; the definition's reference goes with it.
      TGoodsItem goods = *lying.Item(s);
      lying.Item(s)->Zero();
      if (!Map.DropGoodsNear(n->m_MapX, n->m_MapY, &goods, -1)) gc_GoodsKindList.Release(goods.KindSlot);
    }
    gc_GuiSound.Play(GuiSound::kDropGoods);
    return;
  }
  TGoodsItem* item = m_Goods.Item(slot);
  const TGoodsKind* kind = KindOf(item);
  // Kinds 8 and 9 go to the first empty quick slot and need no box on the goods screen. With all
  // quick slots taken they are treated like other goods below.
  if (kind && (kind->Kind == 9 || kind->Kind == 8)) {
    for (int q = kQuickFirst; q <= kQuickLast; ++q) {
      if (!m_Goods.Item(q)->IsEmpty()) continue;
      CopyInto(m_Goods, q, *item);
      item->Zero();
      m_sGoodsIdx = 0;
      if (n) n->m_wPickGoods = 0;
      Post(1000);
      return;
    }
  }
  if (gc_GuiGoods.PutItem(slot)) {
    ShowGot(item->Name);
    Post(1000);
    Post(1005, static_cast<uint32_t>(slot));
  } else {
    PlayerMessageText(73);
    // Where the ground cannot take them either they are gone: no box would show them.
    if (!DropGoods(slot)) m_Goods.Remove(slot);
  }
}

// Returns 1 when the goods have left the map and 0 when they, or part of a money pile, still lie
// there. Goods are copied into the bag first and removed from the map after, so a failure in
// between loses nothing.
int TPlayer::PickUpMapGoods(int mapSlot) {
  TGoodsList& lying = Map.GetGoods();
  TGoodsItem* item = mapSlot >= 1 ? lying.Item(mapSlot) : nullptr;
  if (!item || item->IsEmpty()) return 0;
  const int x = item->MapX, y = item->MapY;
  const TMapTile* tile = Map.GetTile(x, y);
  const TGoodsKind* kind = KindOf(item);
  if (!tile || !tile->wGoods || !kind) return 0;
  TNpc* n = Npc();
  // Ends the pick-up: player and record both forget the goods they were heading for. Also used
  // when only part of a money pile could be taken.
  const auto taken = [&](int result) {
    m_sGoodsIdx = 0;
    if (n) n->m_wPickGoods = 0;
    Post(1000);
    return result;
  };

  if (kind->Kind == kGoodsKindMoney) {
    // A pile with Defend set has a random amount made from Attack and Mana. Otherwise Attack is
    // the exact amount, the form DropMoney writes.
    int32_t amount = item->Defend ? Random(item->Attack) + item->Mana : item->Attack;
    amount = std::max<int32_t>(amount, 1);
    // No dropping here: the excess is handed back so that it can stay in the pile already lying on
    // the tile.
    const int32_t excess = AddMoney(amount, 0);
    if (!excess) {
      // Money never becomes a bag item, so no copy takes over the reference and it is released
      // here.
      gc_GoodsKindList.Release(item->KindSlot);
      Map.RemoveGoodsAt(x, y, mapSlot);
      PlayerMessage((Text(2) + std::to_string(amount) + " " + Text(10)).c_str());
      return taken(1);
    }
    // With a cap of 5000 and 4900 in hand, a pile of 300 fills the purse and is left holding 200.
    if (!item->Defend) item->Attack = excess;
    return taken(0);
  }
  if (kind->Kind == 9 || kind->Kind == 8) {
    for (int q = kQuickFirst; q <= kQuickLast; ++q) {
      if (!m_Goods.Item(q)->IsEmpty()) continue;
      CopyInto(m_Goods, q, *item);
      ShowGot(item->Name);
      Map.RemoveGoodsAt(x, y, mapSlot);
      return taken(1);
    }
  }
  const int slot = m_Goods.GetFreeSlot();
  if (!slot) {
    PlayerMessage(kBagFull);
    return 0;
  }
  CopyInto(m_Goods, slot, *item);
  if (!gc_GuiGoods.PutItem(slot)) {
    m_Goods.Item(slot)->Zero();  // the reference stays with the goods on the map
    PlayerMessageText(73);
    return 0;
  }
  // A charm's bonuses count from its placing: the goods screen adds them as it places it.
  ShowGot(item->Name);
  Map.RemoveGoodsAt(x, y, mapSlot);
  return taken(1);
}

// ---- Dropping and deleting ----------------------------------------------------------------------

int TPlayer::DropGoods(int slot) {
  // Every check that can fail comes before the first change, so a result of 0 means the bag and
  // the map are as they were.
  TGoodsItem* item = slot >= 1 && slot < kBagSlots ? m_Goods.Item(slot) : nullptr;
  const TGoodsKind* kind = KindOf(item);
  if (!kind) return 0;
  int x, y;
  if (!FindDropTile(&x, &y)) return 0;
  TGoodsList& lying = Map.GetGoods();
  const int mapSlot = lying.GetFreeSlot();
  if (!mapSlot) return 0;  // the map's list is full: the goods stay in the bag
  CopyInto(lying, mapSlot, *item);
  item->Zero();
  TGoodsItem* placed = lying.Item(mapSlot);
  // Item and tile must point at each other: the item holds its tile's position, the tile the
  // item's slot in the map's list. PickUpMapGoods relies on both.
  placed->MapX = x;
  placed->MapY = y;
  const int frames = gc_MpcLib.GetFrameCount(gc_GoodsKindList.GetGroundImage(placed->KindSlot));
  placed->Frame = static_cast<int16_t>(frames > 1 ? Random(frames - 1) : 0);
  Map.GetTile(x, y)->wGoods = static_cast<uint16_t>(mapSlot);
  Post(1004, static_cast<uint32_t>(slot));
  Post(1000);
  return 1;
}

// Takes a goods number and drops onto the map, unlike the overload with two arguments, which takes
// a slot and deletes.
void TPlayer::ThrowGoods(int id) {
  // A goods number, not a slot: any number from 1 up may be dropped.
  if (id < 1) {
    DebugLog("TPlayer::ThrowGoods() Index Out of Range");
    return;
  }
  for (int slot = 1; slot <= kBagLast; ++slot) {
    const TGoodsKind* kind = KindOf(m_Goods.Item(slot));
    if (!kind) continue;
    if (kind->Kind == kGoodsKindStays) return;
    // Dropped as the goods screen drops it, so that its box and a charm's bonuses follow.
    if (kind->Id == id) gc_GuiGoods.DropItem(slot);
  }
  Post(1000);
}

// The slot only names the goods: what is deleted is found by its number throughout 1..kBagLast.
// Goods of the staying kind are deleted only with force.
void TPlayer::ThrowGoods(int slot, int force) {
  if (slot < 1 || slot > kBagLast) {
    DebugLog("TPlayer::ThrowGoods() Index Out of Range");
    return;
  }
  const TGoodsKind* target = KindOf(m_Goods.Item(slot));
  if (!target) return;
  // Taken before the first deletion empties the slot it came from.
  const int id = target->Id;
  int deleted = 0;
  for (int s = 1; s <= kBagLast; ++s) {
    TGoodsItem* item = m_Goods.Item(s);
    const TGoodsKind* kind = KindOf(item);
    if (!kind || kind->Id != id) continue;
    if (kind->Kind == kGoodsKindStays && !force) break;
    // The stats are read from the item, so they are taken off before Remove empties it.
    if (kind->Kind == 16) RemoveEquipStats(item);
    m_Goods.Remove(s);
    ++deleted;
  }
  if (!deleted) return;
  gc_GuiGoods.DropVanishedItems();
  Post(1000);
}

void TPlayer::DelGoods(int id, int force) {
  // Any slot holding the number will do, as ThrowGoods goes on to delete the other copies too.
  if (const int slot = m_Goods.FindById(id)) ThrowGoods(slot, force);
}

void TPlayer::ClearGoods() {
  // Must run while the bag is still full, since the bonuses to take back belong to goods that
  // Clear wipes out.
  gc_GuiGoods.RemoveCarriedBonuses();
  m_Goods.Clear();
  // The screens let go of the emptied slots once they are empty.
  gc_GuiGoods.DropVanishedItems();
  gc_Equip.DropVanishedItems();
  gc_GuiWarnIcon.ClearAll();
  Post(1000);
}

// ---- Moving and counting ------------------------------------------------------------------------

void TPlayer::MoveGoods(int from, int to) {
  if (from < 1 || from >= kBagSlots || to < 1 || to >= kBagSlots || from == to) return;
  // An occupied target changes places with the source, so neither item is lost.
  if (!m_Goods.Item(to)->IsEmpty()) {
    m_Goods.Swap(from, to);
    return;
  }
  CopyInto(m_Goods, to, *m_Goods.Item(from));
  m_Goods.Item(from)->Zero();
}

int TPlayer::ReturnHeldGoods() {
  const int slot = m_Goods.GetFreeSlot();
  // Without a free slot the held goods stay in kHeldSlot, and the caller learns it from a result
  // of 0 or less.
  if (slot <= 0) return slot;
  CopyInto(m_Goods, slot, *m_Goods.Item(kHeldSlot));
  m_Goods.Item(kHeldSlot)->Zero();
  return slot;
}

int TPlayer::CountGoods(int id) const {
  if (id < 1) return 0;
  int count = 0;
  // Covers the whole list, worn equipment included, and counts occupied slots.
  for (int slot = 1; slot < kBagSlots; ++slot) {
    const TGoodsKind* kind = KindOf(m_Goods.Item(slot));
    if (kind && kind->Id == id) ++count;
  }
  return count;
}

// ---- Money --------------------------------------------------------------------------------------

int32_t TPlayer::MoneyCap(int skillLevel) {
  static constexpr int32_t kCap[6] = {5000, 50000, 100000, 200000, 500000, 1000000};
  // Level 3 gives 200000; a level outside 0..5 gives the lowest cap, 5000.
  return kCap[skillLevel >= 0 && skillLevel <= 5 ? skillLevel : 0];
}

// Adds n, which may be negative, and returns what went over the cap, whether or not it was
// dropped. With a cap of 5000, 4800 + 500 leaves 5000 and returns 300. A result of 0 means nothing
// was turned away.
int32_t TPlayer::AddMoney(int32_t n, int drop) {
  const int64_t sum = int64_t{m_nMoney} + n;
  const int32_t cap = MoneyCap(m_bySkill[7]);
  if (sum > cap) {
    const int32_t excess = static_cast<int32_t>(std::min<int64_t>(sum - cap, INT32_MAX));
    m_nMoney = cap;
    PlayerMessageText(1);
    // Money that finds no place on the map stays with the player rather than vanish.
    if (drop && !DropMoney(excess)) {
      m_nMoney = static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
      return 0;
    }
    return excess;
  }
  // Taking more than the player has stops at 0 without telling the caller.
  m_nMoney = static_cast<int32_t>(std::max<int64_t>(sum, 0));
  return 0;
}

// Looks for a free tile near the player, starting on the side where the mouse is and walking
// square rings outwards. The outputs are set only when 1 is returned.
int TPlayer::FindDropTile(int* outX, int* outY) const {
  const TNpc* n = Npc();
  if (!n) return 0;
  int px = n->m_MapX, py = n->m_MapY;
  Map::TileToPixel(px, py);
  px += n->m_sOffX;
  py += n->m_sOffY;
  Map.WorldToScreen(px, py);
  int32_t mx = 0, my = 0;
  gc_Mouse.GetPos(&mx, &my);
  const int dx = mx - px, dy = my - py;
  // Only the signs of dx and dy count: the target is a corner of a 3 by 3 grid around (1,1). A
  // mouse 40 to the right and 10 above gives (2,0).
  const int d = Map::GetDirection(1, 1, dx < 1 ? 0 : 2, dy < 1 ? 0 : 2);
  // Indexed by the start direction: the side of the ring it lies on and the steps already made
  // along that side. The next two are indexed by side: the direction to walk along it, and the one
  // that leads out to the next ring.
  static constexpr int kSide[8] = {1, 1, 2, 2, 3, 3, 0, 0};
  static constexpr int kCount[8] = {0, 1, 0, 1, 0, 1, 0, 1};
  static constexpr int kAlong[4] = {1, 3, 5, 7};
  static constexpr int kOut[4] = {7, 1, 3, 5};
  int x = n->m_MapX, y = n->m_MapY;
  Map::Step(x, y, d >= 0 && d < 8 ? d : 0);
  int side = kSide[d & 7], count = kCount[d & 7], ring = 3;
  int cornerX = x, cornerY = y;
  // The rings grow until one leaves the map; the bound only guards against a map that never
  // ends the search.
  for (int guard = 0; guard < 4 * mapfile::kMaxTiles * 8; ++guard) {
    const TMapTile* t = Map.GetTile(x, y);
    if (!t) return 0;
    // A tile names a single goods slot, so one that already has goods is passed over; a second
    // would overwrite the first. LineOfSight must give 0 for the tile to be taken.
    if (t->byFlags < 64 && !t->wGoods && !Map.LineOfSight(n->m_MapX, n->m_MapY, x, y)) {
      *outX = x;
      *outY = y;
      return 1;
    }
    Map::Step(x, y, kAlong[side]);
    // Back at the ring's first tile. The next ring is two tiles wider and starts one step further
    // out, so its start lies one step further from the corner.
    if (x == cornerX && y == cornerY) {
      ring += 2;
      Map::Step(x, y, kOut[side]);
      cornerX = x;
      cornerY = y;
      // A side takes ring - 1 steps. Starting with d = 1 means side 1 with one step made, so the
      // next step brings count to 2 and turns to side 2. Back at the start count is 0, and adding
      // 2 gives the right place on the ring of 5.
      count += 2;
    } else if (++count >= ring - 1) {
      side = (side + 1) % 4;
      count = 0;
    }
  }
  return 0;
}

int TPlayer::DropMoney(int32_t amount) {
  int x, y;
  // The tile is found before the pile is made, so a failed search leaves no pile in the map's list
  // without a tile.
  if (!FindDropTile(&x, &y)) return 0;
  TGoodsList& lying = Map.GetGoods();
  const int slot = lying.AddSpecial(1);
  TGoodsItem* item = lying.Item(slot);
  if (!slot || !item) return 0;
  item->Attack = amount;
  // Zero marks the amount as exact, so PickUpMapGoods pays out Attack as it stands.
  item->Defend = 0;
  item->MapX = x;
  item->MapY = y;
  const int frames = gc_MpcLib.GetFrameCount(gc_GoodsKindList.GetGroundImage(item->KindSlot));
  item->Frame = static_cast<int16_t>(frames > 0 ? Random(frames) : 0);
  Map.GetTile(x, y)->wGoods = static_cast<uint16_t>(slot);
  return 1;
}
