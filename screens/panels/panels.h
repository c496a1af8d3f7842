// GuiPanels: the hub of the full-screen panels shown in game state 5 over the frozen world (goods,
// equipment, state, system menus, options, save and load, shops, smelting, item information, the
// yes/no box and the message box). It initialises them, moves them together to the panel origin,
// hands every message to all of them, opens the combinations that belong together, closes them
// all and runs the state's update and drawn frame.
//
// Each panel sits in a slot of the hub (a screen takes its slot in panelslots.cpp); an empty slot
// is a panel that is never open. What the hub asks of a particular screen beyond GuiPanel's
// operations (its shop mode, its values shown again, ...) it asks that screen directly.
#pragma once

#include <cstdint>

#include "engine/input/msgqueue.h"
#include "platform/rect.h"

class GuiPanel;

namespace GuiPanels {

// The slots; each panel's row (panelslots.cpp) gives its screen and its place in every order.
enum PanelId : int {
  kState,
  kSystem,
  kSys,
  kGoods,
  kEquip,
  kHorseEquip,
  kOption,
  kSaveLoad,
  kItemInfo,
  kBuySell,
  kYesNo,
  kMessage,
  kHorseBuySell,
  kSoldierBuySell,
  kSmelt,
  kPanelCount,
};

// The panel of a slot, null when empty (or for a number outside the slots).
GuiPanel* Panel(int id);

// Init of GuiCaption, GuiState, GuiSystem, GuiSys, GuiGoods, Equip, GuiHorseEquip, GuiOption,
// GuiSaveLoad, GuiItemInfo, BuySell, GuiYesNo, GuiSound, GuiHorseBuySell, SoldierBuySell,
// GuiSmelt, in this order; once, by the engine's start-up.
void InitAll();
// The panel origin = rect; every panel but GuiCaption and GuiSound moved to its top-left.
void MoveAll(const plat::Rect& rect);
plat::Rect Origin();
// The message through every panel (each acts only while open) in the fixed order, then the hub's
// own OnCommand and OnKey, whatever is open.
void DispatchAll(TMessage* msg);
// 1000 goods changed: the goods screen's quick slots and the smelting screen refreshed; 100 item
// picked: OnItemPicked; 105 drag ended: CancelDrag; 1002 values changed: RefreshState.
void OnCommand(TMessage* msg);
// A key press of Scroll Lock (70): a snapshot of the screen.
void OnKey(TMessage* msg);
// While the mouse carries a picture: the pick-up sound.
void OnItemPicked();
// While the mouse carries a picture (or the held slot's item in a drag put aside): the drag
// cancelled (CancelCarried: the item back where it came from, the carried fields cleared, the
// source's held flag 0), and for a picture the put-down sound.
void CancelDrag();
// The player's skill points kept within their bounds; the state, equipment and option screens
// show the values again.
void RefreshState();
// The panel origin cleared to black, a carried item dropped, every panel closed; 1 when any was
// open.
int CloseAll();
// The decoded images of every open panel's tree dropped.
void PurgeImages();
// Every waiting message through DispatchAll.
void PumpInput();

// Game state 5: one update (the frame time, input, messages, a script step, the music) and one
// drawn frame (the open panels over the frozen world, the cursor, the fade).
void Update();
void DrawFrame();
// The panels draw over the world as it was when they came up, never over their own frames: each
// frame starts from that world, so that nothing the pointer, a carried item, a knob, a tip, a box
// or a closed panel left in a frame before stays on the screen. The save and load screen and the
// soldier shop cover the whole screen: they are cleared and drawn once a frame. The see-through
// parts of the others show the look they settle on when drawn over themselves again and again
// (worked out again whenever the panels draw differently, and kept while they draw the same).
//
// FreezeWorld: the world the panels come up over: for a state that shows the world (ShowsWorld)
// its world drawn at rest as they come up (WorldFrame::DrawAtRest: the map, the people and the
// HUD's bars as they stand, dimmed while fading, without tips, boxes, lines or the pointer), so
// a map loaded just before shows; black after the title (which fades out before); else the back
// buffer as the next frame finds it. Entering the panel or yes/no state from any other state
// freezes it. ForgetWorld drops it (the title does, so that no frame of a game it left comes
// back under its panels).
void FreezeWorld(int32_t leaving);
void ForgetWorld();

// How many times the open panels have been drawn since the program began (for the tests).
int PanelDraws();

// The open combinations (the caller enters game state 5 and calls MoveAll first).
void OpenGoodsScreen();
void OpenStateScreen();
void CloseStateScreen();
void ToggleLoadScreen();
void OpenOption();
void OpenShop();
void OpenSmelt();
void OpenHorseShop();
void OpenSoldierShop();

// The fade off: the dimmed flag cleared, FadeLum 31, the weather at full brightness.
void FadeOff();

}  // namespace GuiPanels
