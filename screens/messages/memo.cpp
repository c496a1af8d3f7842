/*
 * Keeps the list of notes, its scroll bar and the window's place in step. Each change of the list
 * sets the bar's range from the line count, and the bar's 301 message in turn picks the list's top
 * line. A drag spans three messages: the press stores the grab offset, moves use it and the
 * release ends it.
 */
#include "screens/messages/memo.h"

#include "engine/data/inifile.h"
#include "engine/data/paths.h"
#include "engine/display/ddraw.h"
#include "game/play/game.h"

GuiMemo gc_GuiMemo;

void GuiMemo::Init() {
  GuiPanel::Init();
  SetDataDir("\\ini\\ui\\memo");
  m_Window.Init("Window.ini");
  m_Window.InitFrontChild(m_Memo, "Memo.ini");
  m_Window.InitFrontChild(m_ScrollBar, "ScrollBar.ini");
  m_bDragging = 0;
}

void GuiMemo::AddMemo(const char* text) {
  m_Memo.AddText(text);
  m_ScrollBar.SetRange(0, m_Memo.m_Lines.Count());
}

void GuiMemo::ClearMemo() {
  m_Memo.Clear();
  m_ScrollBar.SetRange(0, 0);
}

int GuiMemo::Save(const char* path) const { return m_Memo.m_Lines.Save(path); }

int GuiMemo::Load(const char* path) {
  const int ok = m_Memo.m_Lines.Load(path);
  // Set after a failed load too, so that the range matches whatever the list then holds.
  m_ScrollBar.SetRange(0, m_Memo.m_Lines.Count());
  return ok;
}

void GuiMemo::CheckSaved(const std::string& dir) {
  // Only the reading matters here: ini is dropped on return and the notes in the window stay
  // untouched.
  TIniFile ini;
  ini.LoadPackedFilled((dir + "\\Memo.txt").c_str());
}

void GuiMemo::OnCommand(TMessage* msg) {
  const int x = static_cast<int32_t>(msg->p1), y = static_cast<int32_t>(msg->p2);
  switch (msg->message) {
    case 22:
      if (HitTest(x, y)) {
        m_sGrabX = static_cast<int16_t>(x - m_Window.m_nLeft);
        m_sGrabY = static_cast<int16_t>(y - m_Window.m_nTop);
        m_bDragging = 1;
      }
      break;
    case 21: m_bDragging = 0; break;
    case 27: {
      if (!m_bDragging || m_ScrollBar.HitTest(x, y)) break;
      const plat::Rect full = gc_Game.m_rcFull;
      TvWindow& w = m_Window;
      // Pressed at 130 with the window at 100, the offset is 30, so a move to 150 puts the window
      // at 120.
      w.m_nLeft = x - m_sGrabX;
      w.m_nTop = y - m_sGrabY;
      const int width = DirectDraw::GetScreenWidth(), height = DirectDraw::GetScreenHeight();
      if (w.m_nLeft < full.left)
        w.m_nLeft = full.left;
      else if (w.m_nLeft + w.m_nWidth >= width)
        w.m_nLeft = width - w.m_nWidth - 1;
      if (w.m_nTop < full.top)
        w.m_nTop = full.top;
      else if (w.m_nTop + w.m_nHeight >= height)
        w.m_nTop = height - w.m_nHeight - 1;
      Move(TPoint{full.left, full.top});
      break;
    }
    case 301:
      if (msg->target == m_ScrollBar.m_dwId) {
        m_Memo.SetTopLine(x);
        Move(TPoint{});
      }
      break;
    default: break;
  }
}
