/*
 * Runs a shop: it loads stock and prices from a file, shows the stock in an item box and handles
 * picking up, putting back, buying and selling. Init sizes the stock to the box and must come
 * before Load. Box messages reach OnCommand, which passes them to the methods that move records
 * between the stock and the player's goods. The held slot carries an item in between. m_wKeptSlot,
 * m_Sold and m_byCarriedSold record whether the stock still has the original, and so who owns the
 * goods' reference.
 */
#include "screens/shops/buysell.h"

#include <algorithm>
#include <string>
#include <utility>

#include "characters/player/player.h"
#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/paths.h"
#include "engine/input/mouse.h"
#include "engine/shell/debuglog.h"
#include "screens/goods/equip.h"
#include "screens/goods/goods.h"
#include "screens/goods/goodsshared.h"
#include "screens/goods/iteminfo.h"
#include "screens/hud/guisound.h"
#include "screens/messages/message.h"
#include "screens/panels/screendir.h"
#include "screens/shops/boxdrop.h"
#include "screens/shops/horseshop.h"
#include "world/goods/goodskind.h"

BuySell gc_BuySell;

namespace {

constexpr int kHeld = TPlayer::kHeldSlot;
constexpr int kRepairShape = 3;
constexpr const char* kBagFull =
    "\xB1\x7A\xA9\xD2\xC4\xE2\xB1\x61\xAA\xBA\xAA\xAB\xAB\x7E\xA4\x77\xB9\x46\xA8\xEC\xB3\xCC\xA4\x6A\xBC\xC6\xB6\x71"
    "\xA1\x49";  // 您所攜帶的物品已達到最大數量！

TGoodsItem* Bag(int slot) { return gc_Player.m_Goods.Item(slot); }

// An item without a definition gives 0, which QuickPurchase refuses to equip.
int KindOf(const TGoodsItem* item) {
  const TGoodsKind* d = DefinitionOf(item);
  return d ? d->Kind : 0;
}

}  // namespace

void BuySell::Init() {
  m_bCanSell = 1;
  SetScreenDir("BuySell");
  m_Window.Init("Window.ini");
  m_Window.InitFrontChild(m_RepairBtn, "RepairBtn.ini");
  m_Window.InitFrontChild(m_GoldImg, "GoldImg.ini");
  m_Window.InitFrontChild(m_Gold, "Gold.ini");
  m_Window.InitFrontChild(m_GoodsBox, "GoodsBox.ini");
  m_Window.InitFrontChild(m_TitleImg, "TitleImg.ini");
  // The box must have its layout before its cells are counted. Slot 0 stands for no item, so 40
  // usable cells ask for 41 records, and m_Sold gets one flag per record.
  m_wUsableCells = static_cast<uint16_t>(m_GoodsBox.GetUsableCells());
  m_Stock.Clear();
  m_Stock.Alloc(m_wUsableCells + 1);
  m_Sold.assign(static_cast<size_t>(m_Stock.Count()), 0);
  m_byCarriedSold = 0;
  m_wKeptSlot = 0;
  m_bCanRepair = 1;
}

// The flag is set before Load, which uses it as the default for CanSell.
int BuySell::LoadShop(const char* file, int canSell) {
  m_bCanSell = canSell ? 1 : 0;
  return Load(file);
}

int BuySell::Load(const char* file) {
  const char* set = gc_GamePath.Get("Set");
  SetDataDir(std::string(set ? set : "") + "\\Buy");
  std::fill(m_Sold.begin(), m_Sold.end(), 0);
  TIniFile ini;
  // A missing, refused or unreadable name ends here, with the old stock and prices in place but
  // the data directory already changed.
  if (!file || !PlainDataName(file) || !ini.LoadPacked(file)) {
    DebugLog("BuySell::Load() Failed !");
    return 0;
  }
  // A file without a CanSell of its own keeps what the opening command set (SellGoods 1,
  // BuyGoods 0).
  int32_t v = 0;
  ini.GetInt("Init", "CanSell", static_cast<int32_t>(m_bCanSell), &v);
  m_bCanSell = v ? 1 : 0;
  ini.GetInt("Init", "CanRepair", 0, &v);
  m_bCanRepair = v ? 1 : 0;
  ini.GetInt("Init", "AlwaysCanBuy", 0, &v);
  m_bAlwaysCanBuy = v ? 1 : 0;
  ini.GetInt("Init", "SellPercent", 50, &v);
  // A sale never costs money: below 0 is 0.
  m_sSellPercent = static_cast<int16_t>(v > 90 ? 90 : v < 0 ? 0 : v);
  ini.GetInt("Init", "BuyPercent", 100, &v);
  // The upper limit is the largest int16_t: 40000 becomes 32767 instead of wrapping to a negative
  // price.
  m_sBuyPercent = static_cast<int16_t>(v < 0 ? 0 : v > 32767 ? 32767 : v);
  ini.GetInt("Init", "SpecialPercent", 0, &v);
  m_Stock.SetQualityBonus(v < 0 ? 0 : v > 100 ? 100 : v);
  // The old stock's goods are given back before the name list fills the slots again.
  m_Stock.Clear();
  m_Stock.LoadNameList(ini);
  // A slot number kept from the old stock would now point at an unrelated record.
  m_wKeptSlot = 0;
  RebuildBox();
  ShowMoney();
  m_RepairBtn.m_bVisible = m_RepairBtn.m_bEnabled = m_bCanRepair;
  return 1;
}

void BuySell::ShowMoney() { m_Gold.SetNumber(gc_Player.m_nMoney); }

void BuySell::RefreshPlayerSide() {
  if (m_bAlwaysCanBuy) RebuildBox();
  ShowMoney();
}

// AddItem is given no cell, so a rebuild does not keep the places where the player dropped things.
void BuySell::RebuildBox() {
  m_GoodsBox.Clear();
  // Every stock slot is shown, the last one too: the name list may fill it.
  for (int s = 1; s < m_Stock.Count(); ++s)
    if (!m_Stock.Item(s)->IsEmpty()) m_GoodsBox.AddItem(m_Stock.Item(s));
}

// The percentage is applied first, then the wear, each rounded down: Cost 1000 at 50 percent gives
// 500, and Solidity 30 of 40 leaves 375. The products are 64-bit so that they cannot overflow
// before Clamp32. An item with SolidityMax 0 skips the wear and the division.
int32_t BuySell::GetSellPrice(const TGoodsItem* item) const {
  if (!item || item->KindSlot == 0) return 0;
  const int64_t b = int64_t{item->Cost} * m_sSellPercent / 100;
  return Clamp32(item->SolidityMax != 0 ? int64_t{item->Solidity} * b / item->SolidityMax : b);
}

int32_t BuySell::BuyPrice(const TGoodsItem* item) const { return PurchasePrice(item, m_sBuyPercent); }

// Pick in an AlwaysCanBuy shop leaves the original in its slot beside the carried copy, both on
// one reference. When the copy goes back into the stock, the original must be blanked or the goods
// would stand there twice.
void BuySell::ForgetKept() {
  // The kept record's goods now belong to the item that came back: no release.
  if (m_bAlwaysCanBuy && m_wKeptSlot)
    if (TGoodsItem* kept = m_Stock.Item(m_wKeptSlot)) kept->Zero();
}

void BuySell::Pick(int slot) {
  TGoodsItem* item = m_Stock.Item(slot);
  // With the repair cursor nothing is picked up; only the drag's held flag and picture are
  // cleared.
  if (gc_Mouse.m_wShape == kRepairShape) {
    if (gc_Mouse.m_pDragHeld) *gc_Mouse.m_pDragHeld = 0;
    gc_Mouse.m_nDragPic = 0;
    return;
  }
  if (!item || slot < 1 || item->IsEmpty()) return;
  m_GoodsBox.RemoveItem(slot);
  TGoodsItem* held = Bag(kHeld);
  *held = *item;
  // The copied record still has its stock slot number, which would be wrong in the held slot.
  held->Slot = kHeld;
  // Goods the player sold exist once, so they leave the stock even in an AlwaysCanBuy shop.
  if (m_bAlwaysCanBuy && !m_Sold[slot]) {
    m_wKeptSlot = static_cast<uint16_t>(slot);
    m_byCarriedSold = 0;
  } else {
    // The record goes with the cursor, and its flag with it.
    item->Zero();
    m_byCarriedSold = m_Sold[slot];
    m_Sold[slot] = 0;
    m_wKeptSlot = 0;
  }
  gc_Mouse.m_wDragItem = kHeld;
  gc_Mouse.m_wDragKind = static_cast<uint16_t>(KindOf(held));
  gc_Mouse.m_nDragSource = static_cast<int32_t>(m_GoodsBox.m_dwId);
  SetCarriedPicture(gc_Mouse.m_nDragPic);
}

int BuySell::TakeBackCarried() {
  // An id of 0 is ruled out first, as it would match a drag source of 0.
  if (!m_GoodsBox.m_dwId || static_cast<uint32_t>(gc_Mouse.m_nDragSource) != m_GoodsBox.m_dwId ||
      gc_Mouse.m_wDragItem != kHeld)
    return 0;
  TGoodsItem* held = Bag(kHeld);
  if (!held || held->IsEmpty()) return 0;
  // With the original still in stock the copy is just blanked, without a release. Otherwise the
  // record moves back and takes its sold flag along to whatever slot it gets.
  if (m_wKeptSlot) {
    held->Zero();
  } else if (const int s = m_Stock.AddItem(held); s > 0) {
    m_Sold[s] = m_byCarriedSold;
  } else {
    gc_Player.m_Goods.Remove(kHeld);  // no room: its reference goes with it
  }
  m_wKeptSlot = 0;
  m_byCarriedSold = 0;
  RebuildBox();
  return 1;
}

void BuySell::DropPlayerItem() {
  if (!m_bCanSell) {
    gc_GuiMessage.ShowLine(MessageText(12));
    return;
  }
  const TGoodsItem* held = Bag(kHeld);
  if (KindOf(held) == 12) {
    gc_GuiMessage.ShowLine(MessageText(13));
    return;
  }
  // Nothing is sold yet: the item waits in the held slot until message 800 brings this same
  // request id to OnCommand, which calls Sale.
  AskAtCursor(RequestId(kRequestShopSell, 0), GetSellPrice(held), 20);
}

void BuySell::MoveItem(int cell, int slot) {
  const TListDrop drop = DropOnList(m_GoodsBox, m_Stock, cell, slot);
  if (drop.kind == TListDrop::kExchanged) {
    // The kept record's item came back in the exchange; the sold flags change places too.
    ForgetKept();
    m_wKeptSlot = 0;
    // The flags follow their records: if slot 4 had 1 and the carried item 0, slot 4 now has 0 and
    // the carried item 1.
    std::swap(m_Sold[drop.slot], m_byCarriedSold);
  } else if (drop.kind == TListDrop::kPlaced) {
    if (drop.stored) m_Sold[drop.slot] = m_byCarriedSold;
    // If the item was put down in the kept slot itself, blanking that slot would erase it.
    if (drop.slot != m_wKeptSlot) ForgetKept();
    m_wKeptSlot = 0;
    m_byCarriedSold = 0;
  }
}

// Buys without dragging, into the equipment or goods screen, whichever is open. Every check
// returns before the money is taken, so a refused purchase costs nothing.
void BuySell::QuickPurchase(int slot) {
  TGoodsItem* item = m_Stock.Item(slot);
  if (!item || slot < 1 || item->Slot == 0) return;
  const int32_t price = BuyPrice(item);
  if (gc_Player.m_nMoney < price) {
    gc_GuiMessage.ShowLine(MessageText(14));
    return;
  }
  const int free = gc_Player.m_Goods.GetFreeSlot();
  if (free <= 0) {
    gc_GuiMessage.ShowLine(kBagFull);
    return;
  }
  const int kind = KindOf(item);
  if (gc_Equip.IsOpen()) {
    if (kind < 1 || kind > 7 || !gc_Equip.EquipRecord(item, kind)) return;
  } else if (gc_GuiGoods.IsOpen()) {
    TGoodsItem* copy = Bag(free);
    *copy = *item;
    copy->Slot = static_cast<uint16_t>(free);
    if (!gc_GuiGoods.PutItem(free)) {
      // The copy has no reference of its own yet, so it is blanked and not released.
      copy->Zero();
      return;
    }
  } else {
    return;
  }
  gc_Player.m_nMoney -= price;
  if (m_bAlwaysCanBuy && !m_Sold[slot]) {
    // The stock keeps its record: the player's is a new reference of the goods.
    gc_GoodsKindList.AddRef(item->KindSlot);
  } else {
    // The record itself went to the player, its reference with it.
    item->Zero();
    m_Sold[slot] = 0;
    m_GoodsBox.RemoveItem(slot);
  }
  ShowMoney();
  gc_MsgQueue.Post(0, 1000);
  gc_GuiSound.Play(GuiSound::kBuySellGoods);
}

void BuySell::Sale() {
  TGoodsItem* held = Bag(kHeld);
  if (held && held->Slot != 0 && !held->IsEmpty()) {
    // The price is read while the held record is still whole. The player is paid even when the
    // stock has no free slot for the item.
    gc_Player.AddMoney(GetSellPrice(held), 1);
    ShowMoney();
    const int free = m_Stock.GetFreeSlot();
    if (free > 0) {
      TGoodsItem* rec = m_Stock.Item(free);
      *rec = *held;
      rec->Slot = static_cast<uint16_t>(free);
      held->Zero();  // its goods now belong to the stock
      // The flag makes this a single piece that leaves the stock when it is bought back; it is set
      // only if the box found a place for it.
      m_Sold[free] = m_GoodsBox.AddItem(rec) ? 1 : 0;
    }
  }
  gc_Mouse.CancelDrag();
  // A held item the stock had no room for leaves with its reference.
  gc_Player.m_Goods.Remove(kHeld);
  gc_MsgQueue.Post(0, 1000);
  gc_GuiSound.Play(GuiSound::kBuySellGoods);
  m_wKeptSlot = 0;
}

void BuySell::OnCommand(TMessage* msg) {
  if (!m_bOpen) return;
  const bool box = msg->target == m_GoodsBox.m_dwId;
  switch (msg->message) {
    case 12:
      // The shop is not left while an item is on the cursor.
      if (msg->p1 == 1 && !ItemCarried()) LeaveShopToPlay();
      break;
    case 100:
      if (box) Pick(static_cast<int>(msg->p1));
      break;
    case 101:
      if (!box) break;
      // An item from elsewhere is offered for sale; one picked up from this box is only moved.
      if (static_cast<uint32_t>(gc_Mouse.m_nDragSource) != m_GoodsBox.m_dwId)
        DropPlayerItem();
      else
        MoveItem(static_cast<int>(msg->p1), static_cast<int>(msg->p2));
      break;
    case 102:
      if (!box) break;
      // The shape before the press (the goods screen's 25 has left it already).
      if (ShapeOfRightClick() == kRepairShape)
        gc_Mouse.m_wShape = 0;
      else
        QuickPurchase(static_cast<int>(msg->p2));
      break;
    case 103:
      if (box)
        if (const TGoodsItem* s = m_Stock.Item(static_cast<int>(msg->p1))) {
          int32_t x = 0, y = 0;
          gc_Mouse.GetPos(&x, &y);
          gc_GuiItemInfo.ShowShopItem(s, m_sBuyPercent, x, y);
        }
      break;
    case 203:
      // A second press of the button puts the normal cursor back.
      if (msg->target == m_RepairBtn.m_dwId) gc_Mouse.m_wShape = gc_Mouse.m_wShape != kRepairShape ? kRepairShape : 0;
      break;
    case 800:
      if (msg->p1 == RequestId(kRequestShopSell, 0)) Sale();
      break;
    default:
      break;
  }
}

void BuySell::PurgeImages() {
  // A closed shop keeps its stock here, so PurgeScreenImages calls FreeStock itself.
  if (!m_bOpen) return;
  GuiPanel::PurgeImages();
  FreeStock();
}

// A second call finds nothing left to give back. m_Sold keeps its length, so it can still be
// indexed by slot.
void BuySell::FreeStock() {
  m_Stock.Clear();
  std::fill(m_Sold.begin(), m_Sold.end(), 0);
  m_wKeptSlot = 0;
}
