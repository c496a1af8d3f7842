/*
 * Loads seven named sounds into slots, so that callers play them by index; a slot of 0 stays
 * silent.
 */
#include "screens/hud/guisound.h"

#include "engine/data/inifile.h"
#include "engine/data/paths.h"
#include "engine/shell/debuglog.h"
#include "gui/controls/art.h"
#include "screens/panels/screendir.h"

GuiSound gc_GuiSound;

void GuiSound::Init() {
  // Cleared first, so that Play does nothing after an early return below.
  for (int32_t& s : m_nSlot) s = 0;
  SetScreenDir("Sound");
  TIniFile ini;
  if (!ini.Load("Sound.ini")) {
    DebugLog("Load gfs failed!");
    return;
  }
  // The order must match the enum, because one index serves both key and slot.
  static const char* const kKeys[kCount] = {"DropUp",       "DropOff",     "PopMemu",  "UseGoods",
                                            "BuySellGoods", "RepairGoods", "DropGoods"};
  char names[kCount][50];
  for (int i = 0; i < kCount; ++i) ini.GetString("Init", kKeys[i], "", names[i], sizeof(names[i]));
  SetDataDir("\\sound");
  for (int i = 0; i < kCount; ++i) m_nSlot[i] = GuiArt().SoundLoad(names[i]);
}

void GuiSound::Play(int n) {
  if (n >= 0 && n < kCount && m_nSlot[n]) GuiArt().SoundPlay(m_nSlot[n]);
}
