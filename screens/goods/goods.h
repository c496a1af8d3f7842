// GuiGoods: the player's goods screen. A grid box of the goods the character carries, a second
// one of the goods the current horse carries, three tabs, and eight link items showing the quick
// slots 83 to 90. Here the player moves goods between cells, boxes and quick slots, uses
// consumables, and confirms the purchases and repairs of the shop beside it.
//
// A box cell refers to a bag slot (1 to 82) of the player's goods list; the item the cursor
// carries lives in the held slot 98 and goes back to a free bag slot before it is placed. Every
// item of the bag lies in exactly one place: one box, a quick slot, the equipment, or the cursor.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/controls/button.h"
#include "gui/controls/dragbox.h"
#include "screens/goods/goodsbox.h"
#include "gui/controls/simple.h"
#include "screens/panels/panel.h"

class TFile;
struct TGoodsItem;

class GuiGoods : public GuiPanel {
 public:
  static constexpr int kLinks = 8;

  // <Set>\<Gui>\GOODS: Window.ini, then Human, Horse, EquipBtn, GoodsBox, GoodsBox1, linkImg and
  // LinkItem0 to 7 as front children in that order; the character box's usable cells kept.
  void Init() override;
  // 0 when open; else the Human tab checked, the others not, the horse box hidden and the
  // EquipBtn tab shown only beside a shop; 1.
  int Open() override;
  // 0 unless open; else closed with the character box shown and the horse box hidden; 1.
  int Close() override;
  // The tree's frames and every goods icon's frames dropped.
  void PurgeImages() override;
  // Picks, drops, use, tips, evictions, tabs, the yes/no answers of its own requests and goods
  // that arrived (1005); nothing while closed.
  void OnCommand(TMessage* msg) override;

  // A bag item into a box: the visible one first (the character box when neither is), the other
  // (the horse box only with a current horse) when it has no room. An item that lies in a box
  // already stays where it is. A charm (Kind 16) placed adds its bonuses. 1 when it lies in a box.
  int PutItem(int slot);
  // The slot's cells cleared in the character box, and in the horse box with a current horse.
  void RemoveItem(int slot);
  // Box 0 (character) or 1 (horse): every item dropped on the ground, charms losing their
  // bonuses; an item that finds no place stays in its box.
  void DropAllItems(int box);
  // The bag item of slot on the ground beside the player, as the screen's own drop does it: the
  // box that shows it forgets it and a charm there loses its bonuses; an item no box shows just
  // drops. 1 when it lies on the ground, 0 when no tile takes it and it stays where it was.
  int DropItem(int slot);
  // Cells whose bag record became empty are cleared in both boxes.
  void DropVanishedItems();
  // Every charm in the boxes loses its bonuses once (1002 each).
  void RemoveCarriedBonuses();
  // The link items show the quick slots 83 to 90.
  void RefreshQuickSlots();
  // Box 0 or 1 to rows (the board level).
  void SetBoxRows(int box, int rows);
  // The character box's cell pitch, by which goods icons are sized in cells; before Init, as
  // its layout file gives it (0 and 0 without one).
  void GetCellPitch(int* w, int* h);
  // The Goods.dat boxes block: u16 usable cells, then each box's cells (u16 count, 14-byte
  // cells). Loading needs the whole block, clears both boxes and keeps only cells whose slot
  // is a bag slot (1 to 82) holding goods. 1 or 0 (then both boxes are empty).
  void SaveBoxes(std::vector<uint8_t>& block) const;
  int LoadBoxes(const uint8_t* block, uint32_t size);
  // The block read whole from an open file into block, as LoadBoxes takes it: false when the
  // file holds less.
  static bool ReadBoxes(TFile& file, std::vector<uint8_t>& block);
  void ClearBoxes();
  // The item the held slot carries back when its drag is cancelled: one from a link item into its
  // quick slot while that is empty; one lifted from a box into its bag slot and cells while they
  // are free; any other (and these when their place is taken) into a free bag slot and the first
  // room of a box (PutItem). 1 when it lies there; 0, nothing changed, when no place takes it.
  int TakeBackCarried();
  // Shop mode: beside the shop or the smelting screen (1), or on its own (0).
  void SetBesideShop(int on) { m_bBesideShop = on ? 1u : 0u; }

  TvCheckBtn m_Human, m_Horse, m_EquipBtn;
  static constexpr int kBoxes = 2;
  TvGoodsBox m_Box[kBoxes];  // 0 the character's (GoodsBox.ini), 1 the horse's (GoodsBox1.ini)
  uint16_t m_wUsableCells = 0;
  TvDragBox m_Link[kLinks];
  TvImage m_LinkImg;
  uint32_t m_bBesideShop = 0;

 private:
  // Where the item lifted from a box lay: the box, its bag slot and its origin cell (x -1: none).
  struct Lifted {
    int box = -1, slot = 0, x = -1, y = -1;
  };
  // The item of slot back into a box at its origin cell, 1; 0 when the cells are not free.
  int PlaceAt(const Lifted& at, int slot);
  Lifted m_Lifted;
  int BoxOf(uint32_t id) const;
  int LinkOf(uint32_t id) const;
  int HasHorse() const;
  void Pick(int box, int slot);
  void PickLink(int link);
  void DropOnBox(int box, int cell, int slot);
  void DropOnLink(int link, uint32_t kind);
  void Exchange(int box, int x, int y, int other);
  void Use(int box, int slot);
  // The item dropped on the ground and forgotten by the box (a charm's bonuses removed); it
  // stays when no tile takes it. 1 when it was dropped.
  int DropFromBox(int box, int slot);
  void Tip(const TMessage& msg);
  void SwitchTab(uint32_t id);
  void Confirm(uint32_t request);
  void Purchase(int box);
  void AskPurchase(int box);
  // 1000, the shop's player side, 1000.
  void GoodsChanged();
};

extern GuiGoods gc_GuiGoods;
