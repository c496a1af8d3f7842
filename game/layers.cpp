#include "game/layers.h"

#include "characters/npc/npclayers.h"
#include "engine/display/ddraw.h"
#include "engine/input/msgqueue.h"
#include "engine/shell/gamestate.h"
#include "engine/shell/layers.h"
#include "game/play/game.h"
#include "game/script/scriptlayers.h"
#include "world/map/maphooks.h"
#include "world/map/maplayers.h"
#include "world/mapres/backgroundlayers.h"
#include "world/objects/objhooks.h"

namespace {

// State 6 until the title-text screen is built: of its update only the input (the messages are
// read and dropped), and the frame is shown as it stands.
void TitleTextFrame() {
  PollInput();
  TMessage m;
  while (gc_MsgQueue.Pop(&m)) {
  }
  DirectDraw::Present();
}

// The map's calls into the layers above it, each filled by its owner.
TMapHooks MakeMapHooks() {
  TMapHooks hooks = DefaultMapHooks();
  FillNpcMapHooks(hooks);
  FillPlayMapHooks(hooks);
  return hooks;
}

// The map objects' calls into the layers above them.
TObjHooks MakeObjHooks() {
  TObjHooks hooks = DefaultObjHooks();
  FillScriptObjHooks(hooks);
  return hooks;
}

}  // namespace

void InstallGameLayers() {
  g_GameLayers = TGameLayers{};
  InstallMapLayers(g_GameLayers);
  InstallCharacterLayers(g_GameLayers);
  static const TMapHooks mapHooks = MakeMapHooks();
  SetMapHooks(&mapHooks);
  InstallBackgroundLayers(g_GameLayers);
  InstallScriptLayers(g_GameLayers);
  InstallPlayLayers(g_GameLayers);
  static const TObjHooks objHooks = MakeObjHooks();
  SetObjHooks(&objHooks);
  g_GameLayers.states[GS_TITLETEXT].frame = TitleTextFrame;
}
