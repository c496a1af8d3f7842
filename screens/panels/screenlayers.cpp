#include "screens/panels/screenlayers.h"

#include "engine/shell/gamestate.h"
#include "screens/hud/partnercolumn.h"
#include "screens/option/optionscreen.h"
#include "screens/shops/buysell.h"
#include "screens/boxes/selection.h"
#include "screens/boxes/yesno.h"
#include "screens/hud/hud.h"
#include "screens/hud/timer.h"
#include "screens/panels/panels.h"

namespace {

void PauseTimer() { gc_Timer.Pause(); }

// Panels entered from another state come up over that state's last frame of the world.
void EnterPanels() {
  PauseTimer();
  if (GameState != GS_PANEL && GameState != GS_YESNO) GuiPanels::FreezeWorld(GameState);
}

}  // namespace

void PurgeScreenImages() {
  GuiPanels::PurgeImages();
  GuiHud::PurgeImages();
  // A shop left through the tab bar's Restore keeps its stock: its goods are given back now,
  // before the libraries that hold their pictures end with the program.
  gc_BuySell.FreeStock();
}

void PanelFrame() {
  GuiPanels::Update();
  GuiPanels::DrawFrame();
}

void YesNoFrame() {
  gc_GuiYesNo.Tick();
  gc_GuiYesNo.RenderFrame();
}

void SelectionFrame() {
  gc_GuiSelection.Tick();
  gc_GuiSelection.RenderFrame();
}

void InstallScreenLayers(TGameLayers& layers) {
  FillGameLayer(layers, layers.startup.hudInitAll, GuiHud::InitAll);
  FillGameLayer(layers, layers.startup.panelsInitAll, GuiPanels::InitAll);
  FillGameLayer(layers, layers.startup.purgeScreenImages, PurgeScreenImages);
  FillGameLayer(layers, layers.options.refreshScreen, [] { gc_GuiOption.Refresh(); });
  for (int s : {GS_MOVIE, GS_SELECTION}) FillGameLayer(layers, layers.states[s].enter, PauseTimer);
  for (int s : {GS_PANEL, GS_YESNO}) FillGameLayer(layers, layers.states[s].enter, EnterPanels);
  FillGameLayer(layers, layers.states[GS_PANEL].frame, PanelFrame);
  FillGameLayer(layers, layers.states[GS_YESNO].frame, YesNoFrame);
  FillGameLayer(layers, layers.states[GS_SELECTION].frame, SelectionFrame);
}
