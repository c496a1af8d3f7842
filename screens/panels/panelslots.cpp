// Where each panel screen takes its slot in the hub (and fills g_PanelCalls, the hub's calls that
// are its own, when it has any): one line each, as the screens are built.
#include "screens/panels/panelslots.h"

#include "screens/boxes/yesno.h"
#include "screens/goods/equip.h"
#include "screens/goods/goods.h"
#include "screens/goods/iteminfo.h"
#include "screens/messages/message.h"
#include "screens/option/optionscreen.h"
#include "screens/shops/buysell.h"
#include "screens/shops/horseequip.h"
#include "screens/shops/horseshop.h"
#include "screens/shops/smelt.h"
#include "screens/shops/soldiershop.h"
#include "screens/state/statescreen.h"
#include "screens/system/saveload.h"
#include "screens/system/systemscreens.h"

namespace {

constexpr std::array<GuiPanel*, GuiPanels::kPanelCount> DefaultSlots() {
  std::array<GuiPanel*, GuiPanels::kPanelCount> s{};
  s[GuiPanels::kGoods] = &gc_GuiGoods;
  s[GuiPanels::kEquip] = &gc_Equip;
  s[GuiPanels::kItemInfo] = &gc_GuiItemInfoPanel;
  s[GuiPanels::kYesNo] = &gc_GuiYesNo;
  s[GuiPanels::kMessage] = &gc_GuiMessage;
  s[GuiPanels::kState] = &gc_GuiState;
  s[GuiPanels::kOption] = &gc_GuiOption;
  s[GuiPanels::kSystem] = &gc_GuiSystem;
  s[GuiPanels::kSys] = &gc_GuiSys;
  s[GuiPanels::kSaveLoad] = &gc_GuiSaveLoad;
  s[GuiPanels::kHorseEquip] = &gc_GuiHorseEquip;
  s[GuiPanels::kHorseBuySell] = &gc_GuiHorseBuySell;
  s[GuiPanels::kBuySell] = &gc_BuySell;
  s[GuiPanels::kSoldierBuySell] = &gc_SoldierBuySell;
  s[GuiPanels::kSmelt] = &gc_GuiSmelt;
  return s;
}

void StateValues() { gc_GuiState.RefreshValues(); }
void OptionValues() { gc_GuiOption.Refresh(); }
void GoodsShopMode(int on) { gc_GuiGoods.SetBesideShop(on); }
void GoodsQuickSlots() { gc_GuiGoods.RefreshQuickSlots(); }
void EquipValues() { gc_Equip.RefreshValues(); }
void SystemButtons(int enabled) { gc_GuiSystem.SetFull(enabled); }
void SystemStatePage() { gc_GuiSystem.MarkStatePage(); }
void SaveLoadRelease() { gc_GuiSaveLoad.PurgeImages(); }
void SaveLoadLoadMode() { gc_GuiSaveLoad.SetMode(0); }
void SaveLoadReload() { gc_GuiSaveLoad.ReloadPreview(); }
void HorseEquipValues() { gc_GuiHorseEquip.Refresh(); }
void HorseEquipOpenShop() { gc_GuiHorseEquip.OpenBeside(); }
void SmeltRefresh() { gc_GuiSmelt.RefreshMoney(); }
void ShopLoad(const char* file, int canSell) {
  gc_BuySell.m_bCanSell = canSell ? 1 : 0;
  gc_BuySell.Load(file);
}
void HorseShopLoad(const char* file) { gc_GuiHorseBuySell.Load(file); }
void SoldierShopLoad(const char* file) { gc_SoldierBuySell.LoadSoldier(file); }
void DragCancelled() { gc_BuySell.TakeBackCarried(); }

constexpr TPanelCalls DefaultCalls() {
  TPanelCalls c{};
  c.stateValues = StateValues;
  c.optionValues = OptionValues;
  c.goodsShopMode = GoodsShopMode;
  c.goodsQuickSlots = GoodsQuickSlots;
  c.equipValues = EquipValues;
  c.systemButtons = SystemButtons;
  c.systemStatePage = SystemStatePage;
  c.saveLoadReleaseSlots = SaveLoadRelease;
  c.saveLoadLoadMode = SaveLoadLoadMode;
  c.saveLoadReadSlots = SaveLoadReload;
  c.horseEquipValues = HorseEquipValues;
  c.horseEquipOpenShop = HorseEquipOpenShop;
  c.smeltRefresh = SmeltRefresh;
  c.shopLoad = ShopLoad;
  c.horseShopLoad = HorseShopLoad;
  c.soldierShopLoad = SoldierShopLoad;
  c.dragCancelled = DragCancelled;
  return c;
}

}  // namespace

constinit std::array<GuiPanel*, GuiPanels::kPanelCount> g_PanelSlots = DefaultSlots();

// The hub's calls on the screens of these slots, each screen's entries filled beside its slot.
constinit TPanelCalls g_PanelCalls = DefaultCalls();
