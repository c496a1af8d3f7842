// The drawing of a character. Until the drawing code takes it over, characters draw nothing.
#include "characters/npc/npc.h"

void TNpc::Draw() {}
