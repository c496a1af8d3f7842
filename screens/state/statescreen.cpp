/*
 * Shows the player's values and lets skill points be spent on a working copy of the levels.
 * Opening runs RefreshValues, which copies the points and each level from the player; clicks then
 * change only m_nPoints and the shown levels, while the start levels mark how far a right click
 * may go back. Draw and the labels read the working copy. Closing runs Apply, the step that writes
 * points and levels back to the player, so nothing spent counts before then.
 */
#include "screens/state/statescreen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "characters/magic/playermagic.h"
#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/paths.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/gamemain.h"
#include "gui/controls/art.h"
#include "screens/panels/screendir.h"

GuiState gc_GuiState;

namespace {

// The label files, named in GB2312 in the order they are linked.
constexpr const char* kLabelFiles[GuiState::kLabels] = {
    "T\xBC\xBC\xC4\xDC.ini",  // T技能
    "T\xB5\xC8\xBC\xB6.ini",  // T等级
    "T\xBE\xAD\xD1\xE9.ini",  // T经验
    "T\xC9\xFA\xC3\xFC.ini",  // T生命
    "T\xCC\xE5\xC1\xA6.ini",  // T体力
    "T\xC9\xB1\xC6\xF8.ini",  // T杀气
    "T\xB9\xA5\xBB\xF7.ini",  // T攻击
    "T\xB7\xC0\xD3\xF9.ini",  // T防御
    "T\xCB\xD9\xB6\xC8.ini",  // T速度
};

// The level names of skills 1 to 5.
constexpr const char* kLevelNames[6] = {
    "",
    "\xA4\x4A\xAA\xF9",          // 入門
    "\xAA\xEC\xAF\xC5",          // 初級
    "\xA4\xA4\xAF\xC5",          // 中級
    "\xB0\xAA\xAF\xC5",          // 高級
    "\xB1\x4D\xAE\x61\xAF\xC5",  // 專家級
};

void SetDir(const char* key, const char* folder) {
  const char* base = gc_GamePath.Get(key);
  SetDataDir(std::string(base ? base : "") + "\\" + folder);
}

// state.ini of <Set>\State, with the log line of its absence.
bool OpenStateIni(TIniFile& ini) {
  SetDir("Set", "State");
  if (ini.Load("state.ini")) return true;
  DebugLog("GuiState::LoadSkillIcon() Failed !");
  return false;
}

// Level 0 means not learned: the button gets no picture and is not held down.
void SetLevelButton(TvButton& b, int level, int image) {
  b.m_nImage = level > 0 ? image : 0;
  b.m_bDown = level > 0 ? 1 : 0;
}

}  // namespace

void GuiState::Init() {
  SetScreenDir("state");
  m_Window.Init("Window.ini");
  m_Window.InitBackChild(m_Image, "Image.ini");
  char name[32];
  for (int i = 0; i < kSkills; ++i) {
    std::snprintf(name, sizeof(name), "SkillsBtn%d.ini", i);
    m_Window.InitFrontChild(m_SkillsBtn[i], name);
  }
  for (int j = 0; j < kMagics; ++j) {
    std::snprintf(name, sizeof(name), "MagicBtn%d.ini", j);
    m_Window.InitFrontChild(m_MagicBtn[j], name);
  }
  m_Window.InitFrontChild(m_GoldImg, "GoldImg.ini");
  m_Window.InitFrontChild(m_Gold, "Gold.ini");
  m_Window.InitFrontChild(m_InfoSkill, "InfoSkill.ini");
  for (int k = 0; k < kLabels; ++k) m_Window.InitFrontChild(m_Labels[k], kLabelFiles[k]);
  // The copies start at level 0, so Draw writes no level text until RefreshValues has filled them.
  for (Levels& l : m_Skill) l = {};
  for (Levels& l : m_Magic) l = {};
  for (auto& intro : m_pIntro) intro.reset();
  m_nPoints = 0;
  // Comes last because it moves the data directory to the skill pictures, away from the folder the
  // control files above are read from.
  LoadSkillIcon();
}

int GuiState::LoadSkillIcon() {
  TIniFile ini;
  if (!OpenStateIni(ini)) return 0;
  // The ini is already in memory, so the directory can change to the pictures' folder while the
  // sections are still being read. OpenStateIni sets the directory itself, so this has to follow
  // it.
  SetDir("Gfx", "Skills");
  char section[16], image[32];
  for (int i = 0; i < kSkills; ++i) {
    std::snprintf(section, sizeof(section), "Name%03d", i);
    ini.GetString(section, "Image", "", image, sizeof(image));
    m_sSkillIcon[i] = static_cast<int16_t>(GuiArt().RleLoad(image, 2));
  }
  return 1;
}

// Run at each opening, because PurgeImages frees the texts. If it stops early, the remaining
// entries may be null, which OnCommand checks before showing one.
int GuiState::LoadIntros() {
  TIniFile ini;
  if (!OpenStateIni(ini)) return 0;
  char section[16];
  for (int i = 0; i < kSkills; ++i) {
    m_pIntro[i].reset(new (std::nothrow) char[128]);
    if (!m_pIntro[i]) return 0;
    std::snprintf(section, sizeof(section), "Name%03d", i);
    ini.GetString(section, "Intro", "", m_pIntro[i].get(), 128);
  }
  return 1;
}

int GuiState::Open() {
  if (m_bOpen) return 0;
  m_bOpen = 1;
  RefreshValues();
  LoadIntros();
  return 1;
}

// The m_bOpen check makes Apply run once per opening. Apply zeroes m_nPoints after handing it
// over, so a second run would give the player 0 points.
int GuiState::Close() {
  if (!m_bOpen) return 0;
  m_bOpen = 0;
  Apply();
  return 1;
}

void GuiState::ShowPoints() { m_Labels[kPoints].SetNumber(m_nPoints); }

void GuiState::ShowDefence() {
  const int d = gc_Player.GetDefendWithoutEquip();
  // Skill 6 adds 5 percent a level, rounded down: 50 at level 3 gives 50 + 750 / 100 = 57. The
  // shown level is used because the player does not have it until Apply.
  m_Labels[kDefend].SetNumber(d + d * m_Skill[6].shown * 5 / 100);
}

void GuiState::RefreshValues() {
  const TNpc* n = gc_Player.Npc();
  if (!n) return;
  m_Labels[kLevel].SetNumber(n->m_sLevel);
  m_Labels[kExp].SetNumber(n->m_nExp);
  m_Labels[kLife].SetFraction(n->m_nLife, n->m_nLifeMax);
  m_Labels[kThew].SetFraction(n->m_nThew, n->m_nThewMax);
  m_Labels[kMana].SetFraction(n->m_nMana, n->m_nManaMax);
  m_Labels[kAttack].SetNumber(n->m_nAttack);
  m_Labels[kDefend].SetNumber(n->m_nDefend + gc_Player.m_sDefendBonus);
  m_Labels[kEvade].SetNumber(n->m_sEvade);
  m_Gold.SetNumber(gc_Player.m_nMoney);

  m_nPoints = gc_Player.m_sSkills;
  for (int i = 0; i < kSkills; ++i) {
    const uint8_t level = gc_Player.m_bySkill[i];
    // Both values start equal, so a right click can undo only what was raised since this refresh.
    m_Skill[i] = {level, level};
    SetLevelButton(m_SkillsBtn[i], level, m_sSkillIcon[i]);
  }
  for (int j = 0; j < kMagics; ++j) {
    // Magic slots count from 1 and buttons from 0, so button 0 shows slot 1. An empty slot gives
    // level 0, and the clamp keeps the level within the 8 bits of Levels.
    const TMagicSlot* s = gc_Player.m_MagicList.Get(j + 1);
    const int level = s ? std::clamp(s->Level, 0, 255) : 0;
    m_Magic[j] = {static_cast<uint8_t>(level), static_cast<uint8_t>(level)};
    SetLevelButton(m_MagicBtn[j], level, s ? static_cast<int>(s->Icon) : 0);
  }
  ShowPoints();
}

void GuiState::Apply() {
  gc_Player.m_sSkills = static_cast<int16_t>(m_nPoints);
  gc_Player.m_nSkillsBak = m_nPoints;
  m_nPoints = 0;
  for (int i = 0; i < kSkills; ++i) gc_Player.SetSkill(i, m_Skill[i].shown);
  TPlayerMagic magic{gc_Player.m_MagicList, gc_Player.m_nMagicSelect, gc_Player.m_byMagicLink};
  for (int j = 1; j <= kMagics; ++j) {
    if (TMagicSlot* s = gc_Player.m_MagicList.Get(j)) s->Level = m_Magic[j - 1].shown;
    magic.SetMagicLevelAt(j, m_Magic[j - 1].shown);
  }
}

int GuiState::SkillOf(uint32_t target) const {
  for (int i = 0; i < kSkills; ++i)
    if (m_SkillsBtn[i].m_dwId == target) return i;
  return -1;
}

int GuiState::MagicOf(uint32_t target) const {
  for (int j = 0; j < kMagics; ++j)
    if (m_MagicBtn[j].m_dwId == target) return j;
  return -1;
}

void GuiState::OnCommand(TMessage* msg) {
  if (!m_bOpen) return;
  // At most one of the two is 0 or more, given distinct control ids; both are -1 when the message
  // comes from another control.
  const int i = SkillOf(msg->target), j = MagicOf(msg->target);
  switch (msg->message) {
    case 27: {
      const int x = static_cast<int32_t>(msg->p1), y = static_cast<int32_t>(msg->p2);
      if (!HitTest(x, y)) return;
      // Cleared first, so pointing at a bare part of the panel empties the box; outside the panel
      // the last text stays.
      m_InfoSkill.SetText("");
      for (int k = 0; k < kSkills; ++k)
        if (m_SkillsBtn[k].HitTest(x, y)) {
          if (m_pIntro[k]) m_InfoSkill.SetText(m_pIntro[k].get());
          return;
        }
      for (int k = 0; k < kMagics; ++k)
        if (m_MagicBtn[k].HitTest(x, y)) {
          if (const TMagicSlot* s = gc_Player.m_MagicList.Get(k + 1)) m_InfoSkill.SetText(s->Intro);
          return;
        }
      return;
    }
    case 203:
      // This is the only check of points for a magic, which costs 1 a level; skills test their
      // higher cost below.
      if (m_nPoints < 1) return;
      if (i >= 0) {
        uint8_t& level = m_Skill[i].shown;
        // Going from level n to n + 1 costs n points, for levels 1 to 4. With 6 points at level 2,
        // the raise to 3 takes 2 and the raise to 4 takes 3; the 1 point left does not pay the 4
        // needed for level 5. A skill at level 0 cannot be raised here.
        if (level < 1 || level > 4 || m_nPoints < level) return;
        m_nPoints -= level;
        ++level;
      } else if (j >= 0) {
        uint8_t& level = m_Magic[j].shown;
        // Magics go from level 1 up to 10; one at level 0 is refused like an unlearned skill.
        if (level < 1 || level > 9) return;
        ++level;
        --m_nPoints;
      } else {
        return;
      }
      break;
    case 102:
      if (i >= 0) {
        uint8_t& level = m_Skill[i].shown;
        if (level <= m_Skill[i].start) return;
        --level;
        // Once lowered, the level equals the price paid for it: going from 4 back to 3 returns the
        // 3 points that raising 3 to 4 took.
        m_nPoints += std::max<int>(level, 1);
      } else if (j >= 0) {
        uint8_t& level = m_Magic[j].shown;
        if (level <= m_Magic[j].start) return;
        --level;
        ++m_nPoints;
      } else {
        return;
      }
      break;
    default: return;
  }
  // Reached only after a level changed, as every refused click returns earlier.
  ShowPoints();
  if (i == 6) ShowDefence();
}

void GuiState::Draw() {
  if (!m_bOpen) return;
  // Painted first so that the level texts lie over the buttons.
  m_Window.Paint();
  static constexpr uint8_t kColour[3] = {217, 248, 3};
  for (int i = 0; i < kSkills; ++i) {
    const int level = m_Skill[i].shown;
    if (level < 1) continue;
    // The level comes from the player and may exceed the table, so anything above 5 takes the last
    // name.
    const char* name = kLevelNames[std::min(level, 5)];
    const int n = static_cast<int>(std::strlen(name));
    const TvButton& b = m_SkillsBtn[i];
    // Centres the name under the button at 8 pixels a byte. A 4-byte name is 32 wide, so under a
    // button at 100 that is 40 wide it starts at 100 + 20 - 16 = 104.
    const int x = b.m_rcScreen.left + b.m_nWidth / 2 - 4 * n, y = b.m_rcScreen.top + b.m_nHeight;
    if (Language != 0) {
      GuiArt().TextLine(16, 16 * n, 16);
      GuiArt().Text(16, kColour, x, y, name);
    } else {
      GuiArt().GdiTextLine(16, 16 * n, 16);
      GuiArt().GdiText(16, kColour, x, y, name);
    }
  }
  for (int j = 0; j < kMagics; ++j) {
    const int level = m_Magic[j].shown;
    if (level < 1) continue;
    char text[16];
    std::snprintf(text, sizeof(text), "%d\xAF\xC5", level);  // %d級
    const int n = static_cast<int>(std::strlen(text));
    const TvButton& b = m_MagicBtn[j];
    GuiArt().TextLine(16, 8 * n, 16);
    GuiArt().Text(16, kColour, b.m_rcScreen.left + b.m_nWidth / 2 - 4 * n, b.m_rcScreen.top + b.m_nHeight, text);
  }
}

// The icon numbers stay in m_sSkillIcon, since they are loaded in Init and the next RefreshValues
// hands them to the buttons again. The intros are dropped and read anew by Open.
void GuiState::PurgeImages() {
  GuiPanel::PurgeImages();
  for (int16_t icon : m_sSkillIcon)
    if (icon) GuiArt().RlePurge(icon);
  if (m_Image.m_sStyle == 1 && m_Image.m_nImage) GuiArt().RlePurge(m_Image.m_nImage);
  for (auto& intro : m_pIntro) intro.reset();
}

void GuiState::SetPortrait(const char* file) {
  SetScreenGfxDir("state");
  // The old portrait and its name go before the new name is checked, so a refused file leaves
  // neither a picture nor a name for PortraitFile to return.
  m_Image.FreeImage();
  m_szPortrait[0] = 0;
  if (!PlainDataName(file)) return;
  if (m_Image.m_sStyle == 0 || m_Image.m_sStyle == 1) m_Image.SetImage(file);
  std::snprintf(m_szPortrait, sizeof(m_szPortrait), "%s", file);
}
