// A game root for the player's script commands: the player's root (an empty 20 x 40 map, the
// character set, a fresh player whose messages are recorded) under the script steps.
#pragma once

#include "tests/characters/player/player_root.h"
#include "tests/game/script_root.h"

using PlayerScriptTest = ScriptSteps<PlayerRootTest>;
