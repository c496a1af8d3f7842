/*
 * Shows talk text typed out one character per draw, with a portrait that alternates between two
 * places. Say shows one given text and Talk walks the numbered lines of a Talk.txt section; both
 * start a line through StartLine, and NextLine goes on until LoadLine finds no text and calls
 * Finish. Dispatch decides between completing the typing and going on by m_bTypedOut and
 * m_bPageDone, which DrawText sets. Drawing therefore drives the typing: without Draw calls the
 * text does not advance.
 */
#include "screens/hud/dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "engine/data/paths.h"
#include "engine/display/ddraw.h"
#include "engine/display/dirtygrid.h"
#include "engine/shell/gamemain.h"
#include "game/play/game.h"
#include "game/script/scriptrunner.h"
#include "gui/controls/art.h"
#include "screens/panels/screendir.h"

GuiDialog gc_GuiDialog;

namespace {

struct NamedColour {
  const char* name;
  uint8_t rgb[3];
};
// The names a Color tag may use. The match is exact, capitals included, and another name leaves
// the colour unchanged.
constexpr NamedColour kColours[] = {
    {"Black", {0, 0, 0}},     {"White", {255, 255, 255}}, {"Red", {255, 0, 0}},    {"Green", {0, 255, 0}},
    {"Blue", {0, 0, 255}},    {"Yellow", {255, 255, 0}},  {"Pink", {255, 0, 255}}, {"Cyan", {0, 255, 255}},
};

bool IsLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

void Copy(char* out, size_t n, const char* text) { std::snprintf(out, n, "%s", text ? text : ""); }

// Moves the shared data directory, so LoadLine calls it after its last read from Talk.txt and sets
// the script directory again for the next line.
void SetPortraitDir() {
  const char* gfx = gc_GamePath.Get("Gfx");
  const char* portrait = gc_GamePath.Get("Portrait");
  SetDataDir(std::string(gfx ? gfx : "") + "\\" + (portrait ? portrait : ""));
}

}  // namespace

int GuiDialog::Init() {
  SetScreenDir("Dialog");
  m_Window.Init("Window.ini");
  m_Head1.Init("Head1.ini");
  m_Head2.Init("Head2.ini");
  m_Head1.m_sStyle = m_Head2.m_sStyle = 1;
  m_szText[0] = m_szSection[0] = 0;
  // Set before the early return below, so that a dialog without its border file ignores input.
  m_bFinished = 1;

  TIniFile border;
  if (!border.Load("Boder.ini")) return 0;
  // The 16-bit fields take the numbers held to their range, never wrapped.
  ReadIniIntIn(border, "Init", "Left", 0, m_sBorderLeft);
  ReadIniIntIn(border, "Init", "Top", 0, m_sBorderTop);
  ReadIniIntIn(border, "Init", "Right", 0, m_sBorderRight);
  ReadIniIntIn(border, "Init", "Bottom", 0, m_sBorderBottom);
  char image[50];
  border.GetString("Init", "Image", "", image, sizeof(image));

  // Right and bottom hold the width and height for now and become edges further down: left 100 and
  // width 440 give right 540.
  m_rcBox = plat::Rect{m_Window.m_nLeft, m_Window.m_nTop, m_Window.m_nWidth, m_Window.m_nHeight};
  // Defaults that keep the text 30 pixels from the window's sides and 15 from its top and bottom.
  // Text.ini may replace them, so they have to be set first.
  m_sTextWidth = static_cast<int16_t>(m_Window.m_nWidth - 60);
  m_sTextHeight = static_cast<int16_t>(m_Window.m_nHeight - 30);
  m_sTextLeft = static_cast<int16_t>(m_Window.m_nLeft + 30);
  m_sTextTop = static_cast<int16_t>(m_Window.m_nTop + 15);
  TIniFile text;
  if (text.Load("Text.ini")) {
    ReadIniIntIn(text, "Init", "Left", 0, m_sTextLeft);
    ReadIniIntIn(text, "Init", "Top", 0, m_sTextTop);
    ReadIniIntIn(text, "Init", "Width", 0, m_sTextWidth);
    ReadIniIntIn(text, "Init", "Height", 0, m_sTextHeight);
  }
  m_rcBox.right = m_rcBox.left + m_rcBox.right;
  m_rcBox.bottom = m_rcBox.top + m_rcBox.bottom;

  m_sBorderImage = static_cast<int16_t>(GuiArt().RleLoad(image, 2));
  TIniFile head;
  if (head.Load("Head1.ini")) {
    ReadIniIntIn(head, "Init", "TopOffset", 0, m_sTopOffset);
  } else {
    m_sTopOffset = static_cast<int16_t>(480 - m_sTextTop);
  }
  m_bPageDone = 0;
  return 1;
}

// With no section set, the next step finds nothing to load, so the dialog ends after this one
// text.
void GuiDialog::Say(const char* text) {
  Copy(m_szText, sizeof(m_szText), text);
  m_sLine = 1;
  StartLine();
  m_bPageDone = 0;
}

void GuiDialog::Talk(const char* section) {
  Copy(m_szSection, sizeof(m_szSection), section);
  m_sLine = 1;
  LoadLine();
  m_bPageDone = 0;
}

void GuiDialog::Abort() {
  if (!m_bFinished) Finish();
}

void GuiDialog::Move(const TPoint& origin) {
  m_Head1.Move(origin);
  m_Head2.Move(origin);
  m_Window.Move(origin);
  m_rcBox = m_Window.m_rcScreen;
}

void GuiDialog::LoadLine() {
  if (!m_szSection[0]) {
    Finish();
    return;
  }
  gc_ScriptRunner.SetMapScriptDir();
  TIniFile talk;
  const bool open = talk.Load("Talk.txt") != 0;
  char key[16];
  std::snprintf(key, sizeof(key), "%d", m_sLine);
  m_szText[0] = 0;
  if (open) talk.GetString(m_szSection, key, "", m_szText, sizeof(m_szText));
  char portrait[32] = {};
  std::snprintf(key, sizeof(key), "head%d", m_sLine);
  if (open) talk.GetString(m_szSection, key, "", portrait, sizeof(portrait));
  if (portrait[0]) {
    TvImage& head = (m_sLine & 1) ? m_Head1 : m_Head2;
    // A name that would leave the portrait folder shows no picture, as a missing file would.
    if (PlainDataName(portrait)) {
      SetPortraitDir();
      head.SetImage(portrait);
    } else {
      head.FreeImage();
    }
  }
  if (m_szText[0])
    StartLine();
  else
    Finish();
}

void GuiDialog::StartLine() {
  m_dwTextLength = static_cast<uint32_t>(std::strlen(m_szText));
  m_dwStart = m_dwReadPos = 0;
  m_bFinished = 0;
  m_bTypedOut = 0;
  // One cell width serves DrawText both as the step between characters and as the row height.
  m_sAdvance = static_cast<int16_t>(GuiArt().CellWidth(20));
}

void GuiDialog::Finish() {
  m_Head1.FreeImage();
  m_Head2.FreeImage();
  m_szText[0] = m_szSection[0] = 0;
  m_sLine = 1;
  m_bFinished = 1;
  // Drops input still queued, so that presses meant for the talk do not act on what comes after
  // it.
  gc_MsgQueue.Flush();
}

void GuiDialog::NextLine() {
  ++m_sLine;
  LoadLine();
  // Follows LoadLine, so the count is zero for the new line and also after the talk has ended.
  m_dwTyped = 0;
}

void GuiDialog::Dispatch(TMessage* msg) {
  if (m_bFinished) return;
  if (msg->message == 12 || msg->message == 22) {
    // The first press during typing lets about 100 characters appear at the next draw and marks
    // the page done; the second then goes on to the next line.
    if (!m_bTypedOut && !m_bPageDone) {
      m_bPageDone = 1;
      m_dwTyped = 100;
    } else {
      NextLine();
      m_bPageDone = 0;
    }
  } else if (msg->message == 13 && msg->p1 == 1) {
    NextLine();
  }
}

void GuiDialog::Draw() {
  const plat::Rect full = gc_Game.m_rcFull, view = gc_Game.m_rcView;
  DirectDraw::SetClipRect(full);
  if (!gc_Game.m_bWideScreen) DrawBox();
  DrawText();
  DrawPortrait();
  DirectDraw::SetClipRect(view);
}

void GuiDialog::DrawBox() {
  plat::Rect under{m_rcBox.left + m_sBorderLeft, m_rcBox.top + m_sBorderTop, m_rcBox.right + m_sBorderRight,
                   m_rcBox.bottom + m_sBorderBottom};
  gc_DirtyGrid.Restore(under);
  // Dimming comes before the border and the window are painted, or they would be darkened too.
  if (DirectDraw::g_pPixels)
    DimRect(m_rcBox.left, m_rcBox.top, m_rcBox.right, m_rcBox.bottom, DirectDraw::g_pPixels,
            DirectDraw::GetScreenWidth(), 15);
  const int l = m_rcBox.left + m_sBorderLeft, r = m_rcBox.left + m_sBorderRight;
  const int t = m_rcBox.top + m_sBorderTop, b = m_rcBox.top + m_sBorderBottom;
  GuiArt().RleDraw(m_sBorderImage, l, t, 0);
  GuiArt().RleDraw(m_sBorderImage, r, t, 1);
  GuiArt().RleDraw(m_sBorderImage, r, b, 2);
  GuiArt().RleDraw(m_sBorderImage, l, b, 3);
  m_Window.Paint();
}

void GuiDialog::DrawPortrait() {
  // Must use the same odd and even rule as LoadLine, or the picture shown would not be the current
  // line's.
  TvImage& head = (m_sLine & 1) ? m_Head1 : m_Head2;
  head.m_sOffsetY = gc_Game.m_bWideScreen ? m_sTopOffset : 0;
  plat::Rect r = head.m_rcScreen;
  gc_DirtyGrid.Restore(r);
  head.Paint();
}

// Skips to the next letter and reads at most 31. Stopping at '>' gives an empty word for a tag
// without a value, where it would otherwise read on into the text.
void GuiDialog::ReadWord(char out[32]) {
  int n = 0;
  const auto* text = reinterpret_cast<const uint8_t*>(m_szText);
  while (m_dwReadPos < m_dwTextLength && !IsLetter(text[m_dwReadPos])) {
    if (text[m_dwReadPos] == '>') break;
    ++m_dwReadPos;
  }
  while (m_dwReadPos < m_dwTextLength && IsLetter(text[m_dwReadPos]) && n < 31) out[n++] = m_szText[m_dwReadPos++];
  out[n] = 0;
}

// In "<Color=Red>" the first word is "Color", the '=' is skipped and the second is "Red". An
// unknown tag is passed over without effect, and one that lacks its '>' swallows the rest of the
// text.
void GuiDialog::ReadTag() {
  ++m_dwReadPos;  // the '<'
  char name[32];
  ReadWord(name);
  if (std::strcmp(name, "Color") == 0) {
    char colour[32];
    ReadWord(colour);
    for (const NamedColour& c : kColours)
      if (std::strcmp(colour, c.name) == 0) std::memcpy(m_Colour, c.rgb, 3);
  } else if (std::strcmp(name, "Enter") == 0) {
    m_sColumn = 0;
    m_sRow = static_cast<int16_t>(m_sRow + m_sAdvance);
  }
  while (m_dwReadPos < m_dwTextLength && m_szText[m_dwReadPos] != '>') ++m_dwReadPos;
  if (m_dwReadPos < m_dwTextLength) ++m_dwReadPos;
}

void GuiDialog::DrawText() {
  m_sColumn = m_sRow = 0;
  // Each draw replays the line with its tags, which is why position and colour are reset here.
  m_dwReadPos = m_dwStart;
  uint32_t drawn = 0;
  int base = m_sTextTop, limit = m_sTextHeight;
  if (gc_Game.m_bWideScreen) {
    base = 520;
    limit = 60;
    plat::Rect rows{m_sTextLeft, 520, m_sTextLeft + m_sTextWidth, 580};
    gc_DirtyGrid.Mark(rows);
  }
  m_Colour[0] = m_Colour[1] = m_Colour[2] = 255;
  const auto* text = reinterpret_cast<const uint8_t*>(m_szText);
  while (m_dwReadPos < m_dwTextLength) {
    const uint8_t c = text[m_dwReadPos];
    if (c < 32) {
      ++m_dwReadPos;
      continue;
    }
    if (c == '<') {
      ReadTag();
      continue;
    }
    // The typing step: with m_dwTyped at 0 one character is drawn, the count becomes 1 and the
    // next draw shows two. Tags and control bytes do not count.
    if (drawn > m_dwTyped) {
      ++m_dwTyped;
      return;
    }
    // A full page counts as done, so the next press goes on to the next line.
    if (m_sRow >= limit) {
      m_bPageDone = 1;
      return;
    }
    const int x = m_sTextLeft + m_sColumn, y = base + m_sRow;
    if (c >= 161) {
      // A lead byte needs its pair; one cut off by the end of the text is not drawn.
      if (m_dwReadPos + 1 >= m_dwTextLength) break;
      const uint8_t trail = text[m_dwReadPos + 1];
      if (Language != 0)
        GuiArt().Word(20, m_Colour, x, y, c, trail);
      else
        GuiArt().GdiWord(20, m_Colour, x, y, c, trail);
      m_dwReadPos += 2;
    } else {
      GuiArt().Word(20, m_Colour, x, y, 0, c);
      ++m_dwReadPos;
    }
    m_sColumn = static_cast<int16_t>(m_sColumn + m_sAdvance);
    // The wrap comes after drawing, so the last character of a row may reach past the text width
    // by part of a cell.
    if (m_sColumn >= m_sTextWidth) {
      m_sRow = static_cast<int16_t>(m_sRow + m_sAdvance);
      m_sColumn = 0;
    }
    ++drawn;
  }
  // A text of 5 characters gets here on the fifth draw with 5 drawn and m_dwTyped at 4. After a
  // press has set the count to 100 that test fails for a short text, and m_bPageDone decides
  // instead.
  if (drawn > m_dwTyped || m_bPageDone) m_bTypedOut = 1;
}
