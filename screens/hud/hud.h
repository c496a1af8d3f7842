// GuiHud: the windows shown with the world in game states 1 and 8, of those built so far: the
// loading window, the warning icons, the message box and the sliding message, the selection box,
// the memo and the countdown.
#pragma once

#include "platform/rect.h"

namespace GuiHud {

// Init of GuiProgress, GuiWarnIcon (its Open), GuiMessage, GuiMessageEx, GuiSelection, GuiMemo
// and Timer, in this order; once, by the engine's start-up.
void InitAll();
// GuiMessage, GuiMessageEx (by GuiMessage's move), GuiSelection, GuiProgress (and with it the
// caption), GuiMemo and Timer moved to the play view's corner, in this order.
void MoveAll(const plat::Rect& rect);
// The memo when open, the sliding message when open, the warning icons, the selection box when
// open, the countdown while shown, then the mouse cursor.
void DrawAll();

}  // namespace GuiHud
