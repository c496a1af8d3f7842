/*
 * Keeps the option texts, a bit mask of those set and the number of rows, and turns cursor and
 * button messages into a result. The texts come in through SetOption or LoadTalk; cancelling has
 * to be allowed after LoadTalk, which clears the box first, and Run comes last. Tick then feeds
 * the queue to OnCommand until a button closes the box. Hover and choice are counted differently:
 * m_sHovered from 0 with -1 for none, m_sResult from 1 with 0 for none. Closing frees the texts
 * but leaves m_sResult to be read.
 */
#include "screens/boxes/selection.h"

#include <cstdio>

#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "engine/display/dirtygrid.h"
#include "engine/display/draw16.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/gamemain.h"
#include "engine/shell/gamestate.h"
#include "engine/sound/music.h"
#include "game/play/game.h"
#include "game/script/scriptrunner.h"
#include "gui/controls/art.h"
#include "screens/boxes/fit.h"
#include "screens/panels/screendir.h"

GuiSelection gc_GuiSelection;

namespace {

// The shown number is one more than the index: option 0 with the text "Go" becomes "1-Go".
std::string Numbered(int n, const char* text) {
  char prefix[16];
  std::snprintf(prefix, sizeof(prefix), "%d-", n + 1);
  return prefix + std::string(text);
}

}  // namespace

void GuiSelection::Init() {
  GuiPanel::Init();
  SetScreenDir("Selection");
  m_Window.Init("Window.ini");
  m_Window.InitFrontChild(m_BtnYes, "BtnYes.ini");
  m_Window.InitFrontChild(m_BtnNo, "BtnNo.ini");
  m_sResult = 0;
  m_bRunning = 0;
  m_sCount = 0;
  m_bCancelForbidden = 0;
  m_sCancelValue = 0;
  m_bySet = 0;
  for (std::string& o : m_Options) o.clear();
  TIniFile ini;
  // On failure the text offsets keep the values they had, and the buttons are already attached.
  if (!ini.Load("Window.ini")) {
    DebugLog("Equip::Init Open Window.ini Error");
    return;
  }
  ReadIniIntIn(ini, "Text", "Left", 0, m_sTextLeft);
  ReadIniIntIn(ini, "Text", "Top", 0, m_sTextTop);
}

void GuiSelection::Clear() {
  m_sCount = 0;
  m_bySet = 0;
  m_sResult = 0;
  m_bRunning = 0;
  m_sHovered = -1;
  EnableCancel(1, 0);
}

// When cancelling is forbidden the value is ignored and the earlier m_sCancelValue stays.
void GuiSelection::EnableCancel(int forbid, int value) {
  m_bCancelForbidden = static_cast<uint32_t>(forbid);
  if (forbid) {
    m_BtnNo.m_bEnabled = 0;
  } else {
    m_BtnNo.m_bEnabled = 1;
    m_sCancelValue = static_cast<int16_t>(value);
  }
}

// With options 0, 1 and 3 set the mask is 11 and two rows count; setting option 2 makes it 15 and
// the count 4.
void GuiSelection::MarkSet(int n) {
  m_bySet = static_cast<uint8_t>(m_bySet | 1u << n);
  // Only a run of options from the first can be drawn and chosen: a row is never shown for an
  // option that is not there, however the calls came.
  m_sCount = 0;
  while (m_sCount < kOptions && (m_bySet >> m_sCount & 1u)) ++m_sCount;
}

void GuiSelection::SetOption(int n, const char* text) {
  if (n < 0 || n >= kOptions || !text || !text[0]) return;
  m_Options[n] = Numbered(n, text);
  MarkSet(n);
}

void GuiSelection::LoadTalk(const char* section) {
  if (!section || !section[0]) return;
  Clear();
  // Must come before the load, which names Talk.txt without a path.
  gc_ScriptRunner.SetMapScriptDir();
  TIniFile talk;
  if (!talk.Load("Talk.txt")) {
    DebugLog("Open file <Talk.txt> error");
    return;
  }
  // A gap in the keys ends the rows: with only "1" and "3" present, the third text is stored but
  // one row is shown.
  for (int i = 0; i < kOptions; ++i) {
    m_Options[i].clear();
    char key[8], text[30];
    std::snprintf(key, sizeof(key), "%d", i + 1);
    if (talk.Lookup(section, key, text, sizeof(text)) && text[0]) {
      m_Options[i] = Numbered(i, text);
      MarkSet(i);
    }
  }
}

const char* GuiSelection::Option(int n) const {
  return n >= 0 && n < kOptions && !m_Options[n].empty() ? m_Options[n].c_str() : nullptr;
}

void GuiSelection::FitToView() {
  const plat::Rect full = gc_Game.m_rcFull;
  FitInto(m_Window, full);
  Move(TPoint{full.left, full.top});
}

void GuiSelection::Run(uint32_t requestId) {
  m_dwRequestId = requestId;
  gc_Mouse.SuspendDrag();
  // Undone by ReturnToPreviousState when OnCommand closes the box.
  SetGameState(GS_SELECTION);
  Open();
  m_bRunning = 1;
}

// m_sResult is left alone, because OnCommand calls this before the asker has read the choice.
void GuiSelection::FreeOptions() {
  for (std::string& o : m_Options) o.clear();
  m_bySet = 0;
  m_sHovered = -1;
  m_sCount = 0;
  m_bRunning = 0;
}

void GuiSelection::Tick() {
  gc_Game.Tick();
  PollInput();
  PumpInput();
  gc_Music.Update();
}

void GuiSelection::PumpInput() {
  TMessage m;
  while (m_bOpen && gc_MsgQueue.Pop(&m)) Dispatch(&m);
}

void GuiSelection::RenderFrame() { gc_Game.Draw(); }

void GuiSelection::Draw() {
  if (!m_bOpen) return;
  const plat::Rect& root = m_Window.m_rcScreen;
  // A default for when no row is lit: the line width below is taken from this rectangle, the whole
  // window then and 50 less with a lit row.
  m_rcHighlight = root;
  plat::Rect dirty = root;
  gc_DirtyGrid.Restore(dirty);
  m_Window.Paint();

  int row = -1;
  // Hovering lights a row only until one is chosen; after that the chosen row stays lit wherever
  // the cursor goes.
  if (m_sResult == 0 && m_sHovered >= 0 && m_sHovered < m_sCount)
    row = m_sHovered;
  else if (m_sResult >= 1)
    row = m_sResult - 1;
  if (row >= 0) {
    // Rows are 26 apart and the bar is 19 high. With the root at 100 and the text top at 40, row 2
    // has its bar from 192 to 211 and its text at 194.
    const int top = root.top + m_sTextTop + 26 * row;
    m_rcHighlight = plat::Rect{root.left + 25, top, root.right - 25, top + 19};
    DrawFilledRect(m_rcHighlight, MakeColor16(0, 25, 25));
  }

  const int lineWidth = m_rcHighlight.right - m_rcHighlight.left;
  const bool gdi = Language == 0;
  if (gdi)
    GuiArt().GdiTextLine(16, lineWidth, 16);
  else
    GuiArt().TextLine(16, lineWidth, 16);
  static constexpr uint8_t kLit[3] = {255, 255, 120};
  for (int i = 0; i < m_sCount; ++i) {
    const uint8_t* colour = i == row ? kLit : m_Window.m_Color;
    const int x = root.left + m_sTextLeft, y = root.top + m_sTextTop + 26 * i + 2;
    if (gdi)
      GuiArt().GdiText(16, colour, x, y, m_Options[i].c_str());
    else
      GuiArt().Text(16, colour, x, y, m_Options[i].c_str());
  }
}

void GuiSelection::OnCommand(TMessage* msg) {
  const plat::Rect& root = m_Window.m_rcScreen;
  switch (msg->message) {
    case 27: {
      const int x = static_cast<int32_t>(msg->p1), y = static_cast<int32_t>(msg->p2);
      // Worked out afresh on each move, so leaving the rows clears the hover.
      m_sHovered = -1;
      const int rowsTop = root.top + m_sTextTop;
      if (rowsTop < y && y < root.top + m_Window.m_nHeight && root.left < x && x < root.right) {
        const int d = y - rowsTop;
        // Neighbouring rows share their border and the loop doesn't stop at a match, so the later
        // row wins: a distance of 26 fits rows 0 and 1 and gives 1.
        for (int i = 0; i < m_sCount; ++i)
          if (26 * i <= d && d <= 26 * i + 26) m_sHovered = static_cast<int16_t>(i);
      }
      break;
    }
    case 22:
      // A press outside the rows keeps the earlier choice.
      if (m_sHovered != -1) m_sResult = static_cast<int16_t>(m_sHovered + 1);
      break;
    case 203:
      if (msg->target == m_BtnYes.m_dwId) {
        // Without a choice BtnYes does nothing and the box stays open.
        if (m_sResult == 0) break;
        Close();
        FreeOptions();
        ReturnToPreviousState();
        gc_Mouse.ResumeDrag();
        gc_MsgQueue.Post(0, 800, m_dwRequestId);
      } else if (msg->target == m_BtnNo.m_dwId) {
        // Replaces a row that was already chosen.
        m_sResult = m_sCancelValue;
        // Posted before Close, yet not consumed here: PumpInput tests m_bOpen again before the
        // next Pop, so the answer stays queued for the asker.
        gc_MsgQueue.Post(0, 801, m_dwRequestId);
        FreeOptions();
        gc_Mouse.ResumeDrag();
        Close();
        ReturnToPreviousState();
      }
      break;
    default: break;
  }
}
