// The hub's panels, each described once (panelslots.cpp): its slot as the program starts and its
// place in each of the orders the hub walks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "screens/panels/panels.h"

extern std::array<GuiPanel*, GuiPanels::kPanelCount> g_PanelSlots;

namespace GuiPanels {

// The orders the hub walks its panels in.
enum class HubOrder : uint8_t { kInit, kMove, kDispatch, kDraw, kClose, kPurge };
inline constexpr int kHubOrders = 6;

// A panel's place in one order, from 0, or kNone when the order passes it by. It has no default:
// a row that says nothing for an order does not build.
struct Place {
  static constexpr int kNone = -1;
  int8_t at;
  constexpr Place(int n) : at(static_cast<int8_t>(n)) {}
};

// A panel: its slot, the screen that takes it and its place in each order.
struct PanelRow {
  PanelId id;
  GuiPanel* panel;
  Place init, move, dispatch, draw, close, purge;

  constexpr int At(HubOrder o) const {
    const Place places[kHubOrders] = {init, move, dispatch, draw, close, purge};
    return places[static_cast<int>(o)].at;
  }
};

// GuiCaption and GuiSound are initialised with the panels but have no slot: the init order gives
// them as these two ids, in the places that kCaptionInitAt and kSoundInitAt hold for them.
inline constexpr PanelId kCaptionInit = static_cast<PanelId>(kPanelCount);
inline constexpr PanelId kSoundInit = static_cast<PanelId>(kPanelCount + 1);
inline constexpr int kCaptionInitAt = 0, kSoundInitAt = 12;

// What is wrong with a table of rows, null when nothing is: one row per slot in the slots' order,
// and in each order every place from 0 up taken by exactly one row (or the caption or the sound).
constexpr const char* PanelRowsFault(std::span<const PanelRow> rows) {
  if (rows.size() != size_t(kPanelCount)) return "not one row per slot";
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].id != static_cast<int>(i)) return "a row out of its slot's place";
  for (int o = 0; o < kHubOrders; ++o) {
    const HubOrder order = static_cast<HubOrder>(o);
    const bool init = order == HubOrder::kInit;
    int places = init ? 2 : 0;
    for (const PanelRow& r : rows) {
      if (r.At(order) < Place::kNone) return "a place below none";
      places += r.At(order) != Place::kNone;
    }
    for (int at = 0; at < places; ++at) {
      int taken = init ? (at == kCaptionInitAt) + (at == kSoundInitAt) : 0;
      for (const PanelRow& r : rows) taken += r.At(order) == at;
      if (taken != 1) return taken ? "two panels in one place of an order" : "an order with a gap";
    }
  }
  return nullptr;
}

// The panels of an order, first to last.
std::span<const PanelId> InOrder(HubOrder o);

}  // namespace GuiPanels
