// What the controls draw and play through: the run-length image library, the image library,
// the bitmap fonts and the sound library, behind one interface. The program uses the engine's
// libraries; a test puts its own in to record what the controls draw.
#pragma once

#include <cstdint>

class TGuiArt {
 public:
  virtual ~TGuiArt() = default;

  // gc_Rle16Lib: RPC images.
  virtual int RleLoad(const char* name, int mode);
  virtual void RleRelease(int slot);
  virtual void RleDraw(int slot, int x, int y, int frame);
  virtual void RlePurge(int slot);
  virtual int RleWidth(int slot);
  virtual int RleHeight(int slot);
  virtual int RleFrames(int slot);
  virtual int RleInterval(int slot);

  // gc_ImgLib: MPC images.
  virtual int ImgLoad(const char* name);
  virtual void ImgRelease(int slot);
  // With exactly one reference: the file image freed (read again at the next draw).
  virtual void ImgPurge(int slot);
  virtual void ImgDraw(int slot, int x, int y, int frame);
  virtual void ImgDrawPal(int slot, int x, int y, int frame, const uint16_t* palette);
  virtual void ImgDrawAlphaPal(int slot, int x, int y, int frame, const uint16_t* palette);
  virtual int ImgWidth(int slot);
  virtual int ImgHeight(int slot);
  virtual int ImgFrames(int slot);
  virtual int ImgInterval(int slot);
  virtual int ImgColors(int slot);
  // Fill a caller's palette: each image colour x (r, g, b) / 255, or its grey x (r, g, b) / 255.
  virtual void ImgTintPalette(int slot, uint8_t r, uint8_t g, uint8_t b, uint16_t* palette);
  virtual void ImgMonoPalette(int slot, uint8_t r, uint8_t g, uint8_t b, uint16_t* palette);

  // The bitmap fonts by size (12 gc_BmpFont12, 16, 20, 32; any other size does nothing): the
  // wrapping line, and text in a colour from (x, y).
  virtual void TextLine(int size, int lineWidth, int lineStep);
  virtual void Text(int size, const uint8_t colour[3], int x, int y, const char* text);
  // Vertical text of the 20 and 32 fonts (TextOutErect): columns of line-step pixels, each
  // line-width pixels right of the one before.
  virtual void TextErect(int size, const uint8_t colour[3], int x, int y, const char* text);
  // The GDI fonts by size (16 gc_Font16, 20 gc_Font20; others do nothing), as the bitmap fonts.
  virtual void GdiTextLine(int size, int lineWidth, int lineStep);
  virtual void GdiText(int size, const uint8_t colour[3], int x, int y, const char* text);
  // One character at (x, y) in a colour: a bitmap font's WordOut (lead 0xA0 or below: the ASCII
  // character trail), and a GDI font's double-byte character; the bitmap font's cell width.
  virtual void Word(int size, const uint8_t colour[3], int x, int y, uint8_t lead, uint8_t trail);
  virtual void GdiWord(int size, const uint8_t colour[3], int x, int y, uint8_t lead, uint8_t trail);
  virtual int CellWidth(int size);

  // gc_WavLib: a slot by name, and a play without loop at pan 0 and volume 0.
  virtual int SoundLoad(const char* name);
  virtual void SoundPlay(int slot);
};

// The art the controls use now.
TGuiArt& GuiArt();
// Puts an art in (null: the engine's libraries again). The caller keeps it alive while it is in.
void SetGuiArt(TGuiArt* art);

// The two image libraries a control's selector chooses between: 0 gc_ImgLib, anything else
// gc_Rle16Lib (frames decoded on demand, mode 2).
int LoadLibImage(uint8_t library, const char* name);
void DrawLibImage(uint8_t library, int slot, int x, int y, int frame);
int LibImageWidth(uint8_t library, int slot);
int LibImageHeight(uint8_t library, int slot);
