// GuiBottom: the bar along the bottom of the play screen: the weapon choice (bow, sword, spear),
// the stamina and experience meters, eight quick slots showing bag slots 83 to 90, the selected
// magic with a pop-up list of the weapon's four magics, the little-map and walk/run toggles, the
// button that opens the goods and system screens and the one that opens the memo. The HUD opens
// it, hands it messages and draws it during play.
#pragma once

#include <cstdint>

#include "gui/controls/button.h"
#include "gui/controls/dragbox.h"
#include "gui/controls/simple.h"
#include "screens/panels/panel.h"

class GuiBottom : public GuiPanel {
 public:
  static constexpr int kQuickSlots = 8;
  static constexpr int kQuickFirst = 83;  // quick slot i shows bag slot 83 + i

  // <Set>\<Gui>\bottom: Window.ini; then as front children MainUI, BtnBow, BtnSword, BtnSpear,
  // ColThew, ExpBar, BtnSystem, Box2 (hidden, the list closed), LMapBtn, ActionBtn, InfoBtn,
  // GoodsItem0..7, MagicBox0..4 (1 to 4 hidden). The open flag stays as it was.
  void Init() override;
  // While open and MainUI visible: the bar's strip marked painted and the strip above it
  // restored, the controls (with the arrow count beside the bow for an arrow attack), then the
  // pop-up list when shown.
  void Draw() override;
  // While open: keys (weapons A, S, D; Ctrl+1..4 the weapon's magics), a press closing the list,
  // the quick slots' drag, drop and use, tips, clicks, the weapon boxes, the toggles, and 1004 (a
  // bag slot emptied).
  void OnCommand(TMessage* msg) override;
  // 0 when closed; 1 over the root, BtnSystem, LMapBtn, InfoBtn, MagicBox0, Box2 (while the list
  // is open) or ActionBtn.
  int HitTest(int x, int y) override;

  // Each quick slot shows its bag slot's goods (item 83 + i and the kind's icon), or nothing.
  void RefreshQuickSlots();
  // MagicBox0 the selected magic's icon; then the current weapon remembers the selection as its
  // magic link (0 when none is selected); MagicBox1..4 the icons of the weapon's four slots.
  void RefreshMagic();
  // With a player character: the stamina meter and the experience since the last level.
  void RefreshBars();
  // 0: no weapon box checked; 1 sword, 2 spear, 3 bow: that box checked.
  void SetWeapon(int w);
  void SetRunToggle(uint32_t s) { m_ActionBtn.m_dwState = s; }
  void SetMapToggle(uint32_t s) { m_LMapBtn.m_dwState = s; }
  // MainUI's height: what the play view keeps free at the bottom.
  int GetBarHeight() const { return m_MainUI.m_nHeight; }
  // The list shown or hidden.
  void OpenList();
  void CloseList();
  int IsListOpen() const { return m_bListOpen != 0; }

  TvTrackBtn m_BtnSystem, m_InfoBtn;
  TvToggleBtn m_LMapBtn, m_ActionBtn;
  TvMeter m_ExpBar;
  TvImage m_MainUI;
  TvCheckBox m_BtnBow, m_BtnSword, m_BtnSpear;
  TvMeter m_ColThew;
  TvDragBox m_GoodsItem[kQuickSlots];
  TvButton m_MagicBox[5];
  TvImage m_Box2;
  uint32_t m_bListOpen = 0;

 private:
  // The weapon w chosen by its box (flipped: the click has flipped the box already).
  void ChooseWeapon(int w, TvCheckBox& box, bool flipped);
  void OnKey(uint32_t key, uint32_t mods);
  void OnClick(uint32_t target);
  void OnTip(uint32_t target, int x, int y);
  void OnDrop(int j, uint32_t tag, uint32_t source, uint32_t target);
  void ShowSlot(int i);
  void ShowSelectedMagic();
  int QuickSlotOf(uint32_t target) const;
  int MagicBoxOf(uint32_t target) const;
  TvCheckBox* WeaponBox(int w);
};

extern GuiBottom gc_GuiBottom;
