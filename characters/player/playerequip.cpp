// The player's equipment: equipping and unequipping, the weapon modes and their looks, the
// bonuses of equipped items and charms, wear, arrows, the stat adders, and what combat reads of
// the weapon.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/data/messagelist.h"
#include "engine/input/msgqueue.h"
#include "engine/shell/debuglog.h"
#include "screens/goods/equip.h"
#include "screens/hud/warnicon.h"
#include "world/goods/goodskind.h"

namespace {

// A null result covers a missing item and an empty one, so callers that test the kind may then
// read the item.
const TGoodsKind* KindOf(const TGoodsItem* item) {
  return item && !item->IsEmpty() ? gc_GoodsKindList.Get(item->KindSlot) : nullptr;
}

void Post(uint32_t code) { gc_MsgQueue.Post(0, code); }

bool IsWeaponSlot(int slot) { return slot >= 91 && slot <= 93; }

// A null name becomes an empty one, and a long name is cut to 31 characters and its end mark.
void CopyName(char (&to)[32], const char* from) { std::snprintf(to, sizeof(to), "%s", from ? from : ""); }

// A number a script or goods add to: a sum beyond the field's range stays at its end, and one
// above the limit at the limit.
void Raise(int32_t& v, int32_t n, int64_t limit = INT32_MAX) {
  // The sum is made in 64 bits so that it can't overflow before it is limited: 90 + 20 with a
  // limit of 100 gives 100. A value already above the limit is brought down to it, even when n is
  // 0.
  v = static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} + n, INT32_MIN, limit));
}

}  // namespace

// ---- The body and the attack set ----------------------------------------------------------------

void TPlayer::RestoreBodyOf(int slot) {
  // m_sPartChanged names the slot whose goods last changed the body. If armour in 94 changed it
  // after the sword in 91, taking off the sword leaves the armour's look alone.
  if (m_sPartChanged != slot) return;
  if (TNpc* n = Npc()) CopyName(n->m_szNpcIni, m_szDefImgFile);
  // The name must be in the record before this call, since the body is loaded from it.
  ReloadBody(1);
  m_sPartChanged = 0;
}

void TPlayer::LoadAttackFile(const char* file, int bow) {
  TNpc* n = Npc();
  if (!n) return;
  CopyName(n->m_szAttackSetFile, file);
  n->LoadAttackSet(n->m_szAttackSetFile, bow);
}

void TPlayer::TakeBowAttack() {
  TNpc* n = Npc();
  if (!n) return;
  // The first attack slot is the source of all four shot values, so it must hold the bow's attack
  // set by now.
  const TAttackSlot& s = n->m_Attack[0];
  n->m_nAttack = s.nAttack;
  n->m_byAttackRadius = s.byRadius;
  n->m_sAttackLevel = static_cast<int16_t>(s.wLevel);
  std::memcpy(n->m_szFlyIni, s.szFlyIni, sizeof(n->m_szFlyIni));
}

// ---- Equipping ----------------------------------------------------------------------------------

int TPlayer::EquipGoods(int from, int to) {
  TGoodsItem* item = from >= 1 && from < kBagSlots ? m_Goods.Item(from) : nullptr;
  const TGoodsKind* kind = KindOf(item);
  if (!kind) return 0;
  TNpc* n = Npc();

  // Arrows ignore the wished slot and go to 97. Their item keeps its count in Defend.
  if (kind->Kind == 7) {
    TGoodsItem* arrows = m_Goods.Item(kArrowSlot);
    const TGoodsKind* held = KindOf(arrows);
    if (from != kArrowSlot && held && held->Id == kind->Id && arrows->Specail == item->Specail) {
      const int32_t count = item->Defend;
      // The unit price in hundredths; a bundle that claims no arrows has none.
      const int64_t price = count ? int64_t{item->Cost} * 100 / count : 0;
      const int32_t overflow = AddArrows(count);
      // AddArrows has just written the new count into Defend, so it must run first. At 250
      // hundredths, 50 arrows now cost 125, and an overflow of 10 stays in the old slot costing
      // 25.
      arrows->Cost = static_cast<int32_t>(arrows->Defend * price / 100);
      if (overflow) {
        item->Defend = overflow;
        item->Cost = static_cast<int32_t>(overflow * price / 100);
      } else {
        m_Goods.Remove(from);
      }
      return 1;
    }
    m_Goods.Swap(from, kArrowSlot);
    // The pointer belongs to slot 97, so after the exchange it shows the new arrows.
    const int32_t count = arrows->IsEmpty() ? 0 : arrows->Defend;
    // With the bow drawn and no arrows until now, the shot values are taken over before the count
    // is set.
    if (m_nArrowNum == 0 && m_sWeapon == 3 && count > 0) TakeBowAttack();
    m_nArrowNum = count;
    Post(1000);
    Post(1002);
    return 1;
  }

  // Kind 4 fits slot 94 and no other. Goods that can't be worn give 0 and are refused too.
  if (to != EquipSlotOf(kind->Kind) || to == 0) return 0;
  const int weaponSlot = m_sWeapon >= 1 && m_sWeapon <= 3 ? 90 + m_sWeapon : 0;
  // A weapon that isn't drawn just changes places. Its bonuses wait until ChangeWeapon draws it.
  if (IsWeaponSlot(to) && to != weaponSlot) {
    m_Goods.Swap(from, to);
    Post(1000);
    Post(1002);
    return 1;
  }
  // The old goods' bonuses go while they still lie in the slot; after the exchange this slot would
  // hold the new ones.
  RemoveEquipStats(m_Goods.Item(to));
  gc_GuiWarnIcon.Clear(to - 91);
  if (kind->PlayerImage[0] && n) {
    CopyName(n->m_szNpcIni, kind->PlayerImage);
    ReloadBody(1);
    m_sPartChanged = static_cast<int16_t>(to);
  }
  if (to == weaponSlot && kind->AttackFile[0]) LoadAttackFile(kind->AttackFile, m_sWeapon == 3);
  AddEquipStats(item);
  SetWeaponFlag(m_sWeapon, 1);
  // Goods with FretPercent 100 don't wear, so they get no wear icon.
  if (item->FretPercent != 100) gc_GuiWarnIcon.SetValue(to - 91, item->Solidity, item->SolidityMax);
  Post(1001);
  m_Goods.Swap(from, to);
  Post(1000);
  Post(1002);
  return 1;
}

int TPlayer::UnequipGoods(int slot, int to) {
  if (slot < kEquipFirst || slot > kArrowSlot || to < 1 || to >= kBagSlots || to == slot) return 0;
  // The target must be empty, or the exchange would put its goods into the equipment slot
  // unchecked.
  if (!m_Goods.Item(to)->IsEmpty() || m_Goods.Item(slot)->IsEmpty()) return 0;
  if (slot == kArrowSlot) {
    m_Goods.Swap(slot, to);
    Post(1000);
    Post(1002);
    // The arrows took their count along in Defend, so the player's own count drops to 0.
    m_nArrowNum = 0;
    return 1;
  }
  const int weaponSlot = m_sWeapon >= 1 && m_sWeapon <= 3 ? 90 + m_sWeapon : 0;
  // This weapon wasn't drawn, so there are no bonuses, look or attack set to undo.
  if (IsWeaponSlot(slot) && slot != weaponSlot) {
    m_Goods.Swap(slot, to);
    gc_GuiWarnIcon.Clear(slot - 91);
    Post(1000);
    Post(1002);
    return 1;
  }
  RemoveEquipStats(m_Goods.Item(slot));
  // Only the attack type is cleared. m_sWeapon keeps its mode, so a weapon put into this slot
  // later is treated as drawn at once.
  if (slot == weaponSlot) SetWeaponFlag(m_sWeapon, 0);
  RestoreBodyOf(slot);
  if (slot == weaponSlot) LoadAttackFile(m_szDefAttackFile, 0);
  m_Goods.Swap(slot, to);
  gc_GuiWarnIcon.Clear(slot - 91);
  Post(1000);
  Post(1002);
  return 1;
}

// ---- Weapon modes -------------------------------------------------------------------------------

int TPlayer::ChangeWeapon(int mode, int on) {
  // Posted before the checks, so a refused change also sends it.
  Post(1001);
  if (on) {
    // Asking for the mode already on succeeds here, before the bonuses could be added twice.
    if (mode == m_sWeapon) return 1;
    if (mode < 1 || mode > 3 || m_Goods.Item(90 + mode)->IsEmpty()) return 0;
    // The old weapon is found through the old mode, so its bonuses must go before the mode
    // changes. AddEquipStats compares the slot with m_sWeapon, so the new mode must be set before
    // it runs.
    if (m_sWeapon >= 1 && m_sWeapon <= 3) RemoveEquipStats(m_Goods.Item(90 + m_sWeapon));
    m_sWeapon = static_cast<int16_t>(mode);
    AddEquipStats(m_Goods.Item(90 + mode));
    ApplyWeaponLook(1);
    SetWeaponFlag(mode, 1);
  } else {
    if (m_sWeapon < 1 || m_sWeapon > 3) return 0;
    RemoveEquipStats(m_Goods.Item(90 + m_sWeapon));
    ApplyWeaponLook(0);
    SetWeaponFlag(m_sWeapon, 0);
    // Cleared last, because the calls above find the weapon's slot through m_sWeapon.
    m_sWeapon = 0;
  }
  Post(1002);
  return 1;
}

void TPlayer::SetWeaponFlag(int mode, int on) {
  TNpc* n = Npc();
  if (!n) return;
  // Switching on with a mode outside 1..3 leaves the attack type as it was. Modes 1 and 2 are
  // their own types, while the bow is type 4.
  if (!on)
    n->m_byAttackType = 0;
  else if (mode >= 1 && mode <= 3)
    n->m_byAttackType = static_cast<uint8_t>(mode == 3 ? 4 : mode);
}

void TPlayer::ApplyWeaponLook(int on) {
  TNpc* n = Npc();
  if (!n || m_sWeapon < 1 || m_sWeapon > 3) return;
  const int slot = 90 + m_sWeapon;
  if (!on) {
    RestoreBodyOf(slot);
    LoadAttackFile(m_szDefAttackFile, 0);
    return;
  }
  const TGoodsKind* kind = KindOf(m_Goods.Item(slot));
  // Without a weapon in the slot the undressed body comes back, and the default attack set is
  // loaded below.
  if (!kind) {
    CopyName(n->m_szNpcIni, m_szDefImgFile);
    ReloadBody(1);
    m_sPartChanged = 0;
  } else if (kind->PlayerImage[0]) {
    CopyName(n->m_szNpcIni, kind->PlayerImage);
    ReloadBody(1);
    m_sPartChanged = static_cast<int16_t>(slot);
  }
  if (kind && kind->AttackFile[0])
    LoadAttackFile(kind->AttackFile, m_sWeapon == 3);
  else
    LoadAttackFile(m_szDefAttackFile, 0);
}

// ---- Bonuses ------------------------------------------------------------------------------------

void TPlayer::AddEquipStats(const TGoodsItem* item) {
  const TGoodsKind* kind = KindOf(item);
  TNpc* n = Npc();
  if (!kind || !item->Slot || !n) return;
  // Slot 91 gives place 1 and slot 92 place 2, and each counts only while its weapon mode is on.
  // Kind 16 is exempt, so a charm counts from a bag slot.
  const int place = item->Slot - 90;
  if (place < 3 && place != m_sWeapon && kind->Kind != 16) return;
  // Life, Thew and the three maximums come from the kind, the rest from the item itself.
  // RemoveEquipStats takes away the same fields, so a bonus added here needs its counterpart
  // there.
  n->m_nLife += kind->Life;
  n->m_nThew += kind->Thew;
  n->m_nMana += item->Mana;
  n->m_nLifeMax += kind->LifeMax;
  n->m_nThewMax += kind->ThewMax;
  n->m_nManaMax += kind->ManaMax;
  n->m_nAttack += item->Attack;
  // The byte sums may wrap, and the matching subtraction undoes that exactly: 250 + 10 is stored
  // as 4, and 4 - 10 as 250.
  n->m_byDefendIce = static_cast<uint8_t>(n->m_byDefendIce + item->DedendIce);
  n->m_byDefendFire = static_cast<uint8_t>(n->m_byDefendFire + item->DedendFire);
  n->m_byDefendPoison = static_cast<uint8_t>(n->m_byDefendPoison + item->DedendPoison);
  n->m_byDefendLighting = static_cast<uint8_t>(n->m_byDefendLighting + item->DedendLighting);
  // For a bow, slot 1 gets the attack as it was before the item's bonus, so this must come before
  // the next line.
  if (kind->Kind == 3) n->m_Attack[1].nAttack = n->m_Attack[0].nAttack;
  n->m_Attack[0].nAttack += item->Attack;
  n->m_nDefend += item->Defend;
  n->m_sEvade = static_cast<int16_t>(n->m_sEvade + item->Evade);
  if (item->Specail & 0x100) m_bAlwaysAttack = 1;
}

void TPlayer::CountWornGoods(int on) {
  const int weapon = m_sWeapon >= 1 && m_sWeapon <= 3 ? 90 + m_sWeapon : 0;
  // Without a drawn weapon the first entry is 0 and is skipped.
  for (const int slot : {weapon, 94, 95, 96}) {
    const TGoodsItem* item = slot ? m_Goods.Item(slot) : nullptr;
    if (!item || item->IsEmpty()) continue;
    if (on)
      AddEquipStats(item);
    else
      RemoveEquipStats(item);
  }
}

void TPlayer::RemoveEquipStats(const TGoodsItem* item) {
  const TGoodsKind* kind = KindOf(item);
  TNpc* n = Npc();
  // The weapon mode isn't tested here as it is when adding, so pass only goods whose bonuses have
  // been counted.
  if (!kind || !item->Slot || !n) return;
  if (item->Specail & 0x100) m_bAlwaysAttack = 0;
  n->m_nLife -= kind->Life;
  n->m_nThew -= kind->Thew;
  n->m_nMana -= item->Mana;
  n->m_nLifeMax -= kind->LifeMax;
  n->m_nThewMax -= kind->ThewMax;
  n->m_nManaMax -= kind->ManaMax;
  n->m_nAttack -= item->Attack;
  n->m_byDefendIce = static_cast<uint8_t>(n->m_byDefendIce - item->DedendIce);
  n->m_byDefendFire = static_cast<uint8_t>(n->m_byDefendFire - item->DedendFire);
  n->m_byDefendPoison = static_cast<uint8_t>(n->m_byDefendPoison - item->DedendPoison);
  n->m_byDefendLighting = static_cast<uint8_t>(n->m_byDefendLighting - item->DedendLighting);
  n->m_Attack[0].nAttack -= item->Attack;
  n->m_nDefend -= item->Defend;
  n->m_sEvade = static_cast<int16_t>(n->m_sEvade - item->Evade);
}

// ---- Wear and arrows ----------------------------------------------------------------------------

void TPlayer::WearEquipment(int which, int32_t amount) {
  int slots[3] = {}, count = 0;
  if (which == 1) {
    if (m_sWeapon < 1 || m_sWeapon > 3) return;
    slots[count++] = 90 + m_sWeapon;
  } else if (which == 2) {
    for (int s = 94; s <= 96; ++s) slots[count++] = s;
  }
  int32_t wear = 0;
  for (int i = 0; i < count; ++i) {
    const int slot = slots[i];
    TGoodsItem* item = m_Goods.Item(slot);
    const TGoodsKind* kind = KindOf(item);
    if (!kind) continue;
    const int fret = item->FretPercent;
    // Only goods with FretPercent 1 to 99 wear, and only when the roll falls below 6 less the
    // level of skill 4: at level 2, below 4.
    if (fret < 1 || fret > 99 || Random(fret) >= 6 - m_bySkill[4]) continue;
    // The size of the damage doesn't matter, only whether there is any. FretPercent 70 gives 30 /
    // 10 = 3, cut to 2, so 3 points go; 95 gives 0, raised to 1, so 2 points go. With amount 0 the
    // first item to wear loses 1.
    if (amount) wear = std::clamp((100 - fret) / 10, 1, 2);
    item->Solidity -= wear + 1;
    ++wear;
    // The same icon as slot - 91 elsewhere: Kind 4 in slot 94 gives 3.
    const int icon = kind->Kind - 1;
    if (item->Solidity >= 1) {
      gc_GuiWarnIcon.SetValue(icon, item->Solidity, item->SolidityMax);
      continue;
    }
    // Worn out: the item breaks.
    RemoveEquipStats(item);
    RestoreBodyOf(slot);
    // A broken weapon also ends the weapon mode; broken armour leaves it on.
    if (slot == 90 + m_sWeapon) {
      SetWeaponFlag(m_sWeapon, 0);
      m_sWeapon = 0;
      LoadAttackFile(m_szDefAttackFile, 0);
    }
    const char* broken = gc_MessageList.Get(0);
    PlayerMessage((std::string(kind->Name) + (broken ? broken : "")).c_str());
    m_Goods.Remove(slot);
    gc_Equip.DropVanishedItems();
    gc_GuiWarnIcon.Clear(icon);
  }
}

int32_t TPlayer::AddArrows(int32_t n) {
  if (n < 1) return 0;
  if (m_nArrowNum == 0 && m_sWeapon == 3) TakeBowAttack();
  // With 40 arrows, 20 more and a capacity of 50, 50 are kept and 10 are returned.
  const int64_t total = int64_t{m_nArrowNum} + n;
  TGoodsItem* arrows = m_Goods.Item(kArrowSlot);
  const int32_t kept = static_cast<int32_t>(std::min<int64_t>(total, m_sMaxArrowNum));
  m_nArrowNum = kept;
  // The count lives in m_nArrowNum and in the item's Defend, and both must change together. An
  // empty slot gets no item here.
  if (!arrows->IsEmpty()) arrows->Defend = kept;
  return static_cast<int32_t>(std::min<int64_t>(total - kept, INT32_MAX));
}

int32_t TPlayer::UseArrow() {
  if (m_nArrowNum < 1) return 0;
  --m_nArrowNum;
  TGoodsItem* arrows = m_Goods.Item(kArrowSlot);
  if (!arrows->IsEmpty()) arrows->Defend = m_nArrowNum;
  if (m_nArrowNum == 0) {
    // An item with no arrows left would still fill the slot, so it is removed and the screen's box
    // is emptied with it.
    m_Goods.Remove(kArrowSlot);
    gc_Equip.ClearArrowSlot();
  }
  return m_nArrowNum;
}

// ---- What combat reads --------------------------------------------------------------------------

int32_t TPlayer::GetAttackWithoutWeapon() const {
  const TNpc* n = Npc();
  if (!n) return 0;
  // Read from the first attack slot, which AddEquipStats raises by the weapon's attack. That part
  // is taken off again below.
  int32_t attack = n->m_Attack[0].nAttack;
  if (m_sWeapon >= 1 && m_sWeapon <= 4)
    if (const TGoodsItem* w = m_Goods.Item(90 + m_sWeapon); w && !w->IsEmpty()) attack -= w->Attack;
  return attack;
}

int32_t TPlayer::GetDefendWithoutEquip() const {
  const TNpc* n = Npc();
  if (!n) return 0;
  int32_t defend = n->m_nDefend;
  // Only the armour's share is taken off; defence from a drawn weapon or a charm stays in.
  for (int slot = 94; slot <= 96; ++slot)
    if (const TGoodsItem* a = m_Goods.Item(slot); a && !a->IsEmpty()) defend -= a->Defend;
  return defend;
}

void TPlayer::ApplyWeaponSkillBonus(int32_t* damage) const {
  if (!damage) return;
  // In 64 bits the product with the percentage can't overflow. Damage 200 with a bonus of 15 gives
  // 230.
  const int64_t d = *damage;
  switch (m_sWeapon) {
    case 1: *damage = static_cast<int32_t>(d + d * m_sSwordBonus / 100); break;
    case 2: *damage = static_cast<int32_t>(d + d * m_sSpearBonus / 100); break;
    case 3: {
      int64_t v = d + d * m_sBowBonus / 100;
      // The arrows' attack is added after the percentage and isn't raised by it: 200 at 15 per
      // cent with arrows of 12 gives 242.
      if (const TGoodsItem* a = m_Goods.Item(kArrowSlot); !a->IsEmpty()) v += a->Attack;
      *damage = static_cast<int32_t>(v);
      break;
    }
    default: break;
  }
}

int TPlayer::GetWeaponSpecial(uint32_t* flags, int32_t* special, int32_t* life, int32_t* interval) const {
  if (m_sWeapon < 1 || m_sWeapon > 3 || !flags || !special || !life || !interval) return 0;
  const TGoodsItem* weapon = m_Goods.Item(90 + m_sWeapon);
  if (weapon->IsEmpty()) return 0;
  // Values are added to what the caller passes in, so the caller must set all four beforehand.
  const auto add = [&](const TGoodsItem& g) {
    *flags |= g.Specail;
    *special += g.SpAttack;
    *life += g.SpLifeTime;
    *interval += g.SpInterval;
  };
  if (m_sWeapon == 3)
    if (const TGoodsItem* a = m_Goods.Item(kArrowSlot); !a->IsEmpty() && a->Specail) add(*a);
  if (m_sWeapon == 2) *flags |= 32;
  // The result speaks of the weapon alone. On 0 the arrows' values or the spear's flag 32 may
  // already be in the outputs.
  if (!weapon->Specail) return 0;
  add(*weapon);
  return 1;
}

// ---- Stats --------------------------------------------------------------------------------------

void TPlayer::AddLife(int32_t n) {
  TNpc* r = Npc();
  if (!r) return;
  // Noted before the change, so that a hero already at 0 doesn't die a second time.
  const bool alive = r->m_nLife >= 1;
  Raise(r->m_nLife, n, r->m_nLifeMax);
  // Life taken away stops at 0, and a hero brought below 1 dies, as a direct damage does (once).
  if (n < 0 && r->m_nLife < 1) {
    r->m_nLife = 0;
    if (alive) r->Die();
  }
}

void TPlayer::AddMana(int32_t n) {
  if (TNpc* r = Npc()) Raise(r->m_nMana, n, r->m_nManaMax);
}

void TPlayer::AddThew(int32_t n) {
  if (TNpc* r = Npc()) Raise(r->m_nThew, n, r->m_nThewMax);
}

void TPlayer::AddLifeMax(int32_t n) {
  if (TNpc* r = Npc()) Raise(r->m_nLifeMax, n);
}

void TPlayer::AddManaMax(int32_t n) {
  if (TNpc* r = Npc()) Raise(r->m_nManaMax, n);
}

void TPlayer::AddThewMax(int32_t n) {
  if (TNpc* r = Npc()) Raise(r->m_nThewMax, n);
}

void TPlayer::AddAttack(int32_t n) {
  if (TNpc* r = Npc()) {
    Raise(r->m_nAttack, n);
    // Both are raised because GetAttackWithoutWeapon, and with it the magic attack, reads the
    // first attack slot and not m_nAttack.
    Raise(r->m_Attack[0].nAttack, n);
  }
}

void TPlayer::AddDefend(int32_t n) {
  if (TNpc* r = Npc()) Raise(r->m_nDefend, n);
}

void TPlayer::AddEvade(int32_t n) {
  // Limited before it is narrowed to 16 bits: 32760 + 20 stays at 32767 and doesn't turn negative.
  if (TNpc* r = Npc()) r->m_sEvade = static_cast<int16_t>(std::clamp<int64_t>(int64_t{r->m_sEvade} + n, INT16_MIN, INT16_MAX));
}

void TPlayer::SetCanFight(uint32_t on) {
  on = on ? 1 : 0;
  // Both sides are brought to 0 or 1 first, so any non-zero value counts as on and repeating a
  // setting does nothing. Switching off also ends the fight stance, while switching on doesn't
  // start it.
  if (on == (m_bCanFight ? 1u : 0u)) return;
  m_bCanFight = on;
  if (!on)
    if (TNpc* n = Npc()) n->SetFight(0);
}
