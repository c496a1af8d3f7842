// TvDragBox: a slot holding one item that the player picks up with the mouse and drops elsewhere.
// Kind 0 drags while the button is held, kind 1 picks up on a click and drops on the next. While
// its item is carried the mouse's carried-item link points at the box's held flag. Messages: 100
// picked, 101 dropped here, 105 a kind-0 drag ended, 102 right-pressed, 103 and 104 tips.
#pragma once

#include <cstdint>

#include "gui/controls/window.h"

class TvDragBox : public TvWindow {
 public:
  // Section "Init" of the file. "TvDragBox::Init(%s) Open Error" when it can't be read. 1 or 0.
  int Init(const char* path) override;
  // The item's picture (frame 0) and the caption in gc_BmpFont12, unless a kind-0 box is held.
  void Draw() override;
  // No input guard: 21 up, 22 down, 25 right down, 27 moved, 28 resting.
  void HandleEvent(TMessage* msg) override;
  uint8_t ImageLibrary() const override { return m_cImageLib == 0 ? kImgImage : kRleImage; }

  // Left, Top, Width, Height, Mode (1: the left button acts), Style (the tag), DlgType (the
  // kind), ColorStyle (1; 0 gc_ImgLib), Image, Color, Sound from a section of an open file;
  // held and hover cleared. Without a section "TvDragBox::Init Load Error" and 0.
  virtual int InitSection(const TIniFile* ini, const char* section);
  // The left release: a kind-0 drag of its own ends (105 with the pointer), or something
  // carried from elsewhere is released here (101).
  virtual void OnLButtonUp(int x, int y);
  // The left press inside: a pick-up (100, 104), or for kind 1 a put-back or a drop (101).
  virtual void OnLButtonDown(int x, int y);
  // Inside: 102 with the item, and 104.
  virtual void OnRButtonDown(int x, int y);
  virtual void OnMouseMove(int x, int y);
  virtual void OnMouseHover(int x, int y);

  uint32_t m_bHeld = 0;
  uint32_t m_bHover = 0;
  int16_t m_sTag = 0;
  int16_t m_sItem = 0;  // 0: empty; the owner sets item, tag and image
  int16_t m_sKind = 0;
  uint8_t m_cMode = 1;
  uint8_t m_cImageLib = 1;

 private:
  // Held set, the carried-item link on it; 100 with p1, p2, then 104.
  void PickUp(uint32_t p1, uint32_t p2);
};
