// The start of an attack: the cooldown, the choice among the three attack slots and the attack
// animation with its hit pending (the update releases the flight at two thirds of it).
#include <cstring>

#include "characters/npc/npc.h"
#include "engine/shell/debuglog.h"
#include "platform/system.h"

namespace {

bool CoolingDown(const TNpc& n) {
  if (n.m_byKind == 3) return false;
  return static_cast<uint16_t>(plat::TickMs() - n.m_dwLastAttackTick) < n.m_wAttackSpeed;
}

}  // namespace

// The record takes a slot's reach, level, interval and flight file; its attack is slot 0's for
// slot 0 and the slot's percentage of slot 0's for the others.
static void TakeSlot(TNpc& n, int slot) {
  const TAttackSlot& s = n.m_Attack[slot];
  n.m_byAttackRadius = s.byRadius;
  n.m_sAttackLevel = static_cast<int16_t>(s.wLevel);
  n.m_wAttackSpeed = s.wInterval;
  std::memcpy(n.m_szFlyIni, s.szFlyIni, sizeof(n.m_szFlyIni));
  n.m_nAttack =
      slot == 0 ? n.m_Attack[0].nAttack : static_cast<int32_t>(int64_t{s.nAttack} * n.m_Attack[0].nAttack / 100);
}

void TNpc::BeginAttack() {
  if (m_byActState == 5 || CoolingDown(*this) || !m_szFlyIni[0]) return;
  BeginAttackWithSlot(-1, 0);
  m_dwLastAttackTick = plat::TickMs();
}

void TNpc::BeginAttackWithSlot(int slot, int param) {
  (void)param;
  if (!m_szFlyIni[0]) return;
  if (m_byKind == 3) SetFight(1);
  int state = -1;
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
  if (state < 0) return;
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
