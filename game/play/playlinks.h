// What the play screen's frame reaches in owners that are being built beside it: the player,
// the countdown timer, the scrolling message, the HUD, the panels, the
// message box and the dialog. Each owner puts its calls in at start-up; an entry left empty does
// nothing (the HUD's bars go through g_ScriptLinks.hudHideBars and hudShowBars). When an owner's
// own header can be called directly, its entries here give way to the call.
#pragma once

#include "platform/app.h"

struct TMessage;

struct TPlayLinks {
  // The player (TPlayer).
  void (*playerRecover)();                   // TPlayer::Recover
  void (*playerOnEvent)(const TMessage& m);  // TPlayer::OnEvent
  void (*playerGuardSkills)();               // m_sSkills held to 0 .. m_nSkillsBak + 1

  // The screens.
  void (*timerTick)();                            // Timer::Tick (the countdown)
  void (*timerResume)();                          // Timer::Resume, as play is entered
  void (*messageExTick)();                        // GuiMessageEx::Tick (the scrolling message)
  void (*hudDispatch)(const TMessage& m);         // GuiHud::Dispatch
  void (*hudDrawAll)();                           // GuiHud::DrawAll (the HUD windows, the cursor)
  void (*hudMoveAll)(const plat::Rect& full);     // GuiHud::MoveAll
  void (*panelsMoveAll)(const plat::Rect& full);  // GuiPanels::MoveAll
  void (*messageDraw)();                          // GuiMessage::Draw, while it is showing
  void (*dialogDraw)();                           // GuiDialog::Draw, while it is open
};

// Empty until the owners fill it; tests fill the entries they need and clear them after.
extern TPlayLinks g_PlayLinks;
