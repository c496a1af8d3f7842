// A character's death script runs through the script runner (TNpc::RunDeathScript).
#pragma once

// The runner's owner becomes the dying character, the map's script directory is taken and the
// script queued. The player's death comes first: whatever runs, waits or is queued is dropped
// and the countdown timer stopped before the script is queued, so that it always runs.
void RunDeathScript(int index, const char* script);
