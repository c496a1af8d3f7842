// What the script runner and its commands reach in owners that are being built beside it: the
// player, the play object, the countdown timer, the panels and the HUD. Each
// owner puts its calls in at start-up; an entry left empty (null) does what its comment says,
// so that a script runs to its end before every owner exists. When an owner's own header can be
// called directly, its entries here give way to the call.
#pragma once

struct TScriptLinks {
  // The player (TPlayer).
  void (*playerClearNpcIdx)();        // m_sNpcIdx = 0, on every queued script; empty: nothing
  void (*playerSetCanInput)(int on);  // m_bCanInput; empty: nothing
  int (*playerCountGoods)(int id);    // TPlayer::CountGoods; empty: 0
  int (*playerMoney)();               // m_nMoney; empty: 0
  void (*playerSetLevel)(int level);  // TPlayer::SetLevel; empty: nothing

  // The play object (TGame).
  int (*drawDue)();                  // its 31 ms draw tick is due; empty: due on every call
  int (*updateDue)();                // its 31 ms update tick is due; empty: due on every call
  void (*openWideScreen)();          // TGame::OpenWideScreen; empty: nothing
  void (*setWideScreenBars)(int h);  // TGame::SetWideScreenBars; empty: nothing
  void (*enableWideScreen)();        // TGame::EnableWideScreen; empty: nothing
  void (*disableWideScreen)();       // TGame::DisableWideScreen; empty: nothing
  int (*loadGame)(int slot);         // TGame::Load: 1 or 0; empty: nothing, 0

  // The countdown timer (Timer).
  void (*timerStart)(int seconds, const char* script);  // Timer::Start; empty: nothing
  void (*timerStop)();                                  // Timer::Stop; empty: nothing

  // The panels and the HUD.
  void (*panelsCloseAll)();            // GuiPanels::CloseAll; empty: nothing
  void (*hudHideBars)();               // GuiHud::HideBars; empty: nothing
  void (*hudShowBars)();               // GuiHud::ShowBars; empty: nothing
  void (*bottomBarMapButton)(int on);  // the bottom bar's little-map toggle button; empty: nothing
};

// Empty until the owners fill it; tests fill the entries they need and clear them after.
extern TScriptLinks g_ScriptLinks;
