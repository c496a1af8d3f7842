// What the HUD windows reach in owners that are built apart from them: the duel, the title
// screen and the partners' column. Each owner puts its calls in at start-up; an entry left empty
// (null) does what its comment says, so that the HUD works (and is tested) without them.
#pragma once

class GuiPanel;

struct THudLinks {
  // The duel (TsDuel).
  int (*inDuel)();       // the duel flag; empty: 0
  void (*duelNotice)();  // ShowDuelNotice, the question box of the duel; empty: nothing

  // The title screen (TTitleScreen::Init), at start-up; empty: nothing.
  void (*titleInit)();

  // The partners' column (GuiPartnerColumn), a panel of the HUD; null: none.
  GuiPanel* partnerColumn;
};

extern THudLinks g_HudLinks;

// The entries with their empty meanings.
int HudInDuel();
void HudDuelNotice();
