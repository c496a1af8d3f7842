/*
 * Turns keys, clicks, drags and hovers on the bottom bar into weapon, magic and bag actions on
 * gc_Player, and shows the outcome as icons and check marks. OnCommand receives the messages,
 * finds the control behind a target id through QuickSlotOf and MagicBoxOf, and hands the work to
 * the key, click, tip and drop handlers. The boxes hold copies of item numbers and icons, so a
 * change in the bag or the magic list does not show until they are refreshed here. Weapon and
 * magic are tied by one rule: weapon w owns the list slots 4w - 3 to 4w. Init loads the controls
 * and so comes first.
 */
#include "screens/hud/bottom.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/data/messagelist.h"
#include "engine/display/dirtygrid.h"
#include "engine/shell/gamestate.h"
#include "engine/shell/option.h"
#include "game/duel/duel.h"
#include "game/play/game.h"
#include "gui/controls/art.h"
#include "screens/goods/goods.h"
#include "screens/goods/iteminfo.h"
#include "screens/messages/memo.h"
#include "screens/panels/panels.h"
#include "screens/panels/screendir.h"
#include "world/goods/goodskind.h"

GuiBottom gc_GuiBottom;

namespace {

constexpr uint32_t kCtrl = 2;

const TMagicSlot* MagicAt(int slot) { return gc_Player.m_MagicList.Used(slot); }
// An unused slot gives icon 0, which OnTip takes as a box with nothing in it.
int MagicIcon(int slot) {
  const TMagicSlot* s = MagicAt(slot);
  return s ? static_cast<int>(s->Icon) : 0;
}

// The current weapon 1..3, or 0.
int Weapon() { return gc_Player.m_sWeapon >= 1 && gc_Player.m_sWeapon <= 3 ? gc_Player.m_sWeapon : 0; }
// Points at the magic remembered for the current weapon, weapon 1 at index 0. It is null when no
// weapon 1 to 3 is in hand, so test it, or Weapon(), before reading through it.
uint8_t* WeaponLink() { return Weapon() ? &gc_Player.m_byMagicLink[Weapon() - 1] : nullptr; }

void Tip(const char* text, int x, int y) { gc_GuiItemInfo.ShowText(text, x, y); }
void TipMessage(int n, int x, int y) { gc_GuiItemInfo.ShowText(gc_MessageList.Get(static_cast<int16_t>(n)), x, y); }

}  // namespace

void GuiBottom::Init() {
  // Must come before the loads below, whose .ini names carry no path.
  SetScreenDir("bottom");
  m_Window.Init("Window.ini");
  m_Window.InitFrontChild(m_MainUI, "MainUI.ini");
  m_Window.InitFrontChild(m_BtnBow, "BtnBow.ini");
  m_Window.InitFrontChild(m_BtnSword, "BtnSword.ini");
  m_Window.InitFrontChild(m_BtnSpear, "BtnSpear.ini");
  m_Window.InitFrontChild(m_ColThew, "ColThew.ini");
  m_Window.InitFrontChild(m_ExpBar, "ExpBar.ini");
  m_Window.InitFrontChild(m_BtnSystem, "BtnSystem.ini");
  m_Window.InitFrontChild(m_Box2, "Box2.ini");
  // Box2, the four list boxes and m_bListOpen have to agree: HitTest goes by the flag, Draw by the
  // visibility.
  m_Box2.Hide();
  m_bListOpen = 0;
  m_Window.InitFrontChild(m_LMapBtn, "LMapBtn.ini");
  m_Window.InitFrontChild(m_ActionBtn, "ActionBtn.ini");
  m_Window.InitFrontChild(m_InfoBtn, "InfoBtn.ini");
  char name[32];
  for (int i = 0; i < kQuickSlots; ++i) {
    std::snprintf(name, sizeof(name), "GoodsItem%d.ini", i);
    m_Window.InitFrontChild(m_GoodsItem[i], name);
  }
  for (int i = 0; i < 5; ++i) {
    std::snprintf(name, sizeof(name), "MagicBox%d.ini", i);
    m_Window.InitFrontChild(m_MagicBox[i], name);
  }
  for (int i = 1; i < 5; ++i) m_MagicBox[i].Hide();
}

// ---- Shown values -------------------------------------------------------------------------------

void GuiBottom::ShowSlot(int i) {
  const int slot = kQuickFirst + i;
  const TGoodsItem* item = gc_Player.m_Goods.Item(slot);
  if (item && !item->IsEmpty()) {
    m_GoodsItem[i].m_sItem = static_cast<int16_t>(slot);
    m_GoodsItem[i].m_nImage = gc_GoodsKindList.GetIcon(item->KindSlot);
  } else {
    m_GoodsItem[i].m_sItem = 0;
    m_GoodsItem[i].m_nImage = 0;
  }
}

void GuiBottom::RefreshQuickSlots() {
  for (int i = 0; i < kQuickSlots; ++i) ShowSlot(i);
}

// Both 0 and -1 count as no selection and blank the icon: ChooseWeapon writes 0, and using the
// magic box writes -1.
void GuiBottom::ShowSelectedMagic() {
  m_MagicBox[0].m_nImage = gc_Player.m_nMagicSelect > 0 ? MagicIcon(gc_Player.m_nMagicSelect) : 0;
}

void GuiBottom::RefreshMagic() {
  ShowSelectedMagic();
  // The current weapon remembers what is selected now (nothing: 0).
  if (uint8_t* link = WeaponLink())
    *link = static_cast<uint8_t>(
        gc_Player.m_nMagicSelect > 0 && gc_Player.m_nMagicSelect < TMagicList::kSlots ? gc_Player.m_nMagicSelect : 0);
  const int w = Weapon();
  // For weapon 2 and box 3 the slot is 4 * 2 - 4 + 3 = 7. With no weapon the four boxes go blank.
  for (int j = 1; j < 5; ++j) m_MagicBox[j].m_nImage = w ? MagicIcon(4 * w - 4 + j) : 0;
}

void GuiBottom::RefreshBars() {
  const TNpc* n = gc_Player.Npc();
  if (!n) return;
  m_ColThew.SetValue(n->m_nThew, n->m_nThewMax, 0);
  // Both numbers are counted from the previous level's mark, so the bar starts empty after a
  // level-up: with marks at 100 and 300, 150 experience shows as 50 of 200.
  m_ExpBar.SetValue(n->m_nExp - gc_Player.m_nExpPrevUp, n->m_nLevelUpExp - gc_Player.m_nExpPrevUp, 0);
}

TvCheckBox* GuiBottom::WeaponBox(int w) {
  switch (w) {
    case 1: return &m_BtnSword;
    case 2: return &m_BtnSpear;
    case 3: return &m_BtnBow;
    default: return nullptr;
  }
}

// A non-zero w checks its own box and leaves the other two as they are, so switching from one
// weapon to another takes a call with 0 first. Numbers outside 0 to 3 change nothing.
void GuiBottom::SetWeapon(int w) {
  if (w == 0) {
    m_BtnBow.m_bChecked = m_BtnSword.m_bChecked = m_BtnSpear.m_bChecked = 0;
  } else if (TvCheckBox* box = WeaponBox(w)) {
    box->m_bChecked = 1;
  }
}

void GuiBottom::OpenList() {
  m_bListOpen = 1;
  m_Box2.Show();
  // Box 0 stays out of the loop: it belongs to the bar itself and shows the selected magic whether
  // the list is open or not.
  for (int j = 1; j < 5; ++j) m_MagicBox[j].Show();
}

void GuiBottom::CloseList() {
  m_Box2.Hide();
  for (int j = 1; j < 5; ++j) m_MagicBox[j].Hide();
  m_bListOpen = 0;
}

// ---- Hit test and drawing -----------------------------------------------------------------------

int GuiBottom::HitTest(int x, int y) {
  if (!m_bOpen) return 0;
  return m_Window.HitTest(x, y) || m_BtnSystem.HitTest(x, y) || m_LMapBtn.HitTest(x, y) || m_InfoBtn.HitTest(x, y) ||
         m_MagicBox[0].HitTest(x, y) || (m_bListOpen && m_Box2.HitTest(x, y)) || m_ActionBtn.HitTest(x, y);
}

void GuiBottom::Draw() {
  if (!m_bOpen || !m_MainUI.m_bVisible) return;
  const plat::Rect& root = m_Window.m_rcScreen;
  plat::Rect painted{m_MainUI.m_nLeft, root.top, m_MainUI.m_nLeft + m_MainUI.m_nWidth, root.top + m_MainUI.m_nHeight};
  gc_DirtyGrid.Mark(painted);
  // This strip has a height only when MainUI's top is negative: with -20 it covers the 20 rows
  // over the root.
  plat::Rect above{root.left, root.top + m_MainUI.m_nTop, root.left + m_Window.m_nWidth, root.top};
  gc_DirtyGrid.Restore(above);

  // The background goes first and the pop-up list last, so that the controls lie over the one and
  // under the other.
  m_MainUI.Draw();
  m_BtnBow.Draw();
  m_BtnSword.Draw();
  const TNpc* n = gc_Player.Npc();
  if (n && (n->m_byAttackType & 4)) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(gc_Player.m_nArrowNum));
    static constexpr uint8_t kArrowColour[3] = {50, 150, 255};
    // The line is 16 pixels wide for each digit, so a count of 250 gets 48.
    GuiArt().TextLine(16, 16 * static_cast<int>(std::strlen(text)), 16);
    GuiArt().Text(16, kArrowColour, m_BtnBow.m_rcScreen.left + 20, m_BtnBow.m_rcScreen.bottom - 24, text);
  }
  m_BtnSpear.Draw();
  m_BtnSystem.Draw();
  m_LMapBtn.Draw();
  m_InfoBtn.Draw();
  m_ActionBtn.Draw();
  m_MagicBox[0].Draw();
  for (TvDragBox& box : m_GoodsItem) box.Draw();
  m_ColThew.Draw();
  m_ExpBar.Draw();
  if (m_Box2.m_bVisible) {
    plat::Rect r = m_Box2.m_rcScreen;
    gc_DirtyGrid.Restore(r);
    m_Box2.Draw();
  }
  if (m_MagicBox[1].m_bVisible)
    for (int j = 1; j < 5; ++j) m_MagicBox[j].Draw();
}

// ---- Commands -----------------------------------------------------------------------------------

int GuiBottom::QuickSlotOf(uint32_t target) const {
  for (int i = 0; i < kQuickSlots; ++i)
    if (m_GoodsItem[i].m_dwId == target) return i;
  return -1;
}

int GuiBottom::MagicBoxOf(uint32_t target) const {
  for (int i = 0; i < 5; ++i)
    if (m_MagicBox[i].m_dwId == target) return i;
  return -1;
}

// Asks gc_Player for the change and makes the three boxes follow the answer. A click arrives with
// the box already flipped and a key press does not, so when changing is barred only the click has
// something to undo.
void GuiBottom::ChooseWeapon(int w, TvCheckBox& box, bool flipped) {
  if (!gc_Player.m_bCanChangeWeapon) {
    if (flipped) box.m_bChecked ^= 1;
    return;
  }
  // Set, not flipped, so that a key press and a click end in the same state.
  box.m_bChecked = 1;
  if (gc_Player.ChangeWeapon(w, 1)) {
    for (int other = 1; other <= 3; ++other)
      if (other != w) WeaponBox(other)->m_bChecked = 0;
  } else {
    box.m_bChecked = 0;
  }
  // The old selection may belong to another weapon's slots, so it is dropped before the new
  // weapon's link is selected. WeaponLink is read after ChangeWeapon to get the link of the weapon
  // now in hand, and the Weapon() test keeps its pointer from being null.
  gc_Player.m_nMagicSelect = 0;
  if (box.m_bChecked && Weapon()) gc_Player.SelectMagic(*WeaponLink(), 1);
}

void GuiBottom::OnKey(uint32_t key, uint32_t mods) {
  // The weapon keys need every modifier released, so Ctrl+A does not change the weapon.
  if (mods == 0) {
    switch (key) {
      case 30: ChooseWeapon(3, m_BtnBow, false); break;
      case 31: ChooseWeapon(1, m_BtnSword, false); break;
      case 32: ChooseWeapon(2, m_BtnSpear, false); break;
      default: break;
    }
    return;
  }
  if ((mods & kCtrl) && key >= 2 && key <= 5 && Weapon()) {
    // Key codes 2 to 5 are the digits 1 to 4. Weapon 2 with Ctrl+3, code 4, gives 8 + 4 - 5 = 7,
    // the slot that list box 3 shows.
    const int slot = 4 * Weapon() + static_cast<int>(key) - 5;
    if (!MagicAt(slot)) return;
    gc_Player.SelectMagic(slot, 1);
    if (gc_Player.m_nMagicSelect > 0) ShowSelectedMagic();
  }
}

void GuiBottom::OnClick(uint32_t target) {
  if (target == m_BtnSystem.m_dwId) {
    // In duel mode the button shows a notice and the game state stays as it is.
    if (g_dwDuelMode) {
      gc_Duel.ShowDuelNotice();
      return;
    }
    SetGameState(GS_PANEL);
    gc_MsgQueue.Post(0, 104);
    GuiPanels::MoveAll(gc_Game.m_rcView);
    GuiPanels::OpenGoodsScreen();
    return;
  }
  if (target == m_InfoBtn.m_dwId) {
    // A zero from Close is taken to mean that the memo was not open, which makes the one button
    // open and close it.
    if (!gc_GuiMemo.Close()) gc_GuiMemo.Open();
    return;
  }
  const int box = MagicBoxOf(target);
  // With the list open, a click that gets this far closes it even if it hit no magic; a filled box
  // also changes the selection. The two buttons above return earlier and leave the list alone.
  if (m_bListOpen) {
    if (box >= 1 && Weapon() && MagicAt(4 * Weapon() - 4 + box)) {
      gc_Player.SelectMagic(4 * Weapon() - 4 + box, 1);
      ShowSelectedMagic();
    }
    CloseList();
  } else if (box == 0) {
    const TNpc* n = gc_Player.Npc();
    // Action state 9 keeps the list shut. Without a player character it still opens.
    if (!(n && n->m_byActState == 9)) OpenList();
  }
}

void GuiBottom::OnTip(uint32_t target, int x, int y) {
  if (target == m_BtnSystem.m_dwId) {
    Tip("\xA8\x74\xB2\xCE\xBF\xEF\xB3\xE6", x, y);  // 系統選單
  } else if (target == m_BtnBow.m_dwId) {
    Tip("\xA4\x7D\xA8\x74\xA7\xF0\xC0\xBB", x, y);  // 弓系攻擊
  } else if (target == m_BtnSword.m_dwId) {
    Tip("\xBC\x43\xA8\x74\xA7\xF0\xC0\xBB", x, y);  // 劍系攻擊
  } else if (target == m_BtnSpear.m_dwId) {
    Tip("\xBA\x6A\xA8\x74\xA7\xF0\xC0\xBB", x, y);  // 槍系攻擊
  } else if (target == m_LMapBtn.m_dwId) {
    Tip(m_LMapBtn.m_dwState == 1 ? "\xB7\x4C\xC1\x59\xA6\x61\xB9\xCF\xC3\xF6\xB3\xAC"   // 微縮地圖關閉
                                 : "\xB7\x4C\xC1\x59\xA6\x61\xB9\xCF\xC5\xE3\xA5\xDC",  // 微縮地圖顯示
        x, y);
  } else if (target == m_ActionBtn.m_dwId) {
    Tip(m_ActionBtn.m_dwState == 1 ? "\xA4\xC1\xB4\xAB\xA6\xE6\xA8\xAB\xAA\xAC\xBA\x41"   // 切換行走狀態
                                   : "\xA4\xC1\xB4\xAB\xB6\x5D\xB0\xCA\xAA\xAC\xBA\x41",  // 切換跑動狀態
        x, y);
  } else if (target == m_InfoBtn.m_dwId) {
    TipMessage(19, x, y);
  } else if (target == m_ColThew.m_dwId || target == m_ExpBar.m_dwId) {
    const TNpc* n = gc_Player.Npc();
    if (!n) return;
    char text[300];
    if (target == m_ColThew.m_dwId) {
      // A missing message would hand a null pointer to %s, hence the empty string in its place.
      const char* label = gc_MessageList.Get(58);
      std::snprintf(text, sizeof(text), "%s%d/%d", label ? label : "", static_cast<int>(n->m_nThew),
                    static_cast<int>(n->m_nThewMax));
    } else {
      // This is the experience still needed, not the amount gained: 300 for the level and 120 so
      // far show 180.
      std::snprintf(text, sizeof(text), "\xA4\xC9\xAF\xC5\xB8\x67\xC5\xE7\xAD\xC8: %d",  // 升級經驗值: %d
                    static_cast<int>(n->m_nLevelUpExp - n->m_nExp));
    }
    Tip(text, x, y);
  } else if (const int i = QuickSlotOf(target); i >= 0) {
    // Image 0 marks an empty slot, which gets a general message instead of an item description.
    if (m_GoodsItem[i].m_nImage)
      gc_GuiItemInfo.ShowGoods(kQuickFirst + i, x, y, 1, 0);
    else
      TipMessage(59, x, y);
  } else if (const int j = MagicBoxOf(target); j == 0) {
    if (m_MagicBox[0].m_nImage)
      gc_GuiItemInfo.ShowMagic(gc_Player.m_nMagicSelect, x, y);
    else
      TipMessage(60, x, y);
  } else if (j > 0 && m_bListOpen) {
    if (m_MagicBox[j].m_nImage && Weapon())
      gc_GuiItemInfo.ShowMagic(4 * Weapon() - 4 + j, x, y);
    else
      TipMessage(60, x, y);
  }
}

// Here j is the quick slot under the drop, or -1 for another control, and source is the quick slot
// the goods came from. Message 105 is posted to the target in both cases, but not for other tags
// or a source out of range.
void GuiBottom::OnDrop(int j, uint32_t tag, uint32_t source, uint32_t target) {
  if (tag != 8 && tag != 9) return;
  if (j < 0) {
    gc_MsgQueue.Post(target, 105);
    return;
  }
  // The comparison is unsigned, so a negative source, which arrives as a huge number, is turned
  // away too.
  if (source >= static_cast<uint32_t>(kQuickSlots)) return;
  if (gc_Mouse.m_pDragHeld) *gc_Mouse.m_pDragHeld = 0;
  // Source 2 dropped on box 5 trades bag slots 85 and 88. Both boxes are then read anew, since
  // either may now be empty.
  gc_Player.m_Goods.Swap(kQuickFirst + static_cast<int>(source), kQuickFirst + j);
  ShowSlot(static_cast<int>(source));
  ShowSlot(j);
  gc_MsgQueue.Post(target, 105);
}

void GuiBottom::OnCommand(TMessage* msg) {
  if (!m_bOpen) return;
  // The casts bring back negative coordinates from the unsigned fields. Only case 22 uses them;
  // elsewhere p1 and p2 carry keys, tags or slots.
  const int x = static_cast<int32_t>(msg->p1), y = static_cast<int32_t>(msg->p2);
  switch (msg->message) {
    case 12: OnKey(msg->p1, msg->p2); break;
    case 22:
      // A press on the list or on box 0 is left to OnClick. Closing here for box 0 would let the
      // click that follows open the list again.
      if (m_bListOpen && !m_Box2.HitTest(x, y) && !m_MagicBox[0].HitTest(x, y)) CloseList();
      break;
    case 100:
      if (const int i = QuickSlotOf(msg->target); i >= 0) {
        const TvDragBox& box = m_GoodsItem[i];
        gc_Mouse.m_nDragPic = box.m_nImage;
        gc_Mouse.m_wDragItem = static_cast<uint16_t>(box.m_sItem);
        gc_Mouse.m_wDragKind = static_cast<uint16_t>(box.m_sTag);
        gc_Mouse.m_nDragSource = i;
        // Half the picture's size puts the hot spot at its centre: 20 for a picture 40 wide.
        gc_Mouse.m_sHotX = static_cast<int16_t>(GuiArt().RleWidth(box.m_nImage) / 2);
        gc_Mouse.m_sHotY = static_cast<int16_t>(GuiArt().RleHeight(box.m_nImage) / 2);
      }
      break;
    case 101: OnDrop(QuickSlotOf(msg->target), msg->p1, msg->p2, msg->target); break;
    case 102:
      if (const int j = QuickSlotOf(msg->target); j >= 0) {
        gc_Player.UseGoods(kQuickFirst + j);
      } else if (MagicBoxOf(msg->target) == 0) {
        gc_Player.m_nMagicSelect = -1;
        m_MagicBox[0].m_nImage = 0;
        // The link has to go as well, or choosing this weapon again would bring the magic back
        // through ChooseWeapon.
        if (uint8_t* link = WeaponLink()) *link = 0;
      }
      break;
    case 103: {
      int32_t mx = 0, my = 0;
      gc_Mouse.GetPos(&mx, &my);
      OnTip(msg->target, mx, my);
      break;
    }
    case 203: OnClick(msg->target); break;
    case 601:
      if (msg->target == m_BtnBow.m_dwId) ChooseWeapon(3, m_BtnBow, true);
      if (msg->target == m_BtnSword.m_dwId) ChooseWeapon(1, m_BtnSword, true);
      if (msg->target == m_BtnSpear.m_dwId) ChooseWeapon(2, m_BtnSpear, true);
      break;
    case 701:
      if (msg->target == m_LMapBtn.m_dwId) TOption::ShowLittleMap = static_cast<int>(m_LMapBtn.m_dwState);
      if (msg->target == m_ActionBtn.m_dwId) gc_Player.m_nRunMode = m_ActionBtn.m_dwState;
      break;
    case 1004:
      // The goods screen keeps its own copy of the quick slots under the same index, so both
      // copies are cleared together.
      for (int i = 0; i < kQuickSlots; ++i) {
        if (m_GoodsItem[i].m_sItem != static_cast<int16_t>(msg->p1)) continue;
        m_GoodsItem[i].m_sItem = 0;
        m_GoodsItem[i].m_nImage = 0;
        gc_GuiGoods.m_Link[i].m_sItem = 0;
        gc_GuiGoods.m_Link[i].m_nImage = 0;
      }
      break;
    default: break;
  }
}
