// The combat code: attacks, damage, reactions and status effects. Until it takes them over, no
// attack starts, a character takes no damage and shows no reaction, status effects do nothing,
// and the combat states are never entered.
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
