/*
 * Shows one item's picture and, as the mouse goes down and up on it, posts picks, drops and the
 * end of a drag. m_bHeld is set while the box's own item is carried, and PickUp gives the mouse a
 * pointer to that flag, so both see the same drag. No mouse step changes m_sItem: the posts only
 * report what was done.
 */
#include "gui/controls/dragbox.h"

#include <cstring>

#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "engine/shell/debuglog.h"
#include "gui/controls/art.h"

int TvDragBox::Init(const char* path) {
  TIniFile ini;
  if (!OpenLayout(ini, path, "TvDragBox")) return 0;
  InitSection(&ini, "Init");
  m_sItem = 0;
  return 1;
}

int TvDragBox::InitSection(const TIniFile* ini, const char* section) {
  if (!ini || !section || !*section) {
    DebugLog("TvDragBox::Init Load Error");
    return 0;
  }
  ReadRect(*ini, section);
  ReadIniIntAs(*ini, section, "Mode", 1, m_cMode);
  ReadIniIntIn(*ini, section, "Style", 0, m_sTag);
  ReadIniIntAs(*ini, section, "DlgType", 0, m_sKind);
  ReadIniIntAs(*ini, section, "ColorStyle", 1, m_cImageLib);
  char text[80];
  ini->GetString(section, "Image", "", text, sizeof(text));
  // ColorStyle is read first because it picks the library; the name is used up here before the
  // sound's name overwrites it.
  m_nImage = LoadLibImage(m_cImageLib, text);
  ReadColor(*ini, section);
  ini->GetString(section, "Sound", "", text, sizeof(text));
  m_nSound = GuiArt().SoundLoad(text);
  m_bHeld = m_bHover = 0;
  m_bVisible = 1;
  return 1;
}

void TvDragBox::Draw() {
  // A box without a picture shows no caption either.
  if (!m_nImage || (m_bHeld && m_sKind != 1)) return;
  DrawLibImage(m_cImageLib, m_nImage, m_rcScreen.left, m_rcScreen.top, 0);
  GuiArt().TextLine(12, 12 * static_cast<int>(std::strlen(m_szCaption)), 12);
  GuiArt().Text(12, m_Color, m_rcScreen.left, m_rcScreen.top, m_szCaption);
}

void TvDragBox::HandleEvent(TMessage* msg) {
  const int x = static_cast<int32_t>(msg->p1), y = static_cast<int32_t>(msg->p2);
  switch (msg->message) {
    case 21: OnLButtonUp(x, y); break;
    case 22: OnLButtonDown(x, y); break;
    case 25: OnRButtonDown(x, y); break;
    case 27: OnMouseMove(x, y); break;
    case 28: OnMouseHover(x, y); break;
    default: break;
  }
}

void TvDragBox::PickUp(uint32_t p1, uint32_t p2) {
  m_bHeld = 1;
  // The link is the address of a member, so the box has to outlive any use of it.
  gc_Mouse.m_pDragHeld = &m_bHeld;
  Post(100, p1, p2);
  Post(104);
}

void TvDragBox::OnLButtonDown(int x, int y) {
  if (!HitTest(x, y) || m_cMode != 1) return;
  if (m_sKind == 0) {
    if (m_sItem) PickUp(0, 0);
    return;
  }
  if (m_sKind != 1) return;
  if (m_bHeld) {
    // Its own item comes back.
    m_bHeld = 0;
    Post(101, gc_Mouse.m_wDragItem, gc_Mouse.m_wDragKind);
  } else if (ItemCarried()) {
    Post(101, gc_Mouse.m_wDragItem, gc_Mouse.m_wDragKind);
  } else if (m_sItem) {
    // A link left from a finished drag: the cursor carries this box's picture from now on.
    if (gc_Mouse.m_pDragHeld) gc_Mouse.m_nDragPic = m_nImage;
    // Casting through 16 bits keeps the sign from spreading: an item of -1 goes out as 65535.
    PickUp(static_cast<uint16_t>(m_sItem), static_cast<uint16_t>(m_sTag));
  }
}

void TvDragBox::OnLButtonUp(int x, int y) {
  if (m_sKind != 0 || m_cMode != 1) return;
  if (m_bHeld) {
    // There is no hit test: the drag ends wherever the pointer is, and p1 and p2 of 105 tell
    // where.
    m_bHeld = 0;
    Post(105, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
  } else if (HitTest(x, y)) {
    // Kind and source go out here, where a kind-1 box sends item and kind under the same code.
    Post(101, gc_Mouse.m_wDragKind, static_cast<uint32_t>(gc_Mouse.m_nDragSource));
  }
}

void TvDragBox::OnRButtonDown(int x, int y) {
  if (!HitTest(x, y)) return;
  Post(102, 0, static_cast<uint16_t>(m_sItem));
  Post(104);
}

void TvDragBox::OnMouseMove(int, int) { HideTip(m_bHover); }

void TvDragBox::OnMouseHover(int x, int y) { ShowTip(m_bHover, x, y); }
