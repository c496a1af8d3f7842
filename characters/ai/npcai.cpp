// Until the AI's rules by Kind are built, characters carry out the orders they are given and
// otherwise stand.
#include "characters/ai/npcai.h"

TNpcAI gc_NpcAI;

void TNpcAI::Think(int index) { m_dwIndex = static_cast<uint32_t>(index); }
