/*
 * Shows the player's life, mana and small face, and sends life bar tints to this column or to the
 * partner column. Refresh copies the values from the player's character, while LoadFace looks up a
 * portrait name and swaps the image.
 */
#include "screens/hud/column.h"

#include <cstdio>
#include <string>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/paths.h"
#include "engine/shell/debuglog.h"
#include "gui/controls/art.h"
#include "screens/hud/partnercolumn.h"
#include "screens/panels/screendir.h"

GuiColumn gc_GuiColumn;

void TintColumnLifeBar(int index, uint8_t r, uint8_t g, uint8_t b) {
  if (index < 1) return;
  if (index == gc_Player.m_sIndex) gc_GuiColumn.TintLifeBar(r, g, b);
  const int slot = gc_Player.FindPartnerSlot(index);
  if (slot >= 0) gc_GuiPartnerColumn.TintLifeBar(slot, r, g, b);
}

void GuiColumn::Init() {
  SetDataDir("\\ini\\ui\\column");
  m_Window.Init("Window.ini");
  m_Window.InitFrontChild(m_ImageFrame, "ImageFrame.ini");
  m_Window.InitFrontChild(m_ColLife, "ColLife.ini");
  m_Window.InitFrontChild(m_ColMana, "ColMana.ini");
  m_Window.InitFrontChild(m_PlayerFace, "PlayerFace.ini");
  m_szFaceFile[0] = 0;
}

void GuiColumn::Refresh() {
  const TNpc* n = gc_Player.Npc();
  if (!n) return;
  m_ColLife.SetValue(n->m_nLife, n->m_nLifeMax, gc_Player.m_nAddBlood);
  // The division drops the remainder: with LifeMax 104 the limit is 20, so 19 warns and 20 does
  // not.
  m_bLifeWarning = n->m_nLife < n->m_nLifeMax / 5 ? 1 : 0;
  m_ColMana.SetValue(n->m_nMana, n->m_nManaMax, 0);
}

void GuiColumn::LoadFace(int n) {
  const char* set = gc_GamePath.Get("Set");
  SetDataDir(set ? set : "");
  TIniFile ini;
  // Nothing has been released yet, so a failed load keeps the old face.
  if (!ini.Load("LittleFace.ini")) {
    DebugLog("ParterFace::Load() Failed !");
    return;
  }
  char key[8];
  // The mask holds the number to 0 to 255: 300 becomes 44 and the key "0044".
  std::snprintf(key, sizeof(key), "%04d", n & 0xFF);
  ini.GetString("NameList", key, "", m_szFaceFile, sizeof(m_szFaceFile));
  if (m_PlayerFace.m_nImage) GuiArt().ImgRelease(m_PlayerFace.m_nImage);
  // Cleared at once, since the return below would otherwise leave the released image in use.
  m_PlayerFace.m_nImage = 0;
  // A name that would leave the portrait folder shows no face, as a missing file would.
  if (!m_szFaceFile[0] || !PlainDataName(m_szFaceFile)) return;
  const char* gfx = gc_GamePath.Get("Gfx");
  const char* portrait = gc_GamePath.Get("Portrait");
  SetDataDir(std::string(gfx ? gfx : "") + "\\" + (portrait ? portrait : ""));
  m_PlayerFace.m_nImage = GuiArt().ImgLoad(m_szFaceFile);
}
