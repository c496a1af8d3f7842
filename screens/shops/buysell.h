// BuySell: the goods shop: a box with the shop's stock, the player's money and a repair button,
// opened by the panel hub beside the goods screen. Stock is bought by dragging it onto the goods
// or equipment screen (which confirm and carry out the purchase) or by a right click; the
// player's goods are sold by dragging them onto the stock box; the repair button gives the cursor
// the repair shape, with which an item of the goods or equipment screen is repaired there.
//
// <Set>\Buy\<file> (LZPK or plain): [Init] CanSell (default: what the opening command set),
// CanRepair, AlwaysCanBuy (0), SellPercent (50, 0 to 90), BuyPercent (100, at least 0),
// SpecialPercent (0, within 0..100, the stock's quality bonus); [NameList] the stock's goods as
// the goods lists read them.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/controls/button.h"
#include "screens/goods/goodsbox.h"
#include "gui/controls/simple.h"
#include "screens/panels/panel.h"
#include "world/goods/goodslist.h"

class BuySell : public GuiPanel {
 public:
  // CanSell; <Set>\<Gui>\BuySell: Window.ini, RepairBtn, GoldImg, Gold, GoodsBox, TitleImg front
  // children; the stock of the box's usable cells + 1 items (slot 0 empty), no sold flags;
  // CanRepair.
  void Init() override;
  // While open: Escape (not while carrying), picks, drops, quick purchases, tips, the repair
  // button and the sale's answer.
  void OnCommand(TMessage* msg) override;
  // While open: the tree's frames, and the stock emptied.
  void PurgeImages() override;
  // The stock's goods given back, no sold flags, no kept slot, whether the shop is open or not
  // (the shutdown's purge: a shop left through the tab bar's Restore keeps its stock).
  void FreeStock();

  // The shop file; "BuySell::Load() Failed !" and nothing else changed when it can't be read.
  // The old stock gives its goods back before the new one is read. 1 or 0.
  int Load(const char* file);
  // With AlwaysCanBuy the box rebuilt; the money shown (after a purchase elsewhere).
  void RefreshPlayerSide();
  // The box emptied and given every stock item.
  void RebuildBox();
  // The price the shop pays for an item: 0 without an item or definition slot; Cost x
  // SellPercent / 100, and with SolidityMax its Solidity's share; worked out wide, held within
  // 32 bits.
  int32_t GetSellPrice(const TGoodsItem* item) const;
  // Cost x BuyPercent / 100 of a stock item.
  int32_t BuyPrice(const TGoodsItem* item) const;
  // The carried item is a copy of a stock record that stays in the stock.
  int HeldIsCopy() const { return m_wKeptSlot != 0; }
  // The stock item the cursor carries, when its drag is cancelled, returns: a kept copy, which
  // holds no reference of its own, just vanishes; a record the stock gave up goes back into it
  // with its reference and sold flag (one that finds no room there goes with its reference). 1;
  // 0, nothing done, for any other drag.
  int TakeBackCarried();
  void ShowMoney();
  // The script commands' loading of the shop's file: CanSell = canSell (SellGoods 1, BuyGoods 0)
  // for a file without a CanSell of its own, then Load.
  int LoadShop(const char* file, int canSell);

  // The stock's item of a slot, null outside the stock.
  TGoodsItem* Stock(int slot) const { return m_Stock.Item(slot); }
  // Whether the item of a stock slot is one the player sold here (it is sold only once).
  int IsSold(int slot) const {
    return slot >= 0 && static_cast<size_t>(slot) < m_Sold.size() ? static_cast<int>(m_Sold[slot]) : 0;
  }

  TvTrackBtn m_RepairBtn;
  TvImage m_GoldImg, m_TitleImg;
  TvLabel m_Gold;
  TvGoodsBox m_GoodsBox;
  TGoodsList m_Stock;
  uint32_t m_bCanSell = 1, m_bAlwaysCanBuy = 0, m_bCanRepair = 1;
  int16_t m_sSellPercent = 50, m_sBuyPercent = 100;
  uint16_t m_wUsableCells = 0;
  // One flag per stock slot, moving with the items; and the flag of the stock item carried.
  std::vector<uint8_t> m_Sold;
  uint8_t m_byCarriedSold = 0;
  uint16_t m_wKeptSlot = 0;

 private:
  void Pick(int slot);
  void DropPlayerItem();
  void MoveItem(int cell, int slot);
  void QuickPurchase(int slot);
  void Sale();
  // Clears the kept slot's record: its item has come back into the stock elsewhere.
  void ForgetKept();
};

extern BuySell gc_BuySell;
