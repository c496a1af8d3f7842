#include "screens/hud/hudlinks.h"

#include "characters/player/player.h"

THudLinks g_HudLinks;

int HudInDuel() { return g_HudLinks.inDuel ? g_HudLinks.inDuel() : 0; }
void HudDuelNotice() {
  if (g_HudLinks.duelNotice) g_HudLinks.duelNotice();
}
void HudTipText(const char* text, int x, int y) {
  if (g_HudLinks.tipText && text) g_HudLinks.tipText(text, x, y);
}
void HudTipGoods(int bagSlot, int x, int y) {
  if (g_HudLinks.tipGoods) g_HudLinks.tipGoods(bagSlot, x, y);
}
void HudTipMagic(int magicSlot, int x, int y) {
  if (g_HudLinks.tipMagic) g_HudLinks.tipMagic(magicSlot, x, y);
}
int HudChangeWeapon(int w, int flag) {
  if (g_HudLinks.changeWeapon) return g_HudLinks.changeWeapon(w, flag);
  gc_Player.m_sWeapon = static_cast<int16_t>(w);
  return 1;
}
void HudDropGoods(int bagSlot) {
  if (g_HudLinks.dropGoods) g_HudLinks.dropGoods(bagSlot);
}
