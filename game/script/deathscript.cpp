#include "game/script/deathscript.h"

#include "characters/npc/npc.h"
#include "game/script/scriptrunner.h"
#include "screens/hud/timer.h"

void RunDeathScript(int index, const char* script) {
  gc_ScriptRunner.SetOwnerNpc(index);
  gc_ScriptRunner.SetMapScriptDir();
  gc_ScriptRunner.Push(script);
  if (index >= 1 && index < TNpc::kCount && g_Npc[index].m_byKind == 3) {
    gc_ScriptRunner.ClearQueue();
    gc_Timer.Stop();
  }
}
