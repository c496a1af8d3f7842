// GuiHud: the windows shown with the world in game states 1 and 8 (the bottom bar, the player's
// and the partners' columns, the message windows, the memo, the talk dialog, the selection box,
// the countdown, the warning icons and the item information pop-up): initialised, moved, drawn and
// fed together; the play screen's own hot keys; a carried item dropped on the map when it is
// released over the world.
#pragma once

#include "engine/input/msgqueue.h"
#include "platform/rect.h"

namespace GuiHud {

// Init of GuiProgress, GuiWarnIcon (its Open), the title screen, GuiDialog, GuiMessage,
// GuiMessageEx, GuiBottom, GuiColumn, GuiSelection, GuiMemo, GuiPartnerColumn and Timer, in this
// order; once, by the engine's start-up.
void InitAll();
// GuiColumn, GuiPartnerColumn, GuiDialog, GuiBottom, GuiMessage, GuiMessageEx, GuiSelection,
// GuiProgress (and with it the caption), GuiMemo and Timer moved to the play view, in this order.
void MoveAll(const plat::Rect& rect);
// The memo, the player's column (the frame's place restored first), the partners' column, the
// sliding message, the bottom bar, the warning icons, the item information, the selection box,
// the countdown, then the mouse cursor.
void DrawAll();
// One message of the play state or the duel. With no script busy and the player's input on: the
// bars, the message windows, the item information and the memo, then the codes and the input
// (hot keys, a drop on the map). Otherwise only the talk dialog, the message windows and the
// codes see it.
void Dispatch(TMessage* msg);
// 1 over the bottom bar or an open message window or memo: clicks there do not reach the world.
int HitTest(int x, int y);
// 1000 the quick slots, 1001 the magic, 1002 the column and the bar's meters, 105 CancelDrag.
void OnCodes(TMessage* msg);
// A key press: the hot keys (not during a duel). A left release carrying a picture whose second
// word is not 11: DropOnMap.
void OnInput(TMessage* msg);
// Esc or I (no Shift): the goods screen; C (no Shift): the state screen; Space (any modifiers): the memo
// closed and the little map hidden.
void HotKeys(uint32_t key, uint32_t modifiers);
// Over the world (HitTest 0) with a bag slot carried: the item dropped near the player and the
// carried fields cleared; where no tile takes it, the drag is cancelled (CancelCarried).
void DropOnMap(int x, int y);
// While a picture is carried: the drag cancelled (CancelCarried: the item back where it came
// from, the carried fields cleared, the source's held flag 0); no sound.
void CancelDrag();
// The columns, the bottom bar and the memo closed, the warning icons hidden; or the columns and
// the bar opened, the memo closed, the warning icons shown.
void HideBars();
void ShowBars();
// The decoded images of the columns, the bar and the memo dropped.
void PurgeImages();

}  // namespace GuiHud
