/*
 * Moves and draws the game's cursor and turns mouse readings into queue messages. Poll reads the
 * device, sets the position, then hands motion and buttons to PostEvents, which compares the
 * buttons with those it kept and adds the modifier bits of the keyboard's last poll. Draw puts the
 * carried picture and the cursor at that position and then advances the animation. Pictures and
 * game paths come through the g_art table. A drag's picture and link can be set aside and put
 * back, while its other fields stay in place.
 */
#include "engine/input/mouse.h"

#include <cstdio>

#include "engine/display/ddraw.h"
#include "engine/input/dinput.h"
#include "engine/data/gamepath.h"
#include "engine/input/keyboard.h"
#include "engine/resources/mpclib.h"
#include "engine/input/msgqueue.h"
#include "engine/resources/rle16.h"
#include "platform/input.h"
#include "platform/system.h"

TMouse gc_Mouse;

namespace {

int32_t LibLoad(const std::string& name) { return gc_ImgLib.Load(name.c_str()); }
void LibRelease(int32_t image) { gc_ImgLib.Release(image); }
void LibDraw(int32_t image, int32_t x, int32_t y, int frame) { gc_ImgLib.Draw(image, x, y, frame); }
uint32_t LibInterval(int32_t image) { return static_cast<uint32_t>(gc_ImgLib.GetInterval(image)); }
int LibFrames(int32_t image) { return gc_ImgLib.GetFrameCount(image); }
void LibDrawCarried(int32_t image, int32_t x, int32_t y) { gc_Rle16Lib.Draw(image, x, y, 0); }
const char* GamePathOf(const char* key) { return gc_GamePath.Get(key); }

const TMouseArt kLibraryArt = {LibLoad, LibRelease, LibDraw, LibInterval, LibFrames, LibDrawCarried, GamePathOf};
// Never null: SetMouseArt puts the library table here when it is given null, so the calls below
// need no test.
const TMouseArt* g_art = &kLibraryArt;

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

void SetMouseArt(const TMouseArt* art) { g_art = art ? art : &kLibraryArt; }

int TMouse::Init() {
  m_nX = m_nY = 0;
  m_cButton0 = m_cButton1 = 0;
  m_wFrame = 0;
  for (int32_t& s : m_nShapes) s = 0;
  m_nDragPic = m_nDragSource = 0;
  m_dwDragData = 0;
  m_wDragItem = m_wDragKind = 0;
  m_pDragHeld = nullptr;
  m_sHotX = m_sHotY = 0;
  m_bVisible = 1;
  const char* gfx = g_art->gamePath("Gfx");
  const char* gui = g_art->gamePath("Gui");
  char dir[128];
  std::snprintf(dir, sizeof(dir), "%s\\%s\\common\\mouse", gfx ? gfx : "", gui ? gui : "");
  for (int i = 0; i < 4; ++i) {
    char name[160];
    std::snprintf(name, sizeof(name), "%s%d.mpc", dir, i);
    m_nShapes[i] = g_art->load(name);
  }
  return 1;
}

void TMouse::SetShape(int i, const std::string& name) {
  if (i < 0 || i > 3) return;
  g_art->release(m_nShapes[i]);
  m_nShapes[i] = g_art->load(name);
}

void TMouse::SetDefaultShape() { m_wShape = 0; }

void TMouse::GetPos(int32_t* x, int32_t* y) const {
  if (x) *x = m_nX;
  if (y) *y = m_nY;
}

void TMouse::GetPoint(TPoint* point) const {
  if (point) *point = TPoint{m_nX, m_nY};
}

void TMouse::Show() { m_bVisible = 1; }
void TMouse::Hide() { m_bVisible = 0; }

void TMouse::Poll() {
  // ReadMouse leaves these alone when it fails, so a failed read counts as no motion with both
  // buttons up, and a button held before it posts its release.
  int32_t dx = 0, dy = 0;
  int8_t b0 = 0, b1 = 0;
  DirectInput::ReadMouse(&dx, &dy, &b0, &b1);
  if (!DirectDraw::IsFullScreen()) {
    // The device's motion still decides between messages 27 and 28; only the position comes from
    // the system pointer.
    plat::PointerPos(&m_nX, &m_nY);
  } else {
    // The last column and row are the edge: a cursor at the width or height would index past
    // screen-sized tables.
    m_nX = Clamp(m_nX + 2 * dx, 0, DirectDraw::GetScreenWidth() - 1);
    m_nY = Clamp(m_nY + 2 * dy, 0, DirectDraw::GetScreenHeight() - 1);
  }
  PostEvents(dx, dy, b0, b1);
}

void TMouse::PostEvents(int32_t dx, int32_t dy, int8_t button0, int8_t button1) {
  uint32_t x = static_cast<uint32_t>(m_nX), y = static_cast<uint32_t>(m_nY);
  uint32_t mods = gc_Keyboard.GetModifiers();
  if (dx == 0 && dy == 0) {
    // The first still reading only marks the rest. When Check(500) succeeds the mark is cleared
    // along with the post, so the next still reading marks it anew and 28 can repeat.
    if (!m_bResting) {
      m_bResting = 1;
      m_RestTimer.Check(0);
    } else if (m_RestTimer.Check(500)) {
      m_bResting = 0;
      gc_MsgQueue.Post(0, 28, x, y, mods);
    }
  } else {
    m_bResting = 0;
    gc_MsgQueue.Post(0, 27, x, y, mods);
  }
  if (button0 != m_cButton0) {
    if (button0 < 0) {
      uint32_t now = plat::TickMs();
      // Unsigned subtraction gives the right gap across the tick counter's wrap: from 0xFFFFFFFB
      // to 5 is 10 ms.
      m_dwClickGap = now - m_dwLastPress;
      m_dwLastPress = now;
      gc_MsgQueue.Post(0, 22, x, y, mods);
    } else {
      gc_MsgQueue.Post(0, 21, x, y, mods);
    }
    m_cButton0 = button0;
  } else if (button0 < 0) {
    gc_MsgQueue.Post(0, 23, x, y, mods);
  }
  if (button1 != m_cButton1) {
    gc_MsgQueue.Post(0, button1 < 0 ? 25 : 24, x, y, mods);
    m_cButton1 = button1;
  } else if (button1 < 0) {
    gc_MsgQueue.Post(0, 26, x, y, mods);
  }
}

void TMouse::Draw() {
  if (!m_bVisible) return;
  if (m_nDragPic) g_art->drawCarried(m_nDragPic, m_nX - m_sHotX, m_nY - m_sHotY - 2);
  if (m_wShape < 4) g_art->draw(m_nShapes[m_wShape], m_nX, m_nY, m_wFrame);
  Animate();
}

void TMouse::Animate() {
  if (m_wShape >= 4) return;
  int32_t image = m_nShapes[m_wShape];
  if (!m_AnimTimer.Check(g_art->interval(image))) return;
  ++m_wFrame;
  // A change of shape keeps the old frame number; one past the new shape's count returns to 0 at
  // the next step.
  if (m_wFrame >= g_art->frames(image)) m_wFrame = 0;
}

void TMouse::SuspendDrag() {
  m_nSavedPic = m_nDragPic;
  m_pSavedHeld = m_pDragHeld;
  m_nDragPic = 0;
  m_pDragHeld = nullptr;
  m_bSuspended = true;
}

void TMouse::ResumeDrag() {
  // A box that closes without having put anything aside must not bring back an old drag (or
  // drop the one under way).
  if (!m_bSuspended) return;
  m_bSuspended = false;
  m_nDragPic = m_nSavedPic;
  m_pDragHeld = m_pSavedHeld;
  // Put back, the copies are forgotten: a later cancel must not reach the flag of a drag that
  // has ended since.
  m_nSavedPic = 0;
  m_pSavedHeld = nullptr;
}

void TMouse::CancelDrag() {
  // While a drag is set aside its link is only in the saved copy, so both are followed. The flags
  // must still exist at this point, since they are written through the pointers.
  if (m_pDragHeld) *m_pDragHeld = 0;
  if (m_pSavedHeld) *m_pSavedHeld = 0;
  m_pDragHeld = nullptr;
  m_nDragPic = m_nDragSource = 0;
  m_dwDragData = 0;
  m_wDragItem = m_wDragKind = 0;
  m_nSavedPic = 0;
  m_pSavedHeld = nullptr;
  m_bSuspended = false;
}
