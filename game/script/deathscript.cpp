#include "game/script/deathscript.h"

#include "characters/npc/npc.h"
#include "engine/input/msgqueue.h"
#include "game/script/scriptrunner.h"
#include "screens/hud/dialog.h"
#include "screens/hud/timer.h"

void RunDeathScript(int index, const char* script) {
  if (index >= 1 && index < TNpc::kCount && g_Npc[index].m_byKind == 3) {
    // The talk of the file that is ended must not outlive it on the screen. Closing it drops
    // the events queued so far, so the change of state (the fall) is told again.
    if (!gc_GuiDialog.IsFinished()) {
      gc_GuiDialog.Abort();
      gc_MsgQueue.Post(0, 1002);
    }
    gc_ScriptRunner.ClearQueue();
    gc_ScriptRunner.End();
    gc_Timer.Stop();
  }
  gc_ScriptRunner.SetOwnerNpc(index);
  gc_ScriptRunner.SetMapScriptDir();
  gc_ScriptRunner.Push(script);
}
