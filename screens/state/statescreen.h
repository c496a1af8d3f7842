// GuiState: the player's state panel: portrait, money, level, experience, life, stamina, mana,
// attack, defence and speed, ten skill buttons and twelve magic buttons on which the player
// spends skill points (a click raises a level, a right click takes it back, never below the level
// the screen opened with), and a text box describing what the cursor points at. The levels chosen
// take effect when the screen closes.
//
// <Set>\State\state.ini: sections "Name000" to "Name009", the skills' Image (a run-length image
// of <Gfx>\Skills) and Intro.
#pragma once

#include <cstdint>
#include <memory>

#include "gui/controls/button.h"
#include "gui/controls/simple.h"
#include "screens/panels/panel.h"

class GuiState : public GuiPanel {
 public:
  static constexpr int kSkills = 10, kMagics = 12, kLabels = 9;
  // The value labels in the order they are linked: points, Level, Exp, Life, Thew, Mana, Attack,
  // defence, Evade.
  enum Label { kPoints, kLevel, kExp, kLife, kThew, kMana, kAttack, kDefend, kEvade };
  struct Levels {
    uint8_t shown = 0, start = 0;
  };

  // <Set>\<Gui>\state: Window.ini; Image.ini as a back child; SkillsBtn0..9, MagicBtn0..11,
  // GoldImg, Gold, InfoSkill and the nine labels as front children; nothing chosen; the skill
  // icons.
  void Init() override;
  // 0 when open; else open, the values shown, the intros read, 1.
  int Open() override;
  // 0 unless open; closed and the chosen levels applied; 1.
  int Close() override;
  // While open: the tree, then each raised skill's level name and each magic's level under its
  // button.
  void Draw() override;
  // While open: the description under the cursor; clicks raise and right clicks lower levels.
  void OnCommand(TMessage* msg) override;
  // The tree's images (while open), the skill icons, a run-length portrait, and the intros.
  void PurgeImages() override;

  // The skill icons from state.ini ("GuiState::LoadSkillIcon() Failed !" and 0 without it). 1.
  int LoadSkillIcon();
  // The skills' descriptions (at most 127 characters each). 1 or 0 as LoadSkillIcon.
  int LoadIntros();
  // With a player character: the labels and the money, then the buttons and levels, then points.
  void RefreshValues();
  // The skill points and the chosen levels given to the player.
  void Apply();
  // The portrait of <Gfx>\<Gui>\state by Image's style (0 MPC, 1 run-length); the file kept for
  // the player's file. A name that would leave the folder shows none and keeps none.
  void SetPortrait(const char* file);
  const char* PortraitFile() const { return m_szPortrait; }

  TvImage m_Image;
  int16_t m_sSkillIcon[kSkills] = {};
  TvButton m_SkillsBtn[kSkills];
  TvButton m_MagicBtn[kMagics];
  TvImage m_GoldImg;
  TvLabel m_Gold;
  TvIntro m_InfoSkill;
  TvLabel m_Labels[kLabels];
  std::unique_ptr<char[]> m_pIntro[kSkills];
  Levels m_Skill[kSkills];
  Levels m_Magic[kMagics];
  int32_t m_nPoints = 0;
  char m_szPortrait[50] = {};

 private:
  void ShowPoints();
  void ShowDefence();
  int SkillOf(uint32_t target) const;
  int MagicOf(uint32_t target) const;
};

extern GuiState gc_GuiState;
