// The player's goods and money: the money cap, money dropped beside the player, and the values of
// the bag that combat and the screens read. Using goods waits for the goods code: until it is
// built, UseGoods only checks its slot.
#include <algorithm>
#include <cstdint>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "characters/player/playerhooks.h"
#include "engine/input/mouse.h"
#include "engine/resources/mpclib.h"
#include "engine/shell/debuglog.h"
#include "world/goods/goodskind.h"
#include "world/map/map.h"

void TPlayer::UseGoods(int slot) {
  if (slot < 1 || slot >= kBagSlots) DebugLog("TPlayer::UseGoods() Index Out of Range");
}

// ---- Money --------------------------------------------------------------------------------------

int32_t TPlayer::MoneyCap(int skillLevel) {
  static constexpr int32_t kCap[6] = {5000, 50000, 100000, 200000, 500000, 1000000};
  return kCap[skillLevel >= 0 && skillLevel <= 5 ? skillLevel : 0];
}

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
  m_nMoney = static_cast<int32_t>(std::max<int64_t>(sum, 0));
  return 0;
}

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
  const int d = Map::GetDirection(1, 1, dx < 1 ? 0 : 2, dy < 1 ? 0 : 2);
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
    if (t->byFlags < 64 && !t->wGoods && !Map.LineOfSight(n->m_MapX, n->m_MapY, x, y)) {
      *outX = x;
      *outY = y;
      return 1;
    }
    Map::Step(x, y, kAlong[side]);
    if (x == cornerX && y == cornerY) {
      ring += 2;
      Map::Step(x, y, kOut[side]);
      cornerX = x;
      cornerY = y;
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
  if (!FindDropTile(&x, &y)) return 0;
  TGoodsList& lying = Map.GetGoods();
  const int slot = lying.AddSpecial(1);
  TGoodsItem* item = lying.Item(slot);
  if (!slot || !item) return 0;
  item->Attack = amount;
  item->Defend = 0;
  item->MapX = x;
  item->MapY = y;
  const int frames = gc_MpcLib.GetFrameCount(gc_GoodsKindList.GetGroundImage(item->KindSlot));
  item->Frame = static_cast<int16_t>(frames > 0 ? Random(frames) : 0);
  Map.GetTile(x, y)->wGoods = static_cast<uint16_t>(slot);
  return 1;
}

// ---- What combat and the screens read -----------------------------------------------------------

int32_t TPlayer::GetAttackWithoutWeapon() const {
  const TNpc* n = Npc();
  if (!n) return 0;
  int32_t attack = n->m_Attack[0].nAttack;
  if (m_sWeapon >= 1 && m_sWeapon <= 4)
    if (const TGoodsItem* w = m_Goods.Item(90 + m_sWeapon); w && !w->IsEmpty()) attack -= w->Attack;
  return attack;
}

int32_t TPlayer::GetDefendWithoutEquip() const {
  const TNpc* n = Npc();
  if (!n) return 0;
  int32_t defend = n->m_nDefend;
  for (int slot = 94; slot <= 96; ++slot)
    if (const TGoodsItem* a = m_Goods.Item(slot); a && !a->IsEmpty()) defend -= a->Defend;
  return defend;
}

int TPlayer::CountGoods(int id) const {
  if (id < 1) return 0;
  int count = 0;
  for (int slot = 1; slot < kBagSlots; ++slot) {
    const TGoodsItem* item = m_Goods.Item(slot);
    const TGoodsKind* kind = item && !item->IsEmpty() ? gc_GoodsKindList.Get(item->KindSlot) : nullptr;
    if (kind && kind->Id == id) ++count;
  }
  return count;
}
