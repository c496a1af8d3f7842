// The commands of the map, the camera, the weather and the map objects.
#include "game/script/commandtable.h"

namespace {

// clang-format off
const TScriptCommand kCommands[] = {
    {"LoadMap", ScriptCommand_NotBuilt},
    {"SetMapPos", ScriptCommand_NotBuilt},
    {"SetScreenCenter", ScriptCommand_NotBuilt},
    {"MoveScreen", ScriptCommand_NotBuilt},
    {"SetMoveScrSpeed", ScriptCommand_NotBuilt},
    {"CameraWithNpc", ScriptCommand_NotBuilt},
    {"CameraWithPlayer", ScriptCommand_NotBuilt},
    {"ShockScreen", ScriptCommand_NotBuilt},
    {"SetMapTrap", ScriptCommand_NotBuilt},
    {"SaveMapTrap", ScriptCommand_NotBuilt},
    {"SetMapTime", ScriptCommand_NotBuilt},
    {"SetMapTimeRGB", ScriptCommand_NotBuilt},
    {"SetMapTimeSatur", ScriptCommand_NotBuilt},
    {"EnablePeopleLight", ScriptCommand_NotBuilt},
    {"DisablePeopleLight", ScriptCommand_NotBuilt},
    {"ShowSnow", ScriptCommand_NotBuilt},
    {"ShowFog", ScriptCommand_NotBuilt},
    {"AddEffect", ScriptCommand_NotBuilt},
    {"ClearBarrier", ScriptCommand_NotBuilt},
    {"PlaceBarrier", ScriptCommand_NotBuilt},
    {"ClearMapGoods", ScriptCommand_NotBuilt},
    {"LoadObj", ScriptCommand_NotBuilt},
    {"SaveObj", ScriptCommand_NotBuilt},
    {"AddObj", ScriptCommand_NotBuilt},
    {"DelObj", ScriptCommand_NotBuilt},
    {"SetObjPos", ScriptCommand_NotBuilt},
    {"SetObjKind", ScriptCommand_NotBuilt},
    {"SetObjScript", ScriptCommand_NotBuilt},
    {"GetObjPos", ScriptCommand_NotBuilt},
    {"ClearBody", ScriptCommand_NotBuilt},
    {"OpenBox", ScriptCommand_NotBuilt},
    {"CloseBox", ScriptCommand_NotBuilt},
};
// clang-format on

}  // namespace

std::span<const TScriptCommand> MapCommands() { return kCommands; }
