/*
 * Asks one question and gives the answer through the message queue instead of a return value. Open
 * stores the request id that OnCommand later posts back, so the asker can tell its own answer from
 * others. The dimmed area m_rcBox follows the root window: Init takes it from the layout and Move
 * replaces it with the screen rectangle.
 */
#include "screens/boxes/yesno.h"

#include "engine/display/ddraw.h"
#include "engine/display/dirtygrid.h"
#include "engine/shell/gamestate.h"
#include "engine/sound/music.h"
#include "screens/boxes/fit.h"
#include "screens/panels/panels.h"
#include "screens/panels/screendir.h"

GuiYesNo gc_GuiYesNo;

void GuiYesNo::Init() {
  GuiPanel::Init();
  SetScreenDir("YesNo");
  m_Window.Init("Window.ini");
  m_Window.InitFrontChild(m_Label, "Label.ini");
  m_Window.InitFrontChild(m_BtnYes, "BtnYes.ini");
  m_Window.InitFrontChild(m_BtnNo, "BtnNo.ini");
  m_rcBox = LayoutRectOf(m_Window);
}

void GuiYesNo::Open(uint32_t requestId, const char* text) {
  m_dwRequestId = requestId;
  gc_Mouse.SuspendDrag();
  m_Label.SetText(text);
  SetGameState(GS_YESNO);
  GuiPanel::Open();
}

void GuiYesNo::CenterAt(int x, int y) {
  // The half is rounded down: a width of 201 centred on 400 gives a left of 300, which FitInto may
  // still shift.
  m_Window.m_nLeft = x - m_Window.m_nWidth / 2;
  m_Window.m_nTop = y - m_Window.m_nHeight / 2;
  const plat::Rect origin = GuiPanels::Origin();
  FitInto(m_Window, origin);
  // Needed after the layout place changes, since Draw dims m_rcBox and only Move brings that up to
  // date.
  Move(TPoint{origin.left, origin.top});
}

void GuiYesNo::Move(const TPoint& origin) {
  m_Window.Move(origin);
  m_rcBox = m_Window.m_rcScreen;
}

void GuiYesNo::Tick() {
  PollInput();
  PumpInput();
  gc_Music.Update();
}

void GuiYesNo::PumpInput() {
  TMessage m;
  while (m_bOpen && gc_MsgQueue.Pop(&m)) Dispatch(&m);
}

void GuiYesNo::RenderFrame() { GuiPanels::DrawFrame(); }

void GuiYesNo::Draw() {
  if (!m_bOpen) return;
  // Dimming comes before Paint; the other way round it would darken the question and its buttons
  // too.
  DimRect(m_rcBox.left, m_rcBox.top, m_rcBox.right, m_rcBox.bottom, DirectDraw::g_pPixels, DirectDraw::GetScreenWidth(),
          4);
  m_Window.Paint();
}

void GuiYesNo::OnCommand(TMessage* msg) {
  if (msg->message == 203 && msg->target == m_BtnYes.m_dwId) {
    Close();
    ReturnToPreviousState();
    gc_Mouse.ResumeDrag();
    gc_MsgQueue.Post(0, 800, m_dwRequestId);
  } else if (msg->message == 203 && msg->target == m_BtnNo.m_dwId) {
    gc_MsgQueue.Post(0, 801, m_dwRequestId);
    gc_Mouse.ResumeDrag();
    Close();
    ReturnToPreviousState();
  } else if (msg->message == 12 && msg->p1 == 1) {
    Close();
    gc_Mouse.ResumeDrag();
    gc_MsgQueue.Post(0, 801, m_dwRequestId);
    ReturnToPreviousState();
  }
}
