// What the controls need of the screens above them, filled by the screens at start-up. An empty
// entry acts as described.
#pragma once

#include "engine/input/mouse.h"

struct TGuiHooks {
  // The top-left corner of the panel origin (GuiPanels), from which a list box places itself
  // again after showing other rows. Empty: (0, 0).
  void (*GetPanelOrigin)(TPoint* out) = nullptr;
};
extern TGuiHooks gc_GuiHooks;

// The panel origin's corner through the entry.
TPoint PanelOrigin();
