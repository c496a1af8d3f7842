// GuiHorseEquip: the player's three horses: a face button per horse slot, six labels with one
// horse's values and the Human and Horse tabs it shares with the equipment screen. On its own a
// click on a face chooses the current horse and a right click leaves it; beside the horse shop a
// click selects the horse to sell. A frame marks the current or the selected horse.
#pragma once

#include <cstdint>

#include "gui/controls/button.h"
#include "gui/controls/simple.h"
#include "screens/goods/equip.h"
#include "screens/panels/panel.h"

struct THorse;

class GuiHorseEquip : public GuiPanel {
 public:
  static constexpr int kFaces = 3, kLabels = 6;

  // <Set>\<Gui>\HorseEquip: an unreadable Window.ini logs "GuiHorseEquip::Init Error" and builds
  // nothing; else [Init] SelectBox (the frame), Left1 and Top1 (the beside place); the window and
  // its normal place; Human and Horse front children, the faces back children, the labels front
  // children; the frame loaded.
  void Init() override;
  // 0 when open; else at the normal place, the Human tab enabled and unchecked, the Horse tab
  // checked, no selection, Refresh, open; 1.
  int Open() override;
  // As Open, at the beside place and with the Human tab disabled (the horse shop's opener).
  int OpenBeside();
  // While open: the window, then the frame around the selected horse's face (beside the horse
  // shop) or the current horse's.
  void Draw() override;
  // While open: the labels under the pointer, faces chosen and left, the tips, the tabs.
  void OnCommand(TMessage* msg) override;
  // The tree's frames (while open) and the frame picture.
  void PurgeImages() override;

  // The labels show the current horse (or "沒有裝備" and zeros), each face its horse's picture.
  void Refresh();
  // The labels show a horse; null: Info0 the text and the others 0.
  void ShowHorse(const THorse* horse, const char* none);

  TvLabel m_Info[kLabels];
  TEquipTabs m_Tabs;
  TvButton m_Face[kFaces];
  int32_t m_nSelectBox = 0;
  TPoint m_Normal{}, m_Beside{};
  int16_t m_sSelected = -1;

 private:
  int OpenAt(const TPoint& place, int humanEnabled);
  int FaceOf(uint32_t target) const;
  // Human: the equipment screen opens and this one closes; Horse: this one opens (or stays).
  void SwitchTab(uint32_t id);
};

extern GuiHorseEquip gc_GuiHorseEquip;
