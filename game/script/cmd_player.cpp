// The commands of the player's body, movement, switches and horses.
#include "game/script/commandtable.h"

namespace {

// clang-format off
const TScriptCommand kCommands[] = {
    {"LoadPlayer", ScriptCommand_NotBuilt},
    {"SavePlayer", ScriptCommand_NotBuilt},
    {"SetPlayerPos", ScriptCommand_NotBuilt},
    {"SetPlayerPosEx", ScriptCommand_NotBuilt},
    {"SetPlayerDir", ScriptCommand_NotBuilt},
    {"SetPlayerScn", ScriptCommand_NotBuilt},
    {"SetPlayerLum", ScriptCommand_NotBuilt},
    {"SetPlayerFace", ScriptCommand_NotBuilt},
    {"SetGuiPlayerFace", ScriptCommand_NotBuilt},
    {"SetPlayerDefImg", ScriptCommand_NotBuilt},
    {"SetPlayerState", ScriptCommand_NotBuilt},
    {"SetPlayerStyle", ScriptCommand_NotBuilt},
    {"EnableRun", ScriptCommand_NotBuilt},
    {"DisableRun", ScriptCommand_NotBuilt},
    {"EnableJump", ScriptCommand_NotBuilt},
    {"DisableJump", ScriptCommand_NotBuilt},
    {"EnableFight", ScriptCommand_NotBuilt},
    {"DisableFight", ScriptCommand_NotBuilt},
    {"EnableChangeWeapon", ScriptCommand_NotBuilt},
    {"DisableChangeWeapon", ScriptCommand_NotBuilt},
    {"SetExpendThewMode", ScriptCommand_NotBuilt},
    {"PlayerGoto", ScriptCommand_NotBuilt},
    {"PlayerRunto", ScriptCommand_NotBuilt},
    {"PlayerGotoDir", ScriptCommand_NotBuilt},
    {"PlayerGotoEx", ScriptCommand_NotBuilt},
    {"PlayerRuntoEx", ScriptCommand_NotBuilt},
    {"PlayerJumpTo", ScriptCommand_NotBuilt},
    {"ClearPartner", ScriptCommand_NotBuilt},
    {"EnableUpHorse", ScriptCommand_NotBuilt},
    {"DisableUpHorse", ScriptCommand_NotBuilt},
    {"AddHorse", ScriptCommand_NotBuilt},
    {"DelHorse", ScriptCommand_NotBuilt},
    {"UpHorse", ScriptCommand_NotBuilt},
    {"DownHorse", ScriptCommand_NotBuilt},
    {"ClearHorse", ScriptCommand_NotBuilt},
};
// clang-format on

}  // namespace

std::span<const TScriptCommand> PlayerCommands() { return kCommands; }
