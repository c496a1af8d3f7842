// A character's death script runs through the script runner: the combat code's runDeathScript
// entry, put in at start-up.
#pragma once

struct TCombatLinks;

// Fills runDeathScript: the runner's owner becomes the dying character, the map's script
// directory is taken and the script queued; for the player's character the queue is then cleared
// and the countdown timer stopped.
void FillDeathScript(TCombatLinks& links);
