// What the character commands keep that others read or set.
#pragma once

// The AI switch: written by EnableNpcAI and DisableNpcAI, set to 1 whenever a game is loaded;
// nothing else reads it. 1 at start.
int NpcAISwitch();
void SetNpcAISwitch(int on);
