/*
 * Reads a button's keys from an INI section, draws its frame and caption through GuiArt and turns
 * mouse messages into posts. HandleEvent decides which messages pass and RouteMouse hands them to
 * virtual steps, so a derived button can change one step and keep the routing. The steps share two
 * flags: pressed lets a release count, down picks the pushed frame. Init comes first, since it
 * loads the slots that drawing and the steps use.
 */
#include "gui/controls/button.h"

#include <cstring>

#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "engine/display/atrest.h"
#include "gui/controls/art.h"

namespace {

// Names only: the caller loads them, because it settles which image library and which sound member
// they belong to.
struct CommonKeys {
  char image[80];
  char sound[80];
};

// The keys every button reads from a section: the rectangle, the picture and its library, the
// sound and (for all but the check button) the caption and its colour.
void ReadCommon(TvButton& b, const TIniFile& ini, const char* section, bool caption, CommonKeys& keys) {
  ini.GetString(section, "Image", "", keys.image, sizeof(keys.image));
  ini.GetString(section, "Sound", "", keys.sound, sizeof(keys.sound));
  b.ReadRect(ini, section);
  // Without a caption the library stays as it was too, so such a caller sets m_cImageLib itself.
  if (!caption) return;
  ini.GetString(section, "Caption", "", b.m_szCaption, sizeof(b.m_szCaption));
  ReadIniIntAs(ini, section, "ColorStyle", 1, b.m_cImageLib);
  b.ReadColor(ini, section);
}

}  // namespace

// TvButton

int TvButton::Init(const char* path) {
  TIniFile ini;
  if (!OpenLayout(ini, path, "TvButton")) return 0;
  CommonKeys keys;
  ReadCommon(*this, ini, "Init", true, keys);
  m_nImage = LoadLibImage(m_cImageLib, keys.image);
  m_nSound = GuiArt().SoundLoad(keys.sound);
  m_nUpFrame = IniInt(ini, "Init", "Up", 0);
  m_nDownFrame = IniInt(ini, "Init", "Down", 1);
  m_bPressed = m_bDown = m_bHover = 0;
  m_bVisible = 1;
  return 1;
}

void TvButton::Draw() {
  // Down, not pressed, picks the frame: with the pointer dragged off, the button shows as up while
  // the press still lasts.
  DrawLibImage(m_cImageLib, m_nImage, m_rcScreen.left, m_rcScreen.top, m_bDown ? m_nDownFrame : m_nUpFrame);
  if (m_szCaption[0]) DrawCaption();
}

void TvButton::DrawCaption() {
  const int len = static_cast<int>(std::strlen(m_szCaption));
  const int shift = m_bDown ? 1 : 0;
  // Five characters are 40 pixels wide, so on a button 100 wide they start 30 from its left edge,
  // 31 while down. On one 30 wide the offset is -5 and they stick out on both sides.
  const int x = m_rcScreen.left + (m_nWidth - 8 * len) / 2 + shift;
  const int y = m_rcScreen.top + (m_nHeight - 16) / 2 + shift;
  // The font's line is shared: a damage number narrows it, so the caption sets one of its own.
  GuiArt().TextLine(16, 8 * len, 16);
  GuiArt().Text(16, m_Color, x, y, m_szCaption);
}

void TvButton::RouteMouse(TMessage* msg) {
  const int x = static_cast<int32_t>(msg->p1), y = static_cast<int32_t>(msg->p2);
  switch (msg->message) {
    case 21: OnLButtonUp(x, y); break;
    case 22: OnLButtonDown(x, y); break;
    case 23: OnLButtonHeld(x, y); break;
    case 25: OnRButtonDown(x, y); break;
    case 27: OnMouseMove(x, y); break;
    case 28: OnMouseHover(x, y); break;
    default: break;
  }
}

void TvButton::HandleEvent(TMessage* msg) {
  if (InputGuardHolds()) return;
  RouteMouse(msg);
}

void TvButton::OnLButtonUp(int x, int y) {
  if (m_bPressed && HitTest(x, y)) {
    Post(203);
    Post(104);
  }
  m_bPressed = m_bDown = 0;
}

void TvButton::OnLButtonDown(int x, int y) {
  if (!HitTest(x, y)) return;
  m_nPressX = x;
  m_nPressY = y;
  m_bPressed = m_bDown = 1;
  Post(201);
  Post(104);
  GuiArt().SoundPlay(m_nSound);
}

void TvButton::OnLButtonHeld(int x, int y) {
  if (!m_bPressed) return;
  m_bDown = HitTest(x, y);
  // The differences travel as unsigned and read back as signed: from a kept point of (10, 10), a
  // pointer at (14, 8) posts 4 and 0xFFFFFFFE, which is -2.
  Post(202, static_cast<uint32_t>(x - m_nPressX), static_cast<uint32_t>(y - m_nPressY));
  m_nPressX = x;
  m_nPressY = y;
}

void TvButton::OnRButtonDown(int x, int y) {
  if (!HitTest(x, y)) return;
  Post(102);
  Post(104);
}

void TvButton::OnMouseMove(int, int) { HideTip(m_bHover); }

void TvButton::OnMouseHover(int x, int y) { ShowTip(m_bHover, x, y); }

// TvTrackBtn

int TvTrackBtn::Init(const char* path) {
  TIniFile ini;
  if (!OpenLayout(ini, path, "TvTrackBtn")) return 0;
  // The call is virtual, so a TvToggleBtn opened here also gets its state set to 0.
  return InitSection(ini, "Init");
}

int TvTrackBtn::InitSection(const TIniFile& ini, const char* section) {
  CommonKeys keys;
  ReadCommon(*this, ini, section, true, keys);
  m_nImage = LoadLibImage(m_cImageLib, keys.image);
  // The inherited OnLButtonDown plays m_nSound; slot 0 keeps the press silent, and the section's
  // sound goes to the hover slot.
  m_nSound = 0;
  m_nHoverSound = GuiArt().SoundLoad(keys.sound);
  m_nUpFrame = IniInt(ini, section, "Up", 0);
  m_nTrackFrame = IniInt(ini, section, "Track", 1);
  m_nDownFrame = IniInt(ini, section, "Down", 2);
  m_bPressed = m_bDown = m_bHover = m_bTracking = 0;
  m_bVisible = 1;
  return 1;
}

void TvTrackBtn::Draw() {
  // At rest the pointer lights nothing: pressed and hovered buttons draw as up.
  const bool lit = !DrawingAtRest();
  const int frame = lit && m_bDown ? m_nDownFrame : lit && m_bTracking ? m_nTrackFrame : m_nUpFrame;
  // With the default frames a toggle in state 1 draws 3, 4 or 5 in place of 0, 1 or 2.
  DrawLibImage(m_cImageLib, m_nImage, m_rcScreen.left, m_rcScreen.top, HeldSum(frame, FrameBase()));
  if (m_szCaption[0]) DrawCaption();
}

void TvTrackBtn::HandleEvent(TMessage* msg) {
  if (InputGuardHolds() || !m_bEnabled) return;
  // Code 23 is not passed on, as OnMouseMove runs the held step itself.
  switch (msg->message) {
    case 21:
    case 22:
    case 27:
    case 28: RouteMouse(msg); break;
    default: break;
  }
}

void TvTrackBtn::OnMouseMove(int x, int y) {
  OnLButtonHeld(x, y);
  const int inside = HitTest(x, y);
  if (!m_bTracking && inside) {
    GuiArt().SoundPlay(m_nHoverSound);
    m_bTracking = 1;
  } else if (m_bTracking && !inside) {
    m_bTracking = 0;
  }
  TvButton::OnMouseMove(x, y);
}

// TvToggleBtn

int TvToggleBtn::InitSection(const TIniFile& ini, const char* section) {
  m_dwState = 0;
  return TvTrackBtn::InitSection(ini, section);
}

void TvToggleBtn::HandleEvent(TMessage* msg) {
  if (InputGuardHolds()) return;
  if (msg->message == 21 && HitTest(static_cast<int32_t>(msg->p1), static_cast<int32_t>(msg->p2))) {
    m_dwState = 1 - m_dwState;
    Post(701);
    Post(104);
  }
  // The same release goes on to the click step: after a press inside, an enabled button posts 701,
  // 104, 203 and 104 in turn.
  TvTrackBtn::HandleEvent(msg);
}

// TvCheckBtn

int TvCheckBtn::Init(const char* path) {
  TIniFile ini;
  if (!OpenLayout(ini, path, "TvCheckBtn")) return 0;
  CommonKeys keys;
  ReadCommon(*this, ini, "Init", false, keys);
  // ReadCommon skipped ColorStyle, and ImageLibrary has to agree with the RleLoad below.
  m_cImageLib = 1;
  m_nImage = GuiArt().RleLoad(keys.image, 2);
  m_nSound = GuiArt().SoundLoad(keys.sound);
  m_nUpFrame = m_nDownFrame = 0;
  ReadIniIntAs(ini, "Init", "Checked", 0, m_bChecked);
  m_nCkUpFrame = IniInt(ini, "Init", "CkUp", 2);
  m_nCkTrackFrame = IniInt(ini, "Init", "CkTrack", 1);
  ReadIniIntAs(ini, "Init", "CtrlStyle", 0, m_cStyle);
  m_nCkDownFrame = IniInt(ini, "Init", "CkDown", 3);
  m_bDown = m_bHover = m_bTracking = 0;
  // OnLButtonUp asks for pressed; a tab that starts with it can be checked by a release alone.
  m_bPressed = m_cStyle == 1 ? 1 : 0;
  m_bVisible = 1;
  return 1;
}

void TvCheckBtn::Draw() {
  int frame;
  const bool lit = !DrawingAtRest();
  // With the default frames an unchecked button shows 0, or a tab 1 while tracking; a checked
  // toggle shows 2, or 3 while down; a checked tab shows 3. Checked with another style draws
  // nothing.
  if (!m_bChecked)
    frame = lit && m_bDown ? m_nDownFrame : lit && m_bTracking ? m_nCkTrackFrame : m_nUpFrame;
  else if (m_cStyle == 0)
    frame = lit && m_bDown ? m_nCkDownFrame : m_nCkUpFrame;
  else if (m_cStyle == 1)
    frame = m_nCkDownFrame;
  else
    return;
  GuiArt().RleDraw(m_nImage, m_rcScreen.left, m_rcScreen.top, frame);
}

void TvCheckBtn::HandleEvent(TMessage* msg) {
  if (!m_bEnabled) return;
  const int x = static_cast<int32_t>(msg->p1), y = static_cast<int32_t>(msg->p2);
  // Release and move pass before the guard is asked, so down, tracking and the tip can still be
  // cleared while it holds.
  if (msg->message == 21)
    OnLButtonUp(x, y);
  else if (msg->message == 27)
    OnMouseMove(x, y);
  else if (!InputGuardHolds())
    RouteMouse(msg);
}

void TvCheckBtn::OnLButtonUp(int x, int y) {
  if (m_cStyle == 1 && m_bChecked) return;
  if (m_bPressed && HitTest(x, y)) {
    m_bChecked = m_cStyle == 1 ? 1 : !m_bChecked;
    Post(701);
  }
  m_bDown = 0;
}

void TvCheckBtn::OnMouseMove(int x, int y) {
  TvButton::OnMouseMove(x, y);
  if (m_cStyle != 1) return;
  const int inside = HitTest(x, y);
  if (!m_bTracking && inside && !m_bChecked) {
    GuiArt().SoundPlay(m_nSound);
    m_bTracking = 1;
  }
  if (inside && m_bChecked) m_bTracking = 0;
  if (m_bTracking && !inside) m_bTracking = 0;
}
