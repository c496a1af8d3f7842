// The commands of the player's numbers, skills, goods, money and magic.
#include "game/script/commandtable.h"

namespace {

// clang-format off
const TScriptCommand kCommands[] = {
    {"AddLife", ScriptCommand_NotBuilt},
    {"AddLifeMax", ScriptCommand_NotBuilt},
    {"AddThew", ScriptCommand_NotBuilt},
    {"AddThewMax", ScriptCommand_NotBuilt},
    {"AddMana", ScriptCommand_NotBuilt},
    {"AddManaMax", ScriptCommand_NotBuilt},
    {"AddAttack", ScriptCommand_NotBuilt},
    {"AddDefend", ScriptCommand_NotBuilt},
    {"AddEvade", ScriptCommand_NotBuilt},
    {"AddExp", ScriptCommand_NotBuilt},
    {"FullLife", ScriptCommand_NotBuilt},
    {"FullThew", ScriptCommand_NotBuilt},
    {"FullMana", ScriptCommand_NotBuilt},
    {"UpdateState", ScriptCommand_NotBuilt},
    {"SetPlayerLevel", ScriptCommand_NotBuilt},
    {"SetLevelFile", ScriptCommand_NotBuilt},
    {"AddSkillsPoint", ScriptCommand_NotBuilt},
    {"AddSkillsLevel", ScriptCommand_NotBuilt},
    {"SetSkillsLevel", ScriptCommand_NotBuilt},
    {"ClearSkills", ScriptCommand_NotBuilt},
    {"AddMoney", ScriptCommand_NotBuilt},
    {"AddRandMoney", ScriptCommand_NotBuilt},
    {"ClearMoney", ScriptCommand_NotBuilt},
    {"AddGoods", ScriptCommand_NotBuilt},
    {"AddRandGoods", ScriptCommand_NotBuilt},
    {"DelGoods", ScriptCommand_NotBuilt},
    {"ThrowGoods", ScriptCommand_NotBuilt},
    {"SaveGoods", ScriptCommand_NotBuilt},
    {"LoadGoods", ScriptCommand_NotBuilt},
    {"ClearGoods", ScriptCommand_NotBuilt},
    {"AddMagic", ScriptCommand_NotBuilt},
    {"DelMagic", ScriptCommand_NotBuilt},
    {"SetMagicLevel", ScriptCommand_NotBuilt},
    {"ClearMagic", ScriptCommand_NotBuilt},
};
// clang-format on

}  // namespace

std::span<const TScriptCommand> NumberCommands() { return kCommands; }
