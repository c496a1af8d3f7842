// TvItemBox: the grid in which goods lie (the bags of the goods screen, the grids of the shop and
// smelting screens). The grid has WidthNum x HeightNum cells; a goods item covers its kind's
// width x height cells and is drawn once, at its top-left (origin) cell. Items are known by their
// goods slot in the goods list they belong to. The last five rows can be locked: a board picture
// covers the locked rows, and the board level (0 to 5) says how many of them are open.
//
// Messages: 100 picked (goods slot, item style; or 0 and item style ex from an empty cell), 101
// dropped (cell index, goods slot there), 102 right-pressed (cell index, goods slot), 103 tip
// (goods slot, cell index), 104 tip hidden, 107 an item no longer fits (goods slot).
//
// Cells file (SaveCells, LoadCells): u16 cell count, then per cell seven little-endian 16-bit
// words: covered (1 on an item's cells but its origin), x, y, width, height (pixels, relative to
// the box), icon (gc_Rle16Lib slot), goods slot.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/controls/window.h"

class TFile;
// The goods the box shows, as handles it only hands back to its TItemGoods.
class TGoodsList;
struct TGoodsItem;

// What an item box needs to know of the goods it holds. The screens that own the goods fill it
// (screens/goods/goodsbox.h); the box itself knows no goods.
class TItemGoods {
 public:
  struct Shape {
    int32_t slot;           // the item's own goods slot
    int32_t kind;           // its goods kind, which an ItemStyle box must match
    int32_t width, height;  // its area in cells
    int32_t icon;           // its icon (gc_Rle16Lib slot)
  };
  virtual ~TItemGoods() = default;
  // The item's shape: false when there is no item or its definition is not loaded.
  virtual bool ShapeOf(const TGoodsItem* item, Shape& out) const = 0;
  // The icon of the goods in slot of list: 0 when slot lies outside the list or holds none.
  virtual int IconIn(const TGoodsList& list, int slot) const = 0;
};

struct TItemCell {
  int16_t covered = 0;
  int16_t x = 0, y = 0;
  int16_t width = 0, height = 0;
  int16_t icon = 0;
  int16_t slot = 0;
};

class TvItemBox : public TvWindow {
 public:
  static constexpr int kLockRows = 5;

  // goods must outlive the box.
  explicit TvItemBox(const TItemGoods& goods) : m_Goods(goods) {}

  // Section "Init", every key 0 by default: Left, Top, Width, Height, ItemStyle, ItemStyleEx,
  // ShowBack, BackColor, ShowTip, WidthNum, HeightNum, BorderWidth, BoardLeft, BoardTop,
  // BoxWidth, BoxHeight, ItemLeft, ItemTop, BoardLevel (kept within 0 to 5), BoardH0 to BoardH4,
  // Image (the background), Board (its frame count is the highest level). An unreadable file
  // logs "TvDragBox::Init(%s) Open Error"; cells that cannot be had (a count outside 1 to 32767,
  // a cell pitch below 1, no memory) "Error Open the file %s"; both 0, and the box has no cells.
  int Init(const char* path) override;
  // The background, with ShowBack the occupied cells filled, each item's icon at its origin cell,
  // then the board at its level's offset (nothing of it once every lockable row is open).
  void Draw() override;
  // No input guard: 22 pick or drop, 25 right press, 27 tip hidden, 28 tip. A pick or a drop sets
  // the message's code to 0, so that no control after the box takes the same press.
  void HandleEvent(TMessage* msg) override;
  // The tree's purge, then the board's frames.
  void PurgeAll() override;

  // The first position, row by row, whose origin cell is empty and where the item's area is free:
  // placed there, 1. 0 when its own slot is below 1, there are no cells or its definition is not
  // loaded.
  int AddItem(const TGoodsItem* item);
  // The same search without placing.
  int HasRoomFor(const TGoodsItem* item);
  // The item's area from cell (x, y): goods slot and icon on every cell, covered on all but the
  // origin; 1. 0 without cells or definition, for a Kind the box does not take (item style not
  // 0), or an area outside the open rows or the columns. Other items are not looked at.
  int PlaceItem(int x, int y, const TGoodsItem* item);
  // -1 for an area outside the open rows or the columns, of no size, or without cells; else the
  // first goods slot met in the area, row by row, that is neither 0 nor ignored; 0 when free.
  int TestArea(int x, int y, int w, int h, int ignoredSlot);
  void RemoveItem(int slot);
  void Clear();
  // To a level within 0 to the board's frames (and 5): a lower level first posts 107 for every
  // item that reaches into the rows that close.
  void SetRows(int level);
  // The cells of the open rows (all of them when the board has fewer frames than the level).
  int GetUsableCells() const;
  void GetCellPitch(int* w, int* h) const;
  // Null outside the cells.
  TItemCell* GetCell(int x, int y);
  void IndexToCell(int index, int* x, int* y) const;
  // The cells to and from an open file (see the top). Loading reads at most the box's own count
  // (the rest is skipped); a cell keeps its goods slot only when that slot holds an item of goods
  // whose kind has an icon, which it takes. 1 or 0.
  int SaveCells(TFile& file) const;
  int LoadCells(TFile& file, const TGoodsList& goods);
  // The same cells appended to a block, and read from one: the bytes used, 0 when the block is
  // shorter than its cells (the box then stays as it was).
  void SaveCellBytes(std::vector<uint8_t>& out) const;
  uint32_t LoadCellBytes(const uint8_t* bytes, uint32_t size, const TGoodsList& goods);
  // One box's cells (the count and as many cells) read whole from an open file and appended to
  // out, as LoadCellBytes takes them: false when the file holds fewer.
  static bool ReadCellBlock(TFile& file, std::vector<uint8_t>& out);

  int CellCount() const { return m_sCellCount; }
  // The cell index under a screen point, -1 for none.
  int CellAt(int x, int y) const;

  uint32_t m_bHeld = 0;
  uint32_t m_bHover = 0;
  int16_t m_sBoardLevel = 0;
  int16_t m_sItemStyle = 0;
  int16_t m_sItemStyleEx = 0;
  uint8_t m_cShowBack = 0;
  uint8_t m_BackColor[3] = {0, 0, 0};
  int16_t m_sWidthNum = 0, m_sHeightNum = 0;
  int16_t m_sBoxWidth = 0, m_sBoxHeight = 0;
  int16_t m_sBorderWidth = 0;
  int16_t m_sItemLeft = 0, m_sItemTop = 0;
  int16_t m_sBoard = 0;
  int16_t m_sBoardLeft = 0, m_sBoardTop = 0;
  int16_t m_sBoardH[5] = {};
  int16_t m_sBoardFrames = 0;
  uint32_t m_bShowTip = 0;

 private:
  int OpenRows() const { return m_sHeightNum - kLockRows + m_sBoardLevel; }
  // The first free position for the item's area, or -1.
  int FindRoom(int w, int h);
  void Pick(int x, int y);
  void Drop(int x, int y);
  // Cells read (at most the box's count) into the array, each keeping its slot only for goods
  // of the list whose kind has an icon.
  void TakeCells(const std::vector<TItemCell>& read, const TGoodsList& goods);

  const TItemGoods& m_Goods;
  int16_t m_sCellCount = 0;
  std::unique_ptr<TItemCell[]> m_pCells;
};
