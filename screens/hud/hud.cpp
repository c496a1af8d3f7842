/*
 * Passes set-up, moving, drawing and messages on to the windows shown over the world, and itself
 * handles a few hot keys and the drop of a carried item. It works on the global window, mouse and
 * player objects and keeps no state of its own. Dispatch chooses between two sets of receivers;
 * OnCodes runs in both, while OnInput, which leads to HotKeys and DropOnMap, runs only when the
 * player may act.
 */
#include "screens/hud/hud.h"

#include "characters/player/player.h"
#include "engine/display/atrest.h"
#include "engine/display/dirtygrid.h"
#include "engine/input/mouse.h"
#include "engine/shell/gamestate.h"
#include "engine/shell/option.h"
#include "game/duel/duel.h"
#include "game/play/game.h"
#include "game/script/scriptrunner.h"
#include "game/title/title.h"
#include "screens/boxes/selection.h"
#include "screens/goods/goodsshared.h"
#include "screens/goods/iteminfo.h"
#include "screens/hud/bottom.h"
#include "screens/hud/column.h"
#include "screens/hud/dialog.h"
#include "screens/hud/partnercolumn.h"
#include "screens/hud/timer.h"
#include "screens/hud/warnicon.h"
#include "screens/messages/memo.h"
#include "screens/messages/message.h"
#include "screens/panels/panel.h"
#include "screens/panels/panels.h"
#include "screens/progress/progress.h"

namespace GuiHud {
namespace {

constexpr uint32_t kShift = 1;

// Both screen hot keys share this sequence: the game state changes, message 104 is queued and the
// panels are placed in the current view before show opens one of them.
void EnterPanels(void (*show)()) {
  SetGameState(GS_PANEL);
  gc_MsgQueue.Post(0, 104);
  GuiPanels::MoveAll(gc_Game.m_rcView);
  show();
}

}  // namespace

void InitAll() {
  gc_GuiProgress.Init();
  gc_GuiWarnIcon.Open();
  gc_TitleScreen.Init();
  gc_GuiDialog.Init();
  gc_GuiMessage.Init();
  gc_GuiMessageEx.Init();
  gc_GuiBottom.Init();
  gc_GuiColumn.Init();
  gc_GuiSelection.Init();
  gc_GuiMemo.Init();
  gc_GuiPartnerColumn.Init();
  gc_Timer.Init();
}

void MoveAll(const plat::Rect& rect) {
  // The windows need only the view's top left corner; the timer alone is given the whole
  // rectangle.
  const TPoint corner{rect.left, rect.top};
  gc_GuiColumn.Move(corner);
  gc_GuiPartnerColumn.Move(corner);
  gc_GuiDialog.Move(corner);
  gc_GuiBottom.Move(corner);
  gc_GuiMessage.Move(corner);
  gc_GuiMessageEx.Move(corner);
  gc_GuiSelection.Move(corner);
  gc_GuiProgress.Move(corner);
  gc_GuiMemo.Move(corner);
  gc_Timer.Move(rect);
}

// The order is the stacking: what is drawn later covers what came before, so the pointer comes
// last. The dialog, gc_GuiMessage and the progress window are moved by MoveAll but not drawn here.
void DrawAll() {
  gc_GuiMemo.Draw();
  plat::Rect frame = LayoutRectOf(gc_GuiColumn.m_ImageFrame);
  gc_DirtyGrid.Restore(frame);
  gc_GuiColumn.Draw();
  gc_GuiPartnerColumn.Draw();
  gc_GuiMessageEx.Draw();
  gc_GuiBottom.Draw();
  gc_GuiWarnIcon.Draw();
  // At rest the tip, the selection box and the pointer are left out: they only pass over the world.
  const bool passing = !DrawingAtRest();
  if (passing && gc_GuiItemInfo.IsOpen()) gc_GuiItemInfo.Draw();
  if (passing) gc_GuiSelection.Draw();
  gc_Timer.Draw();
  if (passing) gc_Mouse.Draw();
}

void Dispatch(TMessage* msg) {
  // Every receiver in the chosen branch is called in turn with the same message; no result is
  // looked at, so one that reacts does not stop the next.
  if (!gc_ScriptRunner.IsBusy() && gc_Player.m_bCanInput) {
    gc_GuiBottom.Dispatch(msg);
    gc_GuiColumn.Dispatch(msg);
    gc_GuiPartnerColumn.Dispatch(msg);
    gc_GuiMessage.Dispatch(msg);
    gc_GuiMessageEx.Dispatch(msg);
    if (gc_GuiItemInfo.IsOpen()) gc_GuiItemInfo.OnCommand(msg);
    gc_GuiMemo.Dispatch(msg);
    OnCodes(msg);
    OnInput(msg);
  } else {
    gc_GuiDialog.Dispatch(msg);
    gc_GuiMessage.Dispatch(msg);
    gc_GuiMessageEx.Dispatch(msg);
    OnCodes(msg);
  }
}

int HitTest(int x, int y) {
  return gc_GuiBottom.HitTest(x, y) || gc_GuiMessage.HitTest(x, y) || gc_GuiMessageEx.HitTest(x, y) ||
                 gc_GuiMemo.HitTest(x, y)
             ? 1
             : 0;
}

void OnCodes(TMessage* msg) {
  switch (msg->message) {
    case 1000: gc_GuiBottom.RefreshQuickSlots(); break;
    case 1001: gc_GuiBottom.RefreshMagic(); break;
    case 1002:
      gc_GuiColumn.Refresh();
      gc_GuiBottom.RefreshBars();
      break;
    case 105: CancelDrag(); break;
    default: break;
  }
}

void OnInput(TMessage* msg) {
  if (msg->message == 12) {
    if (!g_dwDuelMode) HotKeys(msg->p1, msg->p2);
  } else if (msg->message == 21) {
    if (gc_Mouse.m_nDragPic && gc_Mouse.m_wDragKind != 11)
      DropOnMap(static_cast<int32_t>(msg->p1), static_cast<int32_t>(msg->p2));
  }
}

void HotKeys(uint32_t key, uint32_t modifiers) {
  // The cases are keyboard scan codes: 1 is Esc, 23 is I, 46 is C and 57 is Space.
  switch (key) {
    case 1:
    case 23:
      if (!(modifiers & kShift)) EnterPanels(GuiPanels::OpenGoodsScreen);
      break;
    case 46:
      if (!(modifiers & kShift)) EnterPanels(GuiPanels::OpenStateScreen);
      break;
    case 57:
      // Space has no condition: a modifier held changes nothing.
      gc_GuiMemo.Close();
      if (TOption::ShowLittleMap) {
        // The bar's toggle and the option are changed together, so that the button and the map
        // agree.
        gc_GuiBottom.SetMapToggle(0);
        TOption::ShowLittleMap = 0;
      }
      break;
    default: break;
  }
}

void DropOnMap(int x, int y) {
  // Returning here leaves the drag as it is, neither dropped nor cancelled.
  if (HitTest(x, y) || gc_Mouse.m_wDragItem == 0) return;
  // Where no tile takes it, the item goes back where it came from.
  if (gc_Player.DropGoods(gc_Mouse.m_wDragItem))
    ClearCarried();
  else
    CancelCarried();
}

void CancelDrag() {
  if (gc_Mouse.m_nDragPic) CancelCarried();
}

void HideBars() {
  gc_GuiColumn.Close();
  gc_GuiPartnerColumn.Close();
  gc_GuiBottom.Close();
  gc_GuiMemo.Close();
  gc_GuiWarnIcon.m_bShown = 0;
}

// The memo is closed here as well as in HideBars, so one that was open before hiding does not come
// back with the bars.
void ShowBars() {
  gc_GuiColumn.Open();
  gc_GuiPartnerColumn.Open();
  gc_GuiBottom.Open();
  gc_GuiMemo.Close();
  // The icons are switched by their flag alone; their Open is the start-up call made in InitAll.
  gc_GuiWarnIcon.m_bShown = 1;
}

void PurgeImages() {
  gc_GuiColumn.PurgeImages();
  gc_GuiBottom.PurgeImages();
  gc_GuiPartnerColumn.PurgeImages();
  gc_GuiMemo.PurgeImages();
}

}  // namespace GuiHud
