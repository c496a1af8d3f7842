// What the HUD windows reach in owners that are built apart from them: the duel, the title
// screen, the goods screen's quick-slot links, the partners'
// column, and the player's goods operations still being built. Each owner puts its calls in at
// start-up; an entry left empty (null) does what its comment says, so that the HUD works (and is
// tested) without them.
#pragma once

class GuiPanel;

struct THudLinks {
  // The duel (TsDuel).
  int (*inDuel)();       // the duel flag; empty: 0
  void (*duelNotice)();  // ShowDuelNotice, the question box of the duel; empty: nothing

  // The title screen (TTitleScreen::Init), at start-up; empty: nothing.
  void (*titleInit)();

  // The goods screen: its link box of quick slot index 0..7 emptied; empty: nothing.
  void (*goodsLinkCleared)(int index);

  // The player's goods (TPlayer): a weapon change (w 1 sword, 2 spear, 3 bow) that reports 1 when
  // it took place, and an item of the bag put on the ground near the player. Empty: the weapon
  // mode becomes w (1); nothing is dropped.
  int (*changeWeapon)(int w, int flag);
  void (*dropGoods)(int bagSlot);

  // The partners' column (GuiPartnerColumn), a panel of the HUD; null: none.
  GuiPanel* partnerColumn;
};

extern THudLinks g_HudLinks;

// The entries with their empty meanings.
int HudInDuel();
void HudDuelNotice();
int HudChangeWeapon(int w, int flag);
void HudDropGoods(int bagSlot);
