// The controls that show something and react little: TvBitmap (a BM16 or BMP picture), TvImage
// (an image, optionally animated), TvLabel (one text), TvIntro (a text box), TvCheckBox (a
// two-frame check box) and TvMeter (a value bar). Each reads section "Init" of its INI file
// and is visible after a successful Init; an unreadable file logs "<class>::Init(%s) Open
// Error" and leaves the control invisible.
#pragma once

#include <cstdint>

#include "engine/data/file.h"
#include "engine/display/bm16.h"
#include "engine/shell/timers.h"
#include "gui/controls/window.h"

class TvBitmap : public TvWindow {
 public:
  // Left, Top, Width, Height; Bitmap (a BM16 or 24-bit BMP file): opened in colour, and on
  // success the size becomes the picture's.
  int Init(const char* path) override;
  // The picture at the screen rectangle's top-left corner.
  void Draw() override;
  // Frees the picture's pixels and hides the control.
  void ReleaseImage() override;
  // Opens the kept file again with the kept grey flag and shows the control.
  virtual void Reload();
  // A file given: kept, opened (grey: in grey scale), on success the size becomes the picture's;
  // the grey flag kept; visible.
  virtual void SetBitmap(const char* file, int grey);

  TsBmp16 m_Picture;
  char m_szFile[80] = {};
  uint32_t m_bGrey = 0;
};

class TvImage : public TvWindow {
 public:
  // Left, Top, Width, Height; Image; Style (0 gc_ImgLib, 1 gc_Rle16Lib, other: nothing loaded);
  // Center; PlayLoop.
  int Init(const char* path) override;
  // The current frame, centred in the rectangle with Center (plus the vertical offset); with
  // PlayLoop the frame then advances at the image's interval.
  void Draw() override;
  // Only an image of gc_Rle16Lib is purged and released through TvWindow; one of gc_ImgLib only
  // through FreeImage.
  uint8_t ImageLibrary() const override { return m_sStyle == 1 ? kRleImage : kNoImageLib; }

  // Gives the image back and loads file into the style's library; the new slot. The frame stays.
  int SetImage(const char* file);
  // Gives the image back; image 0.
  void FreeImage();

  TTickTimer m_FrameTimer;
  int16_t m_sStyle = 0;
  uint32_t m_bPlayLoop = 0;
  int16_t m_sFrame = 0;
  int16_t m_sOffsetY = 0;
  uint32_t m_bCenter = 0;

 private:
  int Load(const char* file);
  int16_t m_sShown = 0;  // the frame the last first draw of a frame showed
  void Release();
};

class TvLabel : public TvWindow {
 public:
  // Left, Top, Width, Height; Font (12); Center; Color; Text (not centred here).
  int Init(const char* path) override;
  // The bitmap font of the size (12, 16 or 20; others draw nothing) in the control's colour,
  // wrapping at the width with one line per font size, at the corner plus the offsets.
  void Draw() override;

  // At most 255 characters; with Center the x offset is width / 2 - length x font / 4, at
  // least 0.
  void SetText(const char* text);
  // "%d" and "%d/%d"; the offset stays.
  void SetNumber(int n);
  void SetFraction(int a, int b);

  int32_t m_nFont = 12;
  char m_szText[256] = {};
  uint32_t m_bCenter = 0;
  int16_t m_sOffsetX = 0, m_sOffsetY = 0;
};

class TvIntro : public TvWindow {
 public:
  // Left, Top, Width, Height; Font (16); Color; Text.
  int Init(const char* path) override;
  // As TvLabel's, without offsets.
  void Draw() override;
  // At most 255 characters.
  void SetText(const char* text);

  int32_t m_nFont = 16;
  char m_szText[256] = {};
};

class TvCheckBox : public TvWindow {
 public:
  // Left, Top, Width, Height; Checked; Check (0) and Normal (1), the frames; ColorStyle (1);
  // Image (gc_ImgLib for ColorStyle 0, else gc_Rle16Lib); Sound.
  int Init(const char* path) override;
  // The check frame when checked, else the normal frame.
  void Draw() override;
  // No input guard and no enabled test: 22 down, 27 moved, 28 resting.
  void HandleEvent(TMessage* msg) override;
  uint8_t ImageLibrary() const override { return m_cImageLib == 0 ? kImgImage : kRleImage; }

  // Inside: checked flips, 601, the sound.
  virtual void OnLButtonDown(int x, int y);
  // A tip shown: hidden, 104.
  virtual void OnMouseMove(int x, int y);
  // Inside and no tip: 103.
  virtual void OnMouseHover(int x, int y);

  uint32_t m_bChecked = 0;
  int16_t m_sCheckFrame = 0;
  int16_t m_sNormalFrame = 1;
  uint8_t m_cImageLib = 1;
  uint32_t m_bHover = 0;
};

class TvMeter : public TvWindow {
 public:
  // Left, Top, Width, Height; Style (0 horizontal, else vertical); Active (animated); Image
  // (gc_ImgLib). Fails without the image: the palette is the image's own colours, the bar full.
  int Init(const char* path) override;
  // A translucent bar to the extra length first, then the frame clipped to the filled length,
  // with the meter's palette; with Active the frame then advances.
  void Draw() override;
  // Nothing under the input guard; else 27 (tip hidden, 104) and 28 (inside: tip, 103).
  void HandleEvent(TMessage* msg) override;
  // The screen rectangle; the clip rectangle is its left part (horizontal) or bottom part
  // (vertical) of the filled length.
  void Move(const TPoint& origin) override;
  uint8_t ImageLibrary() const override { return kImgImage; }

  // The palette: each image colour x (r, g, b) / 255; or its grey x (r, g, b) / 255.
  virtual void Tint(uint8_t r, uint8_t g, uint8_t b);
  virtual void Colorize(uint8_t r, uint8_t g, uint8_t b);
  // The clip rectangle reset to the screen rectangle; with value >= 0 and maximum > 0 the filled
  // length = size x value / maximum and the extra length = size x (extra + value) / maximum,
  // size being the width (horizontal) or height, and the clip cut to the filled length.
  virtual void SetValue(int value, int maximum, int extra);
  // The next frame at the image's interval, wrapping at its frame count.
  virtual void Animate();
  virtual void OnMouseMove(int x, int y);
  virtual void OnMouseHover(int x, int y);

  int32_t m_nStyle = 0;
  int32_t m_nFilled = 0;
  int32_t m_nExtra = 0;
  int32_t m_nFrame = 0;
  int32_t m_nActive = 0;
  TTickTimer m_FrameTimer;
  plat::Rect m_rcClip;
  int16_t m_sOffsetY = 0;
  uint32_t m_bHover = 0;
  TMemBlock m_Palette;  // 256 16-bit colours; the image's own colours first

 private:
  void CutClip();
  const uint16_t* Palette() const { return reinterpret_cast<const uint16_t*>(m_Palette.Data()); }
};
