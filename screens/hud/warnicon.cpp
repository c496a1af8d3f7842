/*
 * Turns the wear of six equipped items into warning levels and draws their tinted icons. Open must
 * come first, as it loads the images, tints and thresholds; SetValue then grades an item and tints
 * its image in gc_ImgLib. m_bChanged links the two halves: SetValue raises it, Clear and ClearAll
 * can lower it, and Draw does nothing without it.
 */
#include "screens/hud/warnicon.h"

#include <cstdio>

#include "characters/player/player.h"
#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "engine/data/paths.h"
#include "engine/display/dirtygrid.h"
#include "engine/resources/mpclib.h"
#include "engine/shell/debuglog.h"
#include "game/play/game.h"
#include "screens/panels/screendir.h"

int32_t Level1 = 15, Level2 = 35, Level3 = 50;

GuiWarnIcon gc_GuiWarnIcon;

void GuiWarnIcon::Open() {
  for (Icon& icon : m_Icons) icon = Icon{};
  SetScreenDir("WarnIcon");
  TIniFile ini;
  if (!ini.LoadPacked("Window.ini")) {
    DebugLog("GuiWarnIcon::Open window.ini Failed!");
    return;
  }
  SetScreenGfxDir("WarnIcon");
  char text[60], key[16];
  for (int i = 0; i < 3; ++i) {
    std::snprintf(key, sizeof(key), "ColorLevel%02d", i);
    ini.GetString("Init", key, "", text, sizeof(text));
    ParseByteTriple(text, m_Colors[i]);
  }
  for (int k = 0; k < 6; ++k) {
    Icon& icon = m_Icons[k];
    std::snprintf(key, sizeof(key), "Icon%02d", k);
    ReadIniPlace(ini, key, "Left", 0, icon.left);
    ReadIniPlace(ini, key, "Top", 0, icon.top);
    ini.GetString(key, "Image", "", icon.name, sizeof(icon.name));
    const int slot = gc_ImgLib.Load(icon.name);
    // A slot of 0 or below is a failed load; image then stays 0 and the remaining icons still
    // load.
    if (slot > 0)
      icon.image = static_cast<uint16_t>(slot);
    else
      DebugLog("Load file %s failed!", icon.name);
  }
  ini.GetInt("WarningLevel", "Level1", 15, &Level1);
  ini.GetInt("WarningLevel", "Level2", 35, &Level2);
  ini.GetInt("WarningLevel", "Level3", 50, &Level3);
  m_bShown = 1;
  m_bChanged = 0;
}

int GuiWarnIcon::LevelOf(int percent) {
  if (percent <= 0) return 0;
  if (percent <= Level1) return 3;
  // The thresholds must rise for this order of tests to work: with 15, 35 and 50, a value of 20
  // fails the first and passes this one, giving level 2.
  if (percent <= Level2) return 2;
  if (percent <= Level3) return 1;
  return 0;
}

void GuiWarnIcon::SetValue(int k, int current, int maximum) {
  if (k < 0 || k > 5) return;
  // An item without a maximum has no wear to show.
  const int percent = maximum == 0 ? 0 : static_cast<int16_t>(int64_t{current} * 100 / maximum);
  // The division truncates: 31 of 200 is 15 percent, still level 3 when Level1 is 15.
  const int level = LevelOf(percent);
  Icon& icon = m_Icons[k];
  // Only a change to another nonzero level tints the image; a fall to 0 leaves the tint and
  // m_bChanged as they are.
  if (level != icon.level && level != 0) {
    const uint8_t* c = m_Colors[level - 1];
    gc_ImgLib.SetTint(icon.image, c[0], c[1], c[2], 0);
    m_bChanged = 1;
  }
  icon.level = static_cast<uint8_t>(level);
}

void GuiWarnIcon::Clear(int k) {
  if (k < 0 || k > 5) return;
  m_Icons[k].level = 0;
  gc_ImgLib.SetTint(m_Icons[k].image, 255, 255, 255, 0);
  m_bChanged = 0;
  for (const Icon& icon : m_Icons)
    if (icon.level) m_bChanged = 1;
}

void GuiWarnIcon::ClearAll() {
  m_bChanged = 0;
  for (Icon& icon : m_Icons) icon.level = 0;
}

void GuiWarnIcon::Draw() {
  if (!m_bChanged || !m_bShown) return;
  const plat::Rect full = gc_Game.m_rcFull;
  for (int k = 0; k < 6; ++k) {
    const TGoodsItem* item = gc_Player.m_Goods.Item(91 + k);
    if (!item || !item->KindSlot) continue;
    const Icon& icon = m_Icons[k];
    const int x = icon.left + full.left, y = icon.top + full.top;
    uint32_t box[4];
    // The box holds an offset and a size: with x = 100 and a box of 4, 6, 20, 18 the rectangle
    // runs from 104 to 124 across.
    gc_ImgLib.GetBox(icon.image, box);
    plat::Rect r{x + static_cast<int>(box[0]), y + static_cast<int>(box[1]), x + static_cast<int>(box[0] + box[2]),
                 y + static_cast<int>(box[1] + box[3])};
    gc_DirtyGrid.Restore(r);
    gc_ImgLib.Draw(icon.image, x, y, 0);
  }
}
