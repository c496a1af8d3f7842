/*
 * Implements the simple display controls on top of TvWindow. Each Init opens the layout, reads the
 * rectangle and its own keys, loads what it shows and sets the visible flag near the end, so an
 * unreadable layout returns before that. Drawing works from m_rcScreen, so Move has to run before
 * the first Draw. TvImage and TvMeter advance their animation inside Draw, which means it stands
 * still while Paint skips a hidden control. The check box and the meter also take mouse messages
 * and report through Post.
 */
#include "gui/controls/simple.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "engine/display/ddraw.h"
#include "engine/display/draw16.h"
#include "engine/display/drawingagain.h"
#include "gui/controls/art.h"

namespace {

// Null text becomes an empty string, and text longer than 255 characters is cut to leave room for
// the terminator. The array reference keeps sizeof(out) at 256 rather than the size of a pointer.
void CopyText(char (&out)[256], const char* text) { std::snprintf(out, sizeof(out), "%s", text ? text : ""); }

// The text controls write in the 12, 16 and 20 pixel fonts; any other size writes nothing (the
// 32-pixel font is the captions').
bool TextFont(int size) { return size == 12 || size == 16 || size == 20; }

// A 64-bit result brought into 32 bits (a meter's lengths and edges).
int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// TvBitmap

int TvBitmap::Init(const char* path) {
  TIniFile ini;
  if (!OpenLayout(ini, path, "TvBitmap")) return 0;
  ReadRect(ini);
  ini.GetString("Init", "Bitmap", "", m_szFile, sizeof(m_szFile));
  m_bGrey = 0;
  if (m_szFile[0] && m_Picture.Open(m_szFile, 0)) {
    m_nWidth = m_Picture.GetWidth();
    m_nHeight = m_Picture.GetHeight();
  }
  m_bVisible = 1;
  return 1;
}

void TvBitmap::Draw() { m_Picture.Draw(m_rcScreen.left, m_rcScreen.top); }

// Overrides the base because the pixels belong to m_Picture and not to a shared library slot. The
// file name and grey flag stay, which is what Reload opens again.
void TvBitmap::ReleaseImage() {
  m_Picture.Free();
  Hide();
}

void TvBitmap::Reload() {
  m_Picture.Open(m_szFile, static_cast<int>(m_bGrey));
  Show();
}

// A null file changes just the grey flag: the pixels already loaded keep their look until the next
// Reload.
void TvBitmap::SetBitmap(const char* file, int grey) {
  if (file) {
    std::snprintf(m_szFile, sizeof(m_szFile), "%s", file);
    if (m_Picture.Open(m_szFile, grey)) {
      m_nWidth = m_Picture.GetWidth();
      m_nHeight = m_Picture.GetHeight();
    }
  }
  m_bGrey = grey ? 1 : 0;
  m_bVisible = 1;
}

// TvImage

int TvImage::Load(const char* file) {
  // A slot number has meaning within one library, so Load and Release branch on the same style.
  // Changing m_sStyle while an image is held would give the slot back to the wrong library; call
  // FreeImage first.
  if (m_sStyle == 1) return GuiArt().RleLoad(file, 2);
  if (m_sStyle == 0) return GuiArt().ImgLoad(file);
  return 0;
}

void TvImage::Release() {
  if (m_sStyle == 1)
    GuiArt().RleRelease(m_nImage);
  else if (m_sStyle == 0)
    GuiArt().ImgRelease(m_nImage);
}

int TvImage::Init(const char* path) {
  TIniFile ini;
  if (!OpenLayout(ini, path, "TvImage")) return 0;
  ReadRect(ini);
  char file[80];
  ini.GetString("Init", "Image", "", file, sizeof(file));
  ReadIniIntAs(ini, "Init", "Style", 0, m_sStyle);
  ReadIniIntAs(ini, "Init", "Center", 0, m_bCenter);
  ReadIniIntAs(ini, "Init", "PlayLoop", 0, m_bPlayLoop);
  // Load chooses the library by m_sStyle, so the Style key must be read before this.
  m_nImage = Load(file);
  m_sFrame = m_sOffsetY = 0;
  m_bVisible = 1;
  return 1;
}

int TvImage::SetImage(const char* file) {
  Release();
  m_nImage = Load(file);
  return m_nImage;
}

void TvImage::FreeImage() {
  Release();
  m_nImage = 0;
}

void TvImage::Draw() {
  if (!m_nImage) return;
  TGuiArt& art = GuiArt();
  const uint8_t lib = m_sStyle == 1 ? 1 : 0;
  int x = m_rcScreen.left, y = m_rcScreen.top + m_sOffsetY;
  if (m_bCenter) {
    // Half the box less half the image: a box 100 wide and an image 40 wide shift x by 50 - 20 =
    // 30. An image larger than the box gets a negative shift and overhangs on both sides.
    x += m_nWidth / 2 - LibImageWidth(lib, m_nImage) / 2;
    y += m_nHeight / 2 - LibImageHeight(lib, m_nImage) / 2;
  }
  // Drawn again in the same frame (the panels settling their look), it shows the frame it
  // showed and steps nothing: a loop steps once a presented frame.
  if (DrawingAgain()) {
    DrawLibImage(lib, m_nImage, x, y, m_sShown);
    return;
  }
  // Remembered before the step below, because m_sFrame may already be one ahead when the same
  // frame is drawn again.
  m_sShown = m_sFrame;
  DrawLibImage(lib, m_nImage, x, y, m_sFrame);
  if (!m_bPlayLoop) return;
  const int interval = lib ? art.RleInterval(m_nImage) : art.ImgInterval(m_nImage);
  const int frames = lib ? art.RleFrames(m_nImage) : art.ImgFrames(m_nImage);
  // A negative interval would become a huge unsigned number and stall the loop, hence the floor of
  // 0.
  if (m_FrameTimer.Check(static_cast<uint32_t>(std::max(interval, 0))))
    if (++m_sFrame >= frames) m_sFrame = 0;
}

// TvLabel

int TvLabel::Init(const char* path) {
  TIniFile ini;
  if (!OpenLayout(ini, path, "TvLabel")) return 0;
  ReadRect(ini);
  m_nFont = IniInt(ini, "Init", "Font", 12);
  ReadIniIntAs(ini, "Init", "Center", 0, m_bCenter);
  ReadColor(ini);
  ini.GetString("Init", "Text", "", m_szText, sizeof(m_szText));
  m_sOffsetX = m_sOffsetY = 0;
  m_bVisible = 1;
  return 1;
}

void TvLabel::Draw() {
  if (!TextFont(m_nFont)) return;
  // The fonts are shared through GuiArt, so the wrap width and line height are given again before
  // each text.
  GuiArt().TextLine(m_nFont, m_nWidth, m_nFont);
  GuiArt().Text(m_nFont, m_Color, m_rcScreen.left + m_sOffsetX, m_rcScreen.top + m_sOffsetY, m_szText);
}

void TvLabel::SetText(const char* text) {
  CopyText(m_szText, text);
  if (!m_bCenter) return;
  // A character counts as half the font size wide, so half the text is length x font / 4. Width
  // 200, font 16 and "Hello" give 100 - 5 x 16 / 4 = 80. Text wider than the control would go
  // negative and is held at 0, starting at the left edge.
  const int64_t offset = m_nWidth / 2 - static_cast<int64_t>(std::strlen(m_szText)) * m_nFont / 4;
  m_sOffsetX = static_cast<int16_t>(std::clamp<int64_t>(offset, 0, std::numeric_limits<int16_t>::max()));
}

void TvLabel::SetNumber(int n) { std::snprintf(m_szText, sizeof(m_szText), "%d", n); }

void TvLabel::SetFraction(int a, int b) { std::snprintf(m_szText, sizeof(m_szText), "%d/%d", a, b); }

// TvIntro

int TvIntro::Init(const char* path) {
  TIniFile ini;
  if (!OpenLayout(ini, path, "TvIntro")) return 0;
  ReadRect(ini);
  m_nFont = IniInt(ini, "Init", "Font", 16);
  ReadColor(ini);
  ini.GetString("Init", "Text", "", m_szText, sizeof(m_szText));
  m_bVisible = 1;
  return 1;
}

void TvIntro::Draw() {
  if (!TextFont(m_nFont)) return;
  GuiArt().TextLine(m_nFont, m_nWidth, m_nFont);
  GuiArt().Text(m_nFont, m_Color, m_rcScreen.left, m_rcScreen.top, m_szText);
}

void TvIntro::SetText(const char* text) { CopyText(m_szText, text); }

// TvCheckBox

int TvCheckBox::Init(const char* path) {
  TIniFile ini;
  if (!OpenLayout(ini, path, "TvCheckBox")) return 0;
  ReadRect(ini);
  ReadIniIntAs(ini, "Init", "Checked", 0, m_bChecked);
  ReadIniIntIn(ini, "Init", "Check", 0, m_sCheckFrame);
  ReadIniIntIn(ini, "Init", "Normal", 1, m_sNormalFrame);
  ReadIniIntAs(ini, "Init", "ColorStyle", 1, m_cImageLib);
  char text[80];
  ini.GetString("Init", "Image", "", text, sizeof(text));
  // Loaded after ColorStyle is read, since that value selects the library here, in Draw and in
  // ImageLibrary.
  m_nImage = LoadLibImage(m_cImageLib, text);
  ini.GetString("Init", "Sound", "", text, sizeof(text));
  m_nSound = GuiArt().SoundLoad(text);
  m_bHover = 0;
  m_bVisible = 1;
  return 1;
}

void TvCheckBox::Draw() {
  DrawLibImage(m_cImageLib, m_nImage, m_rcScreen.left, m_rcScreen.top, m_bChecked ? m_sCheckFrame : m_sNormalFrame);
}

void TvCheckBox::HandleEvent(TMessage* msg) {
  const int x = static_cast<int32_t>(msg->p1), y = static_cast<int32_t>(msg->p2);
  switch (msg->message) {
    case 22: OnLButtonDown(x, y); break;
    case 27: OnMouseMove(x, y); break;
    case 28: OnMouseHover(x, y); break;
    default: break;
  }
}

void TvCheckBox::OnLButtonDown(int x, int y) {
  if (!HitTest(x, y)) return;
  // Flipped before 601 is posted, so whoever handles the message reads the new state.
  m_bChecked = !m_bChecked;
  Post(601);
  GuiArt().SoundPlay(m_nSound);
}

// No hit test: a move that has already left the box must still take the tip down.
void TvCheckBox::OnMouseMove(int, int) { HideTip(m_bHover); }

void TvCheckBox::OnMouseHover(int x, int y) { ShowTip(m_bHover, x, y); }

// TvMeter

int TvMeter::Init(const char* path) {
  TIniFile ini;
  if (!OpenLayout(ini, path, "TvMeter")) return 0;
  ReadRect(ini);
  m_nStyle = IniInt(ini, "Init", "Style", 0);
  m_nActive = IniInt(ini, "Init", "Active", 0);
  char file[80];
  ini.GetString("Init", "Image", "", file, sizeof(file));
  m_nImage = GuiArt().ImgLoad(file);
  // Room for every index a frame's byte can hold, whatever the image's colour count says.
  if (!m_nImage || !m_Palette.Alloc(256 * sizeof(uint16_t))) return 0;
  // Full white leaves each colour as it is (c x 255 / 255) and fills the palette before the first
  // Draw.
  Tint(255, 255, 255);
  m_nFilled = m_nStyle == 0 ? m_nWidth : m_nHeight;
  m_nExtra = m_nFrame = 0;
  m_sOffsetY = 0;
  m_bHover = 0;
  m_bVisible = 1;
  return 1;
}

// Does nothing until Init has allocated the palette. Tint and Colorize both start from the image's
// own colours, so a later call replaces the earlier one instead of adding to it.
void TvMeter::Tint(uint8_t r, uint8_t g, uint8_t b) {
  if (m_Palette.Data()) GuiArt().ImgTintPalette(m_nImage, r, g, b, reinterpret_cast<uint16_t*>(m_Palette.Data()));
}

void TvMeter::Colorize(uint8_t r, uint8_t g, uint8_t b) {
  if (m_Palette.Data()) GuiArt().ImgMonoPalette(m_nImage, r, g, b, reinterpret_cast<uint16_t*>(m_Palette.Data()));
}

// Expects m_rcClip to equal the screen rectangle and moves one edge of it. With 30 filled, a
// horizontal meter at left 100 gets right 130, and a vertical one with bottom 200 gets top 170.
void TvMeter::CutClip() {
  if (m_nStyle == 0)
    m_rcClip.right = Clamp32(int64_t{m_rcClip.left} + m_nFilled);
  else
    m_rcClip.top = Clamp32(int64_t{m_rcClip.bottom} - m_nFilled);
}

void TvMeter::Move(const TPoint& origin) {
  PlaceRect(origin);
  // Rebuilt from the new place and the kept m_nFilled, so the shown value survives a move.
  m_rcClip = m_rcScreen;
  CutClip();
  MoveLinks(origin);
}

void TvMeter::SetValue(int value, int maximum, int extra) {
  m_rcClip = m_rcScreen;
  if (value < 0 || maximum <= 0) return;
  const int64_t size = m_nStyle == 0 ? m_nWidth : m_nHeight;
  // Width 120, value 30, maximum 100 and extra 20 give 36 filled and 120 x 50 / 100 = 60 extra.
  // The extra length is measured from the same end and includes the filled part. The product is
  // taken in 64 bits to avoid overflow.
  m_nFilled = Clamp32(size * value / maximum);
  m_nExtra = Clamp32(size * (int64_t{extra} + value) / maximum);
  CutClip();
}

void TvMeter::Draw() {
  plat::Rect saved;
  DirectDraw::GetClipRect(&saved);
  const int x = m_rcScreen.left, y = m_rcScreen.top + m_sOffsetY;
  // Drawn first, so the opaque bar then covers its filled part and the translucent look remains
  // just between the two lengths.
  if (m_nExtra > 0) {
    // A vertical meter shows its extra part as rows above the bottom, as a horizontal one
    // shows it as columns from the left.
    plat::Rect extra = m_rcClip;
    if (m_nStyle == 0) {
      extra.right = Clamp32(int64_t{extra.left} + m_nExtra);
    } else {
      extra.top = Clamp32(int64_t{extra.bottom} - m_nExtra);
    }
    extra.top += m_sOffsetY;
    extra.bottom += m_sOffsetY;
    DirectDraw::SetClipRect(extra);
    SetAlphaLevel(16);
    GuiArt().ImgDrawAlphaPal(m_nImage, x, y, m_nFrame, Palette());
  }
  plat::Rect clip = m_rcClip;
  clip.top += m_sOffsetY;
  clip.bottom += m_sOffsetY;
  DirectDraw::SetClipRect(clip);
  GuiArt().ImgDrawPal(m_nImage, x, y, m_nFrame, Palette());
  // The clip rectangle is shared by all drawing; left as it is, it would cut whatever is drawn
  // next.
  DirectDraw::SetClipRect(saved);
  if (m_nActive) Animate();
}

void TvMeter::Animate() {
  const int interval = GuiArt().ImgInterval(m_nImage);
  if (m_FrameTimer.Check(static_cast<uint32_t>(std::max(interval, 0))))
    if (++m_nFrame >= GuiArt().ImgFrames(m_nImage)) m_nFrame = 0;
}

void TvMeter::HandleEvent(TMessage* msg) {
  // The guard stands before both cases, so while it holds tips are neither shown nor hidden.
  if (InputGuardHolds()) return;
  const int x = static_cast<int32_t>(msg->p1), y = static_cast<int32_t>(msg->p2);
  if (msg->message == 27)
    OnMouseMove(x, y);
  else if (msg->message == 28)
    OnMouseHover(x, y);
}

void TvMeter::OnMouseMove(int, int) { HideTip(m_bHover); }

void TvMeter::OnMouseHover(int x, int y) { ShowTip(m_bHover, x, y); }
