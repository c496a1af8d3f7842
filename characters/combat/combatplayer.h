// The player object's part in combat: its invincibility, defence bonus, the bases of a lowered
// attack or defence, and the life, mana and experience a fight gives it.
#pragma once

struct TCombatLinks;

void FillPlayerCombatLinks(TCombatLinks& links);
