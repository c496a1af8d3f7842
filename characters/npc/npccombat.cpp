// The combat states and the magic casts. Until the combat code takes them over, the combat
// states are never updated and the player's character casts nothing.
#include "characters/npc/npc.h"

void TNpc::UpdateFightState(int) {}
void TNpc::CastSpinMagic(int) {}
void TNpc::CastMagic() {}
