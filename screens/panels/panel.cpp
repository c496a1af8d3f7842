/*
 * Supplies the default behaviour that screens override, with m_bOpen deciding whether Draw,
 * HitTest and Dispatch do anything. For a screen that runs its own frames, Tick drains the message
 * queue through Dispatch into OnCommand, and RenderFrame then paints the result.
 */
#include "screens/panels/panel.h"

#include "engine/display/ddraw.h"
#include "engine/shell/gamemain.h"
#include "engine/shell/gamestate.h"
#include "engine/sound/music.h"
#include "game/play/game.h"

void GuiPanel::Init() { m_bOpen = 0; }

int GuiPanel::Open() {
  if (m_bOpen) return 0;
  m_bOpen = 1;
  return 1;
}

int GuiPanel::Close() {
  if (!m_bOpen) return 0;
  m_bOpen = 0;
  return 1;
}

void GuiPanel::Draw() {
  if (m_bOpen) m_Window.Paint();
}

void GuiPanel::Tick() {
  gc_Game.Enter();
  PollInput();
  PumpInput();
  gc_Music.Update();
}

// A closed panel still empties the queue, as Dispatch drops what it is given.
void GuiPanel::PumpInput() {
  TMessage m;
  while (gc_MsgQueue.Pop(&m)) Dispatch(&m);
}

void GuiPanel::Move(const TPoint& origin) { m_Window.Move(origin); }

void GuiPanel::Dispatch(TMessage* msg) {
  if (!m_bOpen) return;
  m_Window.Dispatch(msg);
  // Called even if the window's Dispatch has just closed the panel, so an override that needs it
  // open must test m_bOpen itself.
  OnCommand(msg);
}

void GuiPanel::OnCommand(TMessage*) {}

void GuiPanel::RenderFrame() {
  DirectDraw::Clear(0);
  DirectDraw::SetClipRect(gc_Game.m_rcView);
  // A failed lock skips only the painting; the frame is still presented.
  if (DirectDraw::Lock(nullptr)) {
    m_Window.Paint();
    gc_Mouse.Draw();
    DirectDraw::Unlock();
  }
  UpdateClipperWindow();
  DirectDraw::Present();
}

int GuiPanel::HitTest(int x, int y) { return m_bOpen ? m_Window.HitTest(x, y) : 0; }

void GuiPanel::PurgeImages() {
  if (m_bOpen) m_Window.PurgeAll();
}

plat::Rect LayoutRectOf(const TvWindow& w) {
  return plat::Rect{w.m_nLeft, w.m_nTop, w.m_nLeft + w.m_nWidth, w.m_nTop + w.m_nHeight};
}
