/*
 * Keeps the character records: it resets, copies and removes them, puts them on map tiles and
 * switches the boost on and off. A record's plain fields sit in the TNpcData base, so reset and
 * copy assign that part whole and treat the pictures, timer and walkers separately. A copied
 * record has no tile mark and no pictures until PlaceAt and LoadBody run. The index decides
 * whether a record is live, and m_bOnMap whether it owns the mark on its tile; both must change
 * together with what they describe.
 */
#include "characters/npc/npc.h"

#include <algorithm>
#include <cstring>

#include "characters/player/player.h"
#include "engine/shell/debuglog.h"
#include "platform/system.h"
#include "screens/hud/column.h"
#include "world/map/map.h"

TNpc g_Npc[TNpc::kCount];

void TNpc::Init(uint16_t index) {
  char kept[4][32];
  std::memcpy(kept[0], m_szName, 32);
  std::memcpy(kept[1], m_szNpcIni, 32);
  std::memcpy(kept[2], m_szBodyIni, 32);
  std::memcpy(kept[3], m_szScriptFile, 32);
  // Assigns only the base part, which would also clear the four names; that is why they are saved
  // above and put back below.
  static_cast<TNpcData&>(*this) = TNpcData{};
  std::memcpy(m_szName, kept[0], 32);
  std::memcpy(m_szNpcIni, kept[1], 32);
  std::memcpy(m_szBodyIni, kept[2], 32);
  std::memcpy(m_szScriptFile, kept[3], 32);
  m_sIndex = static_cast<int16_t>(index);
}

void TNpc::CopyRecordFrom(const TNpc& from, int16_t index) {
  static_cast<TNpcData&>(*this) = static_cast<const TNpcData&>(from);
  m_sIndex = index;
  // The mark belongs to the source record. A copied 1 would let TakeOffTile clear a tile this
  // record never marked.
  m_bOnMap = 0;
  m_FightTimer = from.m_FightTimer;
  m_StepWalker = from.m_StepWalker;
  m_PathFinder.Clear();
  m_Res.Reset();
}

void TNpc::LoadBody() {
  if (!IsLive()) return;
  m_Res.SetKind(m_byKind);
  m_Res.Load(m_szNpcIni);
  if (m_wSpecialKind & kSpecialBoost) m_Res.Quicken(1);
  const uint32_t fight = m_dwFight;
  // Cleared so that SetFight sees a change and passes the stance on to the newly loaded pictures;
  // with the old value it would return early.
  m_dwFight = 0;
  SetFight(static_cast<int>(fight));
  m_byActState = 0;
  m_Res.SetAction(NpcRes::kStand, 1);
}

void TNpc::SetFight(int on) {
  // Restarts the timer even when the stance is already on, so repeated calls prolong it.
  if (on) m_FightTimer.Check(0);
  const uint32_t flag = on ? 1 : 0;
  if (flag == (m_dwFight ? 1u : 0u)) return;
  m_dwFight = flag;
  m_Res.SetFight(on);
}

// Uses the current position, so it must run before m_MapX and m_MapY change.
void TNpc::TakeOffTile() {
  if (!m_bOnMap) return;
  Map.RemoveNpc(m_MapX, m_MapY);
  m_bOnMap = 0;
}

void TNpc::Remove() {
  if (!IsLive()) return;
  if (m_byState & kEffectPoison) TintColumnLifeBar(m_sIndex, 255, 255, 255);
  TakeOffTile();
  if (m_byKind == 5) gc_Player.DelPartner(m_sIndex);
  m_Res.ReleaseAll();
  m_PathFinder.Clear();
  m_sTarget = 0;
  m_wUseObj = 0;
  m_wPickGoods = 0;
  // Cleared last, because the life bar and the partner list above still need the index.
  m_sIndex = 0;
}

void TNpc::MakeWanderPoints(int x, int y) {
  for (TMapPoint& p : m_FixedPos) {
    const int dir = Random(8);
    const int steps = 3 + Random(7);
    int px = x, py = y;
    for (int s = 0; s < steps && Map.TestPass(px, py, dir); ++s) Map::Step(px, py, dir);
    p = {px, py};
  }
}

void TNpc::SpreadLight() const {
  if (IsLive() && m_byLum) Map.SpreadLight(m_MapX, m_MapY, m_byLum);
}

// ---- Placing, standing, orders ------------------------------------------------------------------

void TNpc::PlaceAt(int x, int y) {
  SetStand();
  TakeOffTile();
  m_MapX = x;
  m_MapY = y;
  m_sOffX = m_sOffY = 0;
  m_sLift = 0;
  // On a tile the map does not have, the position is stored but no mark is set, and m_bOnMap stays
  // 0.
  if (m_sIndex >= 1 && m_sIndex < kCount && Map.GetTile(x, y)) {
    Map.AddNpc(x, y, m_sIndex);
    m_bOnMap = 1;
  }
}

// A character already standing keeps its animation running, and the states of dying or being
// thrown are not cut short.
void TNpc::SetStand() {
  switch (m_byActState) {
    case 0:
    case 12:
    case 24:
    case 27: return;
  }
  if (!m_Res.GetImage(NpcRes::kStand)) return;
  Stop();
  m_byActState = 0;
  m_Res.SetAction(NpcRes::kStand, 0);
}

void TNpc::Stop() {
  m_sOffX = m_sOffY = 0;
  if (m_byKind != 6) m_Res.StopSound();
}

// There is room for one order: a newer one replaces an order not yet run.
void TNpc::SetCommand(int32_t order, int32_t x, int32_t y, uint16_t param) { m_Order = {param, order, x, y}; }

void TNpc::SetDir(int dir) {
  SetStand();
  m_byDir = static_cast<uint8_t>(dir >= 0 && dir <= 7 ? dir : 0);
}

void TNpc::SetMood(int value) {
  m_byMood = static_cast<uint8_t>(value);
  m_sMoodFrame = 0;
  m_dwEffectTicks[3] = plat::TickMs();
}

// ---- The boost ----------------------------------------------------------------------------------

namespace {

// The Attack of the player's equipped weapon when its goods item is set: 1 and the attack, else 0.
int PlayerWeaponAttack(int32_t* attack) {
  // Weapon numbers 1 to 3 map to the goods slots from kEquipFirst on; any other number means no
  // weapon.
  const int w = gc_Player.m_sWeapon;
  const TGoodsItem* item = w >= 1 && w <= 3 ? gc_Player.m_Goods.Item(TPlayer::kEquipFirst - 1 + w) : nullptr;
  if (!item || item->IsEmpty()) return 0;
  *attack = item->Attack;
  return 1;
}

}  // namespace

// Works on the plain fields alone, so it can also convert a copy without touching mood or
// pictures. The product is taken in 64 bits, and fractions are cut off: 55 becomes 66, 33 becomes
// 39.
void TNpc::BoostNumbers(TNpcData& d, int on) {
  const auto scale = [on](int32_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(on ? int64_t{v} * 120 / 100 : int64_t{v} * 100 / 120, INT32_MIN, INT32_MAX));
  };
  int32_t weapon = 0;
  if (d.m_byKind == 3 && PlayerWeaponAttack(&weapon)) {
    // The weapon's share is left unscaled: attack 150 with a weapon of 50 becomes 100 * 120 / 100
    // + 50 = 170, and off leads back to 150.
    d.m_Attack[0].nAttack = scale(d.m_Attack[0].nAttack - weapon) + weapon;
    d.m_nAttack = d.m_Attack[0].nAttack;
  } else {
    d.m_nAttack = scale(d.m_nAttack);
    for (TAttackSlot& s : d.m_Attack) s.nAttack = scale(s.nAttack);
  }
  const int step = on ? 2 : -2;
  d.m_sAttackLevel = static_cast<int16_t>(d.m_sAttackLevel + step);
  for (TAttackSlot& s : d.m_Attack) s.wLevel = static_cast<uint16_t>(s.wLevel + step);
  // Off gives back exactly the 500 ms that on took: a speed of 500 ms or less keeps its value.
  if (on) {
    d.m_bBoostSpeedCut = d.m_wAttackSpeed > 500;
    if (d.m_bBoostSpeedCut) d.m_wAttackSpeed = static_cast<uint16_t>(d.m_wAttackSpeed - 500);
  } else {
    if (d.m_bBoostSpeedCut) d.m_wAttackSpeed = static_cast<uint16_t>(std::min(d.m_wAttackSpeed + 500, 65535));
    d.m_bBoostSpeedCut = 0;
  }
}

void TNpc::SetBoost(int on) {
  const bool boosted = m_wSpecialKind & kSpecialBoost;
  // Asking for the state it already has does nothing; otherwise the numbers would be scaled twice.
  if (on ? boosted : !boosted) return;
  if (on)
    m_wSpecialKind |= kSpecialBoost;
  else
    m_wSpecialKind &= static_cast<uint16_t>(~kSpecialBoost);
  BoostNumbers(*this, on);
  SetMood(1);
  m_Res.Quicken(on);
}
