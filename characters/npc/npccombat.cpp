// The combat code: attacks, damage, reactions and status effects. Until it takes them over, no
// attack starts, a character takes no damage and shows no reaction, status effects do nothing,
// and the combat states are never entered; a flying object's hit and effects leave it as it is,
// and its attack flags are its own.
#include "characters/npc/npc.h"

int TNpc::ApplyDamage(int32_t, int32_t, uint32_t, int32_t) { return -1; }
bool TNpc::TickEffects() { return false; }
void TNpc::UpdateFightState(int) {}
void TNpc::BeginAttack() {}
void TNpc::CastSpinMagic(int) {}
void TNpc::CastMagic() {}
void TNpc::SecondAttack() {}
void TNpc::Die() {}
void TNpc::Stun() {}
void TNpc::HurtSlide(int, int) {}

uint32_t TNpc::GetAttackFlags(uint32_t flags) const {
  if (m_byAttackType & 2) flags |= 0x20;
  if (m_wSpecialKind & kSpecialStun) flags |= 0x1;
  if (m_byKind == 11 && m_byActState == 23) flags |= 0x20;
  if (m_wSpecialKind & kSpecialSteal) flags |= 0x400;
  return flags;
}

void TNpc::BeHit(int32_t, int32_t, int32_t, uint32_t, int32_t, uint16_t) {}

void TNpc::ApplyEffects(uint32_t, uint32_t, int32_t, int32_t, int32_t, int16_t) {}
