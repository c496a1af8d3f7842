// Where each panel screen takes its slot in the hub: one line each.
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

}  // namespace

constinit std::array<GuiPanel*, GuiPanels::kPanelCount> g_PanelSlots = DefaultSlots();
