/*
 * Keeps the one hook table and asks the screens through it.
 */
#include "gui/controls/hooks.h"

TGuiHooks gc_GuiHooks;

TPoint PanelOrigin() {
  TPoint p;
  if (gc_GuiHooks.GetPanelOrigin) gc_GuiHooks.GetPanelOrigin(&p);
  return p;
}
