/*
 * Shows short texts in a dimmed box for a limited time. ShowLine and ShowTalk fill the label,
 * restart m_DisplayTimer and open the box; OnCommand closes it on a click or when the time is up.
 * GuiMessageEx inherits that path but overrides Close, so that closing only starts a slide, which
 * Tick carries on frame by frame until it clears m_bOpen.
 */
#include "screens/messages/message.h"

#include <algorithm>
#include <cstring>

#include "engine/data/inifile.h"
#include "engine/display/ddraw.h"
#include "engine/display/dirtygrid.h"
#include "engine/shell/gamestate.h"
#include "game/play/game.h"
#include "game/script/scriptrunner.h"
#include "gui/controls/art.h"
#include "screens/panels/screendir.h"

GuiMessage gc_GuiMessage;
GuiMessageEx gc_GuiMessageEx;

namespace {

void DimBox(plat::Rect r, int k) {
  gc_DirtyGrid.Restore(r);
  DimRect(r.left, r.top, r.right, r.bottom, DirectDraw::g_pPixels, DirectDraw::GetScreenWidth(), k);
}

plat::Rect PlayView() { return gc_Game.m_rcView; }

}  // namespace

// GuiMessage

void GuiMessage::Init() {
  GuiPanel::Init();
  SetScreenDir("Message");
  m_Window.Init("Window.ini");
  m_Window.InitFrontChild(m_Label, "Label.ini");
  m_rcBox = LayoutRectOf(m_Window);
  m_sShift = 0;
}

void GuiMessage::ShowLine(const char* text) {
  m_Label.SetText(text);
  m_DisplayTimer.Check(0);
  Open();
}

void GuiMessage::ShowTalk(const char* section) {
  if (!section || !section[0]) return;
  gc_ScriptRunner.SetMapScriptDir();
  TIniFile talk;
  if (!talk.Load("Talk.txt")) return;
  char text[80];
  talk.GetString(section, "1", "", text, sizeof(text));
  m_Label.SetText(text);
  m_DisplayTimer.Check(0);
  Open();
}

void GuiMessage::Move(const TPoint& origin) {
  m_Window.Move(origin);
  m_rcBox = m_Window.m_rcScreen;
}

void GuiMessage::OnCommand(TMessage* msg) {
  if (!m_bOpen) return;
  if (msg->message == 22 && m_Window.HitTest(static_cast<int32_t>(msg->p1), static_cast<int32_t>(msg->p2))) Close();
  if (m_DisplayTimer.Check(kShowMs)) Close();
}

void GuiMessage::Draw() {
  if (!m_bOpen) return;
  int shift = 0;
  if (gc_Game.m_bWideScreen) {
    const plat::Rect view = PlayView();
    // The shift here is zero or negative, so the box can only move up: a bottom of 610 in a view
    // that ends at 600 gives -10.
    if (m_Window.m_rcScreen.bottom >= view.bottom) shift = view.bottom - m_Window.m_rcScreen.bottom;
  } else if (GameState == GS_PANEL) {
    shift = 599 - m_rcBox.bottom;
  }
  m_sShift = static_cast<int16_t>(shift);
  m_Label.m_sOffsetY = m_sShift;
  DimBox(plat::Rect{m_rcBox.left, m_rcBox.top + m_sShift, m_rcBox.right, m_rcBox.bottom + m_sShift}, 15);
  m_Window.Paint();
}

// GuiMessageEx

void GuiMessageEx::Init() {
  GuiPanel::Init();
  SetScreenDir("MessageEx");
  m_Window.Init("Window.ini");
  m_rcBox = LayoutRectOf(m_Window);
  m_sShift = 0;
  m_byPhase = kClosed;
  m_nSpeed = 2;
}

void GuiMessageEx::Show(const char* text) {
  ShowLine(text);
  m_byPhase = kSlidingIn;
  m_rcBox.top = -m_Window.m_nHeight;
  m_rcBox.bottom = 0;
  m_nSpeed = 6;
  const int n = static_cast<int>(std::strlen(m_Label.m_szText));
  m_Label.m_nWidth = 20;
  m_Label.m_nLeft = m_Window.m_rcScreen.left + m_Window.m_nWidth / 2 - 10;
  // Measured from the box's top, which Draw adds. A window 400 high and a text of 10 bytes give
  // 200 - 50 = 150; a text too long to centre starts at 0.
  m_Label.m_nTop = std::max(m_Window.m_nHeight / 2 - 5 * n, 0);
  m_Label.m_nHeight = 20 * n;
}

int GuiMessageEx::Close() {
  m_byPhase = kSlidingOut;
  return 1;
}

void GuiMessageEx::Tick() {
  if (!m_bOpen) return;
  if (m_byPhase == kSlidingIn) {
    const int top = m_Window.m_nTop;
    if (m_rcBox.top < top) {
      m_rcBox.top += m_nSpeed;
      m_rcBox.bottom += m_nSpeed;
      if (m_rcBox.top <= top) {
        m_nSpeed += 8;
        return;
      }
      // With a height of 100 and a layout top of 40, the box's top goes from -100 to -94, -80,
      // -58, -28, 10 and 56; the 16 pixels past 40 are then taken off both edges.
      m_rcBox.bottom -= m_rcBox.top - top;
      m_rcBox.top = top;
    }
    m_byPhase = kShown;
    // Restarted on arrival, so that the time spent sliding in does not count towards the 8
    // seconds.
    m_DisplayTimer.Check(0);
    m_nSpeed += 8;
  } else if (m_byPhase == kSlidingOut) {
    if (m_rcBox.bottom > 0) {
      // The speed gained on the way in is given up at the same rate: after the slide traced above
      // it is 54, and a bottom of 140 goes to 86, 40, 2 and then below 0, which ends the slide.
      m_rcBox.top -= m_nSpeed;
      m_rcBox.bottom -= m_nSpeed;
      if (m_rcBox.bottom >= 0) {
        m_nSpeed -= 8;
        return;
      }
      m_rcBox.bottom = 0;
    }
    m_byPhase = kClosed;
    m_bOpen = 0;
    m_nSpeed -= 8;
  }
}

void GuiMessageEx::Draw() {
  if (!m_bOpen) return;
  // The top is held at 0 because rows above the screen have no pixels to dim.
  DimBox(plat::Rect{m_rcBox.left, std::max(m_rcBox.top, 0) + m_sShift, m_rcBox.right, m_rcBox.bottom + m_sShift}, 15);
  plat::Rect saved;
  DirectDraw::GetClipRect(&saved);
  DirectDraw::SetClipRect(PlayView());
  GuiArt().TextLine(20, 20, 600);
  GuiArt().TextErect(20, m_Window.m_Color, m_Label.m_nLeft, m_rcBox.top + m_Label.m_nTop, m_Label.m_szText);
  DirectDraw::SetClipRect(saved);
}
