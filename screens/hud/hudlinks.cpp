/*
 * Forwards two duel calls through g_HudLinks, whose static entries start null.
 */
#include "screens/hud/hudlinks.h"

THudLinks g_HudLinks;

int HudInDuel() { return g_HudLinks.inDuel ? g_HudLinks.inDuel() : 0; }
void HudDuelNotice() {
  if (g_HudLinks.duelNotice) g_HudLinks.duelNotice();
}
