// GuiYesNo: the modal yes/no question over the panel screens (game state 7). The screen that asks
// passes a request id and learns the answer from message 800 (yes) or 801 (no) carrying that id.
// A carried item is put aside while the box is open.
#pragma once

#include <cstdint>

#include "gui/controls/button.h"
#include "gui/controls/simple.h"
#include "screens/panels/panel.h"

class GuiYesNo : public GuiPanel {
 public:
  // <Set>\<Gui>\YesNo: Window.ini, then Label.ini, BtnYes.ini and BtnNo.ini as front children;
  // the dimmed box is the root's layout rectangle.
  void Init() override;
  using GuiPanel::Open;
  // The request id kept, the carried item put aside, the question shown, game state 7, open.
  void Open(uint32_t requestId, const char* text);
  // The root's layout place centred on (x, y), kept inside the panel origin (a negative place
  // becomes the origin's left or top), then moved to the panel origin.
  void CenterAt(int x, int y);
  // The root moved; the box becomes its screen rectangle.
  void Move(const TPoint& origin) override;
  // PollInput, PumpInput, the music stream's update.
  void Tick() override;
  // While open, the waiting messages through Dispatch; those behind the one that closed the box
  // stay queued.
  void PumpInput() override;
  // The panels' frame (GuiPanels::DrawFrame), which draws this box on top.
  void RenderFrame() override;
  // While open: the box dimmed, then the root's Paint.
  void Draw() override;
  // BtnYes: 800; BtnNo or the Esc key: 801; each with the request id, the box closed, the
  // carried item back and the previous game state.
  void OnCommand(TMessage* msg) override;

  TvLabel m_Label;
  TvTrackBtn m_BtnYes, m_BtnNo;
  uint32_t m_dwRequestId = 0;
  plat::Rect m_rcBox;
};

extern GuiYesNo gc_GuiYesNo;
