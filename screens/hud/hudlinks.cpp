#include "screens/hud/hudlinks.h"

#include "characters/player/player.h"

THudLinks g_HudLinks;

int HudInDuel() { return g_HudLinks.inDuel ? g_HudLinks.inDuel() : 0; }
void HudDuelNotice() {
  if (g_HudLinks.duelNotice) g_HudLinks.duelNotice();
}
int HudChangeWeapon(int w, int flag) {
  if (g_HudLinks.changeWeapon) return g_HudLinks.changeWeapon(w, flag);
  gc_Player.m_sWeapon = static_cast<int16_t>(w);
  return 1;
}
void HudDropGoods(int bagSlot) {
  if (g_HudLinks.dropGoods) g_HudLinks.dropGoods(bagSlot);
}
