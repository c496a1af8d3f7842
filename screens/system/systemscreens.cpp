/*
 * Runs the tab bar beside the panel screens and the game menu behind its System tab. Both take
 * messages in OnCommand, drop them while closed, and find the pressed control by comparing the
 * message's target with the control ids. The tab bar switches screens by opening and closing
 * panels through their PanelId; the menu closes itself before it hands over to another screen.
 * Quitting is spread over frames: OnCommand only sets m_bQuitting and the dimming, and StepQuit
 * has to be called each frame to reach the title.
 */
#include "screens/system/systemscreens.h"

#include "characters/player/player.h"
#include "engine/input/mouse.h"
#include "engine/shell/gamestate.h"
#include "engine/shell/option.h"
#include "game/play/game.h"
#include "screens/goods/iteminfo.h"
#include "screens/option/optionscreen.h"
#include "screens/panels/panels.h"
#include "screens/panels/screendir.h"
#include "screens/system/saveload.h"

GuiSystem gc_GuiSystem;
GuiSys gc_GuiSys;

namespace {

void OpenSlot(int id) {
  if (GuiPanel* p = GuiPanels::Panel(id)) p->Open();
}
void CloseSlot(int id) {
  if (GuiPanel* p = GuiPanels::Panel(id)) p->Close();
}

// The plain-text tip at the cursor.
void TipAtCursor(const char* text) {
  int32_t x = 0, y = 0;
  gc_Mouse.GetPos(&x, &y);
  gc_GuiItemInfo.ShowText(text, x, y);
}

// Back to the game: the tip taken down (104 to no one in particular) and every panel closed.
void PostTipDown() { gc_MsgQueue.Post(0, 104, 0, 0, 0); }

}  // namespace

// ---- GuiSystem ------------------------------------------------------------------------------

void GuiSystem::Init() {
  GuiPanel::Init();
  SetScreenDir("system");
  m_Window.Init("Window.ini");
  m_Window.InitFrontChild(m_Equip, "Equip.ini");
  m_Window.InitFrontChild(m_Attrib, "Attrib.ini");
  m_Window.InitFrontChild(m_System, "System.ini");
  m_Window.InitFrontChild(m_Restore, "Restore.ini");
  // One button carries two pictures, so it is read from two files; each m_nImage has to be copied
  // out before the next Init replaces it.
  m_Mount.Init("HorseDown.ini");
  m_wDismountImage = static_cast<uint16_t>(m_Mount.m_nImage);
  m_Mount.Init("HorseUp.ini");
  m_wMountImage = static_cast<uint16_t>(m_Mount.m_nImage);
  RefreshMountButton();
  m_Window.AddFrontChild(&m_Mount);
  m_bFull = 1;
}

int GuiSystem::Open() {
  // Open puts the mark back on Equip, so MarkStatePage has a lasting effect only when called after
  // it.
  CheckTab(m_Equip);
  RefreshMountButton();
  return GuiPanel::Open();
}

// Any nonzero v counts as 1. m_Restore is left out, so the way back to the game does not depend on
// the full flag.
void GuiSystem::SetFull(int v) {
  const uint32_t on = v ? 1 : 0;
  m_Equip.m_bEnabled = m_Attrib.m_bEnabled = m_System.m_bEnabled = m_Mount.m_bEnabled = on;
  m_bFull = on;
}

void GuiSystem::MarkStatePage() { CheckTab(m_Attrib); }

void GuiSystem::RefreshMountButton() {
  if (gc_Player.m_sPlayerState == 0) m_Mount.m_nImage = m_wMountImage;
  if (gc_Player.m_sPlayerState == 1) m_Mount.m_nImage = m_wDismountImage;
}

// Exactly one tab ends up checked, as the comparison is by address; tab must be one of the three
// members, or all three would be unchecked.
void GuiSystem::CheckTab(TvCheckBtn& tab) {
  for (TvCheckBtn* t : {&m_Equip, &m_Attrib, &m_System}) t->m_bChecked = t == &tab ? 1 : 0;
}

void GuiSystem::OnCommand(TMessage* msg) {
  if (!m_bOpen) return;
  const uint32_t t = msg->target;
  if (msg->message == 103) {
    if (t == m_Restore.m_dwId) TipAtCursor("\xAA\xF0\xA6\x5E\xB4\xE5\xC0\xB8");  // 返回游戲
    if (m_bFull && t == m_Mount.m_dwId)
      TipAtCursor(gc_Player.m_sPlayerState == 1 ? "\xA4\x55\xB0\xA8"     // 下馬
                                                : "\xA4\x57\xB0\xA8");  // 上馬
    return;
  }
  if (msg->message == 203) {
    // Restore works even when the bar is not full; the mount button is dropped here, before
    // OnButton sees it.
    if (t == m_Restore.m_dwId || m_bFull) OnButton(t);
    return;
  }
  if (!m_bFull) return;
  if (msg->message == 701) OnTab(t);
  if (msg->message == 12) {
    const uint32_t key = msg->p1;
    if ((key == 1 || key == 23 || key == 46 || key == 57) && !ItemCarried()) {
      PostTipDown();
      GuiPanels::CloseAll();
      SetGameState(GS_PLAY);
      GuiPanels::PurgeImages();
    }
  }
}

void GuiSystem::OnButton(uint32_t target) {
  if (target == m_Restore.m_dwId) {
    SetGameState(GS_PLAY);
    PostTipDown();
    GuiPanels::CloseAll();
  } else if (target == m_Mount.m_dwId) {
    // Slot 0 is chosen as the horse screen chooses a horse: the partner column shows its face
    // and life for the ride.
    if (gc_Player.GetCurrentHorse() < 0 && !gc_Player.SelectHorse(0)) gc_Player.m_sHorseIdx = 0;
    if (gc_Player.ToggleMount()) RefreshMountButton();
  }
}

void GuiSystem::OnTab(uint32_t target) {
  using namespace GuiPanels;
  if (target == m_Equip.m_dwId) {
    CheckTab(m_Equip);
    CloseSlot(kState);
    CloseSlot(kSys);
    OpenSlot(kGoods);
    OpenSlot(kEquip);
  } else if (target == m_Attrib.m_dwId) {
    CheckTab(m_Attrib);
    OpenSlot(kState);
    for (PanelId id : {kSys, kHorseEquip, kEquip, kGoods}) CloseSlot(id);
  } else if (target == m_System.m_dwId) {
    CheckTab(m_System);
    for (PanelId id : {kState, kGoods, kEquip, kHorseEquip}) CloseSlot(id);
    OpenSlot(kSys);
  }
}

// ---- GuiSys ---------------------------------------------------------------------------------

void GuiSys::Init() {
  GuiPanel::Init();
  SetScreenDir("sys");
  m_Window.Init("Window.ini");
  m_Window.InitFrontChild(m_NewGame, "NewGame.ini");
  m_Window.InitFrontChild(m_Load, "Load.ini");
  m_Window.InitFrontChild(m_Save, "Save.ini");
  m_Window.InitFrontChild(m_Option, "Option.ini");
  m_Window.InitFrontChild(m_Quit, "Quit.ini");
  m_Window.InitFrontChild(m_TitleImg, "TitleImg.ini");
  m_bQuitting = 0;
}

int GuiSys::StepQuit() {
  // The order of the tests matters: FadeLum is lowered only while the menu is open and quitting.
  // Starting from 2, two calls return 0 and leave 1 and then 0; the third finds 0, lowers it to -1
  // and goes on to finish the quit, where the level is set back to 31.
  if (!m_bOpen || !m_bQuitting || TOption::FadeLum-- > 0) return 0;
  TOption::FadeLum = 31;
  TOption::Dimmed = 0;
  // Cleared before Close, which would otherwise take the quit as broken off and call FadeOff,
  // though the fade has just been lifted here.
  m_bQuitting = 0;
  Close();
  gc_Game.Clear();
  SetGameState(GS_TITLE);
  return 1;
}

int GuiSys::Close() {
  if (m_bQuitting) {
    m_bQuitting = 0;
    GuiPanels::FadeOff();
  }
  return GuiPanel::Close();
}

void GuiSys::OnCommand(TMessage* msg) {
  if (!m_bOpen || m_bQuitting) return;
  if (msg->message == 12 && msg->p1 == 1) {
    Close();
    GuiPanels::PurgeImages();
    SetGameState(GS_PLAY);
    PostTipDown();
    return;
  }
  if (msg->message != 203) return;
  const uint32_t t = msg->target;
  if (t == m_NewGame.m_dwId) {
    Close();
    SetGameState(GS_NEWGAME);
  } else if (t == m_Load.m_dwId || t == m_Save.m_dwId) {
    gc_GuiSystem.Close();
    Close();
    gc_GuiSaveLoad.SetMode(t == m_Save.m_dwId ? 1 : 0);
    gc_GuiSaveLoad.ReloadPreview();
    gc_GuiSaveLoad.Open();
  } else if (t == m_Option.m_dwId) {
    gc_GuiSystem.Close();
    Close();
    gc_GuiOption.Refresh();
    gc_GuiOption.Open();
  } else if (t == m_Quit.m_dwId) {
    // Nothing closes yet: from here on OnCommand ignores input, Escape included, until StepQuit
    // finishes or Close breaks the quit off.
    m_bQuitting = 1;
    TOption::Dimmed = 1;
    PostTipDown();
  }
}
