// The hub's panels, one row each: the screen that takes its slot as the program starts and its
// place in every order of the hub, or none. The table is checked as it builds.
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

namespace GuiPanels {
namespace {

constexpr int kNone = Place::kNone;

// kNone: the order passes the panel by. The message box is initialised with the HUD, not here;
// the yes/no box hears its messages in its own state (7), not through the hub, and is drawn last,
// on top; the item information, the yes/no box and the message box are not purged.
// clang-format off
constexpr PanelRow kRows[] = {
    // slot            screen                  init move dispatch draw close purge
    {kState,           &gc_GuiState,           1,   0,   0,       2,   10,   2},
    {kSystem,          &gc_GuiSystem,          2,   1,   1,       0,   12,   0},
    {kSys,             &gc_GuiSys,             3,   2,   2,       1,   11,   1},
    {kGoods,           &gc_GuiGoods,           4,   3,   3,       5,   4,    3},
    {kEquip,           &gc_Equip,              5,   4,   4,       3,   1,    6},
    {kHorseEquip,      &gc_GuiHorseEquip,      6,   5,   5,       4,   3,    7},
    {kOption,          &gc_GuiOption,          7,   6,   6,       6,   0,    4},
    {kSaveLoad,        &gc_GuiSaveLoad,        8,   7,   7,       7,   9,    5},
    {kItemInfo,        &gc_GuiItemInfoPanel,   9,   8,   9,       12,  8,    kNone},
    {kBuySell,         &gc_BuySell,            10,  9,   8,       8,   2,    8},
    {kYesNo,           &gc_GuiYesNo,           11,  10,  kNone,   14,  13,   kNone},
    {kMessage,         &gc_GuiMessage,         kNone, 11, 10,     13,  14,   kNone},
    {kHorseBuySell,    &gc_GuiHorseBuySell,    13,  12,  11,      9,   5,    9},
    {kSoldierBuySell,  &gc_SoldierBuySell,     14,  13,  12,      10,  6,    10},
    {kSmelt,           &gc_GuiSmelt,           15,  14,  13,      11,  7,    11},
};
// clang-format on
static_assert(!PanelRowsFault(kRows), "the panel rows must give one row per slot and whole orders");

constexpr size_t CountIn(HubOrder o) {
  size_t n = o == HubOrder::kInit ? 2 : 0;
  for (const PanelRow& r : kRows) n += r.At(o) != kNone;
  return n;
}

template <HubOrder o>
constexpr std::array<PanelId, CountIn(o)> Walk() {
  std::array<PanelId, CountIn(o)> ids{};
  if constexpr (o == HubOrder::kInit) {
    ids[kCaptionInitAt] = kCaptionInit;
    ids[kSoundInitAt] = kSoundInit;
  }
  for (const PanelRow& r : kRows)
    if (r.At(o) != kNone) ids[size_t(r.At(o))] = r.id;
  return ids;
}

constexpr auto kInit = Walk<HubOrder::kInit>();
constexpr auto kMove = Walk<HubOrder::kMove>();
constexpr auto kDispatch = Walk<HubOrder::kDispatch>();
constexpr auto kDraw = Walk<HubOrder::kDraw>();
constexpr auto kClose = Walk<HubOrder::kClose>();
constexpr auto kPurge = Walk<HubOrder::kPurge>();

constexpr std::array<GuiPanel*, kPanelCount> DefaultSlots() {
  std::array<GuiPanel*, kPanelCount> s{};
  for (const PanelRow& r : kRows) s[r.id] = r.panel;
  return s;
}

}  // namespace

std::span<const PanelId> InOrder(HubOrder o) {
  switch (o) {
    case HubOrder::kInit: return kInit;
    case HubOrder::kMove: return kMove;
    case HubOrder::kDispatch: return kDispatch;
    case HubOrder::kDraw: return kDraw;
    case HubOrder::kClose: return kClose;
    case HubOrder::kPurge: return kPurge;
  }
  return {};
}

}  // namespace GuiPanels

constinit std::array<GuiPanel*, GuiPanels::kPanelCount> g_PanelSlots = GuiPanels::DefaultSlots();
