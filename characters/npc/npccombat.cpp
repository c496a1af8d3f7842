// Damage and its reactions. Until the combat code takes them over, a character takes no damage
// and shows no reaction.
#include "characters/npc/npc.h"

int TNpc::ApplyDamage(int32_t, int32_t, uint32_t, int32_t) { return -1; }
