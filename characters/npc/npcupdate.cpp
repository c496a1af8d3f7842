// The per-frame update of a character. Until the movement code takes it over, characters stand
// where they were put.
#include "characters/npc/npc.h"

void TNpc::Update() {}
