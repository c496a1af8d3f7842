// The commands of the characters: files, creation, positions, orders, waits and moods.
#include "game/script/commandtable.h"

namespace {

// clang-format off
const TScriptCommand kCommands[] = {
    {"LoadNpc", ScriptCommand_NotBuilt},
    {"SaveNpc", ScriptCommand_NotBuilt},
    {"ClearNpc", ScriptCommand_NotBuilt},
    {"AddNpc", ScriptCommand_NotBuilt},
    {"DelNpc", ScriptCommand_NotBuilt},
    {"AddNpcLife", ScriptCommand_NotBuilt},
    {"SetNpcRes", ScriptCommand_NotBuilt},
    {"SetNpcScript", ScriptCommand_NotBuilt},
    {"SetNpcDeathScript", ScriptCommand_NotBuilt},
    {"SetNpcPos", ScriptCommand_NotBuilt},
    {"GetNpcPos", ScriptCommand_NotBuilt},
    {"SetNpcDir", ScriptCommand_NotBuilt},
    {"SetNpcKind", ScriptCommand_NotBuilt},
    {"SetNpcRelation", ScriptCommand_NotBuilt},
    {"SetNpcLevel", ScriptCommand_NotBuilt},
    {"SetNpcAction", ScriptCommand_NotBuilt},
    {"SetNpcActionType", ScriptCommand_NotBuilt},
    {"SetNpcActionFile", ScriptCommand_NotBuilt},
    {"EnableSActionAlways", ScriptCommand_NotBuilt},
    {"DisableSActionAlways", ScriptCommand_NotBuilt},
    {"NpcSpecialAction", ScriptCommand_NotBuilt},
    {"NpcSpecialActionEx", ScriptCommand_NotBuilt},
    {"NpcGoaway", ScriptCommand_NotBuilt},
    {"NpcGotoNearby", ScriptCommand_NotBuilt},
    {"NpcGoto", ScriptCommand_NotBuilt},
    {"NpcRunto", ScriptCommand_NotBuilt},
    {"NpcGotoDir", ScriptCommand_NotBuilt},
    {"NpcGotoEx", ScriptCommand_NotBuilt},
    {"NpcRuntoEx", ScriptCommand_NotBuilt},
    {"NpcAttack", ScriptCommand_NotBuilt},
    {"NpcAttackEx", ScriptCommand_NotBuilt},
    {"FollowNpc", ScriptCommand_NotBuilt},
    {"FollowPlayer", ScriptCommand_NotBuilt},
    {"EnableNpcAI", ScriptCommand_NotBuilt},
    {"DisableNpcAI", ScriptCommand_NotBuilt},
    {"FaceTo", ScriptCommand_NotBuilt},
    {"OpenMood", ScriptCommand_NotBuilt},
    {"CloseMood", ScriptCommand_NotBuilt},
};
// clang-format on

}  // namespace

std::span<const TScriptCommand> NpcCommands() { return kCommands; }
