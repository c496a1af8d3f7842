/*
 * Loads a box's rectangle and two button areas from an ini file, shows a text in it and turns key
 * and mouse messages into an answer posted to the same queue it reads. Init comes first, since
 * CenterAt needs the width and height derived there. SetText raises m_bShown, which gates Update,
 * PumpInput and Paint, and HandleMessage lowers it. As the flag drops in the same call that posts
 * the answer, the pump loop ends before it can pop its own 800 or 801.
 */
#include "screens/hud/duelword.h"

#include <cstdio>
#include <cstring>

#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "engine/data/paths.h"
#include "engine/display/ddraw.h"
#include "engine/display/dirtygrid.h"
#include "engine/input/mouse.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/gamestate.h"
#include "engine/sound/music.h"
#include "gui/controls/art.h"

GuiDuelWord gc_GuiDuelWord;

namespace {

int32_t Int(const TIniFile& ini, const char* section, const char* key) { return IniPlace(ini, section, key, 0); }

void ReadArea(const TIniFile& ini, const char* section, GuiDuelWord::Area& a) {
  a.left = Int(ini, section, "Left");
  a.top = Int(ini, section, "Top");
  a.right = Int(ini, section, "Right");
  a.bottom = Int(ini, section, "Bottom");
  char image[256];
  ini.GetString(section, "Image", "", image, sizeof(image));
  a.image = GuiArt().RleLoad(image, 2);
}

// Right and bottom are exclusive: an area from 10 to 60 takes x 10 to 59, so two areas sharing an
// edge never both match.
bool Inside(const GuiDuelWord::Area& a, int x, int y) { return a.left <= x && x < a.right && a.top <= y && y < a.bottom; }

}  // namespace

void GuiDuelWord::Init() {
  SetDataDir("\\ini\\ui\\duel");
  TIniFile ini;
  if (!ini.Load("DialogWord.ini")) {
    DebugLog("TvMeter::Init (DialogWord.ini) Open Error");
    return;
  }
  m_nLeft = Int(ini, "Init", "Left");
  m_nTop = Int(ini, "Init", "Top");
  m_nRight = Int(ini, "Init", "Right");
  m_nBottom = Int(ini, "Init", "Bottom");
  char back[256];
  ini.GetString("Init", "DlgBackImg", "", back, sizeof(back));
  m_nBackImage = GuiArt().RleLoad(back, 2);
  m_nWidth = m_nRight - m_nLeft;
  m_nHeight = m_nBottom - m_nTop;
  ReadArea(ini, "OK", m_Ok);
  ReadArea(ini, "CANCEL", m_Cancel);
  m_bShown = 0;
}

void GuiDuelWord::SetText(const char* text) {
  std::memset(m_szText, 0, sizeof(m_szText));
  std::snprintf(m_szText, sizeof(m_szText), "%s", text ? text : "");
  m_bShown = 1;
}

// Only the edges are rewritten, from the size Init kept: with a width of 300, x = 512 gives left
// 362 and right 662.
void GuiDuelWord::CenterAt(int x, int y) {
  m_nLeft = x - m_nWidth / 2;
  m_nTop = y - m_nHeight / 2;
  m_nRight = m_nLeft + m_nWidth;
  m_nBottom = m_nTop + m_nHeight;
}

void GuiDuelWord::Update() {
  if (!m_bShown) return;
  PollInput();
  PumpInput();
  gc_Music.Update();
}

void GuiDuelWord::PumpInput() {
  TMessage m;
  while (m_bShown && gc_MsgQueue.Pop(&m)) HandleMessage(m);
}

void GuiDuelWord::HandleMessage(const TMessage& msg) {
  if (msg.message == 12) {
    if (msg.p1 != 1) return;
    m_bShown = 0;
    gc_Mouse.ResumeDrag();
    gc_MsgQueue.Post(0, 801, kRequestId);
    return;
  }
  if (msg.message != 21) return;
  const int x = static_cast<int32_t>(msg.p1), y = static_cast<int32_t>(msg.p2);
  if (x < m_nLeft || x > m_nRight || y < m_nTop || y > m_nBottom) return;
  // The areas are relative to the box's corner, so they follow CenterAt unchanged: with the box at
  // left 362, a release at x 382 is tested as 20.
  const int rx = x - m_nLeft, ry = y - m_nTop;
  if (Inside(m_Ok, rx, ry)) {
    gc_Mouse.ResumeDrag();
    gc_MsgQueue.Post(0, 800, kRequestId);
  } else if (Inside(m_Cancel, rx, ry)) {
    gc_Mouse.ResumeDrag();
    gc_MsgQueue.Post(0, 801, kRequestId);
  }
  m_bShown = 0;
}

void GuiDuelWord::Paint() {
  if (!m_bShown) return;
  // The dimming works directly on the screen's pixels, so it is left out while there is no pixel
  // pointer.
  if (DirectDraw::g_pPixels)
    DimRect(m_nLeft, m_nTop, m_nRight, m_nBottom, DirectDraw::g_pPixels, DirectDraw::GetScreenWidth(), 15);
  static constexpr uint8_t kWhite[3] = {255, 255, 255};
  GuiArt().TextLine(20, 250, 16);
  GuiArt().Text(20, kWhite, m_nLeft + 20, m_nTop + 25, m_szText);
  GuiArt().RleDraw(m_Ok.image, m_nLeft + m_Ok.left, m_nTop + m_Ok.top, 0);
  GuiArt().RleDraw(m_Cancel.image, m_nLeft + m_Cancel.left, m_nTop + m_Cancel.top, 0);
}
