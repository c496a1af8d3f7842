// The panel tab bar (GuiSystem), shown with every panel screen: the Equip, Attrib and System tabs,
// the mount button and Restore; and the game menu (GuiSys) of the System tab: new game, load,
// save, options and quit. Quit dims the scene one level a drawn frame and then returns to the
// title.
#pragma once

#include <cstdint>

#include "gui/controls/button.h"
#include "gui/controls/simple.h"
#include "screens/panels/panel.h"

class GuiSystem : public GuiPanel {
 public:
  // <Set>\<Gui>\system: Window.ini; Equip, Attrib, System, Restore as front children; the mount
  // button read from HorseDown.ini (its picture kept as the dismount picture), then HorseUp.ini
  // (the mount picture), refreshed and added; full.
  void Init() override;
  // Equip checked, the other tabs not, the mount button refreshed, then opened.
  int Open() override;
  // Full: the buttons, the keys, the tips and the tabs. Not full (beside the shops): only the
  // tips and Restore.
  void OnCommand(TMessage* msg) override;
  // The tabs' and the mount button's enabled flags and the full flag become v.
  void SetFull(int v);
  // The Attrib tab marked instead of Equip (the state screen opened on its own).
  void MarkStatePage();
  // On foot the mount picture, riding the dismount picture; other states leave it.
  void RefreshMountButton();

  TvCheckBtn m_Equip, m_Attrib, m_System;
  TvTrackBtn m_Mount, m_Restore;
  uint16_t m_wMountImage = 0, m_wDismountImage = 0;
  uint32_t m_bFull = 1;

 private:
  void CheckTab(TvCheckBtn& tab);
  void OnTab(uint32_t target);
  void OnButton(uint32_t target);
};

class GuiSys : public GuiPanel {
 public:
  // <Set>\<Gui>\sys: Window.ini; NewGame, Load, Save, Option, Quit, TitleImg as front children.
  void Init() override;
  // One drawn frame of the quit, before anything is drawn, while quitting: the fade level one
  // lower; once it was 0 or below, the fade is lifted, the menu closes, the world is cleared and
  // the game goes to the title, and 1 (nothing is drawn in that frame). Else 0.
  int StepQuit();
  // A close during the quit fade ends the quit: the scene is brightened again, so that neither
  // the game nor the next menu is left dimmed.
  int Close() override;
  // Ignored while quitting. Escape back to the game; the buttons as named.
  void OnCommand(TMessage* msg) override;

  TvTrackBtn m_NewGame, m_Load, m_Save, m_Option, m_Quit;
  TvImage m_TitleImg;
  uint32_t m_bQuitting = 0;
};

extern GuiSystem gc_GuiSystem;
extern GuiSys gc_GuiSys;
