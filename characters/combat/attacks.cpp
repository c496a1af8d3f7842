// The start of an attack: the cooldown, the choice among the three attack slots and the attack
// animation with its hit pending (the update releases the flight at two thirds of it); the
// attacks the AI aims at another character, the dash and the player's magic casts.
#include <cstring>

#include "characters/move/movehelpers.h"
#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/shell/debuglog.h"
#include "platform/system.h"
#include "world/map/map.h"

namespace {

bool CoolingDown(const TNpc& n) {
  if (n.m_byKind == 3) return false;
  return static_cast<uint16_t>(plat::TickMs() - n.m_dwLastAttackTick) < n.m_wAttackSpeed;
}

}  // namespace

// The record takes a slot's reach, level, interval and flight file; its attack is slot 0's for
// slot 0 and the slot's percentage of slot 0's for the others, or the slot's own value when
// asIs (the bow's second slot holds an absolute attack).
static void TakeSlot(TNpc& n, int slot, bool asIs = false) {
  const TAttackSlot& s = n.m_Attack[slot];
  n.m_byAttackRadius = s.byRadius;
  n.m_sAttackLevel = static_cast<int16_t>(s.wLevel);
  n.m_wAttackSpeed = s.wInterval;
  std::memcpy(n.m_szFlyIni, s.szFlyIni, sizeof(n.m_szFlyIni));
  n.m_nAttack = slot == 0 || asIs ? s.nAttack : static_cast<int32_t>(int64_t{s.nAttack} * n.m_Attack[0].nAttack / 100);
}

// The player's bow: a shot of slot 0 spends an arrow; without arrows the second slot (its
// values as they are) is used. The shot that spends the last arrow still flies an arrow: the
// record takes the second slot's values once it is launched (AfterBowLaunch). The state of the
// shot, or -1 when its picture is missing.
static int BowShot(TNpc& n) {
  if (gc_Player.m_bAlwaysAttack) n.SetTurn(0);
  if (!gc_Player.HasArrows(1)) {
    if (!n.Res().GetImage(NpcRes::kAttack1)) return -1;
    TakeSlot(n, 1, true);
    return 6;
  }
  if (!n.Res().GetImage(NpcRes::kAttack)) return -1;
  TakeSlot(n, 0);
  gc_Player.UseArrow();
  return 5;
}

void TNpc::AfterBowLaunch() {
  // Only the shot of the last arrow is a slot 0 shot (state 5) with the quiver empty.
  if (m_byKind == 3 && (m_byAttackType & 4) && m_byActState == 5 && !gc_Player.HasArrows(1)) TakeSlot(*this, 1, true);
}

void TNpc::BeginAttack() {
  if (m_byActState == 5 || CoolingDown(*this) || !m_szFlyIni[0]) return;
  BeginAttackWithSlot(-1, 0);
  m_dwLastAttackTick = plat::TickMs();
}

void TNpc::BeginAttackWithSlot(int slot, int param) {
  (void)param;
  if (!m_szFlyIni[0]) return;
  int state = -1;
  const bool player = m_byKind == 3;
  if (player) SetFight(1);
  const bool bow = player && (m_byAttackType & 4);
  if (bow) state = BowShot(*this);
  if (!bow) {
    if (m_Res.GetImage(NpcRes::kAttack)) {
      state = 5;
      TakeSlot(*this, 0);
    }
    if (slot < 0) {
      if (!(m_byAttackType & 4)) {
        const int r = Random(100);
        if (r < 40 && m_Res.GetImage(NpcRes::kAttack2)) {
          state = 7;
          TakeSlot(*this, 2);
        } else if (r < 70 && m_Res.GetImage(NpcRes::kAttack1)) {
          state = 6;
          TakeSlot(*this, 1);
        }
      }
    } else if (slot >= 1 && slot <= 2 && m_Res.GetImage(NpcRes::kAttack + slot)) {
      state = 5 + slot;
      TakeSlot(*this, slot);
    }
  }
  if (state < 0) return;
  // Every attack the player starts wears the weapon (a worn-out one breaks and leaves the bag).
  if (player) gc_Player.WearEquipment(1, 0);
  Stop();
  m_byActState = static_cast<uint8_t>(state);
  m_Res.SetAction(state, 0);
  m_dwHitPending = 1;
}

void TNpc::SecondAttack() {
  if (m_byActState == 5 || m_byActState == 25 || CoolingDown(*this)) return;
  Stop();
  const int slot = m_Res.GetImage(NpcRes::kAttack1) ? NpcRes::kAttack1 : NpcRes::kAttack;
  if (m_Res.GetImage(slot)) {
    m_byActState = 25;
    m_Res.SetAction(slot, 0);
    m_dwHitPending = 1;
  }
  m_dwLastAttackTick = plat::TickMs();
}

void TNpc::AttackNpc(int index, int state) {
  const TNpc* o = index >= 1 && index < kCount && g_Npc[index].IsLive() ? &g_Npc[index] : nullptr;
  if (!o || CoolingDown(*this)) return;
  m_nDestX = o->m_MapX;
  m_nDestY = o->m_MapY;
  FaceCellNow(m_nDestX, m_nDestY);
  if (state != m_byActState && m_byActState != 5) {
    if (state == 5 && m_Res.GetImage(NpcRes::kAttack)) {
      TakeSlot(*this, 0);
      Stop();
      m_byActState = 5;
      m_Res.SetAction(NpcRes::kAttack, 0);
      m_dwHitPending = 1;
    } else if (state == 23) {
      TakeSlot(*this, 1);
      DashTo(-1);
    }
  }
  m_dwLastAttackTick = plat::TickMs();
}

void TNpc::AttackNpcWith(int index, int state) {
  const TNpc* o = index >= 1 && index < kCount && g_Npc[index].IsLive() ? &g_Npc[index] : nullptr;
  if (!o || state < 5 || state > 7 || CoolingDown(*this)) return;
  m_nDestX = o->m_MapX;
  m_nDestY = o->m_MapY;
  FaceCell(m_nDestX, m_nDestY);
  if (m_Res.GetImage(state)) {
    m_byActState = static_cast<uint8_t>(state);
    TakeSlot(*this, state - 5);
    Stop();
    m_Res.SetAction(state, 0);
    m_dwHitPending = 1;
  }
  m_dwLastAttackTick = plat::TickMs();
}

void TNpc::AttackNpcEx(int index, int slotState) {
  const TNpc* o = index >= 1 && index < kCount && g_Npc[index].IsLive() ? &g_Npc[index] : nullptr;
  if (!o || slotState < 5 || CoolingDown(*this)) return;
  m_nDestX = o->m_MapX;
  m_nDestY = o->m_MapY;
  FaceCell(m_nDestX, m_nDestY);
  // The given slot's pictures, else the slot before it, else the first attack's.
  int anim = slotState < NpcRes::kSlots ? slotState : NpcRes::kAttack;
  if (!m_Res.GetImage(anim) && anim > NpcRes::kAttack) --anim;
  if (!m_Res.GetImage(anim)) anim = NpcRes::kAttack;
  if (m_Res.GetImage(anim)) {
    m_byActState = 5;
    TakeSlot(*this, slotState <= 7 ? slotState - 5 : 0);
    Stop();
    m_Res.SetAction(anim, 0);
    m_dwHitPending = 1;
  }
  m_dwLastAttackTick = plat::TickMs();
}

// The dash's line from the character's tile to the destination, 6 pixels a step: a trap script
// ends it there, a tile with block bit 0x10 one step before the last free step; other blocks
// are passed. A destination on the dasher's own tile gives no dash at all.
static void PlanDash(TNpc& n) {
  const TFlightLine line(n, n.m_nDestX, n.m_nDestY, 6);
  int count = line.count, lastFree = 0;
  for (int s = 1; s <= count; ++s) {
    int tx = 0, ty = 0;
    line.StepTile(s, &tx, &ty);
    char trap[Map::kNameSize];
    if (Map.GetTrapScriptAt(tx, ty, trap)) {
      count = s;
      break;
    }
    const int block = Map.GetBlock(tx, ty);
    if (block == 0) {
      lastFree = s;
    } else if (block & 0x10) {
      count = lastFree - 1;
      break;
    }
  }
  line.Store(n, count);
}

void TNpc::DashTo(int slot) {
  if (m_byActState == 23 || m_byActState == 5 || m_byActState == 24) {
    m_dwThink = 0;
    return;
  }
  if (CoolingDown(*this)) return;
  PlanDash(*this);
  const int anim = slot < 0 ? NpcRes::kAttack1 : slot;
  if (anim < NpcRes::kSlots && m_Res.GetImage(anim)) {
    Stop();
    FaceCellNow(m_nDestX, m_nDestY);
    m_byActState = 23;
    m_Res.SetAction(anim, 0);
    m_sStep = 1;
    m_dwHitPending = 1;
    m_sJumpPhase = 0;  // the last frame is not held yet
    m_dwThink = 0;
    m_dwLastAttackTick = plat::TickMs();
  }
  m_dwSlideStopped = 0;
}

void TNpc::CastMagic() {
  SetFight(1);
  if (!m_Res.GetImage(NpcRes::kMagic)) return;
  Stop();
  m_byActState = 26;
  m_Res.SetAction(NpcRes::kMagic, 0);
  m_dwHitPending = 1;
}

void TNpc::CastSpinMagic(int param) {
  (void)param;
  SetFight(1);
  if (!m_Res.GetImage(NpcRes::kMagic)) return;
  Stop();
  if (!gc_Player.CanCastSelected()) return BeginAttack();
  m_byActState = 9;
  m_Res.SetAction(NpcRes::kMagic, 0);
  m_dwHitPending = 1;
  m_sStep = 1;  // the spin count
  m_Res.SetTrail(1);
}
