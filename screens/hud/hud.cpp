#include "screens/hud/hud.h"

#include "engine/input/mouse.h"
#include "screens/boxes/selection.h"
#include "screens/hud/timer.h"
#include "screens/hud/warnicon.h"
#include "screens/messages/memo.h"
#include "screens/messages/message.h"
#include "screens/progress/progress.h"

namespace GuiHud {

void InitAll() {
  gc_GuiProgress.Init();
  gc_GuiWarnIcon.Open();
  gc_GuiMessage.Init();
  gc_GuiMessageEx.Init();
  gc_GuiSelection.Init();
  gc_GuiMemo.Init();
  gc_Timer.Init();
}

void MoveAll(const plat::Rect& rect) {
  const TPoint corner{rect.left, rect.top};
  gc_GuiMessage.Move(corner);
  gc_GuiMessageEx.Move(corner);
  gc_GuiSelection.Move(corner);
  gc_GuiProgress.Move(corner);
  gc_GuiMemo.Move(corner);
  gc_Timer.Move(rect);
}

void DrawAll() {
  gc_GuiMemo.Draw();
  gc_GuiMessageEx.Draw();
  gc_GuiWarnIcon.Draw();
  gc_GuiSelection.Draw();
  gc_Timer.Draw();
  gc_Mouse.Draw();
}

}  // namespace GuiHud
