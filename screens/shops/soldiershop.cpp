/*
 * Fills a list with soldiers read from an ini file and turns the chosen one into a partner
 * standing beside the player. LoadSoldier builds the records and the list items together, so
 * record i and item i are the same soldier. OnCommand keeps the chosen record and the first record
 * in view, both as record indexes; their difference is the visible row to animate. Employ works
 * from the chosen record, and its success ends in Leave, as Escape and the exit button do. The
 * records hold the face pictures, so these are given back before the array goes.
 */
#include "screens/shops/soldiershop.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "characters/npc/npc.h"
#include "characters/npc/npcset.h"
#include "characters/npc/npctemplate.h"
#include "characters/player/player.h"
#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/paths.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/gamestate.h"
#include "gui/controls/art.h"
#include "screens/hud/hud.h"
#include "screens/panels/panels.h"
#include "screens/panels/screendir.h"
#include "screens/shops/horseshop.h"
#include "world/map/map.h"

SoldierBuySell gc_SoldierBuySell;

namespace {

constexpr int kEmployKind = 5;

std::string SoldierDir() {
  const char* set = gc_GamePath.Get("Set");
  return std::string(set ? set : "") + "\\SoldierBuySell";
}

}  // namespace

void SoldierBuySell::Init() {
  m_sSelected = m_sScroll = -1;
  SetScreenDir("Employ");
  m_Window.Init("Window.ini");
  m_Window.InitFrontChild(m_List, "ListBox.ini");
  m_Window.InitFrontChild(m_SoldierBuyBtn, "SoldierBuyBtn.ini");
  m_Window.InitFrontChild(m_ExitBtn, "ExitBtn.ini");
  m_Window.InitFrontChild(m_TitleImg, "TitleImg.ini");
  m_Window.InitFrontChild(m_Gold, "Gold.ini");
  m_pSoldiers.reset();
  m_sCount = 0;
  m_bLoaded = 0;
}

// Runs while m_sCount still matches the array, because the faces are found through the records.
// Face 0 means no picture was loaded, so there is nothing to release for it.
void SoldierBuySell::FreeSoldiers() {
  if (m_pSoldiers)
    for (int i = 0; i < m_sCount; ++i)
      if (m_pSoldiers[i].wFace) GuiArt().ImgRelease(m_pSoldiers[i].wFace);
  m_pSoldiers.reset();
  m_sCount = 0;
}

// Every check that can refuse the file comes before FreeSoldiers, so a failed load keeps the
// former list, choice and file name.
int SoldierBuySell::LoadSoldier(const char* file) {
  SetDataDir(SoldierDir());
  TIniFile ini;
  const auto failed = [] {
    DebugLog("SoldierBuySell::LoadSoldier() Failed ! ");
    return 0;
  };
  if (!file || !PlainDataName(file) || !ini.Load(file)) return failed();
  int32_t num = 0;
  ini.GetInt("Init", "Num", 0, &num);
  // A count that does not fit is a damaged file: nothing is allocated from it.
  if (num < 0 || num > kMaxSoldiers) return failed();
  // Num 0 still allocates one record so that m_pSoldiers is set; m_sCount stays 0, and Employ then
  // finds nobody to hire.
  std::unique_ptr<TSoldier[]> soldiers(new (std::nothrow) TSoldier[num > 0 ? num : 1]);
  if (!soldiers) return failed();
  FreeSoldiers();
  m_List.SetAllRowsAnimated(0);
  std::snprintf(m_szFile, sizeof(m_szFile), "%s", file);
  m_Gold.SetNumber(gc_Player.m_nMoney);
  m_pSoldiers = std::move(soldiers);
  m_sCount = static_cast<int16_t>(num);
  m_sSelected = -1;
  m_List.SetRowsStyle(0);
  m_List.AllocItems(num);
  TListItem* items = m_List.Items();
  char section[16];
  for (int i = 0; i < num; ++i) {
    TSoldier& s = m_pSoldiers[i];
    std::memset(&s, 0, sizeof(s));
    std::snprintf(section, sizeof(section), "Name%03d", i);
    // Every string ends within its field.
    ini.GetString(section, "Name", "", s.szName, sizeof(s.szName));
    int32_t cost = 0;
    ini.GetInt(section, "Cost", 0, &cost);
    s.dwCost = static_cast<uint32_t>(cost);
    ini.GetString(section, "Ini", "", s.szIni, sizeof(s.szIni));
    ini.GetString(section, "Intro", "", s.szIntro, sizeof(s.szIntro));
    ini.GetString(section, "Face", "", s.szFace, sizeof(s.szFace));
    // A missing, refused or unloadable face ends as 0, the value FreeSoldiers skips; the soldier
    // is listed all the same.
    const int face = s.szFace[0] && PlainDataName(s.szFace) ? GuiArt().ImgLoad(s.szFace) : 0;
    s.wFace = static_cast<uint16_t>(face > 0 ? face : 0);
    if (items) {
      items[i].image = static_cast<int16_t>(s.wFace);
      std::snprintf(items[i].text, sizeof(items[i].text), "%s", s.szIntro);
    }
  }
  m_List.ShowFrom(0);
  m_sScroll = 0;
  m_bLoaded = 1;
  return 1;
}

// Partner count, hiring right, free ground and template are all checked before a character is
// added, so a refusal leaves the character set as it was. The return value decides whether
// OnCommand leaves the screen.
int SoldierBuySell::Employ() {
  if (m_sSelected < 0 || m_sSelected >= m_sCount || !m_pSoldiers) return 0;
  const TSoldier& s = m_pSoldiers[m_sSelected];
  if (gc_Player.CountPartners() >= TPlayer::kPartners) {
    ShopMessageText(17);
    return 0;
  }
  if (!gc_Player.LoadSoldierLevels(s.szName)) {
    ShopMessageText(18);
    return 0;
  }
  const TNpc* me = gc_Player.Npc();
  if (!me) return 0;
  int dir = -1, x = 0, y = 0;
  // The first passable direction wins and ends the loop. With 0 and 1 blocked and 2 free, x and y
  // become the cell one step along 2, and dir 2 later becomes the new character's facing.
  for (int d = 0; d < 7 && dir < 0; ++d) {
    if (!Map.TestPass(me->m_MapX, me->m_MapY, d)) continue;
    x = me->m_MapX, y = me->m_MapY;
    Map::Step(x, y, d);
    dir = d;
  }
  if (dir < 0) return 0;
  // A template that did not load, or a full set, adds nobody: nothing is written.
  if (!s.szIni[0] || !PlainDataName(s.szIni)) return 0;
  // Add takes only a position, so the template has to be in the shared gc_NpcTemplate before it is
  // called.
  gc_NpcTemplate.Load(s.szIni);
  if (!gc_NpcTemplate.IsLoaded()) return 0;
  const int index = gc_NpcSet.Add(x, y);
  if (index <= 0 || index >= TNpc::kCount) return 0;
  TNpc& n = g_Npc[index];
  n.m_byKind = kEmployKind;
  n.m_byRelation = 0;
  const int joined = gc_Player.AddPartner(index);
  n.SetDir(dir);
  return joined;
}

void SoldierBuySell::Leave() {
  // Purged before closing, since a panel such as GuiState frees its tree's images only while it is
  // open.
  GuiPanels::PurgeImages();
  GuiPanels::CloseAll();
  GuiHud::ShowBars();
  SetGameState(PrevGameState);
}

void SoldierBuySell::OnCommand(TMessage* msg) {
  if (!m_bOpen) return;
  switch (msg->message) {
    case 12:
      if (msg->p1 == 1) Leave();
      break;
    case 203:
      if (msg->target == m_SoldierBuyBtn.m_dwId) {
        if (Employ()) Leave();
      } else if (msg->target == m_ExitBtn.m_dwId) {
        Leave();
      }
      break;
    case 301: {
      if (msg->target != m_List.m_ScrollBar.m_dwId && msg->target != m_List.m_dwId) break;
      const int row = static_cast<int>(msg->p1);
      if (row == m_sScroll) break;
      const int visible = m_List.m_sRows;
      // The animation belongs to a visible row, not to a soldier, so it has to move when the list
      // scrolls. With soldier 5 chosen, scrolling from 3 to 4 stops row 2 and starts row 1;
      // scrolling on to 6 gives row -1, out of view, and nothing is animated.
      if (m_sSelected >= 0 && m_sScroll >= 0) {
        const int old = m_sSelected - m_sScroll;
        if (old >= 0 && old < visible) m_List.SetRowAnimated(old, 0);
      }
      const int now = m_sSelected - row;
      if (m_sSelected >= 0 && now >= 0 && now < visible) m_List.SetRowAnimated(now, 1);
      m_sScroll = static_cast<int16_t>(row);
      break;
    }
    case 401: {
      if (msg->target != m_List.m_dwId) break;
      // p1 is the row within the view and p2 the record index: the row is what gets animated, the
      // index is what Employ uses.
      const int row = static_cast<int>(msg->p1), index = static_cast<int>(msg->p2);
      if (index == m_sSelected) break;
      if (m_sSelected >= m_sScroll && m_sSelected >= 0) {
        const int old = m_sSelected - m_sScroll;
        if (old < m_List.m_sRows) m_List.SetRowAnimated(old, 0);
      }
      // Only a listed soldier is chosen.
      m_sSelected = static_cast<int16_t>(index >= 0 && index < m_sCount ? index : -1);
      if (m_sSelected >= 0 && row >= 0 && row < m_List.m_sRows) m_List.SetRowAnimated(row, 1);
      break;
    }
    default:
      break;
  }
}

// Clearing the choice along with the records makes Employ refuse until a file is loaded again and
// a soldier chosen.
void SoldierBuySell::PurgeImages() {
  FreeSoldiers();
  m_List.ReleaseImage();
  m_List.SetAllRowsAnimated(0);
  m_List.Refresh();
  m_sSelected = m_sScroll = -1;
  m_bLoaded = 0;
  GuiPanel::PurgeImages();
}
