// GuiPanel: the base of the game screens. A screen is one global object holding an open flag and
// a root window under which it links its controls (members of the same object); it is built once
// by Init, opened and closed any number of times, and only an open screen draws and hears
// messages. The modal boxes run their own frames through Tick and RenderFrame.
#pragma once

#include <cstdint>

#include "engine/input/mouse.h"
#include "engine/input/msgqueue.h"
#include "gui/controls/window.h"

class GuiPanel {
 public:
  GuiPanel() = default;
  virtual ~GuiPanel() = default;
  GuiPanel(const GuiPanel&) = delete;
  GuiPanel& operator=(const GuiPanel&) = delete;

  // Closed; a screen builds its control tree here (data directory, Window.ini, the controls as
  // front children in painting order).
  virtual void Init();
  // 0 when already open; else open and 1.
  virtual int Open();
  // 1 when it was open (now closed); else 0.
  virtual int Close();
  // While open, the root window's Paint.
  virtual void Draw();
  // One frame of input of a screen that runs on its own: the play view recomputed (TGame::Enter),
  // PollInput, PumpInput, the music stream's update.
  virtual void Tick();
  // Every waiting message through Dispatch.
  virtual void PumpInput();
  // The root window moved to the origin.
  virtual void Move(const TPoint& origin);
  // While open: the root window's Dispatch, then OnCommand.
  virtual void Dispatch(TMessage* msg);
  // The screen's reactions to its controls' messages; nothing here.
  virtual void OnCommand(TMessage* msg);
  // One drawn frame of a screen that runs on its own: the clip rectangle cleared, then clipped to
  // the play view, the root window and the cursor into the locked back buffer, presented.
  virtual void RenderFrame();
  // While open, the root window's HitTest; else 0.
  virtual int HitTest(int x, int y);
  // While open, the decoded images of the whole tree dropped (decoded again at the next draw);
  // screens that hold pictures of their own drop those too.
  virtual void PurgeImages();

  int IsOpen() const { return m_bOpen != 0; }

  uint32_t m_bOpen = 0;
  TvWindow m_Window;
};

// The root window's rectangle from its layout values: left, top, left + width, top + height.
plat::Rect LayoutRectOf(const TvWindow& w);
