// The hub's slots as the program starts: every panel screen in its own slot.
#pragma once

#include <array>

#include "screens/panels/panels.h"

extern std::array<GuiPanel*, GuiPanels::kPanelCount> g_PanelSlots;
