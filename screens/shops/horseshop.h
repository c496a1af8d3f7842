// GuiHorseBuySell: the horse shop. A grid of horses two to a row, four shown, scrolled by rows;
// buying copies the selected horse into a free horse slot of the player, selling moves the horse
// selected in the horse equipment screen (opened beside the shop) back into the shop. The shop
// holds the file's horses and three free records more for horses the player sells.
//
// <Set>\HorseBuySell\<file>: [Init] SellPercent (50, 0 to 90), BuyPercent (100, at least 0);
// [NameList] Number and "%04d" for 1 .. Number, the horse ids of Horse.ini.
#pragma once

#include <cstdint>
#include <memory>

#include "characters/player/player.h"
#include "gui/controls/button.h"
#include "gui/controls/scrollbar.h"
#include "gui/controls/simple.h"
#include "screens/panels/panel.h"

class GuiHorseBuySell : public GuiPanel {
 public:
  static constexpr int kButtons = 4, kLabels = 6;
  // The most horses a shop file may list: the records (and the three free ones) are counted in
  // 16 bits.
  static constexpr int kMaxNumber = 32767 - 3;

  // <Set>\<Gui>\HorseBuySell: an unreadable Window.ini logs "GuiHorseEquip::Init Error" and
  // builds nothing; else [Init] SelectBox is the frame; the window; GoldImg, Gold, ScrollBar,
  // BuyBtn, SellBtn, TitleImg, the four horse buttons and the six labels front children; the
  // frame loaded; no records.
  void Init() override;
  // While open: the window, then the frame around the selected horse's button when it is shown.
  void Draw() override;
  // While open: Escape, the labels under the pointer, tips, buying, selling, choosing, scrolling.
  void OnCommand(TMessage* msg) override;
  // While open: the tree's frames and the frame picture; every record's picture given back and
  // the records freed.
  void PurgeImages() override;

  // The shop file. An unreadable file logs "GuiHorseBuySell::Load() Failed !"; a Number below 0
  // or above kMaxNumber is refused the same way; either keeps the shop as it was. 1 or 0.
  int Load(const char* file);
  // A horse record from its id: 1, or 0 (id 0 without a log line; else "HorseList::Load()
  // Failed !").
  static int LoadHorse(THorse& record, int id);
  // The first shown row: the buttons show records i + 2 x row (none past the count). Nothing for
  // the same row or without records.
  void SetScroll(int row);
  // The selected horse into a free horse slot of the player, paid for (message text 15 when too
  // dear; nothing without a free slot).
  void Buy();
  // The horse selected in the horse equipment screen sold back: the money, the shop's first free
  // record, the player off it when ridden.
  void Sell();
  // Cost x percent / 100, truncating, within 32 bits.
  static int32_t Price(int32_t cost, int32_t percent);

  TvButton m_Link[kButtons];
  TvTrackBtn m_BuyBtn, m_SellBtn;
  TvImage m_GoldImg, m_TitleImg;
  TvLabel m_Gold;
  TvLabel m_Info[kLabels];
  TvScrollBar m_ScrollBar;
  std::unique_ptr<THorse[]> m_pHorses;
  int32_t m_nSelectBox = 0;
  int16_t m_sSellPercent = 50, m_sBuyPercent = 100;
  int16_t m_sCount = 0;
  int16_t m_sScroll = 0;
  int16_t m_sSelected = -1;

 private:
  void FreeRecords();
  void ShowLabels(const THorse* horse);
  void ShowGold();
  int ButtonOf(uint32_t target) const;
  THorse* RecordAt(int index) const;
};

extern GuiHorseBuySell gc_GuiHorseBuySell;

// What the shops share: the game's way back from a shop (panel images purged, game state 1, 104
// posted, every panel closed), and a message text in the message window.
void LeaveShopToPlay();
void ShopMessageText(int n);
