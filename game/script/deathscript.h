// A character's death script runs through the script runner (TNpc::RunDeathScript).
#pragma once

// The runner's owner becomes the dying character, the map's script directory is taken and the
// script queued; for the player's character the queue is then cleared and the countdown timer
// stopped.
void RunDeathScript(int index, const char* script);
