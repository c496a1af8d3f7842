// The commands of dialogs, messages, selections, shops, sound, music, movies and duels.
#include "game/script/commandtable.h"

namespace {

// clang-format off
const TScriptCommand kCommands[] = {
    {"Say", ScriptCommand_NotBuilt},
    {"Talk", ScriptCommand_NotBuilt},
    {"ShowMessage", ScriptCommand_NotBuilt},
    {"ShowMessage2", ScriptCommand_NotBuilt},
    {"ShowMessageEx", ScriptCommand_NotBuilt},
    {"ShowCaption", ScriptCommand_NotBuilt},
    {"AddMemo", ScriptCommand_NotBuilt},
    {"ClearMemo", ScriptCommand_NotBuilt},
    {"SetSelectText", ScriptCommand_NotBuilt},
    {"SetSelectMessage", ScriptCommand_NotBuilt},
    {"EnableSelectCancel", ScriptCommand_NotBuilt},
    {"ShowSelectDlg", ScriptCommand_NotBuilt},
    {"BuyGoods", ScriptCommand_NotBuilt},
    {"SellGoods", ScriptCommand_NotBuilt},
    {"BuyHorse", ScriptCommand_NotBuilt},
    {"BuySoldier", ScriptCommand_NotBuilt},
    {"Smelt", ScriptCommand_NotBuilt},
    {"PlayMusic", ScriptCommand_NotBuilt},
    {"StopMusic", ScriptCommand_NotBuilt},
    {"PlaySound", ScriptCommand_NotBuilt},
    {"PlayMovie", ScriptCommand_NotBuilt},
    {"StopMovie", ScriptCommand_NotBuilt},
    {"DuelLoad", ScriptCommand_NotBuilt},
    {"DuelSetKnight", ScriptCommand_NotBuilt},
    {"DuelSetKnightAI", ScriptCommand_NotBuilt},
    {"DuelSetMode", ScriptCommand_NotBuilt},
    {"DuelLoadAttackFile", ScriptCommand_NotBuilt},
    {"DuelRestore", ScriptCommand_NotBuilt},
    {"DuelFree", ScriptCommand_NotBuilt},
};
// clang-format on

}  // namespace

std::span<const TScriptCommand> MediaCommands() { return kCommands; }
