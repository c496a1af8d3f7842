/*
 * Implements the control tree and the walks over it. Painting, message dispatch, placing and
 * purging each recurse through the same three links: back children, front children and next
 * sibling. A screen links its controls, calls Move on the root to fill in the screen rectangles,
 * and can then paint and dispatch, since drawing and hit tests read those rectangles. Controls
 * answer input by posting messages that carry their own id.
 */
#include "gui/controls/window.h"

#include <cstring>

#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "engine/data/paths.h"
#include "engine/shell/debuglog.h"
#include "gui/controls/art.h"

namespace {

// Constant-initialised, so every run hands out the same ids in the same construction order;
// 0 is never an id (it is the target of input and of the screens' own requests).
constinit uint32_t g_dwNextId = 1;

}  // namespace

// Copying is deleted in the class, so no two controls come to share an id through a copy.
TvWindow::TvWindow() : m_dwId(g_dwNextId++) {}

TvWindow::~TvWindow() = default;

int TvWindow::OpenLayout(TIniFile& ini, const char* path, const char* className) {
  // A null path counts as unreadable, and the log gets an empty string because printing null
  // through %s is undefined.
  if (path && ini.Load(path)) return 1;
  DebugLog("%s::Init(%s) Open Error", className, path ? path : "");
  return 0;
}

void TvWindow::ReadRect(const TIniFile& ini, const char* section) {
  ReadIniPlace(ini, section, "Left", 0, m_nLeft);
  ReadIniPlace(ini, section, "Top", 0, m_nTop);
  ReadIniPlace(ini, section, "Width", 0, m_nWidth);
  ReadIniPlace(ini, section, "Height", 0, m_nHeight);
}

void TvWindow::ReadColor(const TIniFile& ini, const char* section) {
  char text[80];
  ini.GetString(section, "Color", "", text, sizeof(text));
  ParseColor(text, m_Color);
}

int TvWindow::Init(const char* path) {
  TIniFile ini;
  if (!OpenLayout(ini, path, "TvWindow")) return 0;
  ini.GetString("Init", "Caption", "", m_szCaption, sizeof(m_szCaption));
  ReadRect(ini);
  char text[80];
  ini.GetString("Init", "Image", "", text, sizeof(text));
  m_nImage = GuiArt().RleLoad(text, 2);
  ini.GetString("Init", "Sound", "", text, sizeof(text));
  m_nSound = GuiArt().SoundLoad(text);
  ReadColor(ini);
  // Needs both the rectangle and the image read above; without an image a size of 0 stays 0.
  if (m_nImage > 0) {
    if (m_nWidth == 0) m_nWidth = GuiArt().RleWidth(m_nImage);
    if (m_nHeight == 0) m_nHeight = GuiArt().RleHeight(m_nImage);
  }
  m_bVisible = m_bEnabled = 1;
  return 1;
}

void TvWindow::Paint() {
  if (m_bVisible) {
    if (m_pBackChild) m_pBackChild->Paint();
    Draw();
    if (m_pFrontChild) m_pFrontChild->Paint();
  }
  // Outside the visibility test: the sibling hangs on this link but is no child, and a hidden
  // control must not cut off the rest of its chain.
  if (m_pNext) m_pNext->Paint();
}

void TvWindow::Draw() {
  if (m_nImage) GuiArt().RleDraw(m_nImage, m_rcScreen.left, m_rcScreen.top, 0);
}

void TvWindow::Dispatch(TMessage* msg) {
  // Tested once, so a handler that hides its own control still lets the front children see this
  // message.
  if (m_bVisible) {
    if (m_pBackChild) m_pBackChild->Dispatch(msg);
    HandleEvent(msg);
    if (m_pFrontChild) m_pFrontChild->Dispatch(msg);
  }
  if (m_pNext) m_pNext->Dispatch(msg);
}

void TvWindow::HandleEvent(TMessage*) {}

// Origin (100, 50), left 10, top 20 and size 30 x 40 give left 110, top 70, right 140, bottom 110.
plat::Rect PlacedRect(const TPoint& origin, int32_t left, int32_t top, int32_t width, int32_t height) {
  plat::Rect r;
  r.left = origin.x + left;
  r.top = origin.y + top;
  r.right = r.left + width;
  r.bottom = r.top + height;
  return r;
}

void TvWindow::PlaceRect(const TPoint& origin) {
  m_rcScreen = PlacedRect(origin, m_nLeft, m_nTop, m_nWidth, m_nHeight);
}

// Call it after PlaceRect, as the children are placed from the new corner. The sibling gets the
// untouched origin because its left and top are relative to the same parent. An override of Move
// that leaves this out stops the move for everything linked below.
void TvWindow::MoveLinks(const TPoint& origin) {
  TPoint corner;
  corner.x = m_rcScreen.left;
  corner.y = m_rcScreen.top;
  if (m_pBackChild) m_pBackChild->Move(corner);
  if (m_pFrontChild) m_pFrontChild->Move(corner);
  if (m_pNext) m_pNext->Move(origin);
}

void TvWindow::Move(const TPoint& origin) {
  PlaceRect(origin);
  MoveLinks(origin);
}

int TvWindow::Link(TvWindow** slot, TvWindow* holder, TvWindow* c) {
  // One incoming link per control: a second would have it painted and sent each message twice.
  if (!c || c->m_pLinkedFrom) return 0;
  // Everything above the holder (its parents and earlier siblings, up to the top): meeting c
  // there means c's chain already holds the holder, and the link would close a loop.
  for (const TvWindow* w = holder; w; w = w->m_pLinkedFrom)
    if (w == c) return 0;
  *slot = c;
  c->m_pLinkedFrom = holder;
  return 1;
}

int TvWindow::AddNext(TvWindow* c) {
  TvWindow* last = this;
  while (last->m_pNext) last = last->m_pNext;
  // The holder is the chain's last control, not this one, so that the walk up through
  // m_pLinkedFrom passes every earlier sibling.
  return Link(&last->m_pNext, last, c);
}

int TvWindow::AddBackChild(TvWindow* c) {
  if (!m_pBackChild) return Link(&m_pBackChild, this, c);
  return m_pBackChild->AddNext(c);
}

int TvWindow::InitFrontChild(TvWindow& c, const char* file) {
  const int ok = c.Init(file);
  // Linked even when Init fails, so the drawing order does not depend on which layouts could be
  // read.
  AddFrontChild(&c);
  return ok;
}

int TvWindow::InitBackChild(TvWindow& c, const char* file) {
  const int ok = c.Init(file);
  AddBackChild(&c);
  return ok;
}

int TvWindow::AddFrontChild(TvWindow* c) {
  if (!m_pFrontChild) return Link(&m_pFrontChild, this, c);
  return m_pFrontChild->AddNext(c);
}

int TvWindow::HitTest(int x, int y) const {
  // Half-open on both axes: left 10 and width 30 take x from 10 to 39, so boxes that touch do not
  // both claim a pixel.
  return x >= m_rcScreen.left && x < m_rcScreen.right && y >= m_rcScreen.top && y < m_rcScreen.bottom;
}

void TvWindow::Show() { m_bVisible = 1; }
void TvWindow::Hide() { m_bVisible = 0; }

void TvWindow::ParseColor(const char* text, uint8_t rgb[3]) { ParseByteTriple(text, rgb); }

void TvWindow::ReleaseImage() {
  switch (ImageLibrary()) {
    case kRleImage: GuiArt().RleRelease(m_nImage); break;
    case kImgImage: GuiArt().ImgRelease(m_nImage); break;
    default: break;
  }
}

// Visibility is not tested, so hidden controls give up their decoded frames too.
void TvWindow::PurgeAll() {
  if (m_pBackChild) m_pBackChild->PurgeAll();
  if (m_pFrontChild) m_pFrontChild->PurgeAll();
  if (m_pNext) m_pNext->PurgeAll();
  Purge();
}

void TvWindow::Purge() {
  switch (ImageLibrary()) {
    case kRleImage: GuiArt().RlePurge(m_nImage); break;
    case kImgImage: GuiArt().ImgPurge(m_nImage); break;
    default: break;
  }
}

void TvWindow::Post(uint32_t code, uint32_t p1, uint32_t p2, uint32_t p3) const {
  gc_MsgQueue.Post(m_dwId, code, p1, p2, p3);
}

// The flag is the caller's own, and with ShowTip it makes 103 and 104 alternate, however many
// mouse messages arrive.
void TvWindow::HideTip(uint32_t& hover) const {
  if (!hover) return;
  hover = 0;
  Post(104);
}

void TvWindow::ShowTip(uint32_t& hover, int x, int y) const {
  if (hover || !HitTest(x, y)) return;
  hover = 1;
  Post(103);
}

// The link is tested before it is followed, as it may be null.
int ItemCarried() { return gc_Mouse.m_pDragHeld && *gc_Mouse.m_pDragHeld; }

int InputGuardHolds() { return gc_Mouse.m_wShape != 0 || ItemCarried(); }
