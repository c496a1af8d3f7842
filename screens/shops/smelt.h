// GuiSmelt: the smelting screen. Goods dragged from the goods screen (opened beside it) into the
// smelt box show what smelting them would give and cost; the smelt button turns them into it.
// One piece of equipment with elemental stones is upgraded (TGoodsList::Mix, (stones + 1) x 100),
// else the contents may make new goods by a recipe (TGoodsList::FindPrescription, 100 a piece).
#pragma once

#include <cstdint>
#include <vector>

#include "gui/controls/button.h"
#include "screens/goods/goodsbox.h"
#include "gui/controls/simple.h"
#include "screens/panels/panel.h"
#include "world/goods/goodslist.h"

class GuiSmelt : public GuiPanel {
 public:
  // <Set>\<Gui>\Smelt: Window.ini, then SmeltBtn, GoldImg, MixTip, MixGold, Gold, TitleImg and
  // GoodsBox front children; the smelt list of the box's usable cells + 1 items; no preview.
  void Init() override;
  // 0 when open; else open, no result icon, no preview; 1.
  int Open() override;
  // 0 unless open; every item of the smelt list goes on the ground next to the player in its
  // facing direction (one that finds no ground goes into the bag and the goods screen's box, else
  // stays in the list: none is lost); the box rebuilt; closed; 1.
  int Close() override;
  // While open: Escape (closed first, so that the box goes to the ground before the panels'
  // purge), the tips, lifting and dropping in the box, the smelt button.
  void OnCommand(TMessage* msg) override;
  // While open: the tree's frames; the smelt list and the box emptied.
  void PurgeImages() override;

  void RefreshMoney();
  void RebuildBox();
  // The smelt-list slots in the box, row by row, column by column.
  std::vector<int> Contents();
  // The result and its price of the contents as they lie (the list untouched).
  void Preview();
  // The contents smelted and paid for: message text 14 with too little money (nothing consumed).
  // 1 when smelted.
  int Smelt();
  // The item the held slot carries from the smelt box, when its drag is cancelled, goes back into
  // the smelt list (its own slot while free) and the box: 1; 0, nothing changed, for any other
  // drag or when the list has no room.
  int TakeBackCarried();

  TvTrackBtn m_SmeltBtn;
  TvImage m_GoldImg;
  TvLabel m_Gold, m_MixGold;
  TvGoodsBox m_GoodsBox;
  TGoodsList m_List;
  TvImage m_MixTip, m_TitleImg;
  uint16_t m_wUsableCells = 0;
  uint16_t m_wPicked = 0;
  TGoodsItem m_Preview{};

 private:
  // The upgrade's shape: stones and at most one piece of equipment (0 when there is none); 0 when
  // the contents are not that.
  int SortUpgrade(const std::vector<int>& contents, int* equipment, std::vector<int>* stones) const;
  // The preview emptied, its own definition reference given back.
  void ClearPreview();
  void ShowPrice(int32_t price);
  void MoveItem(int cell, int slot);
  void Lift(int slot);

  uint32_t m_bPreviewRef = 0;  // the preview holds a definition reference of its own
};

extern GuiSmelt gc_GuiSmelt;
